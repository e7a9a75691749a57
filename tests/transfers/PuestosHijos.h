#pragma once

// Workstations of the tests of several runs meeting at one company: each window's run in a
// process of its own (reclamo_child), held at the points that interleave them.
#include "DatosPrueba.h"
#include "KilledChild.h"
#include "TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace test {

// Waits until the process `p` creates the file `fichero` (a signal of it); false when it ended
// first.
inline bool EsperarSenal(QProcess& p, const QString& fichero)
{
    while (!QFileInfo::exists(fichero)) {
        if (p.state() == QProcess::NotRunning)
            return QFileInfo::exists(fichero);
        p.waitForFinished(5);
    }
    return true;
}

// The notices the workstation `nombre` was shown, as reclamo_child writes them into `senales`.
inline QString AvisosDelPuesto(const test::TempFolder& senales, const QString& nombre)
{
    QFile f(senales.file(nombre + QStringLiteral(".avisos")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Workstations as processes of their own, each running one window (reclamo_child).
class PuestosHijos : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = 'Tevla5', RUTAENLACECONTABLE = :R"),
                       {{"R", m_enlace.path()}});
    }

    // Starts the run of `ventana` as workstation `nombre`, held at `parada` ("-" nowhere), on
    // the management database `ruta` (the test's own when empty).
    std::unique_ptr<QProcess> lanzar(const char* ventana, const char* nombre, const char* parada, int remesa,
                                     const QString& ruta = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->setProcessEnvironment(test::killedChildEnvironment(m_temporal.path()));
        p->start(QStringLiteral(RECLAMO_CHILD),
                 {ruta.isEmpty() ? m_ruta : ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                  QString::number(m_empresa.usuario), m_programa.path(), m_enlace.path(),
                  QString::fromLatin1(ventana), QString::number(remesa), m_senales.path(),
                  QString::fromLatin1(nombre), QString::fromLatin1(parada)});
        return p;
    }
    // Waits until the process signals `senal` ("A.entregado"); false when it ended first.
    bool esperar(QProcess& p, const QString& senal) { return EsperarSenal(p, m_senales.file(senal)); }
    QString avisos(const char* nombre) { return AvisosDelPuesto(m_senales, QString::fromLatin1(nombre)); }
    static bool terminado(QProcess& p)
    {
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    test::TempFolder m_enlace;
    test::TempFolder m_programa;
    test::TempFolder m_senales;
    test::TempFolder m_temporal;
};

} // namespace test
