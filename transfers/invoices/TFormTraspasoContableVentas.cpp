#include "TFormTraspasoContableVentas.h"

#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableVentas> FormTraspasoContableVentas;

TFormTraspasoContableVentas::TFormTraspasoContableVentas(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::Ventas), parent)
{
}
