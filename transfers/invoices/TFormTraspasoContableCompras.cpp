#include "TFormTraspasoContableCompras.h"

#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableCompras> FormTraspasoContableCompras;

TFormTraspasoContableCompras::TFormTraspasoContableCompras(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::Compras), parent)
{
}
