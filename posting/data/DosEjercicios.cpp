#include "DosEjercicios.h"

#include "Conexion.h"
#include "ModuloDatos.h"
#include "PausaDePrueba.h"
#include "Reintentos.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <vector>

namespace Asentra {

namespace {

// What tells the library's halves from other programs' prepared transactions.
const QByteArray kPrefijo = QByteArrayLiteral("Asentra: asiento del ejercicio siguiente, IDDIARIO_DIA ");

// Whether prepared transaction `transaccion` still waits in limbo in `base`.
bool EnLimbo(fb::Database& base, qint64 transaccion)
{
    fb::Transaction lectura(base);
    lectura.start();
    fb::Statement q(base, lectura,
                    QStringLiteral("SELECT 1 FROM RDB$TRANSACTIONS "
                                   "WHERE RDB$TRANSACTION_ID = :ID AND RDB$TRANSACTION_STATE = 1"));
    q.setParameter(QStringLiteral("ID"), transaccion);
    q.execute(lectura);
    const bool esta = q.fetch();
    q.closeCursor();
    lectura.rollback();
    return esta;
}

std::vector<MitadPendiente> MitadesPendientes(fb::Database& anterior)
{
    fb::Transaction lectura(anterior);
    lectura.start();
    fb::Statement q(anterior, lectura,
                    QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM RDB$TRANSACTIONS "
                                   "WHERE RDB$TRANSACTION_STATE = 1"));
    q.execute(lectura);
    std::vector<MitadPendiente> mitades;
    static const QString alListar = qEnvironmentVariable("TRAVESAN_PAUSE_AT_HALF_LISTED");
    while (q.fetch()) {
        const qint64 transaccion = q.value(0).toLongLong();
        PausaDePrueba(alListar);
        QByteArray descripcion;
        try {
            descripcion = q.value(1).toByteArray();
        } catch (const fb::Error&) {
            // Its own process finished it meanwhile: its row left the list, description and all.
            if (!EnLimbo(anterior, transaccion))
                continue;
            throw;
        }
        if (!descripcion.startsWith(kPrefijo))
            continue;
        bool valido = false;
        const int idDiario = descripcion.mid(kPrefijo.size()).toInt(&valido);
        if (valido && idDiario > 0)
            mitades.push_back({transaccion, idDiario});
    }
    lectura.rollback();
    return mitades;
}

// Whether the journal holds the row. Its latest version is read: an entry another process is
// still writing is waited for, and one whose process died is read as never written. A writer
// that does not end within the wait leaves the answer unknown.
std::optional<bool> EnDiario(fb::Database& actual, int idDiario)
{
    fb::Transaction lectura(actual, fb::Transaction::Isolation::ReadCommittedLatest, true);
    lectura.setWait(true, kEsperaEscritorSegundos);
    lectura.start();
    fb::Statement q(actual, lectura, QStringLiteral("SELECT 1 FROM DIARIO WHERE IDDIARIO_DIA = :ID"));
    q.setParameter(QStringLiteral("ID"), idDiario);
    try {
        q.execute(lectura);
        const bool esta = q.fetch();
        q.closeCursor();
        lectura.rollback();
        return esta;
    } catch (const fb::Error& e) {
        if (EsConflicto(e.code()))
            return std::nullopt;
        throw;
    }
}

void TerminarMitades(fb::Database& actual, fb::Database& anterior)
{
    for (const MitadPendiente& mitad : MitadesPendientes(anterior))
        TerminarMitad(actual, anterior, mitad);
}

} // namespace

QByteArray DescripcionEjercicioAnterior(int idDiario)
{
    return kPrefijo + QByteArray::number(idDiario);
}

std::optional<bool> TerminarMitad(fb::Database& actual, fb::Database& anterior, const MitadPendiente& mitad)
{
    const std::optional<bool> enDiario = EnDiario(actual, mitad.idDiario);
    if (!enDiario)
        return std::nullopt;
    try {
        fb::Transaction pendiente = fb::Transaction::reconnect(anterior, mitad.transaccion);
        if (*enDiario)
            pendiente.commit();
        else
            pendiente.rollback();
    } catch (const fb::NotInLimbo&) {
        // Its own process, or another call's start, finished it meanwhile, the same way.
    }
    return enDiario;
}

void TerminarMitadesPendientes(TDatos& datos)
{
    fb::Database& actual = datos.IBDContabilidad.handle();
    if (datos.IBDContabilidadN1.Connected())
        TerminarMitades(actual, datos.IBDContabilidadN1.handle());
    // A call posting straight into last year finds here the halves of this year's entries.
    if (MitadesPendientes(actual).empty())
        return;
    const std::optional<QString> siguiente = RutaEjercicioSiguiente(datos.IBDContabilidad.DatabaseName());
    if (!siguiente)
        return;
    fb::Database posterior;
    try {
        posterior = fb::Database::attach(*siguiente, datos.IBDContabilidad.Params());
    } catch (const fb::Error&) {
        // No following year to read: they are no halves of ours, or they wait for a call that
        // can open it.
        return;
    }
    TerminarMitades(posterior, actual);
}

void BloquearEjercicioAnterior(TDatos& datos)
{
    datos.IBTContabilidadN1.ensureStarted();
    TrasEsperar([&] {
        db::IBSQL q;
        q.SetDatabase(&datos.IBDContabilidadN1);
        q.SetTransaction(&datos.IBTContabilidadN1);
        q.SQL().SetText(QStringLiteral("UPDATE EMPRESAS SET NUMAPUNTE0_EMP = NUMAPUNTE0_EMP"));
        q.ExecQuery();
    });
}

} // namespace Asentra
