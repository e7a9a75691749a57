/*
 * Defines the collections remittance transfer window: the shared remittance base built with the
 * Remesas window description and ClaseRemesa::Cobros.
 */
#include "TFormTraspasoContableRemesas.h"

#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableRemesas> FormTraspasoContableRemesas;

TFormTraspasoContableRemesas::TFormTraspasoContableRemesas(QWidget* parent)
    : TFormTraspasoContableRemesaBase(DescripcionVentana(TipoVentanaTraspaso::Remesas),
                                      ClaseRemesa::Cobros, parent)
{
}
