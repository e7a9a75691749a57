/*
 * Tests the RTF editor dialog with a temporary configuration folder. UsuarioRTF.ini names the user
 * and says whether the article is new, and EscritorioD5SQL<user>.ini stores the default letter. A
 * new article's text takes that default letter, while an article that is not new keeps its own.
 * The zoom, 150 % at start, enlarges only what is shown; RTF() and the stored settings keep the
 * real sizes. Dialogs are answered through a ui::GuionDialogos script, which also captures the
 * texts that were shown.
 */
#include "TFormEditorRTF.h"

#include "Capturas.h"
#include "TempFolder.h"

#include "fmt/Cp1252.h"
#include "ui/GuionDialogos.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, so the test goes on even if the
// file could not be written.
void escribir(const QString& fichero, const QByteArray& texto)
{
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Decodes in code page 1252, and returns a marker when the file is missing so the failed
// comparison shows why.
std::string leer(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return "<no existe>";
    return fmt::fromCp1252(f.readAll()).toStdString();
}

// \fs28 is 14 points of Arial, so at the default 150 % zoom the text is shown at 21 points.
const QString muestra = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs28 Descripci\\'f3n del art\\'edculo\\par}");

struct Letra {
    QString fuente;
    double puntos;
    QString color;
    bool negrita;
    bool operator==(const Letra&) const = default;
};

void PrintTo(const Letra& l, std::ostream* os)
{
    *os << l.fuente.toStdString() << " " << l.puntos << " " << l.color.toStdString()
        << (l.negrita ? " negrita" : "");
}

// Selects the one character after posicion and reads its format. Family is empty and size is 0
// when the format does not set them.
Letra letraEn(QTextEdit* texto, int posicion)
{
    QTextCursor c(texto->document());
    c.setPosition(posicion);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat f = c.charFormat();
    return {f.fontFamilies().toStringList().value(0), f.fontPointSize(),
            f.foreground().color().name(), f.fontWeight() >= QFont::Bold};
}

// Each test gets a new temporary folder, so ini files written by one test never reach another.
class TFormEditorRTFTest : public ::testing::Test {
protected:
    test::TempFolder carpeta;
};

// With no ini files there is no user name and the article counts as new, so the text takes Segoe
// UI 9: shown at 9 × 1.5 = 13.5 and stored as \fs18.
TEST_F(TFormEditorRTFTest, SinFicherosElTextoNuevoTomaLaLetraPorDefecto)
{
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.SetRTF(muestra);
    editor.show();
    EXPECT_EQ(editor.Configuracion().FicheroUsuario(), carpeta.file("EscritorioD5SQL.ini"));
    // Shown at the zoom of 150 %, stored at its own size.
    EXPECT_EQ(letraEn(editor.Texto(), 3), (Letra{"Segoe UI", 13.5, "#000000", false}));
    EXPECT_TRUE(editor.RTF().contains("\\fs18")) << editor.RTF().toStdString();
    EXPECT_EQ(editor.findChild<QComboBox*>("FontNameComboDefecto")->currentText(), "Segoe UI");
    EXPECT_EQ(editor.findChild<QComboBox*>("FontSizeComboDefecto")->currentText(), "9");
    // characterCount() counts the final paragraph separator, so characterCount() - 1 is the
    // position after the last character.
    EXPECT_EQ(editor.Texto()->textCursor().position(), editor.Texto()->document()->characterCount() - 1);
    EXPECT_EQ(editor.Zoom(), 150);
}

// ArticuloNuevo=NO keeps Arial 14 from the RTF, while the default combos, Color() and Neg1() still
// show the user's stored letter.
TEST_F(TFormEditorRTFTest, UnTextoQueNoEsNuevoConservaSuLetra)
{
    escribir(carpeta.file("UsuarioRTF.ini"), "[RTF]\r\nUsuario=ana\r\nArticuloNuevo=NO\r\n");
    escribir(carpeta.file("EscritorioD5SQLana.ini"),
             "[ConfiguracionRTF]\r\nFont=Courier New\r\nSize=14\r\nColor=clRed\r\nfsBold=1\r\n");
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.SetRTF(muestra);
    editor.show();
    // Its own 14 points, shown at the zoom of 150 %.
    EXPECT_EQ(letraEn(editor.Texto(), 3), (Letra{"Arial", 21, "#000000", false}));
    EXPECT_TRUE(editor.RTF().contains("\\fs28")) << editor.RTF().toStdString();
    EXPECT_EQ(editor.findChild<QComboBox*>("FontNameComboDefecto")->currentText(), "Courier New");
    EXPECT_EQ(editor.findChild<QComboBox*>("FontSizeComboDefecto")->currentText(), "14");
    EXPECT_EQ(editor.Color(), "clRed");
    EXPECT_EQ(editor.Neg1(), 1);
}

// Saving reads the format at the cursor, so the cursor is placed inside the bold green "Verde"
// first. Applying then gives the saved letter to the selection "normal".
TEST_F(TFormEditorRTFTest, GuardarConNegritaYAplicarAOtraSeleccion)
{
    escribir(carpeta.file("UsuarioRTF.ini"), "[RTF]\r\nUsuario=Jose\r\nArticuloNuevo=NO\r\n");
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green128\\blue0;}"
                                 "\\f0\\fs20\\cf1\\b Verde\\b0  normal\\par}"));
    editor.show();
    QTextCursor c = editor.Texto()->textCursor();
    c.setPosition(1);
    editor.Texto()->setTextCursor(c);   // inside "Verde": the format buttons follow it
    ASSERT_EQ(editor.findChild<QToolButton*>("BoldButton")->isChecked(), true);
    editor.GuardarLetraPorDefecto();
    // Size is stored unzoomed, 10 from \fs20, and green (0,128,0) is stored by its name clGreen.
    // Lines end in CRLF.
    EXPECT_EQ(leer(carpeta.file("EscritorioD5SQLJose.ini")),
              "[ConfiguracionRTF]\r\nFont=Arial\r\nSize=10\r\nColor=clGreen\r\nfsBold=1\r\n"
              "fsItalic=0\r\nfsUnderline=0\r\n");

    c.setPosition(6);
    // "Verde" takes positions 0 to 4 and the space takes 5, so 6 to 12 selects exactly "normal".
    c.setPosition(12, QTextCursor::KeepAnchor);   // "normal"
    editor.Texto()->setTextCursor(c);
    ASSERT_EQ(editor.findChild<QToolButton*>("BoldButton")->isChecked(), false);
    editor.Aplicar();
    // The stored 10 points, shown at the zoom of 150 %.
    EXPECT_EQ(letraEn(editor.Texto(), 8), (Letra{"Arial", 15, "#008000", true}));
    // \fs30 would be the zoomed 15 points; the RTF must keep the real 10.
    EXPECT_FALSE(editor.RTF().contains("\\fs30")) << editor.RTF().toStdString();
}

// Whatever the user name holds, the per-user file must be a plain name inside the configuration
// folder. As the cases show, separators, colons, tabs and parent-folder steps do not survive, and
// an empty name gives the file with no suffix. The absolutePath check confirms the file stays
// directly in the folder.
TEST_F(TFormEditorRTFTest, ElUsuarioDelFicheroSoloDaUnNombreDeFicheroSeguro)
{
    const std::pair<const char*, const char*> casos[] = {
        {"ana", "EscritorioD5SQLana.ini"},
        {"", "EscritorioD5SQL.ini"},
        {"..\\..\\Windows\\win", "EscritorioD5SQL.Windowswin.ini"},
        {"../../etc/x", "EscritorioD5SQL.etcx.ini"},
        {"C:\\tmp\\a", "EscritorioD5SQLCtmpa.ini"},
        {"a\tb", "EscritorioD5SQLab.ini"},
    };
    for (const auto& [usuario, fichero] : casos) {
        SCOPED_TRACE(usuario);
        escribir(carpeta.file("UsuarioRTF.ini"),
                 QByteArray("[RTF]\r\nUsuario=") + usuario + "\r\n");
        // Built directly, so it reads the UsuarioRTF.ini just written for this case.
        const ConfiguracionRTF conf(carpeta.path());
        EXPECT_EQ(conf.FicheroUsuario(), carpeta.file(fichero));
        EXPECT_EQ(QFileInfo(conf.FicheroUsuario()).absolutePath(), carpeta.path());
    }
}

// Standard colours use cl names. Any other colour is "$00" followed by hex blue, green and red, so
// (0x12,0x34,0x56) gives $00563412. An unknown name gives nullopt, not black.
TEST(ConfiguracionRTFTest, NombresDeColores)
{
    const std::pair<QColor, const char*> casos[] = {
        {QColor(0, 0, 0), "clBlack"}, {QColor(0, 128, 0), "clGreen"},
        {QColor(255, 255, 255), "clWhite"}, {QColor(0x12, 0x34, 0x56), "$00563412"}};
    for (const auto& [color, texto] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(ConfiguracionRTF::ColorToString(color), texto);
        EXPECT_EQ(ConfiguracionRTF::StringToColor(texto), color);
    }
    EXPECT_EQ(ConfiguracionRTF::StringToColor("clNoExiste"), std::nullopt);
}

TEST_F(TFormEditorRTFTest, ZoomAyudaYCierre)
{
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.show();
    // Moving the slider sets the zoom directly; the limit of 300 is accepted.
    editor.findChild<QSlider*>("RxSlider1")->setValue(300);
    EXPECT_EQ(editor.Zoom(), 300);

    ui::GuionDialogos guion;
    guion.mensaje("Guardar Letra por Defecto");
    editor.Ayuda();
    // The help text uses CRLF line breaks and leading spaces, and it must match exactly.
    EXPECT_EQ(guion.textos(),
              QStringList{"\r\n  Guardar Letra por Defecto \r\n\r\n  Te Guarda el Estilo RTF que "
                          "usted quiera para poder Aplicar de manera rápida seleccionando el "
                          "Texto. \r\n\r\n  El Estilo RTF (Tipo Letra, Tamaño, Color) se guarda "
                          "en EscritorioD5SQLUSUARIO.ini"});

    bool permitir = false;
    // The callback decides whether Aceptar may close: false keeps the dialog open, and true closes
    // it with Accepted.
    editor.SetAlGuardarYSalir([&] { return permitir; });
    editor.findChild<QPushButton*>("btnAceptar")->click();
    EXPECT_EQ(editor.isVisible(), true);
    permitir = true;
    editor.findChild<QPushButton*>("btnAceptar")->click();
    EXPECT_EQ(editor.isVisible(), false);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// The zoom changes only the display. The layout height about doubles from 150 % to 300 % and the
// text shows at 14 × 3 = 42, but the combo still shows 14, the RTF keeps \fs28, and the document
// is not marked modified.
TEST_F(TFormEditorRTFTest, ElZoomAgrandaElTextoConTamanoPropioSinCambiarLoGuardado)
{
    escribir(carpeta.file("UsuarioRTF.ini"), "[RTF]\r\nArticuloNuevo=NO\r\n");
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.SetRTF(muestra);   // 14 points of its own
    editor.show();
    const auto alto = [&] { return editor.Texto()->document()->size().height(); };
    const double a150 = alto();
    editor.findChild<QSlider*>("RxSlider1")->setValue(300);
    EXPECT_NEAR(alto() / a150, 2.0, 0.25);
    EXPECT_EQ(letraEn(editor.Texto(), 3).puntos, 42);
    EXPECT_EQ(editor.findChild<QComboBox*>("FontSizeCombo")->currentText(), "14");
    EXPECT_TRUE(editor.RTF().contains("\\fs28")) << editor.RTF().toStdString();
    EXPECT_FALSE(editor.Texto()->document()->isModified());

    // A size chosen at 300 % is stored as chosen.
    QTextCursor todo(editor.Texto()->document());
    todo.select(QTextCursor::Document);
    editor.Texto()->setTextCursor(todo);
    // Emitting textActivated acts as a user choosing 10, which must be stored as \fs20 and not
    // scaled by the zoom.
    editor.findChild<QComboBox*>("FontSizeCombo")->textActivated("10");
    EXPECT_TRUE(editor.RTF().contains("\\fs20")) << editor.RTF().toStdString();
}

// Cancelar asks only when the text changed. No discards and closes with Rejected. Cancelar keeps
// the dialog open, still Rejected. Sí saves and closes with Accepted.
TEST_F(TFormEditorRTFTest, CancelarPreguntaAntesDePerderLosCambios)
{
    struct Caso {
        const char* nombre;
        bool cambiar;
        ui::Boton respuesta;   // ignored when nothing changed: nothing is asked
        bool abierta;
        QDialog::DialogCode resultado;
    };
    const Caso casos[] = {
        {"sin cambios cierra sin preguntar", false, ui::Boton::Si, false, QDialog::Rejected},
        {"No descarta", true, ui::Boton::No, false, QDialog::Rejected},
        {"Cancelar sigue editando", true, ui::Boton::Cancelar, true, QDialog::Rejected},
        {"Sí guarda y sale", true, ui::Boton::Si, false, QDialog::Accepted},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TFormEditorRTF editor(nullptr, carpeta.path());
        editor.SetRTF(muestra);
        editor.show();
        ui::GuionDialogos guion;
        if (caso.cambiar) {
            // Typing marks the document modified, which is what makes Cancelar ask.
            editor.Texto()->insertPlainText("más ");
            guion.mensaje("¿Desea guardar los cambios?").responder(caso.respuesta);
        }
        editor.findChild<QPushButton*>("btnCancelar")->click();
        EXPECT_EQ(editor.isVisible(), caso.abierta);
        EXPECT_EQ(editor.result(), caso.resultado);
        // With no change no question is shown, so the script captures no text.
        EXPECT_EQ(guion.textos().size(), caso.cambiar ? 1 : 0);
    }
}

// Renders the editor with mixed fonts, sizes, colour, italic and underline to an image; nothing is
// compared, so the test only has to run.
TEST_F(TFormEditorRTFTest, Captura)
{
    TFormEditorRTF editor(nullptr, carpeta.path());
    editor.SetRTF(QStringLiteral(
        "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}{\\colortbl;\\red200\\green0\\blue0;}"
        "\\pard\\qc\\f0\\fs28\\b T\\'edtulo\\b0\\par\\pard\\f1\\fs20 Texto \\cf1\\i en rojo\\i0\\cf0  "
        "y \\ul subrayado\\ulnone .\\par}"));
    escribir(carpeta.file("UsuarioRTF.ini"), "[RTF]\r\nArticuloNuevo=NO\r\n");
    editor.show();
    guardarCaptura(editor, "TFormEditorRTF");
    SUCCEED();
}

} // namespace
