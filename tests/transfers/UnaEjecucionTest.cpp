// One run at a time in the program, whatever the run waits for: a second click on the run button
// while the run waits for the link folder, for a row another workstation holds, or while its
// confirmation list is shown starts nothing, and the one transfer is delivered whole. Another
// window opened from the menu during a wait refuses its run at the click, naming the run under
// way, and Escape on a waiting progress window stops its run.

#include "RecorridoDemo.h"
#include "recorrido/EntregaLeida.h"
#include "recorrido/Lectores.h"

#include "EjecucionUnica.h"
#include "EsperaEjecucion.h"
#include "PanelMenu.h"
#include "TFormConfiguracion.h"
#include "TFormTraspasoContable.h"
#include "TvxDBEditLookup.h"
#include "TvxFormContainer.h"

#include "VigiaEspera.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/DeliveryLock.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using T = TipoVentanaTraspaso;

const T kVentanas[] = {T::Ventas, T::Compras, T::Pagos, T::CobrosDirectos,
                       T::Remesas, T::PartesCobro, T::RemesasPagos};

const QString kEsperaCarpeta = QStringLiteral("Esperando a que termine otra entrega en la carpeta");

std::string nombre(T tipo)
{
    return "ventana " + std::to_string(static_cast<int>(tipo));
}

QPushButton* botonEjecutar(TFormTraspasoContable& v)
{
    return v.findChild<QPushButton*>(QLatin1String(test::DatosVentana(v.Descripcion().Tipo).boton));
}

// The second click on the run button, as a person makes it (the mouse) and as code makes it.
void pulsarOtraVez(TFormTraspasoContable& v)
{
    QPushButton* boton = botonEjecutar(v);
    ASSERT_NE(boton, nullptr);
    if (boton->isVisible())
        QTest::mouseClick(boton, Qt::LeftButton);
    boton->click();
}

int cuantos(const QStringList& textos, const QString& inicio)
{
    return static_cast<int>(std::count_if(textos.begin(), textos.end(),
                                          [&](const QString& t) { return t.contains(inicio); }));
}

// The progress windows of this process that show a wait with their stop button.
int esperasVisibles()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener"));
        if (w->objectName() == u"FormProgreso" && boton && boton->isVisible())
            ++n;
    }
    return n;
}

} // namespace

// What each case checks of the run it made: one more stored transfer, all its lines delivered,
// its journal in the link folder holding exactly its own lines, and its documents marked.
class UnaEjecucion : public RecorridoDemoTest {
protected:
    int ultimoTraspaso()
    {
        return columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
    }
    int pendientes(int id)
    {
        return columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE "
                                      "WHERE TRASPASOCONTABLE = :T AND STATUS = 0"),
                       {{QStringLiteral("T"), id}})
            .value(0)
            .toInt();
    }
    // The amounts of a transfer's stored lines, and those of the journal file it names.
    QList<double> importesGuardados(int id)
    {
        QList<double> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT IMPORTEAPUNTE FROM LINEASTRASPASOCONTABLE "
                                                        "WHERE TRASPASOCONTABLE = :T AND IMPORTEAPUNTE <> 0"),
                                         {{QStringLiteral("T"), id}}))
            r << std::abs(v.toDouble());
        std::sort(r.begin(), r.end());
        return r;
    }
    QList<double> importesEntregados(int id)
    {
        const QString fichero =
            columna(QStringLiteral("SELECT NOMBREFICHERO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                    {{QStringLiteral("T"), id}})
                .value(0)
                .toString()
                .trimmed();
        const QString ruta = enlace() + QLatin1Char('/') + fichero;
        EXPECT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
        QList<double> r;
        for (const recorrido::ApunteLeido& a : recorrido::leerTevla5(ruta).apuntes)
            if (a.importe != 0)
                r << std::abs(a.importe);
        std::sort(r.begin(), r.end());
        return r;
    }
    // Transfer `id` of window `tipo` delivered, in a journal of its own, and its documents
    // marked.
    void entregadoEntero(T tipo, int id, const QSet<int>& marcadosAntes)
    {
        const test::VentanaDemo& v = test::DatosVentana(tipo);
        EXPECT_EQ(pendientes(id), 0);
        EXPECT_FALSE(importesEntregados(id).isEmpty());
        EXPECT_EQ(ids(v.marcados), marcadosAntes + ids(v.traspasados, id));
    }

    // A fresh demo delivering to Tevla5 files, and window `tipo` opened from the menu.
    TFormTraspasoContable* abrirATevla5(T tipo, const char* programa = "Tevla5")
    {
        cerrar();
        restaurar();
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P"),
                 {{QStringLiteral("P"), QLatin1String(programa)}});
        return abrirVentana(tipo, false);
    }
    // Window `tipo` opened from the main window's menu with the mouse (its group unfolded first),
    // with the first remittance or part.
    TFormTraspasoContable* abrirOtra(T tipo)
    {
        return elegirPrimera(abrirDesdeMenu(*m_principal, tipo, true), tipo, false);
    }

    // Another delivery holds the link folder while it lives.
    std::optional<os::DeliveryLock> m_carpetaOcupada;
};

// The folder is held by another delivery: while the run waits for it, the window's run button
// is clicked again, then the folder is let go. One transfer, delivered whole, one closing
// notice; the click made by code is told that a run is under way.
TEST_F(UnaEjecucion, ASecondClickWhileTheRunWaitsForTheFolderStartsNothing)
{
    for (T tipo : kVentanas) {
        SCOPED_TRACE(nombre(tipo));
        TFormTraspasoContable* ventana = abrirATevla5(tipo);
        ASSERT_NE(ventana, nullptr);
        const int antes = traspasos();
        const QSet<int> marcadosAntes = ids(test::DatosVentana(tipo).marcados);
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        m_carpetaOcupada.emplace(enlace(), 0ms);
        QString espera;
        test::VigiaEspera vigia([&](const QString& texto, QPushButton&) {
            espera = texto;
            pulsarOtraVez(*ventana);
            m_carpetaOcupada.reset();
        });
        lanzar(guion, *ventana, false);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        EXPECT_TRUE(espera.startsWith(kEsperaCarpeta)) << espera.toStdString();
        ASSERT_EQ(traspasos(), antes + 1) << avisos.join(QLatin1Char('\n')).toStdString();
        entregadoEntero(tipo, ultimoTraspaso(), marcadosAntes);
        EXPECT_EQ(cuantos(avisos, EjecucionUnica::TextoEnCurso(ventana->Descripcion().Titulo)), 1);
        EXPECT_EQ(cuantos(avisos, QStringLiteral("Proceso de traspaso terminado")), 1)
            << avisos.join(QLatin1Char('\n')).toStdString();
    }
}

// While the confirmation list of the selection is shown, the run button is clicked again.
TEST_F(UnaEjecucion, ASecondClickWhileTheConfirmationListIsShownStartsNothing)
{
    for (T tipo : kVentanas) {
        const test::VentanaDemo& datos = test::DatosVentana(tipo);
        if (!*datos.confirmacion)
            continue;
        SCOPED_TRACE(nombre(tipo));
        TFormTraspasoContable* ventana = abrirATevla5(tipo);
        ASSERT_NE(ventana, nullptr);
        const int antes = traspasos();
        const QSet<int> marcadosAntes = ids(datos.marcados);
        ui::GuionDialogos guion;
        guion.ventana(QLatin1String(datos.confirmacion))
            .alMostrar([&](QDialog&) { pulsarOtraVez(*ventana); })
            .pulsar(QStringLiteral("Iniciar Traspaso a Fichero"));
        QStringList avisos;
        registrarAvisos(guion, avisos);
        botonEjecutar(*ventana)->click();
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        ASSERT_EQ(traspasos(), antes + 1) << avisos.join(QLatin1Char('\n')).toStdString();
        entregadoEntero(tipo, ultimoTraspaso(), marcadosAntes);
        EXPECT_EQ(cuantos(avisos, EjecucionUnica::TextoEnCurso(ventana->Descripcion().Titulo)), 1);
        EXPECT_EQ(cuantos(avisos, QStringLiteral("Proceso de traspaso terminado")), 1);
    }
}

// Escape on the progress window that waits for the folder is "Detener": the window stays shown
// until its run ends, the run stops with its notice, and nothing is delivered or marked.
TEST_F(UnaEjecucion, EscapeOnTheWaitingProgressWindowStopsTheRun)
{
    TFormTraspasoContable* ventana = abrirATevla5(T::Pagos);
    ASSERT_NE(ventana, nullptr);
    const QSet<int> marcadosAntes = ids(test::DatosVentana(T::Pagos).marcados);
    const QStringList ficherosAntes = ficherosEnlace();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    m_carpetaOcupada.emplace(enlace(), 0ms);
    bool visibleTrasEscape = false;
    test::VigiaEspera vigia([&](const QString&, QPushButton& detener) {
        QWidget* progreso = detener.window();
        QTest::keyClick(progreso, Qt::Key_Escape);
        visibleTrasEscape = progreso->isVisible();
    });
    lanzar(guion, *ventana, false);
    m_carpetaOcupada.reset();

    EXPECT_TRUE(visibleTrasEscape);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.front().contains(
        QStringLiteral("Se ha dejado de esperar a la otra entrega en la carpeta de enlace")))
        << avisos.front().toStdString();
    const int id = ultimoTraspaso();
    EXPECT_GT(pendientes(id), 0);
    EXPECT_EQ(ids(test::DatosVentana(T::Pagos).marcados), marcadosAntes);
    EXPECT_EQ(ficherosEnlace(), ficherosAntes);
    EXPECT_EQ(esperasVisibles(), 0);
}

// A direct posting waits in the library for a document row another workstation holds (taken
// once the run's claim let go of the documents): the run button clicked again meanwhile starts
// nothing, and the posting ends whole once the row is let go.
TEST_F(UnaEjecucion, ASecondClickWhileTheLibraryWaitsForARowStartsNothing)
{
    struct Caso {
        T tipo;
        const char* retener;   // held by another workstation until the library waits
        const char* espera;    // what the library's wait says: the first of what it marks
    };
    const Caso casos[] = {
        {T::Ventas, "UPDATE FACTURASVENTA SET CONTABILIZADO = CONTABILIZADO",
         "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/1."},
        {T::Pagos, "UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = CONTABILIZADO",
         "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FC/1."},
        {T::Remesas, "UPDATE REMESAS SET TRASPASADACONTABILIDAD = TRASPASADACONTABILIDAD",
         "Esperando a que otro usuario termine de usar estos datos…\nEn uso: la remesa de cobros nº 1."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nombre(c.tipo));
        cerrar();
        restaurar();
        TFormTraspasoContable* ventana = abrirVentana(c.tipo, true);
        ASSERT_NE(ventana, nullptr);
        const int antes = traspasos();
        const test::VentanaDemo& v = test::DatosVentana(c.tipo);
        const QSet<int> marcadosAntes = ids(v.marcados);
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        fb::Transaction otroPuesto(m_gestion);
        ventana->ParametrosDeEjecucion.Punto = [&](const char* punto) {
            if (std::string(punto) != "reclamado")
                return;
            otroPuesto.start();
            fb::Statement(m_gestion, otroPuesto, QLatin1String(c.retener)).execute(otroPuesto);
        };
        QString espera;
        test::VigiaEspera vigia([&](const QString& texto, QPushButton&) {
            espera = texto;
            pulsarOtraVez(*ventana);
            otroPuesto.rollback();
        });
        lanzar(guion, *ventana, true);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(espera.toStdString(), std::string(c.espera));
        ASSERT_EQ(traspasos(), antes + 1) << avisos.join(QLatin1Char('\n')).toStdString();
        const int id = ultimoTraspaso();
        EXPECT_EQ(pendientes(id), 0);
        EXPECT_EQ(ids(v.marcados), marcadosAntes + ids(v.traspasados, id));
        EXPECT_EQ(cuantos(avisos, EjecucionUnica::TextoEnCurso(ventana->Descripcion().Titulo)), 1) << avisos.join(QLatin1Char('\n')).toStdString();
    }
}

// Every wait of a run goes through the run's one wait: the progress window says what is awaited
// and shows "Detener"; the window paints and takes the click meanwhile; the click stops the whole
// run, which says so, and nothing is delivered or marked. The counter's wait writes no header.
TEST_F(UnaEjecucion, DetenerInEveryWaitOfARunStopsItWithNothingDeliveredOrMarked)
{
    struct Caso {
        TipoEspera tipo;
        const char* texto;    // how the wait starts
        const char* aviso;    // how the run's notice starts
    };
    const QString detenido = AvisoEjecucionDetenida();
    const Caso casos[] = {
        {TipoEspera::Carpeta, "Esperando a que termine otra entrega en la carpeta",
         "Se ha dejado de esperar a la otra entrega en la carpeta de enlace"},
        {TipoEspera::Contador, "Esperando a que otro puesto termine de grabar su traspaso…", ""},
        {TipoEspera::Reclamo, "Esperando a que otro usuario termine de usar estos datos…\nEn uso: ", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        TFormTraspasoContable* ventana = abrirATevla5(T::Pagos);
        ASSERT_NE(ventana, nullptr);
        const int antes = traspasos();
        const QSet<int> marcadosAntes = ids(test::DatosVentana(T::Pagos).marcados);
        const QStringList ficherosAntes = ficherosEnlace();
        QList<TipoEspera> esperas;
        ventana->ParametrosDeEjecucion.Esperas.AlMostrar = [&](TipoEspera tipo) { esperas << tipo; };
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        fb::Transaction otroPuesto(m_gestion);
        otroPuesto.start();
        switch (c.tipo) {
        case TipoEspera::Carpeta:
            m_carpetaOcupada.emplace(enlace(), 0ms);
            break;
        case TipoEspera::Contador:
            // Another run writing its header: the highest one held, or the first one's place.
            fb::Statement(m_gestion, otroPuesto, "UPDATE TRASPASOCONTABLE SET NOTAS = NOTAS").execute(otroPuesto);
            fb::Statement(m_gestion, otroPuesto,
                          "INSERT INTO TRASPASOCONTABLE (IDTRASPASOCONTABLE, GRUPOEMPRESAS) VALUES (0, 0)")
                .execute(otroPuesto);
            break;
        default:
            fb::Statement(m_gestion, otroPuesto, "UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = CONTABILIZADO")
                .execute(otroPuesto);
            break;
        }
        QString espera;
        test::VigiaEspera vigia([&](const QString& texto, QPushButton& detener) {
            espera = texto;
            QTest::mouseClick(&detener, Qt::LeftButton);
        });
        lanzar(guion, *ventana, false);
        otroPuesto.rollback();
        m_carpetaOcupada.reset();

        EXPECT_TRUE(espera.startsWith(QString::fromUtf8(c.texto))) << espera.toStdString();
        EXPECT_EQ(esperas, QList<TipoEspera>{c.tipo});
        ASSERT_EQ(avisos.size(), 1) << avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(avisos.front().contains(*c.aviso ? QString::fromUtf8(c.aviso) : detenido))
            << avisos.front().toStdString();
        EXPECT_EQ(traspasos(), c.tipo == TipoEspera::Contador ? antes : antes + 1);
        EXPECT_EQ(ids(test::DatosVentana(T::Pagos).marcados), marcadosAntes);
        EXPECT_EQ(ficherosEnlace(), ficherosAntes);
        EXPECT_EQ(esperasVisibles(), 0);
    }
}

// The configuration saves the company's row and commits the data module's transaction, the one
// a run stores its lines in: opened from the menu during a run's wait (and accepted, were it
// shown), it would commit or close what the waiting run holds. It is refused at its click, naming
// the run under way, and the run ends whole.
TEST_F(UnaEjecucion, TheConfigurationDuringARunsWaitIsRefusedAndTheRunEndsWhole)
{
    cerrar();
    restaurar();
    ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
    TFormTraspasoContable* ventana = abrirVentana(T::Pagos, false);
    ASSERT_NE(ventana, nullptr);
    const int antes = ultimoTraspaso();
    const QSet<int> marcados = ids(test::DatosVentana(T::Pagos).marcados);
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    fb::Transaction otroPuesto(m_gestion);
    otroPuesto.start();
    fb::Statement(m_gestion, otroPuesto, "UPDATE TRASPASOCONTABLE SET NOTAS = NOTAS").execute(otroPuesto);
    fb::Statement(m_gestion, otroPuesto, "INSERT INTO TRASPASOCONTABLE (IDTRASPASOCONTABLE, GRUPOEMPRESAS) VALUES (0, 0)")
        .execute(otroPuesto);
    QWidget* mostrada = nullptr;
    test::VigiaEspera vigia([&](const QString&, QPushButton&) {
        TFormPrincipalTraspasos& p = *m_principal;
        QTest::mouseClick(p.PanelConfiguracion, Qt::LeftButton);
        mostrada = p.FormContainer->ActiveForm();
        if (auto* configuracion = dynamic_cast<TFormConfiguracion*>(mostrada))
            QTest::mouseClick(configuracion->BitBtnAceptar, Qt::LeftButton);
        otroPuesto.rollback();
    });
    lanzar(guion, *ventana, false);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(mostrada, ventana);
    const QList<QVariant> nuevos =
        columna(QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE > :A"),
                {{QStringLiteral("A"), antes}});
    ASSERT_EQ(nuevos.size(), 1) << avisos.join(QLatin1Char('\n')).toStdString();
    entregadoEntero(T::Pagos, nuevos.front().toInt(), marcados);
    EXPECT_EQ(cuantos(avisos, EjecucionUnica::TextoEnCurso(ventana->Descripcion().Titulo)), 1)
        << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cuantos(avisos, QStringLiteral("Proceso de traspaso terminado")), 1)
        << avisos.join(QLatin1Char('\n')).toStdString();
}

// During each kind of wait of a run, another transfer window is opened from the main window's
// menu and its run button clicked (a window that writes its header through the same dataset of
// the data module): that run is refused at the click, with one notice naming the run under way,
// and stores nothing; the waiting run, once let go, delivers its own transfer whole.
TEST_F(UnaEjecucion, AnotherWindowsRunDuringAWaitIsRefusedAndTheWaitingRunEndsWhole)
{
    enum class Retener { Carpeta, Contador, Filas };
    struct Caso {
        const char* nombre;
        T primera;
        T segunda;
        bool directo;        // the first run posts directly: the wait is the posting library's
        Retener retener;
        const char* filas;   // held by another workstation until the wait shows
        const char* texto;   // how the wait starts
    };
    const Caso casos[] = {
        {"carpeta", T::Pagos, T::RemesasPagos, false, Retener::Carpeta, "",
         "Esperando a que termine otra entrega en la carpeta"},
        {"contador", T::Pagos, T::RemesasPagos, false, Retener::Contador, "",
         "Esperando a que otro puesto termine de grabar su traspaso…"},
        {"reclamo", T::Ventas, T::Remesas, false, Retener::Filas,
         "UPDATE FACTURASVENTA SET CONTABILIZADO = CONTABILIZADO",
         "Esperando a que otro usuario termine de usar estos datos…\nEn uso: "},
        {"biblioteca", T::Pagos, T::Compras, true, Retener::Filas,
         "UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = CONTABILIZADO",
         "Esperando a que otro usuario termine de usar estos datos…"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cerrar();
        restaurar();
        if (!c.directo)
            ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
        TFormTraspasoContable* ventana = abrirVentana(c.primera, c.directo);
        ASSERT_NE(ventana, nullptr);
        const int antes = ultimoTraspaso();
        const QSet<int> marcadosPrimera = ids(test::DatosVentana(c.primera).marcados);
        const QSet<int> marcadosSegunda = ids(test::DatosVentana(c.segunda).marcados);
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        fb::Transaction otroPuesto(m_gestion);
        otroPuesto.start();
        switch (c.retener) {
        case Retener::Carpeta:
            m_carpetaOcupada.emplace(enlace(), 0ms);
            break;
        case Retener::Contador:
            fb::Statement(m_gestion, otroPuesto, "UPDATE TRASPASOCONTABLE SET NOTAS = NOTAS").execute(otroPuesto);
            fb::Statement(m_gestion, otroPuesto,
                          "INSERT INTO TRASPASOCONTABLE (IDTRASPASOCONTABLE, GRUPOEMPRESAS) VALUES (0, 0)")
                .execute(otroPuesto);
            break;
        case Retener::Filas:
            fb::Statement(m_gestion, otroPuesto, QLatin1String(c.filas)).execute(otroPuesto);
            break;
        }
        QString espera;
        test::VigiaEspera vigia([&](const QString& texto, QPushButton&) {
            espera = texto;
            TFormTraspasoContable* otra = abrirOtra(c.segunda);
            ASSERT_NE(otra, nullptr);
            QPushButton* boton = botonEjecutar(*otra);
            ASSERT_NE(boton, nullptr);
            ASSERT_TRUE(boton->isVisible());
            QTest::mouseClick(boton, Qt::LeftButton);
            otroPuesto.rollback();
            m_carpetaOcupada.reset();
        });
        lanzar(guion, *ventana, c.directo);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        EXPECT_TRUE(espera.startsWith(QString::fromUtf8(c.texto))) << espera.toStdString();
        const QList<QVariant> nuevos =
            columna(QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE > :A"),
                    {{QStringLiteral("A"), antes}});
        ASSERT_EQ(nuevos.size(), 1) << avisos.join(QLatin1Char('\n')).toStdString();
        const int id = nuevos.front().toInt();
        if (c.directo) {
            EXPECT_EQ(pendientes(id), 0);
            EXPECT_EQ(ids(test::DatosVentana(c.primera).marcados),
                      marcadosPrimera + ids(test::DatosVentana(c.primera).traspasados, id));
        } else {
            entregadoEntero(c.primera, id, marcadosPrimera);
            EXPECT_EQ(importesEntregados(id), importesGuardados(id));
            EXPECT_EQ(cuantos(avisos, QStringLiteral("Proceso de traspaso terminado")), 1)
                << avisos.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(ids(test::DatosVentana(c.segunda).marcados), marcadosSegunda);
        EXPECT_EQ(cuantos(avisos, EjecucionUnica::TextoEnCurso(ventana->Descripcion().Titulo)), 1)
            << avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(cuantos(avisos, QStringLiteral("Dataset")), 0) << avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esperasVisibles(), 0);
    }
}
