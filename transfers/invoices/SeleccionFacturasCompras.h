#pragma once

#include "IntervaloDocumentos.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace db {
class DataSet;
class IBQuery;
class MemoryData;
}
class SeleccionDiferida;

// Which of the purchases window's two data tabs a selection serves.
enum class TipoFacturasCompras { Compras, Gastos };

// The range the user chose on a tab; an unset range is its "Todas"/"Todos" box checked.
struct RangoFacturasCompras {
    int Estado = 0; // 0 " Sin Contabilizar", 1 " Contabilizadas", 2 " Todas"
    IntervaloDocumentos Facturas;   // from (series, number) to (series, number)
    std::optional<std::pair<QDate, QDate>> Fechas;
    std::optional<std::pair<QString, QString>> Proveedores;
};

// The candidates of the tab (qFacturasCompras / qFacturasGastos) of the company IdEmpresa,
// open and ordered by series code and number: every value of the range is a parameter. Throws
// fb::Error.
std::unique_ptr<db::IBQuery> ConsultaFacturasCandidatas(TipoFacturasCompras Tipo,
                                                        const RangoFacturasCompras& Rango,
                                                        int IdEmpresa);

// The first and last invoices of the range, ordered by series code and number (qFacturaInicio /
// qFacturaFin and their expense twins): the company, invoice range and posting-state
// conditions, no dates or suppliers. Their ids and series codes; all null when the range holds
// none. Throws fb::Error.
struct ExtremosRangoFacturas {
    QVariant Inicio;
    QVariant Fin;
    QVariant SerieInicio;
    QVariant SerieFin;
};
ExtremosRangoFacturas ExtremosRango(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                                    int IdEmpresa);

// Declares the selection table's fields (Codigo, Numero, NombreProveedor, TotalFactura,
// FechaAltaFactura, Contabilizado, CodigoProveedor, Nombre, and IdFacturasCompra or
// IdFacturasGastos), before it is opened.
void CrearCamposSeleccionFacturas(db::DataSet& Seleccion, TipoFacturasCompras Tipo);
// The id field of the selection table.
QString CampoIdSeleccion(TipoFacturasCompras Tipo);

// Opens the selection on every candidate of the tab (as ConsultaFacturasCandidatas selects
// them), ordered by date, series (ignoring case) and number and read forward on the management
// connection of Datos as they are shown. The confirmation dialog shows exactly these rows.
// Throws fb::Error.
void AbrirSeleccionFacturas(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                            int IdEmpresa, SeleccionDiferida& Seleccion);
// The same rows, all read into a table of the caller's.
void CargarSeleccionFacturas(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                             int IdEmpresa, db::MemoryData& Seleccion);

// The tab whose run stored the purchase transfer IdTraspaso. Both tabs write their headers
// alike ("Compras-Factura"), so the header's invoice ids alone could be either kind; the stored
// lines tell, as each names the source of its document ("C" purchase invoices, "I" expense
// invoices). None when the transfer has no such lines, or lines of both kinds.
std::optional<TipoFacturasCompras> PestanaDeTraspasoGuardado(int IdTraspaso);

// The query (parameter ID) that names the supplier of one invoice of the tab, as its invoice
// pickers show it.
QString ConsultaProveedorFactura(TipoFacturasCompras Tipo);
