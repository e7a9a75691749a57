/*
 * Maps a table name, ignoring case, to a fixed descriptive phrase by scanning the table below in
 * order; names it lacks come back unchanged.
 */
#include "NombresBusqueda.h"

namespace {

struct NombreTabla {
    const char* tabla;
    const char* nombre;
};

constexpr NombreTabla kNombres[] = {
    {"BANCOS", "bancos"},
    {"CARTERAS", "carteras"},
    {"CLIENTES", "clientes"},
    {"CUENTASAUXILIARES", "cuentas"},
    {"PARTESDECOBRO", "partes de cobro"},
    {"PROVEEDORES", "proveedores"},
    {"REMESAS", "remesas de cobro"},
    {"REMESASPAGO", "remesas de pago"},
    {"SERIESFACTURAS", "series de facturas"},
    {"TABLAIVA", "tipos de IVA"},
    {"TIPOCARTERA", "tipos de cartera"},
    {"TIPODIARIO", "diarios"},
};

} // namespace

QString NombreBusqueda(const QString& Tabla)
{
    for (const NombreTabla& n : kNombres)
        if (Tabla.compare(QLatin1String(n.tabla), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(n.nombre);
    // Any other table is returned exactly as passed, case included.
    return Tabla;
}
