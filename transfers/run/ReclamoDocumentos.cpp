#include "ReclamoDocumentos.h"

#include "AvisosEnUso.h"
#include "FormProgreso.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <chrono>

namespace {

// How long the claim of one document waits, at most, for another run that holds it: another
// workstation's delivery takes a moment; a document a person keeps open in the management
// program longer is left for the next run.
constexpr std::chrono::seconds kEsperaReclamo{45};
// Each statement waits this long in the engine before the progress window's messages (its stop
// button) are let through and the statement is run again.
constexpr int kEsperaSentenciaReclamo = 1;

std::function<void(const char*)>& puntoReclamoParaPruebas()
{
    static std::function<void(const char*)> punto;
    return punto;
}

} // namespace

std::function<std::vector<FuenteReclamo>(int Id)> ReclamoPorId(const QString& Sql)
{
    return [Sql](int Id) { return std::vector<FuenteReclamo>{{Sql, Id}}; };
}

void setPuntoReclamoParaPruebas(std::function<void(const char*)> Punto)
{
    puntoReclamoParaPruebas() = std::move(Punto);
}

void PuntoReclamo(const char* Nombre)
{
    if (puntoReclamoParaPruebas())
        puntoReclamoParaPruebas()(Nombre);
}

ReclamoDocumentos::ReclamoDocumentos(db::IBDatabase& Base) : m_base(Base), m_transaccion(&Base)
{
    m_transaccion.SetWait(true, kEsperaSentenciaReclamo);
}

ReclamoDocumentos::~ReclamoDocumentos()
{
    Deshacer();
}

db::IBSQL& ReclamoDocumentos::sentencia(const QString& Sql)
{
    std::unique_ptr<db::IBSQL>& q = m_sentencias[Sql];
    if (!q) {
        q = std::make_unique<db::IBSQL>();
        q->SetDatabase(&m_base);
        q->SetTransaction(&m_transaccion);
        q->SQL().SetText(Sql);
    }
    return *q;
}

EstadoReclamo ReclamoDocumentos::reclamar(const FuenteReclamo& Fuente, ui::WaitDisplay* Espera)
{
    db::IBSQL& q = sentencia(Fuente.Sql);
    q.ParamByName(QStringLiteral("Id")).SetAsInteger(Fuente.Id);
    ui::LockWait espera(Espera, TextoEsperaEnUso(), kEsperaReclamo);
    bool esperado = false;
    for (;;) {
        try {
            m_transaccion.ensureStarted();
            q.ExecQuery();
            // A row that is gone cannot be delivered either.
            const bool libre = !q.Eof() && q.Fields(0).AsInteger() == 0;
            q.Close();
            return libre ? EstadoReclamo::Reclamado : EstadoReclamo::Contabilizado;
        } catch (const fb::Error& e) {
            if (q.Open())
                q.Close();
            // Held by another run; once that one committed, the row is read again as it left it.
            if (!e.lockConflict())
                throw;
            if (!esperado) {
                esperado = true;
                PuntoReclamo("esperando");
            }
            if (!espera.keepWaiting())
                return EstadoReclamo::EnUso;
        }
    }
}

EstadoReclamo ReclamoDocumentos::Reclamar(const std::vector<FuenteReclamo>& Fuentes,
                                          ui::WaitDisplay* Espera)
{
    for (const FuenteReclamo& fuente : Fuentes) {
        const EstadoReclamo estado = reclamar(fuente, Espera);
        if (estado != EstadoReclamo::Reclamado)
            return estado;
    }
    return EstadoReclamo::Reclamado;
}

void ReclamoDocumentos::Confirmar()
{
    if (m_transaccion.InTransaction())
        m_transaccion.Commit();
}

void ReclamoDocumentos::Deshacer() noexcept
{
    try {
        if (m_transaccion.InTransaction())
            m_transaccion.Rollback();
    } catch (...) {
        // A lost connection ends the transaction with it: nothing of the claim stays.
    }
}
