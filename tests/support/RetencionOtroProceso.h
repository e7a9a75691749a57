#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace test {

// Another program on a database (isql-fb, as a person's session or a colleague's program) that
// holds rows with an uncommitted change until it is killed (SIGKILL, nothing cleaned up), as a
// program that dies does. It opens the database embedded in this process's engine root, so
// both share the engine's locks.
class RetencionOtroProceso {
public:
    // Runs `sentencias` on `ruta` in one transaction, left open. Retiene() tells whether they ran.
    RetencionOtroProceso(const QString& ruta, const QStringList& sentencias);
    ~RetencionOtroProceso();
    RetencionOtroProceso(const RetencionOtroProceso&) = delete;
    RetencionOtroProceso& operator=(const RetencionOtroProceso&) = delete;

    // isql-fb is there at all (a test skips without it).
    static bool Disponible();
    // Every statement ran and the process holds their rows; otherwise what it said.
    bool Retiene() const { return m_retiene; }
    const QString& Salida() const { return m_salida; }
    // Kills the process and waits until it is reaped: from then on only the engine's own
    // bookkeeping says that its rows are held.
    void Matar();

private:
    std::unique_ptr<QProcess> m_proceso;
    bool m_retiene = false;
    QString m_salida;
};

} // namespace test
