/*
 * Starts isql-fb on a database, feeds it the statements in one transaction that is never
 * committed, and waits until a marker select appears in its output as proof that every statement
 * ran. The destructor and Matar kill the process, so the open transaction is left behind as a dead
 * program's would be.
 */
#include "RetencionOtroProceso.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

namespace test {

namespace {

QString isql()
{
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

// isql prints this once every statement before it has run.
constexpr char kMarca[] = "RETENCION-LISTA";

} // namespace

bool RetencionOtroProceso::Disponible()
{
    return !isql().isEmpty();
}

RetencionOtroProceso::RetencionOtroProceso(const QString& ruta, const QStringList& sentencias)
    : m_proceso(std::make_unique<QProcess>())
{
    // Merged channels put isql's error messages into m_salida alongside the marker.
    m_proceso->setProcessChannelMode(QProcess::MergedChannels);
    m_proceso->start(isql(), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), ruta});
    if (!m_proceso->waitForStarted())
        return;
    // With bail on, isql stops at the first failing statement, so the marker prints only when all
    // statements before it succeeded.
    QByteArray guion = "set bail on;\n";
    for (const QString& s : sentencias)
        guion += s.toLatin1() + ";\n";
    guion += QByteArray("select '") + kMarca + "' from RDB$DATABASE;\n";
    m_proceso->write(guion);
    // The input stays open: isql keeps its transaction until it is told or killed.
    const QDeadlineTimer limite(60000);
    // The wait ends on the marker, on the process exiting, or after 60 seconds, polling every 100
    // ms.
    while (!m_salida.contains(QLatin1String(kMarca)) && m_proceso->state() == QProcess::Running
           && !limite.hasExpired()) {
        m_proceso->waitForReadyRead(100);
        m_salida += QString::fromLocal8Bit(m_proceso->readAll());
    }
    m_retiene = m_salida.contains(QLatin1String(kMarca));
}

RetencionOtroProceso::~RetencionOtroProceso()
{
    Matar();
}

void RetencionOtroProceso::Matar()
{
    // Returns at once when the process never started or was already reaped, so a second call, or
    // the destructor after Matar, does nothing.
    if (m_proceso->state() == QProcess::NotRunning)
        return;
    m_proceso->kill();
    m_proceso->waitForFinished(-1);
}

} // namespace test
