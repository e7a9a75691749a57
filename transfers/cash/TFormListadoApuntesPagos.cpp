/*
 * Fills the payments listing's description and passes it to the shared listing constructor.
 */
#include "TFormListadoApuntesPagos.h"

namespace {

DescripcionListado Pagos(bool ConContrapartidaFija)
{
    DescripcionListado d;
    d.CampoGrupo = QStringLiteral("DocumentoPago");
    // With a fixed counterpart the whole selection is one entry, so there is no per-document
    // group.
    d.GrupoDocumento = !ConContrapartidaFija;
    d.Titulo = QStringLiteral("Traspaso Contable de Pagos");
    d.ConProcedencia = false;
    d.GrupoTipoFactura = true;
    return d;
}

} // namespace

TFormListadoApuntesPagos::TFormListadoApuntesPagos(bool ConContrapartidaFija)
    : TFormListadoApuntes(Pagos(ConContrapartidaFija))
{
}
