/*
 * Tests of the posting library's windows: the notice and its saved setting, the question with long
 * text or a timer, the button's keys, the account prompt and the progress window's wait. The
 * fixture points the documents folder and user name at a temporary folder and "contable", so the
 * user's configuration file has a known path, and clears both afterwards. Modal windows are driven
 * by ui::GuionDialogos scripts keyed by object name: a callback when the window shows, then a
 * button to press or a rejection. Each test keeps its scripts in a block or in its own body.
 */
#include "FormDialogoAviso.h"
#include "FormDialogoMensaje.h"
#include "FormProgreso.h"
#include "FormVentanaAviso.h"
#include "ModuloDatos.h"
#include "TvxButton.h"

#include "AvisosEnUso.h"

#include "TempFolder.h"
#include "MensajeLegible.h"
#include "TextoEntero.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "ui/GuionDialogos.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Asentra;

class VentanasLibreria : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setDocumentsFolder(documentos.path());
        os::setUserName(QStringLiteral("contable"));
    }
    void TearDown() override
    {
        os::setDocumentsFolder(QString());
        os::setUserName(QString());
    }
    test::TempFolder documentos;
};

TEST_F(VentanasLibreria, TheNoticeRecordsItsSettingOnlyWhenAccepted)
{
    TDatos datos;
    // The path is the documents folder plus CONFIG_D5SQL_, the user name set in SetUp, and .INI.
    const QString fichero = documentos.file(QStringLiteral("CONFIG_D5SQL_contable.INI"));
    EXPECT_EQ(FicheroConfiguracionUsuario(), fichero);
    {
        ui::GuionDialogos guion;
        guion.ventana(QStringLiteral("FormDialogoAviso")).rechazar();
        EXPECT_FALSE(datos.Aviso(QStringLiteral("Texto")));
    }
    // Checked between the two scripts: a rejected notice must not have created the file.
    EXPECT_FALSE(QFile::exists(fichero));
    {
        ui::GuionDialogos guion;
        QString titulo;
        guion.ventana(QStringLiteral("FormDialogoAviso"))
            .alMostrar([&](QDialog& d) { titulo = d.windowTitle(); })
            .pulsar(QStringLiteral("BotonAceptar"));
        EXPECT_TRUE(datos.Aviso(QStringLiteral("Texto")));
        EXPECT_EQ(titulo, QStringLiteral("Aviso"));
    }
    // Only after acceptance does section ConfiguracionD5SQL hold AvisoCambioTipoRemesa = "1".
    EXPECT_EQ(fmt::IniFile(fichero).ReadString("ConfiguracionD5SQL", "AvisoCambioTipoRemesa", ""), "1");
}

TEST_F(VentanasLibreria, ANoticeWhoseSettingCannotBeWrittenIsStillAccepted)
{
    // A folder that does not exist, so the setting cannot be stored; Aviso must still return true.
    os::setDocumentsFolder(documentos.file(QStringLiteral("no/existe")));
    TDatos datos;
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar"));
    EXPECT_TRUE(datos.Aviso(QStringLiteral("Texto")));
}

// A text longer than the window: the notice and the question grow to show it whole (the screen
// has room for it).
TEST_F(VentanasLibreria, ALongTextShowsWholeInTheNoticeAndTheQuestion)
{
    QStringList lineas;
    for (int i = 1; i <= 30; ++i)
        lineas << QStringLiteral("La factura FV/%1 no tiene Cartera.").arg(i);
    const QString texto = lineas.join(QStringLiteral("\r\n"));
    QStringList faltas;
    ui::GuionDialogos guion;
    // Records one line per fault, prefixed with the dialog's object name: a non-empty string from
    // MensajeFueraDeAlcance, or a view that must scroll. The final expectation then prints every
    // fault at once.
    const auto revisar = [&](QDialog& d, const QTextEdit& vista) {
        if (const QString falta = test::MensajeFueraDeAlcance(d, vista); !falta.isEmpty())
            faltas << d.objectName() + QStringLiteral(": ") + falta;
        if (!test::MensajeALaVista(vista))
            faltas << d.objectName() + QStringLiteral(": se desplaza");
    };
    guion.ventana(QStringLiteral("FormDialogoAviso"))
        .alMostrar([&](QDialog& d) { revisar(d, *static_cast<TFormDialogoAviso&>(d).MemoMensaje); })
        .pulsar(QStringLiteral("BotonAceptar"));
    guion.ventana(QStringLiteral("FormDialogoMensaje"))
        .alMostrar([&](QDialog& d) { revisar(d, *static_cast<TFormDialogoMensaje&>(d).MemoMensajeLargo); })
        .pulsar(QStringLiteral("BotonNo"));
    // The notice goes through TDatos::Aviso; the question is run modally on its own, so both
    // scripted windows are used.
    TDatos datos;
    datos.Aviso(texto);
    TFormDialogoMensaje pregunta;
    pregunta.MensajeCorto = QStringLiteral("Descuadre");
    pregunta.MensajeLargo = texto;
    ui::ejecutarModal(pregunta);
    // An empty join means neither window reported a fault.
    EXPECT_EQ(faltas.join(u'\n').toStdString(), "");
}

TEST_F(VentanasLibreria, TheTimedQuestionAnswersNoWhenItChangesDataAndYesOtherwise)
{
    // Both values of CambiaDatos: once the timer closes the question, TipoControl must be 3 when
    // it changes data and 1 otherwise.
    for (const bool cambiaDatos : {true, false}) {
        TFormDialogoMensaje pregunta;
        pregunta.Temporizar = true;
        pregunta.CambiaDatos = cambiaDatos;
        pregunta.Temporizador->setInterval(0);   // the ten seconds, without waiting them
        pregunta.show();
        // Waits up to five seconds for the zero-interval timer to hide the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pregunta.isVisible(); }, 5000));
        EXPECT_EQ(pregunta.TipoControl, cambiaDatos ? 3 : 1);
        EXPECT_FALSE(pregunta.isVisible());
    }
    TFormDialogoMensaje pregunta;
    pregunta.Temporizar = true;
    pregunta.show();
    pregunta.BotonNoATodo->click();
    EXPECT_EQ(pregunta.TipoControl, 4);
    EXPECT_FALSE(pregunta.Temporizador->isActive());
}

TEST_F(VentanasLibreria, TheButtonClicksOnDownAndMovesTheFocusOnEnterAndUp)
{
    QDialog ventana;
    auto* primero = new QLineEdit(&ventana);
    auto* boton = new TvxButton(QStringLiteral("&Aceptar"), &ventana);
    auto* ultimo = new QLineEdit(&ventana);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QSignalSpy pulsado(boton, &QPushButton::clicked);
    // Focus goes back to the button before each key, so every key acts on the button.
    const auto tecla = [&](Qt::Key k) {
        boton->setFocus();
        QTest::keyClick(boton, k);
    };
    tecla(Qt::Key_Down);
    EXPECT_EQ(pulsado.count(), 1);
    // Return must not click a second time; it moves the focus on to the next edit.
    tecla(Qt::Key_Return);
    EXPECT_EQ(pulsado.count(), 1);
    EXPECT_TRUE(ultimo->hasFocus());
    tecla(Qt::Key_Up);
    EXPECT_TRUE(primero->hasFocus());
}

TEST_F(VentanasLibreria, TheAccountWindowAsksForTheCompanysDigits)
{
    ui::GuionDialogos guion;
    QString titulo;
    QString etiqueta;
    guion.ventana(QStringLiteral("FormVentanaAviso"))
        .alMostrar([&](QDialog& d) {
            titulo = d.windowTitle();
            etiqueta = d.findChild<QLabel*>(QStringLiteral("Label1"))->text();
            // The account is typed with spaces around it; PedirCuenta returns it trimmed.
            d.findChild<QLineEdit*>(QStringLiteral("vxDBEdittTexto"))->setText(QStringLiteral(" 4300001 "));
        })
        .pulsar(QStringLiteral("vxButton1"));
    // The second call's script presses vxButton2, and PedirCuenta then returns no account.
    guion.ventana(QStringLiteral("FormVentanaAviso")).pulsar(QStringLiteral("vxButton2"));
    EXPECT_EQ(TFormVentanaAviso::PedirCuenta(QStringLiteral("4301"), 7), QStringLiteral("4300001"));
    // Title and label carry the account passed in, "4301", and the digit count, 7.
    EXPECT_EQ(titulo, QStringLiteral("La Cuenta ( 4301 ) no posee el nº de dígitos definido en la empresa que es: 7"));
    EXPECT_EQ(etiqueta, QStringLiteral("Indicar código de Cuenta a 7 dígitos"));
    EXPECT_EQ(TFormVentanaAviso::PedirCuenta(QStringLiteral("4301"), 7), std::nullopt);
}

// The posting's progress window shows its wait for a row another user holds whole, and then
// its own step again.
TEST_F(VentanasLibreria, TheProgressWindowShowsItsWaitWhole)
{
    TFormProgreso progreso;
    progreso.Mostrar(10);
    progreso.Mensaje(QStringLiteral("Contabilizando"));
    progreso.Actualizar();
    // The wait text replaces the step's message and shows the stop button.
    progreso.showWait(TextoEsperaEnUso());
    EXPECT_TRUE(progreso.BotonDetener->isVisible());
    // TextoNoEntero returns an empty string when the label shows the wait text whole.
    EXPECT_EQ(test::TextoNoEntero(*progreso.LabelMensaje, TextoEsperaEnUso()).toStdString(), "");
    // Ending the wait restores the step's message set before it.
    progreso.endWait();
    EXPECT_EQ(progreso.LabelMensaje->text(), QStringLiteral("Contabilizando"));
}

} // namespace
