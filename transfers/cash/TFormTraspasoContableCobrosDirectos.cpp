#include "TFormTraspasoContableCobrosDirectos.h"

#include "ConsultaTraspaso.h"
#include "SeleccionTerceros.h"
#include "ModuloDatos.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContableCobrosDirectos> FormTraspasoContableCobrosDirectos;

TFormTraspasoContableCobrosDirectos::TFormTraspasoContableCobrosDirectos(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::CobrosDirectos), parent),
      vxRxSeleccionDatos(QStringLiteral("vxRxSeleccionDatos")),
      dsRxSeleccionDatos(&vxRxSeleccionDatos)
{
    qActualizarContabilizado = ConsultaGestion(QStringLiteral("qActualizarContabilizado"),
                                               SqlLineasPendientes());
    qLineasGiro = ConsultaGestion(
        QStringLiteral("qLineasGiro"),
        QStringLiteral("Select NumeroVto, FechaVto, ImporteVto, BancoRemesa\n"
                       "From LineasGirosFacturaVenta\n"
                       "Where FacturaVenta = :ParFacturaVenta\nOrder By NumeroVto"));
    qSeleccionDocumentos = ConsultaGestion(QStringLiteral("qSeleccionDocumentos"), QString());
    dsSeleccionDocumentos.SetDataSet(qSeleccionDocumentos.get());
    vxRxSeleccionDatos.AddField(QStringLiteral("IDDOCUMENTOSCOBRO"), db::FieldType::Integer);
    DeclararTercero(vxRxSeleccionDatos, Tercero::Cliente);
}

TFormTraspasoContableCobrosDirectos::~TFormTraspasoContableCobrosDirectos() = default;

void TFormTraspasoContableCobrosDirectos::ActualizarContabilizadoLineas(const LineasEntregadas& Lineas)
{
    if (Traspaso_Directo_Tevla5)
        return;
    bool fallo = false;
    try {
        MarcarLineasTraspaso(Lineas);
    } catch (...) {
        fallo = true;
    }
    Datos->Commit();
    if (fallo)
        Varios::Aviso(QStringLiteral("Aviso\r\nHa ocurrido una problema al Actualizar el estado "
                                     "del traspaso contable a Contabilizado."));
    AvisoTraspasoTerminado();
}
