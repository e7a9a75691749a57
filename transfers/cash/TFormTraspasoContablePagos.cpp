#include "TFormTraspasoContablePagos.h"

#include "ConsultaTraspaso.h"
#include "SeleccionTerceros.h"
#include "VentanasTraspaso.h"

QPointer<TFormTraspasoContablePagos> FormTraspasoContablePagos;

TFormTraspasoContablePagos::TFormTraspasoContablePagos(QWidget* parent)
    : TFormTraspasoContable(DescripcionVentana(TipoVentanaTraspaso::Pagos), parent),
      vxRxSeleccionDocumentos(QStringLiteral("vxRxSeleccionDocumentos")),
      dsRxSeleccionDocumentos(&vxRxSeleccionDocumentos)
{
    qActualizarContabilizado = ConsultaGestion(QStringLiteral("qActualizarContabilizado"),
                                               SqlLineasPendientes());
    vxRxSeleccionDocumentos.AddField(QStringLiteral("IDDOCUMENTOSPAGO"), db::FieldType::Integer);
    DeclararTercero(vxRxSeleccionDocumentos, Tercero::Proveedor);
}

TFormTraspasoContablePagos::~TFormTraspasoContablePagos() = default;
