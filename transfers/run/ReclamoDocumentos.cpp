#include "ReclamoDocumentos.h"

#include "RecorridoReclamo.h"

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

std::optional<EstadoReclamo> ReclamoDocumentos::intentarFuente(db::IBSQL& Sentencia, int Id)
{
    Sentencia.ParamByName(QStringLiteral("Id")).SetAsInteger(Id);
    try {
        m_transaccion.ensureStarted();
        Sentencia.ExecQuery();
        // A row that is gone cannot be delivered either, and is told as what happened to it.
        const EstadoReclamo estado = Sentencia.Eof()                        ? EstadoReclamo::Borrado
                                     : Sentencia.Fields(0).AsInteger() == 0 ? EstadoReclamo::Reclamado
                                                                            : EstadoReclamo::Contabilizado;
        Sentencia.Close();
        return estado;
    } catch (const fb::Error& e) {
        if (Sentencia.Open())
            Sentencia.Close();
        // Held by another run; once that one committed, the row is read again as it left it.
        if (!e.lockConflict())
            throw;
        // A holder whose program died is let go of only when a request waits for it.
        m_sonda.probe(Sentencia);
        return std::nullopt;
    }
}

ResultadoReclamo ReclamoDocumentos::ReclamarDocumentos(
    std::size_t Cantidad, const std::function<DocumentoReclamado(std::size_t)>& Documento)
{
    const FilasReclamo filas(Cantidad, Documento);
    std::vector<db::IBSQL*> sentencias;
    for (const QString& texto : filas.Sentencias())
        sentencias.push_back(&sentencia(texto));
    ResultadoReclamo resultado;
    resultado.Estados.assign(Cantidad, EstadoReclamo::Reclamado);
    RecorridoReclamo recorrido(filas, resultado.Estados, [&](const FilaReclamo& Fila) {
        return intentarFuente(*sentencias[Fila.Sentencia], Fila.Id);
    });
    // Most claims meet nothing held and end here, every row taken.
    if (recorrido.Explorar())
        return resultado;
    // Waiting with the rows taken beyond a held one would keep what another run may wait for
    // while it holds what this one waits for, both until their patience ran out. The claim lets
    // go of all of it and takes the rows again in order, waiting only at the first one held:
    // what it keeps while it waits comes before that row for every run.
    m_transaccion.Rollback();
    recorrido.Reiniciar();
    m_contexto.Punto("esperando");
    const auto texto = [&] {
        return TextoEsperaEnUso(Documento(recorrido.Documento()).Nombre, recorrido.Retenidos());
    };
    if (recorrido.Avanzar())
        return resultado;
    ui::LockWait espera = m_contexto.Espera().Esperar(TipoEspera::Reclamo, texto());
    while (espera.keepWaiting()) {
        espera.pause(kPausaReclamo);
        if (recorrido.Avanzar())
            return resultado;
        espera.setText(texto());
    }
    resultado.Detenida = espera.stopped();
    // Ran out: every document not claimed yet is tried once more without waiting, and only
    // those still held are EnUso, all at once; one another run posted meanwhile is Contabilizado.
    if (!resultado.Detenida)
        recorrido.DejarEnUso();
    return resultado;
}

std::vector<EstadoReclamo> ReclamoDocumentos::Comprobar(
    std::size_t Cantidad, const std::function<DocumentoReclamado(std::size_t)>& Documento)
{
    const FilasReclamo filas(Cantidad, Documento);
    std::vector<db::IBSQL*> sentencias;
    for (const QString& texto : filas.Sentencias())
        sentencias.push_back(&sentencia(texto));
    std::vector<EstadoReclamo> estados(Cantidad, EstadoReclamo::Reclamado);
    RecorridoReclamo recorrido(filas, estados, [&](const FilaReclamo& Fila) {
        return intentarFuente(*sentencias[Fila.Sentencia], Fila.Id);
    });
    recorrido.DejarEnUso();
    Deshacer();
    return estados;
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
