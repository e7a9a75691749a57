/*
 * Builds the collection-part transfer window by passing its window description and
 * ClaseRemesa::ParteCobro to the shared remittance base, which does all the work.
 */
#include "TFormTraspasoContablePartesCobro.h"

#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContablePartesCobro> FormTraspasoContablePartesCobro;

TFormTraspasoContablePartesCobro::TFormTraspasoContablePartesCobro(QWidget* parent)
    : TFormTraspasoContableRemesaBase(DescripcionVentana(TipoVentanaTraspaso::PartesCobro),
                                      ClaseRemesa::ParteCobro, parent)
{
}
