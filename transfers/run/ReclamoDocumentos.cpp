#include "ReclamoDocumentos.h"

#include "AvisosEnUso.h"
#include "ContextoEjecucion.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "fb/Error.h"

#include <chrono>

namespace {

// The rows are tried without the engine's lock wait; between two tries of the held ones the
// wait lets the window's messages through for this long.
constexpr std::chrono::milliseconds kPausaReclamo{100};

} // namespace

std::function<std::vector<FuenteReclamo>(int Id)> ReclamoPorId(const QString& Sql)
{
    return [Sql](int Id) { return std::vector<FuenteReclamo>{{Sql, Id}}; };
}

ReclamoDocumentos::ReclamoDocumentos(db::IBDatabase& Base, ContextoEjecucion& Contexto)
    : m_base(Base), m_contexto(Contexto), m_transaccion(&Base)
{
    // A held row answers at once: the one wait of the claim paces the tries itself, so that
    // many held documents cost no more than one.
    m_transaccion.SetWait(false, 0);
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

std::optional<EstadoReclamo> ReclamoDocumentos::intentarFuente(const FuenteReclamo& Fuente)
{
    db::IBSQL& q = sentencia(Fuente.Sql);
    q.ParamByName(QStringLiteral("Id")).SetAsInteger(Fuente.Id);
    try {
        m_transaccion.ensureStarted();
        q.ExecQuery();
        // A row that is gone cannot be delivered either, and is told as what happened to it.
        const EstadoReclamo estado = q.Eof()                        ? EstadoReclamo::Borrado
                                     : q.Fields(0).AsInteger() == 0 ? EstadoReclamo::Reclamado
                                                                    : EstadoReclamo::Contabilizado;
        q.Close();
        return estado;
    } catch (const fb::Error& e) {
        if (q.Open())
            q.Close();
        // Held by another run; once that one committed, the row is read again as it left it.
        if (!e.lockConflict())
            throw;
        // A holder whose program died is let go of only when a request waits for it.
        m_sonda.probe(q);
        return std::nullopt;
    }
}

std::optional<EstadoReclamo> ReclamoDocumentos::intentarDocumento(const DocumentoReclamado& Documento,
                                                                  std::size_t& Siguiente)
{
    for (; Siguiente < Documento.Fuentes.size(); ++Siguiente) {
        const auto estado = intentarFuente(Documento.Fuentes[Siguiente]);
        if (!estado)
            return std::nullopt;
        if (*estado != EstadoReclamo::Reclamado)
            return estado;
    }
    return EstadoReclamo::Reclamado;
}

ResultadoReclamo ReclamoDocumentos::ReclamarDocumentos(
    std::size_t Cantidad, const std::function<DocumentoReclamado(std::size_t)>& Documento)
{
    ResultadoReclamo resultado;
    resultado.Estados.assign(Cantidad, EstadoReclamo::EnUso);
    // The documents still held, each with the source to try next.
    std::vector<std::pair<std::size_t, std::size_t>> enUso;
    for (std::size_t i = 0; i < Cantidad; ++i) {
        std::size_t siguiente = 0;
        if (const auto estado = intentarDocumento(Documento(i), siguiente))
            resultado.Estados[i] = *estado;
        else
            enUso.emplace_back(i, siguiente);
    }
    if (enUso.empty())
        return resultado;
    m_contexto.Punto("esperando");
    ui::LockWait espera = m_contexto.Espera().Esperar(
        TipoEspera::Reclamo, TextoEsperaEnUso(Documento(enUso.front().first).Nombre, enUso.size()));
    while (espera.keepWaiting()) {
        espera.pause(kPausaReclamo);
        std::erase_if(enUso, [&](std::pair<std::size_t, std::size_t>& documento) {
            const auto estado = intentarDocumento(Documento(documento.first), documento.second);
            if (estado)
                resultado.Estados[documento.first] = *estado;
            return estado.has_value();
        });
        if (enUso.empty())
            return resultado;
        espera.setText(TextoEsperaEnUso(Documento(enUso.front().first).Nombre, enUso.size()));
    }
    // Ran out: what is still held stays EnUso, all of it at once.
    resultado.Detenida = espera.stopped();
    return resultado;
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
