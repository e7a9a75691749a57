#include "PuestoContabilizacion.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kEsperaVentana = 120000;
// Several processes posting the same company wait for one another's entries and marks.
constexpr int kEsperaFin = 180000;
// How often a condition seen from outside the process is asked again; the wait ends at once when
// the process does.
constexpr int kIntervaloSondeo = 50;
const QString FinDeAviso = QStringLiteral("\n--\n");

} // namespace

PuestoContabilizacion::PuestoContabilizacion(const QString& carpeta, int empresa, int usuario,
                                             const QStringList& traspasos, const QProcessEnvironment& entorno,
                                             const std::optional<test::LoopbackServer>& servidor)
{
    QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
    todo.insert(entorno);
    const auto ruta = [&](const char* base) {
        const QString fichero = carpeta + QLatin1Char('/') + QString::fromLatin1(base);
        return servidor ? servidor->path(fichero) : fichero;
    };
    // The child logs in to a server with its SYSDBA password.
    if (servidor)
        todo.insert(QStringLiteral("TRAVESAN_FB_SERVER_PASSWORD"), servidor->password);
    m_proceso.setProcessEnvironment(todo);
    m_proceso.start(QStringLiteral(POSTING_CHILD),
                    QStringList{ruta("gestion.fdb"), ruta("EMPRESA_DEMO_2022.GDB"), QString::number(empresa),
                                QString::number(usuario)}
                        + traspasos);
    // A program that never started would otherwise read as one that ended well.
    EXPECT_TRUE(m_proceso.waitForStarted()) << m_proceso.errorString().toStdString();
}

PuestoContabilizacion::~PuestoContabilizacion()
{
    if (activo()) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

void PuestoContabilizacion::leer()
{
    m_salida += QString::fromUtf8(m_proceso.readAllStandardOutput());
}

bool PuestoContabilizacion::esperarVentana(const QString& ventana)
{
    leer();
    while (!(FinDeAviso + m_salida).contains(FinDeAviso + ventana + FinDeAviso)) {
        if (!m_proceso.waitForReadyRead(kEsperaVentana))
            return false;
        leer();
    }
    return true;
}

bool PuestoContabilizacion::esperarQue(const std::function<bool()>& cumple)
{
    const QDeadlineTimer plazo(kEsperaVentana);
    while (!cumple()) {
        if (!activo() || plazo.hasExpired())
            return false;
        m_proceso.waitForFinished(kIntervaloSondeo);
    }
    return true;
}

void PuestoContabilizacion::responder(const QString& linea)
{
    m_proceso.write((linea + QLatin1Char('\n')).toUtf8());
    m_proceso.waitForBytesWritten(kEsperaVentana);
}

PuestoContabilizacion::Fin PuestoContabilizacion::esperarFin()
{
    Fin fin;
    // Qt's wait fails on a process already seen to end (by esperarQue, esperarVentana).
    if (activo() && !m_proceso.waitForFinished(kEsperaFin)) {
        m_proceso.kill();
        m_proceso.waitForFinished();
        ADD_FAILURE() << "the posting child did not end";
        fin.salida = -1;
    } else {
        fin.matado = m_proceso.exitStatus() == QProcess::CrashExit;
        fin.salida = m_proceso.exitCode();
    }
    leer();
    fin.avisos = m_salida.split(FinDeAviso, Qt::SkipEmptyParts);
    return fin;
}

QStringList PuestoContabilizacion::terminar()
{
    const Fin fin = esperarFin();
    const std::string salida = m_salida.toStdString();
    EXPECT_FALSE(fin.matado) << salida;
    EXPECT_EQ(fin.salida, 0) << salida;
    for (const QString& aviso : fin.avisos) {
        for (const char* error : {"No se ha podido", "Error", "ya ha sido traspasado", "FALLO"})
            EXPECT_FALSE(aviso.contains(QString::fromLatin1(error))) << aviso.toStdString();
    }
    return fin.avisos;
}
