/*
 * Describes the purchases listing to the shared listing form: grouped by FacturaCompra and by
 * invoice type, with no source column, under a fixed title and a closing totals caption.
 */
#include "TFormListadoApuntesCompras.h"

namespace {

DescripcionListado Compras()
{
    DescripcionListado d;
    d.CampoGrupo = QStringLiteral("FacturaCompra");
    d.Titulo = QStringLiteral("Traspaso Contable de Compras");
    d.ConProcedencia = false;
    d.TituloSumas = QStringLiteral("Total General ");
    d.GrupoTipoFactura = true;
    return d;
}

} // namespace

TFormListadoApuntesCompras::TFormListadoApuntesCompras() : TFormListadoApuntes(Compras()) {}
