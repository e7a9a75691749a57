#include "DosEjercicios.h"

#include "ModuloDatos.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <vector>

namespace Asentra {

namespace {

// What tells the library's halves from other programs' prepared transactions.
const QByteArray kPrefijo = QByteArrayLiteral("Asentra: asiento del ejercicio siguiente, IDDIARIO_DIA ");

struct MitadPendiente {
    qint64 transaccion = 0;
    int idDiario = 0;
};

std::vector<MitadPendiente> MitadesPendientes(fb::Database& anterior)
{
    fb::Transaction lectura(anterior);
    lectura.start();
    fb::Statement q(anterior, lectura,
                    QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM RDB$TRANSACTIONS "
                                   "WHERE RDB$TRANSACTION_STATE = 1"));
    q.execute(lectura);
    std::vector<MitadPendiente> mitades;
    while (q.fetch()) {
        const QByteArray descripcion = q.value(1).toByteArray();
        if (!descripcion.startsWith(kPrefijo))
            continue;
        bool valido = false;
        const int idDiario = descripcion.mid(kPrefijo.size()).toInt(&valido);
        if (valido && idDiario > 0)
            mitades.push_back({q.value(0).toLongLong(), idDiario});
    }
    lectura.rollback();
    return mitades;
}

// Whether the journal holds the row. Its latest version is read: an entry another process is
// still writing is waited for, and one whose process died is read as never written.
bool EnDiario(fb::Database& actual, int idDiario)
{
    fb::Transaction lectura(actual, fb::Transaction::Isolation::ReadCommittedLatest, true);
    lectura.start();
    fb::Statement q(actual, lectura, QStringLiteral("SELECT 1 FROM DIARIO WHERE IDDIARIO_DIA = :ID"));
    q.setParameter(QStringLiteral("ID"), idDiario);
    q.execute(lectura);
    const bool esta = q.fetch();
    q.closeCursor();
    lectura.rollback();
    return esta;
}

} // namespace

QByteArray DescripcionEjercicioAnterior(int idDiario)
{
    return kPrefijo + QByteArray::number(idDiario);
}

int TerminarEjercicioAnterior(TDatos& datos)
{
    if (!datos.IBDContabilidadN1.Connected())
        return 0;
    fb::Database& anterior = datos.IBDContabilidadN1.handle();
    int terminadas = 0;
    for (const MitadPendiente& mitad : MitadesPendientes(anterior)) {
        const bool confirmar = EnDiario(datos.IBDContabilidad.handle(), mitad.idDiario);
        fb::Transaction pendiente;
        try {
            pendiente = fb::Transaction::reconnect(anterior, mitad.transaccion);
        } catch (const fb::Error&) {
            // No longer in limbo: the process that prepared it finished it meanwhile.
            continue;
        }
        if (confirmar)
            pendiente.commit();
        else
            pendiente.rollback();
        ++terminadas;
    }
    return terminadas;
}

} // namespace Asentra
