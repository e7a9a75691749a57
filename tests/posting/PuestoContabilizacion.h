#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "TestDatabases.h"

#include <functional>
#include <optional>

// Another workstation: a posting_child process that posts transfers of the management and
// accounting databases of one folder (gestion.fdb, EMPRESA_DEMO_2022.GDB) through Asentra.so as
// Travesan calls it, and tells on its output every notice it shows. It opens them itself, or
// through a Firebird server as the workstations of an office do. A process still running
// when the object ends is killed. Several may run at once: each object is one process.
class PuestoContabilizacion {
public:
    // How a process ended: killed (crash tests make it kill itself at a given write) or with its
    // exit code (0: every call posted), and the notices it showed.
    struct Fin {
        bool matado = false;
        int salida = 0;
        QStringList avisos;
    };

    // Starts it on the transfers given as "transfer:origin:kind", posted in that order, with
    // `entorno` added to its environment; through `servidor` when there is one.
    PuestoContabilizacion(const QString& carpeta, int empresa, int usuario, const QStringList& traspasos,
                          const QProcessEnvironment& entorno = {},
                          const std::optional<test::LoopbackServer>& servidor = std::nullopt);
    ~PuestoContabilizacion();
    PuestoContabilizacion(const PuestoContabilizacion&) = delete;
    PuestoContabilizacion& operator=(const PuestoContabilizacion&) = delete;

    // Waits (two minutes at most) until the process shows the window `ventana` (object name) that
    // waits for an answer on its input; false when it did not.
    bool esperarVentana(const QString& ventana);
    // Waits (two minutes at most) until `cumple` holds, asking it again at short intervals while
    // the process runs and once more when it ends; false when it never held. For what the test
    // sees from outside: a file the process leaves, a wait the engine's monitoring shows.
    bool esperarQue(const std::function<bool()>& cumple);
    // The answer the window waits for, as one line of its input.
    void responder(const QString& linea);
    bool activo() const { return m_proceso.state() != QProcess::NotRunning; }
    // Waits (three minutes at most) for its end, however it ends; a process that does not end is
    // killed and reported as a failure, with exit code -1.
    Fin esperarFin();
    // Waits for its end as esperarFin, which must be normal with every call posted; its notices,
    // each checked to be no error notice.
    QStringList terminar();

private:
    void leer();

    QProcess m_proceso;
    QString m_salida;
};
