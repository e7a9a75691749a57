#include "TFormTraspasoContable.h"

#include "TempFolder.h"

#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"
#include "os/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

DescripcionVentanaTraspaso descripcion()
{
    DescripcionVentanaTraspaso d;
    d.Nombre = QStringLiteral("FormTraspasoPrueba");
    d.Caption = QStringLiteral("Traspaso de Pagos");
    d.Titulo = QStringLiteral("Traspaso de Pagos");
    return d;
}

// The accept step refuses an unreachable link folder with the warning, and nothing of the
// derived window's run follows (silent abort).
class VentanaPrueba : public TFormTraspasoContable {
public:
    VentanaPrueba() : TFormTraspasoContable(descripcion(), nullptr) {}
    using TFormTraspasoContable::BitBtnAceptarClick;
};

class AccesoFicheroTest : public ::testing::Test {
protected:
    VentanaPrueba ventana;
    test::TempFolder carpeta;
};

TEST_F(AccesoFicheroTest, AnExistingFolderIsAccepted)
{
    ventana.DirectoryEditEnlaceGeneral->SetText(carpeta.path());
    EXPECT_TRUE(ventana.AccesoFichero());
    ui::GuionDialogos guion;   // any message would fail the test
    ventana.BitBtnAceptar->click();
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

TEST_F(AccesoFicheroTest, MissingEmptyOrFileIsRefusedWithTheWarning)
{
    QFile fichero(carpeta.file("no-es-carpeta.txt"));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    const QString casos[] = {QString(), QStringLiteral("   "), carpeta.file("no-existe"),
                             fichero.fileName()};
    for (const QString& ruta : casos) {
        SCOPED_TRACE(ruta.toStdString());
        ventana.DirectoryEditEnlaceGeneral->SetText(ruta);
        EXPECT_FALSE(ventana.AccesoFichero());
        ui::GuionDialogos guion;
        guion.mensaje("carpeta de enlace");
        EXPECT_THROW(ventana.BitBtnAceptarClick(), ui::SilentAbort);
        // The notice names the folder it could not reach.
        const QString cual = ruta.trimmed().isEmpty() ? QStringLiteral(" (no se ha indicado ninguna)")
                                                      : QLatin1Char(' ') + ruta;
        EXPECT_EQ(guion.textos(),
                  QStringList{"   No se pudo acceder a la carpeta de enlace contable" + cual
                              + ".\r\n\r\nCompruebe que existe y tiene acceso al directorio de enlace."});
    }
}

TEST_F(AccesoFicheroTest, TheFolderTheWritersUseIsTheOneChecked)
{
    ventana.DirectoryEditEnlaceGeneral2->SetText(carpeta.path());
    EXPECT_EQ(ventana.DirectorioEnlace(), carpeta.path());
    EXPECT_TRUE(ventana.AccesoFichero());
    ventana.DirectoryEditEnlaceGeneral2->SetText(carpeta.file("otra"));
    EXPECT_FALSE(ventana.AccesoFichero());
}

TEST(SesionContaPlusTest, TheWindowsSessionIsNamedAndHasNoAliasUntilShownForContaPlus)
{
    TFormTraspasoContable ventana(descripcion(), nullptr);
    EXPECT_EQ(ventana.SessionContaPlus->SessionName(), "SessionContaPlus_1");
    EXPECT_FALSE(ventana.SessionContaPlus->IsAlias("Aux_ContaPlus"));
    EXPECT_EQ(TFormTraspasoContable::CarpetaDatosContaPlus(),
              QDir(os::programFolder()).filePath("Datos"));
}

// The title on one line where the window gives it room for that line; in a window narrower
// than that, wrapped at its spaces onto lines that all show whole.
TEST(TituloVentanaTest, OnOneLineWhereItFitsWrappedWholeWhereNot)
{
    DescripcionVentanaTraspaso d = descripcion();
    d.Titulo = QStringLiteral("Traspaso de Partes de Cobro a Tevla5 SQL");
    TFormTraspasoContable ventana(d, nullptr);
    ventana.show();
    const QLabel& titulo = *ventana.LabelTitulo;
    const QFontMetrics& fm = titulo.fontMetrics();
    const QRect linea = fm.boundingRect(QRect(0, 0, 100000, 1000), int(titulo.alignment()), titulo.text());
    // As the label paints it, wrapped at its width.
    const auto pintado = [&] {
        return fm.boundingRect(titulo.contentsRect(), int(titulo.alignment()) | Qt::TextWordWrap, titulo.text());
    };

    ventana.resize(2 * linea.width(), ventana.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(pintado().height(), linea.height());
    EXPECT_TRUE(titulo.contentsRect().contains(pintado()));

    ventana.resize(1, ventana.height());
    QCoreApplication::processEvents();
    ASSERT_LT(titulo.contentsRect().width(), linea.width()) << "the window is never narrower than its title";
    EXPECT_GT(pintado().height(), linea.height());
    EXPECT_TRUE(titulo.contentsRect().contains(pintado()));
}

// A run renumbers exactly the numbered names the window showed, the journal and the Conta Plus
// subaccount table alike, from one run to the next; a name typed over them, or a fixed one, is
// kept. (No company here: the numbered journal is the counter and ".dbf" alone.)
TEST(NumeracionFicherosTest, ARunRenumbersOnlyTheNamesTheWindowNumbered)
{
    const struct {
        const char* caso;
        std::function<void(TFormTraspasoContable&)> preparar;
        QString fichero;
        QString subcuentas;
    } casos[] = {
        {"consecutive", [](TFormTraspasoContable&) {}, "8.dbf", "XSubC8.dbf"},
        {"journal typed over",
         [](TFormTraspasoContable& v) { v.EditFicheroTraspaso->setText(QStringLiteral("DIARIO0.dbf")); },
         "DIARIO0.dbf", "XSubC8.dbf"},
        {"fixed names", [](TFormTraspasoContable& v) { v.RadioButtonFijo->click(); }, "", "XSubCta.dbf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TFormTraspasoContable ventana(descripcion(), nullptr);
        ventana.RadioButtonConsecutivo->click();
        EXPECT_EQ(ventana.FicheroTraspaso(), QStringLiteral("0.dbf"));
        c.preparar(ventana);
        ventana.NumerarFicherosConsecutivos(7);
        ventana.NumerarFicherosConsecutivos(8);
        EXPECT_EQ(ventana.FicheroTraspaso(), c.fichero);
        EXPECT_EQ(ventana.FicheroSubcuentas(), c.subcuentas);
        EXPECT_EQ(ventana.ExtensionFichero(), 8);
    }
}

} // namespace
