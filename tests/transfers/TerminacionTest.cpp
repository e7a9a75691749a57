// A termination request (a log-out's SIGTERM, a closed session's SIGHUP) meets the program in the middle of a run: the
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

// What the walk is stopped by: a log-out's SIGTERM, or the SIGHUP of a closed terminal or of
// a stopped session.
class TerminacionDelRecorrido : public Terminacion, public testing::WithParamInterface<int> {
protected:
    // 408 payment documents in all, each of an invoice of its own.
    void SetUp() override
    {
        Terminacion::SetUp();
        for (int i = 1; i < kDocumentos; ++i) {
            test::FacturaData f;
            f.numero = 1 + i;
            f.totalFactura = 100.0 + i;
            test::DocumentoPagoData d;
            d.numero = 1 + i;
            d.importe = *f.totalFactura;
            d.previsiones = m_fx->facturaCompra(f).vencimientos;
            m_fx->documentoPago(d);
        }
    }

    static constexpr int kDocumentos = 408;
    static constexpr int kParada = 5;
};

// The signal comes while the walk holds the program, done with its fifth document of 408: the
// walk stops there, before the sixth, and the program ends as closing its main window does.
// The five documents' lines stay stored and pending, as a stopped run leaves them; nothing is
// delivered or marked, and no later document is built.
TEST_P(TerminacionDelRecorrido, ASignalDuringTheWalkStopsItBeforeItsNextDocument)
{
    ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOSPAGO")).toInt(), kDocumentos);
    QProcess programa;
    programa.start(QStringLiteral(TERMINACION_CHILD),
                   {m_ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                    QString::number(m_empresa.usuario), m_programa.path(), QString::number(kParada)});
    ASSERT_TRUE(programa.waitForStarted());
    const QByteArray parada = QByteArrayLiteral("guardado ") + QByteArray::number(kParada) + '\n';
    QByteArray salida;
    while (!salida.contains(parada) && programa.waitForReadyRead(60000))
        salida += programa.readAllStandardOutput();
    ASSERT_TRUE(salida.contains(parada)) << (salida + programa.readAllStandardError()).toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(programa.processId()), GetParam()), 0);
    // The walk stands still until the program hears the signal: one that is only heard once
    // the main loop turns again leaves it there.
    if (!programa.waitForFinished(120000)) {
        ADD_FAILURE() << "the program did not end";
        programa.kill();
        programa.waitForFinished();
    }
    salida += programa.readAllStandardOutput();
    EXPECT_FALSE(salida.contains("ventana ")) << salida.toStdString();
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();

    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT IDDOCUMENTO) FROM LINEASTRASPASOCONTABLE")).toInt(),
              kParada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS <> 0")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOSPAGO WHERE CONTABILIZADO <> 0")).toInt(), 0);
    EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Senales, TerminacionDelRecorrido, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& senal) {
                             return std::string(senal.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

} // namespace
