#include "PuestoContabilizacion.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEsperaVentana = 120000;
// Several processes posting the same company wait for one another's entries and marks.
constexpr int kEsperaFin = 180000;
const QString FinDeAviso = QStringLiteral("\n--\n");

} // namespace

PuestoContabilizacion::PuestoContabilizacion(const QString& carpeta, int empresa, int usuario,
                                             const QStringList& traspasos, const QProcessEnvironment& entorno)
{
    QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
    todo.insert(entorno);
    m_proceso.setProcessEnvironment(todo);
    m_proceso.start(QStringLiteral(POSTING_CHILD),
                    QStringList{carpeta + QStringLiteral("/gestion.fdb"), carpeta + QStringLiteral("/EMPRESA_DEMO_2022.GDB"),
                                QString::number(empresa), QString::number(usuario)}
                        + traspasos);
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

void PuestoContabilizacion::responder(const QString& linea)
{
    m_proceso.write((linea + QLatin1Char('\n')).toUtf8());
    m_proceso.waitForBytesWritten(kEsperaVentana);
}

QStringList PuestoContabilizacion::terminar()
{
    if (!m_proceso.waitForFinished(kEsperaFin)) {
        m_proceso.kill();
        m_proceso.waitForFinished();
        ADD_FAILURE() << "the posting child did not end";
    }
    EXPECT_EQ(m_proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_proceso.exitCode(), 0);
    leer();
    const QStringList avisos = m_salida.split(FinDeAviso, Qt::SkipEmptyParts);
    for (const QString& aviso : avisos) {
        for (const char* error : {"No se ha podido", "Error", "ya ha sido traspasado", "FALLO"})
            EXPECT_FALSE(aviso.contains(QString::fromLatin1(error))) << aviso.toStdString();
    }
    return avisos;
}
