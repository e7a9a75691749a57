/*
 * Defines the listing line table's columns as one list: CrearCamposLineasListado declares each
 * column on an inactive table, and IniciarLineaListado sets the listed counters to 0 on a new
 * line.
 */
#include "LineasListado.h"

#include "db/DataSet.h"

namespace {

struct Campo {
    const char* nombre;
    db::FieldType tipo;
    int tamano;
};

using T = db::FieldType;

// Each entry gives a field name, its type and a size; only String fields carry a size, and the
// other types use 0. Fields are declared in this order.
constexpr Campo Campos[] = {
    {"idLineasTraspasoContable", T::Integer, 0},
    {"NumeroLinea", T::Integer, 0},
    {"Retencion", T::SmallInt, 0},
    {"Documento", T::Integer, 0},
    {"TipoFactura", T::SmallInt, 0},
    {"NumeroFactura", T::Integer, 0},
    {"NumeroDiario", T::String, 4},
    {"Status", T::SmallInt, 0},
    {"FechaFactura", T::Date, 0},
    {"DebeHaber", T::SmallInt, 0},
    {"CuentaContable", T::String, 10},
    {"NombreCuentaContable", T::String, 35},
    {"CodigoConcepto", T::String, 4},
    {"NombreConcepto", T::String, 20},
    {"Ampliacion", T::String, 20},
    {"ImporteApunte", T::Float, 0},
    {"Contrapartida", T::String, 10},
    {"RegistroIva", T::Integer, 0},
    {"SoportadoRepercutido", T::String, 1},
    {"NumeroFacturaIva", T::Integer, 0},
    {"FechaIva", T::Date, 0},
    {"NombreIva", T::String, 35},
    {"RegistroCartera", T::Integer, 0},
    {"CobrosPagos", T::String, 1},
    {"CuentaContableBanco", T::String, 10},
    {"TipoCartera", T::String, 4},
    {"TraspasoContable", T::Integer, 0},
    {"MonedaFactura", T::Integer, 0},
    {"FacturaVenta", T::Integer, 0},
    {"OrigenCuentaContable", T::Memo, 0},
    {"CambioDivisa", T::Float, 0},
    {"MonedaEmpresa", T::Integer, 0},
    {"CodigoSerieFactura", T::String, 4},
    {"FacturaCompra", T::Integer, 0},
    {"CuentaDebe", T::String, 12},
    {"CuentaHaber", T::String, 12},
    {"DocumentoPago", T::Integer, 0},
    {"ImporteDebe", T::Float, 0},
    {"ImporteHaber", T::Float, 0},
    {"NombreFichero", T::String, 30},
    {"Procedencia", T::String, 1},
    {"IdDocumento", T::Integer, 0},
    {"AmpliacionTotal", T::String, 100},
    {"FacturaVto", T::String, 20},
    {"DocumentoFacPro", T::String, 35},
};

// IniciarLineaListado looks these up by name, so each must also appear in Campos.
constexpr const char* EnCero[] = {"NumeroLinea",   "Retencion",       "Documento", "NumeroFactura",
                                  "RegistroIva",   "RegistroCartera", "Status",    "NumeroFacturaIva"};

} // namespace

void CrearCamposLineasListado(db::DataSet& tabla)
{
    for (const Campo& campo : Campos)
        tabla.AddField(QString::fromLatin1(campo.nombre), campo.tipo, campo.tamano);
}

void IniciarLineaListado(db::DataSet& tabla)
{
    // SetAsInteger is used for both the Integer and the SmallInt fields in the list.
    for (const char* nombre : EnCero)
        tabla.FieldByName(QString::fromLatin1(nombre)).SetAsInteger(0);
}
