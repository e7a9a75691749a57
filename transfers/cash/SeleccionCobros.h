#pragma once

#include "SeleccionPagos.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

class SeleccionDiferida;

namespace db {
class DataSet;
class IBQuery;
}

// What the collections window selects: the criteria of its two tabs and the company values the
// loading needs. Every value reaches the SQL as a parameter.
struct CriteriosCobros {
    int IdEmpresa = 0;
    // "D" collections, "A" advances, "T" both.
    QString TipoTraspaso = QStringLiteral("D");

    // Collections: "  Sin Contabilizar" (0) or "  Contabilizados" (1).
    int Contabilizados = 0;
    // From (series, number) to (series, number); numbers up to ten digits.
    IntervaloDocumentos Documentos;
    std::optional<std::pair<QDate, QDate>> Fechas;
    std::optional<int> ParteCobro;   // HOJA_CAJA_NUMERO
    RangoCodigos Clientes;
    RangoCodigos Carteras;
    // "  Desglose en contabilidad de los cobros agrupados".
    bool Desglose = false;

    // Advances: 0 free states, 1 invoiced states, any other value all six.
    int SoloLibres = 0;
    int AnticiposContabilizados = 0;
    std::optional<std::pair<QDate, QDate>> FechasAnticipos;
    RangoCodigos ClientesAnticipos;
    RangoCodigos Bancos;

    QString PrefijoBancos;
    QString PrefijoAnticipos;
    int DigitosCuentas = 0;
    int MonedaEmpresa = 0;
};

// The selection of the collections window: collection documents paid outside any remittance and
// advance movements, into the in-memory table the confirmation dialog shows and the journal
// lines read. Loading decides the bank side and the client side of every row.
namespace SeleccionCobros {

void DeclararSeleccion(db::DataSet& Seleccion);

// The collection query (in the given order, see OrdenDocumentos) and the advance query (by the
// document each advance is filed under) for these criteria.
void PrepararCobros(db::IBQuery& Consulta, const CriteriosCobros& Criterios,
                    OrdenDocumentos Orden = OrdenDocumentos::SerieNumero);
void PrepararAnticipos(db::IBQuery& Consulta, const CriteriosCobros& Criterios);
// The invoice maturities a grouped collection document pays (parameter ParDocumentoCobro).
QString SqlLineasGiro();

// Opens Seleccion on what these criteria select, read as it is shown (on the management
// connection of Datos): the collection documents (each once, or one row per maturity with
// the breakdown) unless the mode is "A", the advances unless it is "D". Sorted by document
// id, due date, series and number.
void Abrir(SeleccionDiferida& Seleccion, const CriteriosCobros& Criterios);

} // namespace SeleccionCobros
