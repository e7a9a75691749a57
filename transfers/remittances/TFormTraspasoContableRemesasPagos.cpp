/*
 * Defines the payments remittance transfer window: the same remittance base, built with the
 * RemesasPagos window description and ClaseRemesa::Pagos.
 */
#include "TFormTraspasoContableRemesasPagos.h"

#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableRemesasPagos> FormTraspasoContableRemesasPagos;

TFormTraspasoContableRemesasPagos::TFormTraspasoContableRemesasPagos(QWidget* parent)
    : TFormTraspasoContableRemesaBase(DescripcionVentana(TipoVentanaTraspaso::RemesasPagos),
                                      ClaseRemesa::Pagos, parent)
{
}
