#include "TFormTraspasoContableRemesasPagos.h"

#include "ConsultaTraspaso.h"
#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableRemesasPagos> FormTraspasoContableRemesasPagos;

TFormTraspasoContableRemesasPagos::TFormTraspasoContableRemesasPagos(QWidget* parent)
    : TFormTraspasoContableRemesaBase(
          DescripcionVentana(TipoVentanaTraspaso::RemesasPagos),
          QStringLiteral("Select D.*, P.Nif As NifProveedor, P.Direccion As DomicilioProveedor,\n"
                         "  P.Localidad As LocalidadProveedor, P.Provincia As ProvinciaProveedor,\n"
                         "  P.CodigoPostal As CodigoPostalProveedor\n"
                         "From DocumentosPago D\n"
                         "Left Join Proveedores P On P.IdProveedores = D.Proveedor\n"
                         "Where D.Remesa = :Remesa\nOrder By D.IdDocumentosPago"),
          parent)
{
}

void TFormTraspasoContableRemesasPagos::MarcarDocumentos()
{
    auto q = ConsultaGestion(QStringLiteral("qMarcarRemesaPago"),
                             QStringLiteral("UPDATE RemesasPago SET TraspasadaContabilidad = 1\n"
                                            "WHERE RemesasPago.IdRemesasPago = :IdRemesa"));
    q->ParamByName(QStringLiteral("IdRemesa")).SetAsInteger(IdRemesa);
    q->ExecSQL();
}
