#pragma once

#include "IntervaloDocumentos.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class DataSet;
class IBQuery;
}
class SeleccionDiferida;

// What the selection page asks for: posting state, series, dates and invoice range.
struct FiltroVentas {
    int IdEmpresa = 0;
    int Estado = 0;  // 0 "Sin Contabilizar", 1 "Contabilizadas", 2 "Todas"
    bool SeriesTodas = true;
    QString SerieDesde;
    QString SerieHasta;
    bool FechasTodas = true;
    QDate FechaInicial;
    QDate FechaFinal;
    bool FacturasTodas = true;
    QString FacturaDesde = QStringLiteral("0");  // texts of the number edits
    QString FacturaHasta = QStringLiteral("9999999");
};

// The range of invoices the page asks for: the series ends unless "Todas" series, the number
// ends unless "Todas" numbers (an empty edit leaves its end open).
IntervaloDocumentos IntervaloVentas(const FiltroVentas& Filtro);

// The candidates of the company (series and numbers of the range, posting state and dates),
// ordered by series code and number, as a query on the management connection of Datos, opened.
void AbrirCandidatosVentas(db::IBQuery& Candidatos, const FiltroVentas& Filtro);

// The selection's fields: Codigo, Numero, NombreCliente, TotalFactura, Contabilizado,
// FechaAltaFactura, IdFacturasVenta, CodigoCliente, Nombre.
void DeclararSeleccionVentas(db::DataSet& Seleccion);

// Opens the selection on the candidates of Filtro, ordered by date, series (ignoring case) and
// number, read forward on the management connection of Datos as they are shown.
void AbrirSeleccionVentas(const FiltroVentas& Filtro, SeleccionDiferida& Seleccion);

// Ids of the first and last invoice of the range (series, numbers and state, no dates), as
// the header keeps them; 0 when there is none.
struct ExtremosVentas {
    int Inicio = 0;
    int Fin = 0;
};
ExtremosVentas ExtremosRangoVentas(const FiltroVentas& Filtro);
