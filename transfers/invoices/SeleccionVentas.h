#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class DataSet;
class IBQuery;
class MemoryData;
}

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

// The invoice-number texts as the header stores them (32-bit whole numbers); nothing when a
// text is not one, so the window can refuse before anything is written.
std::optional<int> NumeroFactura(const QString& Texto);

// The candidates of the company (series, posting state and dates; the number range is applied
// by CargarSeleccionVentas, so that the pickers list every invoice), ordered by series code and number, as a query on the
// management connection of Datos, opened.
void AbrirCandidatosVentas(db::IBQuery& Candidatos, const FiltroVentas& Filtro);

// The selection table's fields: Codigo, Numero, NombreCliente, TotalFactura, Contabilizado,
// FechaAltaFactura, IdFacturasVenta, CodigoCliente, Nombre.
void DeclararSeleccionVentas(db::MemoryData& Seleccion);

// Refills the selection from the open candidates: from the row whose series and number are
// the "from" values (the first row when none is) to the row of the "to" values (the last when
// none is), sorted by date, series and number. With FacturasTodas unticked only the invoices
// whose number lies in the typed range are taken. Returns the rows taken.
int CargarSeleccionVentas(db::DataSet& Candidatos, db::MemoryData& Seleccion,
                          const FiltroVentas& Filtro);

// Ids of the first and last invoice of the range (series, state and numbers, no dates), as
// the header keeps them; 0 when there is none.
struct ExtremosVentas {
    int Inicio = 0;
    int Fin = 0;
};
ExtremosVentas ExtremosRangoVentas(const FiltroVentas& Filtro);
