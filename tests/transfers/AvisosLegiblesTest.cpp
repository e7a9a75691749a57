// What a bookkeeper reads of the program's longest notices: every line, on the screen the tests
// run on and on the smallest screen the program fits, the one as large as the main window at
// its smallest.

#include "RecorridoDemo.h"
#include "TempFolder.h"
#include "Varios.h"
#include "run/AvisoDejados.h"
#include "run/DocumentosNoTraspasados.h"

#include "MensajeLegible.h"
#include "TextoEntero.h"

#include "fb/Error.h"
#include "ui/GuionDialogos.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using T = TipoVentanaTraspaso;

// What keeps a person from reading the notice shown for each of `textos`: its text changed, a
// line out of reach, the box neither showing the whole text nor as tall as the screen lets it
// be, its button off the screen. Empty when every notice reads whole.
QStringList avisosIlegibles(const QStringList& textos)
{
    QStringList faltas;
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso"))
        .alMostrar([&](QDialog& d) {
            const auto* etiqueta = d.findChild<QLabel*>(QStringLiteral("LabelMensaje"));
            const QString cabeza = etiqueta->text().section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral(": ");
            if (!textos.contains(etiqueta->text()))
                faltas << cabeza + QStringLiteral("el texto ha cambiado");
            const QRect pantalla = d.screen()->availableGeometry();
            // The label in a view that scrolls, or standing alone in the window.
            const auto* vista = qobject_cast<const QAbstractScrollArea*>(etiqueta->parentWidget()->parentWidget());
            const QString falta =
                vista ? test::MensajeFueraDeAlcance(d, *vista) : test::TextoNoEntero(*etiqueta, etiqueta->text());
            if (!falta.isEmpty())
                faltas << cabeza + falta;
            if (vista && !test::MensajeALaVista(*vista) && d.frameGeometry().height() < pantalla.height())
                faltas << cabeza
                              + QStringLiteral("el texto se desplaza en una ventana de %1 px de alto, y la pantalla da %2")
                                    .arg(d.frameGeometry().height())
                                    .arg(pantalla.height());
            const auto* aceptar = d.findChild<QPushButton*>(QStringLiteral("BotonAceptar"));
            if (!pantalla.contains(QRect(aceptar->mapToGlobal(QPoint(0, 0)), aceptar->size())))
                faltas << cabeza + QStringLiteral("\"Aceptar\" queda fuera de la pantalla");
        })
        .pulsar(QStringLiteral("BotonAceptar"))
        .siempre();
    for (const QString& texto : textos)
        Varios::Aviso(texto);
    return faltas;
}

// `n` invoices as the windows name them, each with a customer's long name.
QStringList facturas(int n)
{
    QStringList nombres;
    for (int i = 1; i <= n; ++i)
        nombres << QStringLiteral("La factura FV/%1 (Construcciones y Reformas del Noroeste, S.L.)").arg(i);
    return nombres;
}

class AvisosLegiblesTest : public RecorridoDemoTest {
protected:
    // The main window at its smallest with each accounting program and each window open: a
    // screen the program fits on holds the largest of them, its frame included.
    QSize pantallaMasPequena()
    {
        QSize pantalla;
        for (const auto& [programa, otros] : {std::pair{"Tevla5 SQL", ""}, std::pair{"Conta Plus", ""},
                                              std::pair{"Golden", ""}, std::pair{"Otros", "Ls-Conta"}}) {
            TFormPrincipalTraspasos& p = abrirCon(QString::fromUtf8(programa), QString::fromUtf8(otros));
            for (int n = 1; n <= 7; ++n) {
                p.VerTraspasoContable(static_cast<T>(n), 0, false);
                p.resize(1, 1);
                QCoreApplication::processEvents();
                pantalla = pantalla.expandedTo(p.frameGeometry().size());
            }
        }
        cerrar();
        return pantalla;
    }

    // The engine's refusal of a journal line whose key another line already has.
    fb::Error claveRepetida()
    {
        const QString linea = QStringLiteral("INSERT INTO LINEASTRASPASOCONTABLE (IDLINEASTRASPASOCONTABLE, "
                                             "MONEDAFACTURA, TRASPASOCONTABLE) VALUES (-1, 1, -1)");
        restaurar();
        ejecutar(linea);
        try {
            ejecutar(linea);
        } catch (const fb::Error& e) {
            cerrar();
            return e;
        }
        cerrar();
        throw std::runtime_error("the engine took a repeated key");
    }

    // The longest notices of a run: 68 documents posted elsewhere, 68 held by another user,
    // the four lists of left-out documents at once, and documents whose lines the engine
    // refused, counted with its words as detail.
    QStringList avisosLargos()
    {
        DocumentosNoTraspasados fallidos;
        const fb::Error error = claveRepetida();
        for (const QString& nombre : facturas(7))
            fallidos.AnotarFallo(nombre, error, true);
        return {AvisoDocumentosDejados(facturas(68), {}), AvisoDocumentosDejados({}, facturas(68)),
                AvisoDocumentosDejados(facturas(68), facturas(68), 3, facturas(68), facturas(68)),
                fallidos.Avisos().front()};
    }
};

// Each notice reads whole on the tests' screen, and on a screen only as large as the main
// window at its smallest: the box grows to its text, up to the screen, and scrolls through the
// rest. There a copy of this program shows them (a screen is the platform's, set when it starts).
TEST_F(AvisosLegiblesTest, TheLongestNoticesReadWholeEvenOnTheSmallestScreen)
{
    const QSize pequena = pantallaMasPequena();
    const QStringList avisos = avisosLargos();
    ASSERT_TRUE(avisos.last().contains(QStringLiteral("Detalle: "))) << avisos.last().toStdString();
    EXPECT_EQ(avisosIlegibles(avisos).join(u'\n').toStdString(), "");

    test::TempFolder carpeta;
    QFile pantalla(carpeta.file(QStringLiteral("pantalla.json")));
    ASSERT_TRUE(pantalla.open(QIODevice::WriteOnly));
    pantalla.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"),
                                              QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("pequena")},
                                                                     {QStringLiteral("width"), pequena.width()},
                                                                     {QStringLiteral("height"), pequena.height()}}}}})
                       .toJson());
    pantalla.close();
    QFile textos(carpeta.file(QStringLiteral("avisos.json")));
    ASSERT_TRUE(textos.open(QIODevice::WriteOnly));
    textos.write(QJsonDocument(QJsonArray::fromStringList(avisos)).toJson());
    textos.close();

    QProcess copia;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + pantalla.fileName());
    entorno.insert(QStringLiteral("TRAVESAN_AVISOS"), textos.fileName());
    entorno.insert(QStringLiteral("TRAVESAN_PANTALLA"), QStringLiteral("%1x%2").arg(pequena.width()).arg(pequena.height()));
    copia.setProcessEnvironment(entorno);
    copia.setProcessChannelMode(QProcess::MergedChannels);
    copia.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=AvisosPantallaPequena.DISABLED_EveryLineOfEachNoticeIsReached")});
    ASSERT_TRUE(copia.waitForFinished(60000));
    const QString salida = QString::fromUtf8(copia.readAll());
    EXPECT_EQ(copia.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

// Run by the test above in a copy of this program whose only screen is the smallest one.
TEST(AvisosPantallaPequena, DISABLED_EveryLineOfEachNoticeIsReached)
{
    QFile fichero(qEnvironmentVariable("TRAVESAN_AVISOS"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    QStringList textos;
    for (const QJsonValue& texto : QJsonDocument::fromJson(fichero.readAll()).array())
        textos << texto.toString();
    ASSERT_EQ(textos.size(), 4);
    const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(pantalla.width()).arg(pantalla.height()),
              qEnvironmentVariable("TRAVESAN_PANTALLA"));
    EXPECT_EQ(avisosIlegibles(textos).join(u'\n').toStdString(), "");
}

} // namespace
