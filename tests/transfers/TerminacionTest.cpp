// A termination request (a log-out's SIGTERM) meets the program in the middle of a run: the
// program ends, with the run cancelled where it stood, nothing of it half-done.
#include "DatosPrueba.h"
#include "TempFolder.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class Terminacion : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = 'Tevla5', RUTAENLACECONTABLE = :R"),
                       {{"R", m_enlace.path()}});
        test::FacturaData f;
        f.totalFactura = 100.0;
        test::DocumentoPagoData d;
        d.importe = 100.0;
        d.previsiones = m_fx->facturaCompra(f).vencimientos;
        m_fx->documentoPago(d);
    }

    test::TempFolder m_enlace;
    test::TempFolder m_programa;
};

// The confirmation list waits for the bookkeeper when the session ends: the list is answered
// as cancelled, the program closes as its main window does (exit code 0, no notice left
// waiting), and the run stored, delivered and marked nothing.
TEST_F(Terminacion, ASigtermDuringTheConfirmationListEndsTheProgramWithNothingDone)
{
    QProcess programa;
    programa.start(QStringLiteral(TERMINACION_CHILD),
                   {m_ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                    QString::number(m_empresa.usuario), m_programa.path()});
    ASSERT_TRUE(programa.waitForStarted());
    QByteArray salida;
    while (!salida.contains("lista\n") && programa.waitForReadyRead(60000))
        salida += programa.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("lista\n")) << (salida + programa.readAllStandardError()).toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(programa.processId()), SIGTERM), 0);
    // Whatever window it shows after the signal would wait for nobody: the program must end
    // without one.
    while (programa.state() != QProcess::NotRunning && !salida.contains("ventana ")) {
        programa.waitForReadyRead(60000);
        salida += programa.readAllStandardOutput();
    }
    if (programa.state() != QProcess::NotRunning) {
        programa.kill();
        programa.waitForFinished();
    }
    salida += programa.readAllStandardOutput();
    EXPECT_FALSE(salida.contains("ventana ")) << salida.toStdString();
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();

    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOSPAGO WHERE CONTABILIZADO <> 0")).toInt(), 0);
    EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
