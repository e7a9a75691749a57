#pragma once

#include "GestionFixtures.h"
#include "TempFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Database;
}

namespace bench {

// A table whose rows belong to a document: its key, the generator of the key and the column
// naming the document (empty for the documents' own table, whose number is `documento`).
struct TablaDocumento {
    const char* tabla;
    const char* clave;
    const char* generador;
    const char* documento;
};

// The invoices a collection or payment document settles, as in a real year: the template
// document settles the due dates (`vencimientos`, one of `laterales`) of one invoice; that
// invoice is copied with every copy of the document, and the due dates of copy k are settled
// by document copy k (their column `columnaDocumento`). One invoice in four is under the
// cash-basis VAT regime.
struct FacturasLiquidadas {
    TablaDocumento facturas;
    std::vector<TablaDocumento> laterales;
    const char* vencimientos;
    const char* columnaDocumento;
};

// The documents of a window's run: a template made by the fixtures in a company of `programa`
// (told how many documents there will be), copied as documents 2..n with its side rows. A run
// marks `columnaMarca` of the rows of `tablaMarcas` (by default CONTABILIZADO of the documents).
// With `columnaFecha`, the documents' dates spread over the rest of the template's year in the
// order of their numbers, whole days apart, as a year's invoices do (else they all share the
// template's date).
struct ModeloDocumentos {
    QString programa;
    TablaDocumento documentos;
    std::vector<TablaDocumento> laterales;
    std::function<int(test::GestionFixtures&, int documentos)> plantilla;   // the template's id
    const char* tablaMarcas = nullptr;
    const char* columnaMarca = "CONTABILIZADO";
    std::optional<FacturasLiquidadas> liquidadas = std::nullopt;
    const char* columnaFecha = nullptr;
};

// The management database of a company with n documents of a model (one that lives as long as
// the program), built once per model and size.
struct Empresa {
    test::TempFolder carpeta;
    QString ruta;
    test::EmpresaIds ids;
    QString tablaMarcas;
    QString columnaMarca;
    QStringList tablasDocumentos;   // the documents' own table, its side tables and the marks'
    bool transferida = false;   // the lines of a full run are stored (its floor reads them)
};

// Whether a company's databases have the indexes the program relies on (as made from db/), or
// none of them, as a company that never ran travesan_indices.
enum class Indices { Todos, Ninguno };

Empresa& EmpresaCon(const ModeloDocumentos& modelo, int documentos, Indices indices = Indices::Todos);

// Drops from the database `ruta` every index the program relies on.
void QuitarIndices(const QString& ruta);

// The company as before a run: no document marked as posted, no line stored (so no longer
// `transferida`: a floor must run the window again first), and no old record version left of
// the rows a run changed.
void Desmarcar(Empresa& e);

// Reads every row of `tablas`, which clears the record versions earlier updates and deletes
// left behind: a repeated run must not pay for the clean-up of the run before it.
void Barrer(fb::Database& db, const QStringList& tablas);

} // namespace bench
