#include "TFormTraspasoContablePartesCobro.h"

#include "ConsultaTraspaso.h"
#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContablePartesCobro> FormTraspasoContablePartesCobro;

TFormTraspasoContablePartesCobro::TFormTraspasoContablePartesCobro(QWidget* parent)
    : TFormTraspasoContableRemesaBase(
          DescripcionVentana(TipoVentanaTraspaso::PartesCobro),
          QStringLiteral("Select Distinct D.*, C.Nif As NifCliente,\n"
                         "  C.Direccion As DomicilioCliente, C.Localidad As LocalidadCliente,\n"
                         "  C.Provincia As ProvinciaCliente, C.CodigoPostal As CodigoPostalCliente\n"
                         "From MovimientosCobro M\n"
                         "Join DocumentosCobro D On D.IdDocumentosCobro = M.DocumentoOrigenCobro\n"
                         "Left Join Clientes C On C.IdClientes = D.ClienteOrigen\n"
                         "Where M.IdParteDeCobro = :ParteCobro\nOrder By D.IdDocumentosCobro"),
          parent)
{
}

void TFormTraspasoContablePartesCobro::MarcarDocumentos()
{
    auto q = ConsultaGestion(QStringLiteral("qContabilizarParte"),
                             QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO(:ParIdParte)"));
    q->ParamByName(QStringLiteral("ParIdParte")).SetAsInteger(IdRemesa);
    q->ExecSQL();
}
