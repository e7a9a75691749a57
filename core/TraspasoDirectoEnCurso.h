#pragma once

#include "MarcasTraspaso.h"

#include "db/IBTransaction.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>
#include <vector>

class EsperaEjecucion;
namespace db {
class IBDatabase;
}

// What finishing a direct posting did once the posting library was done with it (or died with
// it): the documents it had claimed that the library left unposted, whose marks went back, and
// those the journal holds though the library had not marked them, marked now with their lines.
struct FinTraspasoDirecto {
    // The keys of the transfer's lines still pending, of the documents that went back (ascending).
    std::vector<int> LineasDevueltas;
    // Those documents, and the completed ones, as their lines name them ("serie/número").
    QStringList Devueltos;
    QStringList Completados;
    // The journal had to be read and could not be: nothing was done, the record stays.
    bool SinDiario = false;
    // Then: the documents the records hold, as their lines name them (a remittance, payment
    // remittance or collection part by its number), the kinds of their marks, and why the
    // journal could not be read: the Spanish cause (empty when no journal was open to read)
    // and the engine's words.
    QStringList Retenidos;
    std::vector<MarcaDocumentos> MarcasRetenidas;
    QString CausaSinDiario;
    QString DetalleSinDiario;
};

// Another program finished this run's record before the run held it (it took this run for dead
// in the moment between the claim's commit and the hold): nothing may be posted.
class TraspasoDirectoTomado : public std::runtime_error {
public:
    TraspasoDirectoTomado();
};

// A direct posting under way. The posting library posts and marks on a connection of its own,
// and its marks would wait for any transaction that held the documents: so the claim's marks are
// committed before the library runs, with a record of them (TRASPASOSDIRECTOS), and every other
// run, of any workstation, finds the documents posted. The record is held by this object while
// the library runs: a record nobody holds belongs to a program that died, and the next run
// finishes it as this object does once the library returned (Terminar): the marks of what the
// library left unposted go back, what the journal holds stays marked and its lines are marked
// too. Never a document in the journal and unmarked, nor one marked and not in the journal.
// The database must outlive the object.
class TraspasoDirectoEnCurso {
public:
    // In the claim's transaction `Reclamo`, which the caller then commits: marks the documents of
    // `Marcas` (its Siempre) posted and writes the record of transfer Marcas.IdTraspaso.
    // `ConsultarDiario`: the library posts into a journal this program can read. The table of
    // the records is there (AsegurarTablaPrograma, before the claim). Throws the database's
    // error.
    static void Anotar(db::IBDatabase& Base, db::IBTransaction& Reclamo, const MarcasTraspaso& Marcas,
                       bool ConsultarDiario);

    // Once the claim committed: holds the record of transfer `IdTraspaso` until Terminar, or
    // until destroyed (the record then stays for the next run). Throws TraspasoDirectoTomado, or
    // the database's error.
    TraspasoDirectoEnCurso(db::IBDatabase& Base, int IdTraspaso);
    ~TraspasoDirectoEnCurso();
    TraspasoDirectoEnCurso(const TraspasoDirectoEnCurso&) = delete;
    TraspasoDirectoEnCurso& operator=(const TraspasoDirectoEnCurso&) = delete;

    // Finishes the run, its journal read through `Diario` (connected, or null: what has pending
    // lines goes back, as the library leaves a document whose marks it gave up), deletes the
    // record and commits. A journal that cannot be read leaves the record as it is (SinDiario,
    // with what it holds and why). When it throws (the database's error), nothing is committed
    // and the record stays for the next run.
    FinTraspasoDirecto Terminar(db::IBDatabase* Diario);

private:
    db::IBDatabase& m_base;
    db::IBTransaction m_transaccion;
    int m_idTraspaso;
};

// Before a run claims its documents: finishes, as TraspasoDirectoEnCurso::Terminar does, every
// direct posting of this database whose program died. A record held by a live program is waited
// for in `Espera` (TipoEspera::Marcas) for `Paciencia` at most, so that one whose program died
// is let go (db::HeldRowProbe); still held, it is left to its program. A record whose journal
// `Diario` cannot read (null, not connected, or failing) is left for a run that can (SinDiario,
// with what it holds and why). Returns what
// it did, all records together. A database
// without TRASPASOSDIRECTOS (no direct posting has run on it yet) has nothing to finish. Throws EjecucionDetenida when a person stopped
// the wait, and the database's errors.
FinTraspasoDirecto TerminarTraspasosDirectosAnteriores(db::IBDatabase& Base, db::IBDatabase* Diario,
                                                       EsperaEjecucion& Espera,
                                                       std::chrono::milliseconds Paciencia);

// Why the journal cannot be read, for the notice of what `Fin` holds: the Spanish cause of
// `Error` (an engine error, a column the journal lacks) and its own words.
void AnotarCausaSinDiario(FinTraspasoDirecto& Fin, const std::exception& Error);

// The notice of what TerminarTraspasosDirectosAnteriores did; empty when it did nothing.
QString AvisoTraspasoDirectoAnterior(const FinTraspasoDirecto& Fin);

// The paragraph of the documents held by direct postings that could not be finished for want of
// the journal (Fin.SinDiario): which (five named, and how many more), why, and that they will be
// finished once the journal can be read; the engine's words last, as detail. Empty otherwise.
QString AvisoDocumentosRetenidos(const FinTraspasoDirecto& Fin);
