#include "TFormTraspasoContableRemesas.h"

#include "ConsultaTraspaso.h"
#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableRemesas> FormTraspasoContableRemesas;

TFormTraspasoContableRemesas::TFormTraspasoContableRemesas(QWidget* parent)
    : TFormTraspasoContableRemesaBase(
          DescripcionVentana(TipoVentanaTraspaso::Remesas),
          QStringLiteral("Select D.*, C.Nif As NifCliente, C.Direccion As DomicilioCliente,\n"
                         "  C.Localidad As LocalidadCliente, C.Provincia As ProvinciaCliente,\n"
                         "  C.CodigoPostal As CodigoPostalCliente\n"
                         "From DocumentosCobro D\n"
                         "Left Join Clientes C On C.IdClientes = D.ClienteOrigen\n"
                         "Where D.Remesa = :Remesa\nOrder By D.IdDocumentosCobro"),
          parent)
{
}

void TFormTraspasoContableRemesas::MarcarDocumentos()
{
    auto q = ConsultaGestion(QStringLiteral("qMarcarRemesa"),
                             QStringLiteral("UPDATE Remesas SET TraspasadaContabilidad = 1\n"
                                            "WHERE Remesas.IdRemesas = :IdRemesa"));
    q->ParamByName(QStringLiteral("IdRemesa")).SetAsInteger(IdRemesa);
    q->ExecSQL();
}
