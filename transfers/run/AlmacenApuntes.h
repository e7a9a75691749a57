#pragma once

#include "DocumentoTraspaso.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace db {
class IBDatabase;
class IBSQL;
class IBTransaction;
class Param;
}

// Stores the documents of one run under its header: each document's lines in
// LINEASTRASPASOCONTABLE and its side rows, with one commit per document. Before anything is
// written the rows are checked against the tables: texts longer than their column are cut (as
// names, concepts and extensions always were), an account or counterpart that does not fit
// its column refuses the document (RechazoDocumento): a cut account would post to someone
// else's. A failed insert rolls back what that document had written (the header and the
// documents stored before stay committed) and propagates.
//
// Values reach the database only as parameters; column names come from the windows' code.
// The database and transaction must outlive it; the transaction must hold no other pending
// work of the caller, since a document's commit or rollback ends it (retaining the context).
class AlmacenApuntes {
public:
    // DefectosLinea: what the window's line dataset fills on a new line besides the run's own
    // defaults; a line's own columns win over both.
    AlmacenApuntes(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdCabecera,
                   int IdUsuario, ColumnasFila DefectosLinea = {});
    ~AlmacenApuntes();
    AlmacenApuntes(const AlmacenApuntes&) = delete;
    AlmacenApuntes& operator=(const AlmacenApuntes&) = delete;

    // Stores the document and commits. Throws RechazoDocumento when a value does not fit, or
    // the database's error, after undoing the document's rows (a document of held lines is
    // refused before anything is written). A document given line by line (Flujo) with side
    // rows is misuse: std::logic_error.
    void Guardar(const DocumentoTraspaso& Documento);

    int IdCabecera() const { return m_idCabecera; }
    int LineasGuardadas() const { return m_numeroLinea; }
    // The ids of the lines of the document stored last, first and last (the ids of a run's
    // documents grow from one document to the next); nothing for a document without lines.
    std::optional<std::pair<int, int>> LineasUltimoDocumento() const { return m_ultimoDocumento; }

    // Takes the documents whose lines are `Tramos` (as LineasUltimoDocumento gave them) out of
    // the run: their lines and side rows are deleted, with one commit. Returns the number of
    // lines deleted. Database errors throw after rolling back.
    int Quitar(const std::vector<std::pair<int, int>>& Tramos);

private:
    // Characters of each text column of a table.
    using Anchos = QHash<QString, int>;

    const Anchos& anchosDe(const QString& tabla);
    ColumnasFila ajustar(const QString& tabla, ColumnasFila campos) const;
    void insertar(const QString& tabla, const ColumnasFila& campos);
    void guardarFlujo(const DocumentoTraspaso& Documento);
    // `cuantos` consecutive new ids of `generador`, the first returned. Ids are reserved from
    // the generator in blocks shared by the run's documents: a run leaves at most one block's
    // tail unused, as a rolled-back document leaves its ids.
    int reservarIds(const QString& generador, int cuantos);

    db::IBDatabase& m_base;
    db::IBTransaction& m_transaccion;
    int m_idCabecera;
    int m_idUsuario;
    ColumnasFila m_defectosLinea;
    int m_numeroLinea = 0;
    std::map<QString, Anchos> m_anchos;
    // An insert prepared for one list of columns, and the parameter of each column.
    struct Insercion {
        QStringList columnas;
        std::unique_ptr<db::IBSQL> sentencia;
        std::vector<db::Param*> parametros;
    };
    Insercion& insercion(const QString& tabla, const QStringList& columnas);
    Insercion& insercion(const QString& tabla, const ColumnasFila& campos);
    static void ejecutar(Insercion& Sentencia, const std::vector<QVariant>& Valores);

    // By table; a deque, so that the line shapes keep pointing at theirs.
    std::map<QString, std::deque<Insercion>> m_inserciones;

    // A shape of journal line: the names of the columns a window gives a line, in order. Every
    // line of one shape becomes a row of the same columns (the run's own, the window's defaults
    // and the line's, merged), so the merge, the widths and the insert are worked out once per
    // shape and each line only places its values.
    struct FormaLinea {
        std::vector<QString> campos;         // the line's own column names, as given
        std::vector<std::size_t> posiciones; // where each of them goes in the row
        std::vector<std::size_t> defectos;   // where each of m_defectosLinea goes
        std::size_t columnas = 0;            // the row's columns, its key not counted
        std::vector<int> anchos;             // characters of each text column; -1 none
        std::vector<bool> cuentas;           // the columns that hold an account
        Insercion* insercion = nullptr;      // the row's columns and its key
    };
    const FormaLinea& formaDe(const ColumnasFila& campos);
    // The row of a line of `forma`, its texts fitted to their columns (RechazoDocumento for an
    // account that does not fit), its key not yet given.
    std::vector<QVariant> filaLinea(const FormaLinea& forma, const LineaApunte& linea, int numero,
                                    const QDateTime& ahora) const;
    std::vector<std::unique_ptr<FormaLinea>> m_formas;
    // A generator's query and the ids reserved from it and not yet handed out.
    struct Reserva {
        std::unique_ptr<db::IBSQL> sql;
        int siguiente = 0;
        int libres = 0;
    };
    std::map<QString, Reserva> m_generadores;
    std::optional<std::pair<int, int>> m_ultimoDocumento;
    // The side tables the run wrote into.
    std::set<QString> m_tablasLaterales;
};
