/*
 * Tests RutaContableDirecta against a table of machine, administration and data paths, and tests
 * MarcarTrasTraspasoDirecto when another transaction or process holds the row of the collection
 * document it must mark. The fixture creates document 7 with a posted transfer line of origin
 * "CO", and its notice script records the text of each notice and accepts it. alEsperar arms a
 * timer that polls the top-level widgets until the progress window shows its stop button, copies
 * the wait text, and then runs the test's action once: committing, clicking stop, or killing the
 * holding process. Each test then checks the wait text, the notices and the stored mark.
 */
#include "run/TraspasoDirecto.h"

#include "DatosPrueba.h"
#include "AvisosEnUso.h"
#include "EsperaEjecucion.h"
#include "RetencionOtroProceso.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// With "C" as the second argument, a local C: path comes back bare in either letter case, while a
// local D: path keeps its "localhost:" prefix. A server given as "SERVIDOR\D" or "\\SERVIDOR\D"
// gives "SERVIDOR:D:\…", the remote POSIX machine gets "SERVIDOR:" before its path, and the local
// directory machines return the path unchanged.
TEST(RutaContableDirectaTest, LocalInstallationsGiveTheBarePathMachinesTheirPrefix)
{
    struct Caso {
        const char* maquina;
        const char* administracion;
        const char* ruta;
        const char* esperada;
    };
    const Caso casos[] = {
        {"C:\\", "localhost:C:\\Tevla5SQL\\Administrador\\A.GDB", "C:\\Tevla5SQL\\E2022.GDB",
         "C:\\Tevla5SQL\\E2022.GDB"},
        {"c:\\", "localhost:C:\\Tevla5SQL\\Administrador\\A.GDB", "C:\\E2022.GDB", "C:\\E2022.GDB"},
        {"D:\\", "localhost:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "localhost:D:\\E2022.GDB"},
        {"/srv/tevla5", "/srv/tevla5/Tevla5SQL/Administrador/A.GDB", "/srv/tevla5/E2022.fdb",
         "/srv/tevla5/E2022.fdb"},
        {"demo/tevla5", "demo/tevla5/Tevla5SQL/Administrador/A.GDB", "demo/tevla5/E2022.fdb",
         "demo/tevla5/E2022.fdb"},
        {"SERVIDOR\\D", "SERVIDOR:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "SERVIDOR:D:\\E2022.GDB"},
        {"\\\\SERVIDOR\\D", "SERVIDOR:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "SERVIDOR:D:\\E2022.GDB"},
        {"SERVIDOR:/srv/tevla5", "SERVIDOR:/srv/tevla5/Tevla5SQL/Administrador/A.GDB",
         "/srv/tevla5/E2022.fdb", "SERVIDOR:/srv/tevla5/E2022.fdb"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maquina);
        EXPECT_EQ(RutaContableDirecta(c.maquina, "C", c.administracion, c.ruta), c.esperada);
    }
}

namespace {

// After a direct posting the window marks the documents whose lines the library posted. Here
// collection document 7 has its posted line and is not marked yet, and another attachment (the
// management program's user, or another window marking it too) holds its row.
class MarcadoTrasTraspasoDirecto : public test::ConDatos {
protected:
    // The transfer line has status 1 and points at document 7 by both id and number, so the
    // document has a posted line but is still unmarked.
    void SetUp() override
    {
        ConDatos::SetUp();
        test::DocumentoCobroData d;
        d.numero = 7;
        m_documento = m_fx->documentoCobro(d);
        test::LineaTraspasoData l;
        l.traspaso = m_fx->traspaso();
        l.origenDatos = QStringLiteral("CO");
        l.idDocumento = m_documento;
        l.documento = 7;
        l.status = 1;
        m_fx->lineaTraspaso(l);
        m_guion.ventana(QStringLiteral("FormDialogoAviso"))
            .alMostrar([this](QDialog& aviso) {
                m_avisos << aviso.findChild<QLabel*>(QStringLiteral("LabelMensaje"))->text();
            })
            .aceptar()
            .siempre();
    }
    // The timer is reset first so it cannot fire again. The holding transaction is then ended, so
    // no transaction of the fixture is still open on m_db when ConDatos tears down.
    void TearDown() override
    {
        m_vigia.reset();
        m_retencion.reset();
        ConDatos::TearDown();
    }

    // Leaves an uncommitted update on the document's row, so the row stays locked until the
    // transaction ends. "1" marks the document if the update is committed, while "CONTABILIZADO"
    // rewrites the same value and only locks the row.
    void retener(const char* valor)
    {
        m_retencion = std::make_unique<fb::Transaction>(m_db);
        m_retencion->start();
        fb::Statement(m_db, *m_retencion,
                      QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = %1 WHERE IDDOCUMENTOSCOBRO = %2")
                          .arg(QString::fromLatin1(valor))
                          .arg(m_documento))
            .execute(*m_retencion);
    }
    // Runs `accion` once, the first time a progress window says that the marks wait.
    void alEsperar(std::function<void(QPushButton&)> accion)
    {
        // A timer only fires while the event loop runs, which the test needs the marking's wait to
        // do. Polling every 5 ms finds the progress window soon after it shows.
        m_vigia = std::make_unique<QTimer>();
        QObject::connect(m_vigia.get(), &QTimer::timeout, [this, accion] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener"));
                if (w->objectName() != u"FormProgreso" || !boton || !boton->isVisible())
                    continue;
                // A text too wide for the label is shortened there and whole in its tooltip.
                const QLabel* mensaje = w->findChild<QLabel*>(QStringLiteral("LabelMensaje"));
                m_textoEspera = mensaje->toolTip().isEmpty() ? mensaje->text() : mensaje->toolTip();
                // Stopped before the action, so the action runs once even if it spins the event
                // loop again.
                m_vigia->stop();
                accion(*boton);
                return;
            }
        });
        m_vigia->start(5);
    }
    int marca() { return Valor(QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO WHERE IDDOCUMENTOSCOBRO = %1")
                                   .arg(m_documento))
                      .toInt(); }

    // The wait names the one document held, as notices name it.
    static QString textoEspera() { return TextoEsperaEnUso(QStringLiteral("Documento de cobro FV/7"), 1); }

    int m_documento = 0;
    ui::GuionDialogos m_guion;
    QStringList m_avisos;
    std::unique_ptr<fb::Transaction> m_retencion;
    std::unique_ptr<QTimer> m_vigia;
    QString m_textoEspera;
};

TEST_F(MarcadoTrasTraspasoDirecto, ADocumentAnotherWindowMarksMeanwhileIsWaitedForAndCountsAsMarked)
{
    // The other window marks the document while the run waits, so the run finds it marked and
    // tells nothing.
    retener("1");
    alEsperar([this](QPushButton&) { m_retencion->commit(); });

    MarcarTrasTraspasoDirecto(QStringLiteral("CO"));

    EXPECT_EQ(m_textoEspera.toStdString(), textoEspera().toStdString());
    EXPECT_EQ(m_avisos.join(QStringLiteral("\n--\n")).toStdString(), "");
    EXPECT_EQ(marca(), 1);
}

TEST_F(MarcadoTrasTraspasoDirecto, ADocumentHeldUntilStoppedIsNamedAndMarkedByTheNextRun)
{
    // The update writes the mark's own value, so the row is locked but stays unmarked.
    retener("CONTABILIZADO");
    alEsperar([](QPushButton& detener) { QTest::mouseClick(&detener, Qt::LeftButton); });
    // The run's one wait, as the run hands it down.
    ParametrosEspera parametros;
    QList<TipoEspera> esperas;
    parametros.AlMostrar = [&](TipoEspera tipo) { esperas << tipo; };
    EsperaEjecucion espera(parametros, nullptr, nullptr);

    MarcarTrasTraspasoDirecto(QStringLiteral("CO"), &espera);

    EXPECT_EQ(esperas, QList<TipoEspera>{TipoEspera::Marcas});
    EXPECT_TRUE(espera.Detenida());

    EXPECT_EQ(m_textoEspera.toStdString(), textoEspera().toStdString());
    EXPECT_EQ(m_avisos.join(QStringLiteral("\n--\n")).toStdString(),
              "Este documento está contabilizado, pero no se ha podido marcar como contabilizado en la gestión "
              "porque otro usuario lo tenía en uso:\r\n\r\n"
              "  Documento de cobro FV/7\r\n\r\n"
              "Se reconocerá como contabilizado en el próximo traspaso.");
    // Stopping ends the run without marking, and the notice says the next transfer will recognise
    // the document.
    EXPECT_EQ(marca(), 0);
    // No window is left behind the notice.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == u"FormProgreso" && w->isVisible());

    // With the row free, a second run marks it without any wait and shows no notice.
    m_retencion->rollback();
    m_avisos.clear();
    MarcarTrasTraspasoDirecto(QStringLiteral("CO"));
    EXPECT_EQ(m_avisos.join(QStringLiteral("\n--\n")).toStdString(), "");
    EXPECT_EQ(marca(), 1);
}

// A colleague's program that holds the document is killed while the marks wait for it: the
// document is marked within the wait, and nothing is told of another user.
TEST_F(MarcadoTrasTraspasoDirecto, ADocumentAKilledProgramHeldIsMarkedWithinTheWait)
{
    if (!test::RetencionOtroProceso::Disponible())
        GTEST_SKIP() << "isql-fb is not installed";
    test::RetencionOtroProceso otro(
        m_ruta, {QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 0 WHERE IDDOCUMENTOSCOBRO = %1")
                     .arg(m_documento)});
    // The other process must hold the row before the wait starts; its output explains a failure.
    ASSERT_TRUE(otro.Retiene()) << otro.Salida().toStdString();
    alEsperar([&](QPushButton&) { otro.Matar(); });

    MarcarTrasTraspasoDirecto(QStringLiteral("CO"));

    EXPECT_EQ(m_textoEspera.toStdString(), textoEspera().toStdString());
    EXPECT_EQ(m_avisos.join(QStringLiteral("\n--\n")).toStdString(), "");
    EXPECT_EQ(marca(), 1);
}

} // namespace
