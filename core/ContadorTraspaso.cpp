#include "ContadorTraspaso.h"

#include "EsperaEjecucion.h"

#include "db/HeldRowProbe.h"
#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QString>

#include <chrono>
#include <optional>

namespace {

// Between two tries of a held counter the window's messages go through for this long.
constexpr std::chrono::milliseconds kReintento{20};

// The id of the placeholder header: no generator gives it, and it is never committed.
constexpr int kIdMarcador = 0;
// What the engine answers, without waiting, to a key another live transaction holds.
constexpr long kClaveRepetida = 335544665;

class Consulta {
public:
    Consulta(db::IBDatabase& Base, db::IBTransaction& Transaccion, const QString& Sql)
    {
        m_q.SetDatabase(&Base);
        m_q.SetTransaction(&Transaccion);
        m_q.SQL().SetText(Sql);
    }
    // MAX of no rows is null, read as 0.
    int Entero()
    {
        m_q.ExecQuery();
        const int valor = m_q.Eof() ? 0 : m_q.Fields(0).AsInteger();
        m_q.Close();
        return valor;
    }
    // Runs the statement with :Id = `Id`, fetching every row it gives: a locking select locks
    // the rows it fetches.
    void EjecutarConId(int Id)
    {
        m_q.ParamByName(QStringLiteral("Id")).SetAsInteger(Id);
        m_q.ExecQuery();
        if (m_q.Open()) {
            for (; !m_q.Eof(); m_q.Next()) {
            }
            m_q.Close();
        }
    }

    db::IBSQL& Sentencia() { return m_q; }

private:
    db::IBSQL m_q;
};

// The counter once the rows standing for the highest one are this transaction's; 0 when another
// run took a higher one meanwhile; nothing while another run holds them. A statement that meets
// them held is probed with `Sonda`, so that a holder whose program died lets go.
std::optional<int> intentar(db::IBDatabase& Base, db::IBTransaction& Transaccion, db::HeldRowProbe& Sonda,
                            const std::function<void()>& TrasLeer)
{
    Consulta maximo(Base, Transaccion, QStringLiteral("SELECT MAX(CONTADOR) FROM TRASPASOCONTABLE"));
    const int leido = maximo.Entero();
    if (TrasLeer)
        TrasLeer();
    if (leido != 0) {
        Consulta bloqueo(Base, Transaccion,
                         QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE\n"
                                        "WHERE CONTADOR = :Id WITH LOCK"));
        try {
            bloqueo.EjecutarConId(leido);
        } catch (const fb::Error& e) {
            if (!e.lockConflict())
                throw;
            Sonda.probe(bloqueo.Sentencia());
            return std::nullopt;
        }
    } else {
        // No header to lock yet. The key of a placeholder header stays this transaction's until
        // it ends, also once the row is removed again: another run's placeholder meets it and
        // waits, and nothing of it is ever seen outside this transaction. The placeholder is
        // never committed, so its key found taken is another run's, held now.
        Consulta marcador(Base, Transaccion,
                          QStringLiteral("INSERT INTO TRASPASOCONTABLE (IDTRASPASOCONTABLE, GRUPOEMPRESAS)\n"
                                         "VALUES (:Id, 0)"));
        try {
            marcador.EjecutarConId(kIdMarcador);
        } catch (const fb::Error& e) {
            if (e.code() != kClaveRepetida && !e.lockConflict())
                throw;
            Sonda.probe(marcador.Sentencia());
            return std::nullopt;
        }
        Consulta(Base, Transaccion,
                 QStringLiteral("DELETE FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :Id"))
            .EjecutarConId(kIdMarcador);
    }
    // A run that took the next number and committed between the read and the lock is seen now.
    return maximo.Entero() == leido ? leido + 1 : 0;
}

QString textoEspera()
{
    return QStringLiteral("Esperando a que otro puesto termine de grabar su traspaso…");
}

} // namespace

ContadorEnUso::ContadorEnUso()
    : std::runtime_error(
          QStringLiteral("No se ha podido numerar el traspaso: otro puesto lleva demasiado tiempo "
                         "grabando el suyo. No se ha grabado nada; inténtelo de nuevo cuando termine.")
              .toStdString())
{
}

int TomarContadorTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion, EsperaEjecucion* Espera,
                          const std::function<void()>& TrasLeer)
{
    ui::LockWait espera = Espera ? Espera->Esperar(TipoEspera::Contador, textoEspera())
                                 : ui::LockWait(nullptr, textoEspera(), ParametrosEspera().PacienciaContador);
    db::HeldRowProbe sonda;
    for (;;) {
        std::optional<int> contador;
        try {
            contador = intentar(Base, Transaccion, sonda, TrasLeer);
        } catch (const fb::Error& e) {
            if (!e.lockConflict())
                throw;
        }
        if (contador && *contador != 0)
            return *contador;
        if (contador)
            continue;
        if (!espera.keepWaiting()) {
            if (espera.stopped())
                throw EjecucionDetenida();
            throw ContadorEnUso();
        }
        espera.pause(kReintento);
    }
}
