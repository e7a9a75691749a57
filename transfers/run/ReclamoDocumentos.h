#pragma once

#include "db/IBTransaction.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {
class IBDatabase;
class IBSQL;
}
namespace ui {
class WaitDisplay;
}

// A row that says whether a document is posted, as a run claims it: Sql locks the row of :Id
// ("... with lock") and reads one column, non-zero once the document is posted, e.g.
// "select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id with lock".
struct FuenteReclamo {
    QString Sql;
    int Id = 0;
};

// The sources of a document that is one row: that row, by the document's id.
std::function<std::vector<FuenteReclamo>(int Id)> ReclamoPorId(const QString& Sql);

// What a claim found of a document.
enum class EstadoReclamo {
    Reclamado,      // every source row free and now held by this run
    Contabilizado,  // another run posted it (or it is gone) since it was chosen
    EnUso           // another run held it past the wait, or the person stopped waiting
};

// The claim of a run on the documents it delivers to files, held in a transaction of its own
// until the delivery is in place: the documents' marks and their lines' STATUS are written in
// it and commit together (Confirmar), or are rolled back with it (Deshacer, or the destructor)
// when the delivery fails or stops. Another run that claims the same rows waits for this one
// to end, then finds them posted, or takes them if this one rolled back: two runs, on one or
// several workstations, never both deliver a document.
//
// Each claimed row waits at most a bounded time for a run that holds it, in the engine's short
// lock waits, showing the wait and its stop button on `Espera` (which may be null). Database
// errors other than a held row throw. The database must outlive the claim.
class ReclamoDocumentos {
public:
    explicit ReclamoDocumentos(db::IBDatabase& Base);
    ~ReclamoDocumentos();
    ReclamoDocumentos(const ReclamoDocumentos&) = delete;
    ReclamoDocumentos& operator=(const ReclamoDocumentos&) = delete;

    // Claims every source of one document, in order; the first one found posted or held
    // decides (the rows claimed before it stay held, unmarked, until the claim ends).
    EstadoReclamo Reclamar(const std::vector<FuenteReclamo>& Fuentes, ui::WaitDisplay* Espera);

    // Where the marks of the claimed documents are written.
    db::IBTransaction& Transaccion() { return m_transaccion; }
    void Confirmar();
    // Never throws: the claim ends whatever the connection's state.
    void Deshacer() noexcept;

private:
    EstadoReclamo reclamar(const FuenteReclamo& Fuente, ui::WaitDisplay* Espera);
    db::IBSQL& sentencia(const QString& Sql);

    db::IBDatabase& m_base;
    db::IBTransaction m_transaccion;
    std::map<QString, std::unique_ptr<db::IBSQL>> m_sentencias;
};

// Tests only: called at the named points of a run where a test of two processes holds one of
// them ("esperando": a claim met a row another run holds; "reclamado": the documents are
// claimed and the delivery is next; "entregado": the delivery is in place, its marks are not
// committed yet). Empty by default.
void setPuntoReclamoParaPruebas(std::function<void(const char*)> Punto);
void PuntoReclamo(const char* Nombre);
