// A direct posting that cannot be finished, or that failed or was stopped: what the library
// posted nothing of is pending again at once, what waits for the journal is named at every run of
// its window, each cause is told once, counted, and a remittance is named as the remittance.
#include "DirectoYFichero.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>
#include <string_view>

namespace {

using T = TipoVentanaTraspaso;
using ::testing::HasSubstr;

// An accounting year one column behind the library (DIARIO without ORIGEN_DIA): the library posts
// nothing and says so, and what the run claimed is pending again at once, though the journal
// cannot be read to finish the run: each click tells the library's notice and posts nothing,
// never "No hay facturas" in silence.
TEST_F(DirectoYFichero, ARunTheLibraryPostedNothingOfIsPendingAgainAtOnce)
{
    {
        fb::Database ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
        ejercicio.executeImmediate(QStringLiteral("DROP INDEX IX_DIARIO_DOCUMENTO"));
        ejercicio.executeImmediate(QStringLiteral("ALTER TABLE DIARIO DROP ORIGEN_DIA"));
    }
    const QSet<QString> marcadasAntes = facturasMarcadas();
    const int asientosAntes = asientosContables();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    for (int clic = 1; clic <= 3; ++clic) {
        SCOPED_TRACE(clic);
        avisos.clear();
        lanzar(guion, *ventana, true);
        const QString todos = avisos.join(QStringLiteral("\n----\n"));
        ASSERT_EQ(avisos.size(), 1) << todos.toStdString();
        EXPECT_THAT(avisos.front().toStdString(), HasSubstr("ORIGEN_DIA"));
        EXPECT_FALSE(todos.contains(QStringLiteral("No hay facturas"))) << todos.toStdString();
        EXPECT_EQ(facturasMarcadas(), marcadasAntes);
        EXPECT_EQ(asientosContables(), asientosAntes);
        EXPECT_EQ(registrosDirectos(), 0);
        const QList<int> escritos = traspasos();
        ASSERT_EQ(escritos.size(), clic);
        EXPECT_EQ(documentos(escritos.back(), 1), QSet<QString>());
        EXPECT_FALSE(documentos(escritos.back(), 0).isEmpty());
    }
}

// A direct posting killed right after its claim holds its invoices marked; the next clicks,
// with the accounting year moved away, cannot read the journal to finish it: each says first
// which invoices it holds (five named, and how many more), why, and that it will be finished
// once the journal can be read. With the year back, the next click finishes it.
TEST_F(DirectoYFichero, EveryClickNamesTheDocumentsAnUnfinishableDirectPostingHoldsAndWhy)
{
    const QSet<QString> marcadasAntes = facturasMarcadas();
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("ventas+directo"), 0, "A", "reclamado");
    ASSERT_TRUE(senal(*a, "A", "reclamado"));
    a->kill();
    a->waitForFinished(-1);
    const qsizetype retenidas = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes).size();
    ASSERT_GT(retenidas, 5);
    const QString ejercicio = ejercicioContable();
    ASSERT_TRUE(QFile::rename(ejercicio, ejercicio + QStringLiteral(".movido")));

    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    guion.mensaje(QString()).siempre();
    TFormPrincipalTraspasos& principal = abrirPrincipal();
    for (int clic = 1; clic <= 2; ++clic) {
        SCOPED_TRACE(clic);
        TFormTraspasoContable* ventana = elegirPrimera(abrirDesdeMenu(principal, T::Ventas), T::Ventas, true);
        ASSERT_NE(ventana, nullptr);
        avisos.clear();
        // Every invoice held, the list is empty: the button is clicked with no list to confirm.
        auto* boton = ventana->findChild<QPushButton*>(QLatin1String(test::DatosVentana(T::Ventas).boton));
        ASSERT_NE(boton, nullptr);
        boton->click();
        ASSERT_FALSE(avisos.isEmpty());
        const QString& primero = avisos.front();
        EXPECT_TRUE(primero.startsWith(
            QStringLiteral("Un traspaso directo que no llegó a terminar retiene estos %1 documentos, que siguen "
                           "marcados como contabilizados:")
                .arg(retenidas)))
            << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("  y %1 documentos más.").arg(retenidas - 5))) << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("No se puede terminar porque no se puede leer el diario de la "
                                                    "contabilidad:")))
            << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("Se terminará en cuanto se pueda leer el diario")))
            << primero.toStdString();
        EXPECT_EQ(primero.count(QStringLiteral("Detalle:")), 1) << primero.toStdString();
        EXPECT_EQ(QSet<QString>(facturasMarcadas()).subtract(marcadasAntes).size(), retenidas);
        EXPECT_EQ(registrosDirectos(), 1);
        ventana->close();
        QCoreApplication::processEvents();
    }
    cerrar();
    ASSERT_TRUE(QFile::rename(ejercicio + QStringLiteral(".movido"), ejercicio));
    restaurar(false);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    avisos.clear();
    lanzar(guion, *ventana, true);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.front().startsWith(QStringLiteral("Un traspaso directo anterior no llegó a terminar y no "
                                                         "contabilizó estos %1 documentos")
                                              .arg(retenidas)))
        << avisos.front().toStdString();
    EXPECT_EQ(registrosDirectos(), 0);
}

// The direct posting of remittance 1 killed between its entry and its marks: the next run
// finishes it and names the remittance, as every notice names it, not its collections.
TEST_F(DirectoYFichero, TheFinishOfAKilledDirectPostingOfARemittanceNamesTheRemittance)
{
    test::TempFolder encuentro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AT_MARKS"), QStringLiteral("2:") + encuentro.path());
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("remesa+directo"), 1, "A", "-", entorno);
    while (QDir(encuentro.path()).isEmpty(QDir::Files)) {
        ASSERT_NE(a->state(), QProcess::NotRunning) << avisos("A").toStdString();
        a->waitForFinished(5);
    }
    a->kill();
    a->waitForFinished(-1);

    std::unique_ptr<QProcess> b = puesto(QStringLiteral("remesa"), 1, "B", "-");
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();
    const std::string aviso = avisos("B").toStdString();
    EXPECT_THAT(aviso, HasSubstr("Un traspaso directo anterior que no llegó a terminar contabilizó este documento sin "
                                 "marcarlo; se ha marcado ahora como contabilizado:"));
    EXPECT_THAT(aviso, HasSubstr("  La remesa Nº 1"));
    EXPECT_EQ(columna(QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS WHERE NUMERO = 1")).value(0).toInt(), 1);
    EXPECT_EQ(registrosDirectos(), 0);
}

// Another user holds the first invoice of a direct posting once its claim is done: the library
// posts it, waits to mark it, and its wait is stopped ("Detener"). The stop is told once, by the
// library, its unposted invoices counted (five named, and how many more); the run does not tell
// them again, and gives back their marks.
TEST_F(DirectoYFichero, AStoppedLibraryWaitIsToldOnceWithTheDocumentsCounted)
{
    const QSet<QString> marcadasAntes = facturasMarcadas();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    fb::Transaction retencion(m_gestion);
    ventana->ParametrosDeEjecucion.Punto = [&](const char* punto) {
        if (std::string_view(punto) != "reclamado")
            return;
        const QSet<QString> reclamadas = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes);
        int primera = 0;
        for (const QString& f : reclamadas)
            if (primera == 0 || f.mid(2).toInt() < primera)
                primera = f.mid(2).toInt();
        retencion.start();
        fb::Statement(m_gestion, retencion,
                      QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = CONTABILIZADO WHERE IDFACTURASVENTA = %1")
                          .arg(primera))
            .execute(retencion);
    };
    // Every wait that shows its "Detener" is stopped at once.
    QTimer detener;
    QObject::connect(&detener, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener")); boton && boton->isVisible())
                boton->click();
    });
    detener.start(5);
    lanzar(guion, *ventana, true);
    detener.stop();
    if (retencion.isActive())
        retencion.rollback();

    const QString todos = avisos.join(QStringLiteral("\n----\n"));
    const QStringList detenido = avisos.filter(QStringLiteral("El traspaso se ha detenido"));
    ASSERT_EQ(detenido.size(), 1) << todos.toStdString();
    const QSet<QString> quedan = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes);
    const qsizetype reclamadas = traspasos().isEmpty() ? 0 : documentos(traspasos().back(), 0).size();
    ASSERT_GT(reclamadas, 5);
    EXPECT_TRUE(detenido.front().contains(QStringLiteral("Quedan sin contabilizar estos %1 documentos:").arg(reclamadas)))
        << todos.toStdString();
    EXPECT_TRUE(detenido.front().contains(QStringLiteral("  y %1 documentos más.").arg(reclamadas - 5)))
        << todos.toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("%1 documentos").arg(reclamadas)).size(), 1) << todos.toStdString();
    EXPECT_TRUE(avisos.filter(QStringLiteral("próximo traspaso:")).isEmpty()) << todos.toStdString();
    // What the library left is pending again; what it posted stays marked.
    EXPECT_EQ(quedan, enElDiario());
    EXPECT_EQ(registrosDirectos(), 0);
}

// The accounting year shut down while the library posts, once the journal holds a first entry:
// the library tells it once, with the engine's words once as detail, and what it posted; the run
// adds no notice of its own (its record, which the journal cannot finish now, is told at the next
// run of its invoices).
TEST_F(DirectoYFichero, AnAccountingDatabaseCutMidPostingIsToldOnce)
{
    const QString ejercicio = ejercicioContable();
    const int antes = asientosContables();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    bool cortado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (cortado || asientosContables() <= antes)
            return;
        cortado = true;
        test::shutDown(ejercicio);
    });
    vigia.start(20);
    lanzar(guion, *ventana, true);
    vigia.stop();
    ASSERT_TRUE(cortado);

    const QString todos = avisos.join(QStringLiteral("\n----\n"));
    ASSERT_EQ(avisos.size(), 1) << todos.toStdString();
    EXPECT_TRUE(avisos.front().contains(QStringLiteral("Error en el traspaso directo"))) << todos.toStdString();
    EXPECT_EQ(avisos.front().count(QStringLiteral("Detalle:")), 1) << todos.toStdString();
}

// Every month of the accounting year closed: the library refuses every invoice of the run. The
// refusal is told once, counted, beside the closing notice; the run tells nothing of them again,
// and every invoice is pending again.
TEST_F(DirectoYFichero, AWhollyRefusedDirectPostingIsToldOnceCounted)
{
    {
        fb::Database ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
        fb::Transaction tr(ejercicio);
        tr.start();
        QStringList meses;
        for (int mes = 1; mes <= 12; ++mes)
            meses << QStringLiteral("BLOQUEADOSN_MES%1_EMP = 1").arg(mes, 2, 10, QLatin1Char('0'));
        fb::Statement(ejercicio, tr, QStringLiteral("UPDATE EMPRESAS SET ") + meses.join(QStringLiteral(", ")))
            .execute(tr);
        tr.commit();
    }
    const QSet<QString> marcadasAntes = facturasMarcadas();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);

    const QString todos = avisos.join(QStringLiteral("\n----\n"));
    const QList<int> escritos = traspasos();
    ASSERT_EQ(escritos.size(), 1);
    const qsizetype rechazadas = documentos(escritos[0], 0).size();
    ASSERT_GT(rechazadas, 5);
    const QStringList contadas = avisos.filter(QStringLiteral("estos %1 documentos").arg(rechazadas));
    ASSERT_EQ(contadas.size(), 1) << todos.toStdString();
    EXPECT_TRUE(contadas.front().contains(QStringLiteral("  y %1 documentos más.").arg(rechazadas - 5)))
        << todos.toStdString();
    EXPECT_EQ(avisos.size(), 2) << todos.toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("No se ha generado ningún asiento")).size(), 1) << todos.toStdString();
    EXPECT_EQ(facturasMarcadas(), marcadasAntes);
    EXPECT_EQ(enElDiario(), QSet<QString>());
    EXPECT_EQ(registrosDirectos(), 0);
}

} // namespace
