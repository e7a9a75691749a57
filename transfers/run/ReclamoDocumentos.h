#pragma once

#include "db/HeldRowProbe.h"
#include "db/IBTransaction.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class IBDatabase;
class IBSQL;
}
class ContextoEjecucion;

// A row that says whether a document is posted, as a run claims it: Sql locks the row of :Id
// ("... with lock") and reads one column, non-zero once the document is posted, e.g.
// "select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id with lock".
struct FuenteReclamo {
    QString Sql;
    int Id = 0;
};

// The sources of a document that is one row: that row, by the document's id.
std::function<std::vector<FuenteReclamo>(int Id)> ReclamoPorId(const QString& Sql);

// A document a run claims: how the wait names it, and its rows.
struct DocumentoReclamado {
    QString Nombre;
    std::vector<FuenteReclamo> Fuentes;
};

// What a claim found of a document.
enum class EstadoReclamo {
    Reclamado,      // every source row free and now held by this run
    Contabilizado,  // another run posted it since it was chosen
    Borrado,        // it is no longer in the database (deleted since it was chosen)
    EnUso           // another user held it for the whole patience of the claim
};

// What a claim found of its documents, in their order; Detenida: a person stopped its wait,
// and the run is to deliver nothing (the states then say nothing).
struct ResultadoReclamo {
    std::vector<EstadoReclamo> Estados;
    bool Detenida = false;
};

// The claim of a run on the documents it delivers to files, held in a transaction of its own
// until the delivery is in place: the documents' marks and their lines' STATUS are written in
// it and commit together (Confirmar), or are rolled back with it (Deshacer, or the destructor)
// when the delivery fails or stops. Another run that claims the same rows waits for this one
// to end, then finds them posted, or takes them if this one rolled back: two runs, on one or
// several workstations, never both deliver a document.
// The database and the context must outlive the claim.
class ReclamoDocumentos {
public:
    ReclamoDocumentos(db::IBDatabase& Base, ContextoEjecucion& Contexto);
    ~ReclamoDocumentos();
    ReclamoDocumentos(const ReclamoDocumentos&) = delete;
    ReclamoDocumentos& operator=(const ReclamoDocumentos&) = delete;

    // Claims every source of each of the `Cantidad` documents; the first source found posted,
    // gone or held decides for its document (its sources claimed before stay held, unmarked,
    // until the claim ends). `Documento(k)` gives the k-th document each time it is asked for:
    // the claim keeps only its sources' ids, never the whole run's documents; a document with
    // no source is Reclamado at once. The sources are tried in one order, the same for every
    // run (FilasReclamo), without the engine's lock wait. When another transaction holds some,
    // the claim lets go of what it took and takes the sources again in that order, waiting only
    // at the first one held: two or three runs that meet never each hold what another waits
    // for, one takes each document whole and the others find it posted once it committed.
    // That wait is the one wait of the run (TipoEspera::Reclamo), with one patience from its
    // start; it names the document awaited and how many were found held. When the patience runs
    // out, every document not claimed yet is tried once more without waiting: those still held
    // are EnUso, all at once. A holder whose program died lets go
    // within seconds of its death (db::HeldRowProbe). Database errors other than a held row
    // throw. Called once per claim, before anything is written in Transaccion().
    ResultadoReclamo ReclamarDocumentos(std::size_t Cantidad,
                                        const std::function<DocumentoReclamado(std::size_t)>& Documento);

    // What each of `Cantidad` documents is now, every source tried once without waiting, as the
    // claim would find it (a source held: EnUso), and nothing kept: each try is given back at
    // once. For the documents a claim left as in use, named so only while they still are: one
    // another workstation's run held when the patience ran out may be posted by now.
    std::vector<EstadoReclamo> Comprobar(std::size_t Cantidad,
                                         const std::function<DocumentoReclamado(std::size_t)>& Documento);

    // Where the marks of the claimed documents are written.
    db::IBTransaction& Transaccion() { return m_transaccion; }
    void Confirmar();
    // Never throws: the claim ends whatever the connection's state.
    void Deshacer() noexcept;

private:
    // One try of one row, without waiting; nothing while another transaction holds it.
    std::optional<EstadoReclamo> intentarFuente(db::IBSQL& Sentencia, int Id);
    db::IBSQL& sentencia(const QString& Sql);

    db::IBDatabase& m_base;
    ContextoEjecucion& m_contexto;
    db::IBTransaction m_transaccion;
    std::map<QString, std::unique_ptr<db::IBSQL>> m_sentencias;
    // Lets the rows of a holder that died go while the claim waits.
    db::HeldRowProbe m_sonda;
};

