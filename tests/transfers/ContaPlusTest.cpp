/*
 * Tests the transfer windows' accounting-program link against a temporary copy of the management
 * database. SetUp seeds a company whose accounting program uses layout "2007" and whose link
 * folder is the temporary folder, plus one earlier transfer with two lines, a remittance and two
 * collection parts. It then starts the global data module on that copy. The tests check the file
 * names and layout each window presets, the switch between fixed and numbered names, the link
 * folder's alias, and what a run writes back and tells the user. Valor reads results through an
 * attachment of its own, opened and detached for each query.
 */
#include "ModuloDatos.h"
#include "VentanasTraspaso.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"

#include "Dialogos.h"

#include "GestionFixtures.h"
#include "TestDatabases.h"

#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Conta Plus company (layout "2007") with one earlier transfer, so the counter of the numbered
// file names is 2, a remittance and two collection parts.
class ContaPlusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy lives in the temporary folder, which is also the company's link folder set
        // below, so the windows' files land beside it.
        ruta = bases.copy("gestion.sql", carpeta, "gestion.fdb");
        {
            // Seeding uses a scoped attachment that is detached before the data module connects;
            // the block keeps db from outliving that point.
            fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
            test::GestionFixtures fx(db);
            test::EmpresaData empresa;
            empresa.programaContable = QStringLiteral("Conta Plus");
            empresa.contaPlusVersion = QStringLiteral("2007");
            empresa.rutaEnlaceContable = carpeta.path();
            ids = fx.empresa(empresa);
            traspaso = fx.traspaso();
            test::LineaTraspasoData linea;
            linea.traspaso = traspaso;
            // Two lines on the transfer: the remittance test expects exactly 2 lines with STATUS =
            // 1 once they are marked.
            for (int n = 0; n < 2; ++n)
                fx.lineaTraspaso(linea);
            remesa = fx.remesa();
            // Each part gets one collection movement of its own, whose origin is a fresh
            // collection document.
            for (int& parte : partes) {
                test::ParteCobroData p;
                p.total = 121.0;
                parte = fx.parteCobro(p);
                test::MovimientoCobroData m;
                m.documentoOrigen = fx.documentoCobro({});
                m.parteCobro = parte;
                fx.movimientoCobro(m);
            }
            db.detach();
        }
        // The program folder points at the temporary folder before the module starts; TearDown
        // sets it back to an empty string.
        os::setProgramFolder(carpeta.path());
        datos = std::make_unique<TDatos>();
        // The global Datos borrows from datos, so TearDown clears it before datos is destroyed.
        Datos = datos.get();
        // Iniciar, Conectar, then AbrirEmpresas: the company row must be open before a window is
        // shown, since the windows preset their names and layout from it.
        Datos->Iniciar(ids.empresa, ids.grupo, ruta, ids.usuario, "SYSDBA", "masterkey");
        Datos->Conectar();
        Datos->AbrirEmpresas();
    }
    void TearDown() override
    {
        Datos = nullptr;
        datos.reset();
        os::setProgramFolder(QString());
    }

    test::TempFolder carpeta;
    test::TestDatabases bases;
    QString ruta;
    test::EmpresaIds ids;
    int traspaso = 0;
    int remesa = 0;
    int partes[2] = {};   // two collection parts of one collection each
    std::unique_ptr<TDatos> datos;

    QVariant Valor(const QString& sql)
    {
        fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
        test::GestionFixtures fx(db);
        const QVariant v = fx.valor(sql);
        db.detach();
        return v;
    }
};

TEST_F(ContaPlusTest, ShowingPresetsFixedNamesTheCompanysLayoutAndTheAlias)
{
    TFormTraspasoContablePagos ventana;
    ventana.show();
    // ExtensionFichero is the counter of the numbered names: 2, from the one earlier transfer.
    EXPECT_EQ(ventana.ExtensionFichero(), 2);
    EXPECT_TRUE(ventana.RadioButtonFijo->isChecked());
    EXPECT_EQ(ventana.LabelSubCtas->text(), "XSubCta.dbf");
    EXPECT_EQ(ventana.LabelFicheroTraspaso->text(), "XDiario.dbf");
    EXPECT_EQ(ventana.FicheroTraspaso(), "XDiario.dbf");
    // Layout "2007" on the company row comes out as 1 from VersionContaPlus.
    EXPECT_EQ(ventana.VersionContaPlus(), 1);
    EXPECT_EQ(ventana.DirectorioEnlace(), carpeta.path());
    EXPECT_EQ(ventana.SessionContaPlus->AliasPath("Aux_ContaPlus"),
              QDir(carpeta.path()).filePath("Datos"));

    ventana.RadioButtonConsecutivo->click();
    // Numbered names append the counter: PAGOS plus 2, and the sub-account file becomes XSubC plus
    // 2 instead of XSubCta.
    EXPECT_EQ(ventana.FicheroTraspaso(), "PAGOS2.dbf");
    EXPECT_EQ(ventana.FicheroSubcuentas(), "XSubC2.dbf");
    EXPECT_FALSE(ventana.FicheroFijo());
    ventana.RadioButtonFijo->click();
    EXPECT_EQ(ventana.FicheroTraspaso(), "XDiario.dbf");
    EXPECT_EQ(ventana.FicheroSubcuentas(), "XSubCta.dbf");

    // Shown again: the alias is made anew, not refused as a duplicate.
    ventana.hide();
    ventana.show();
    EXPECT_TRUE(ventana.SessionContaPlus->IsAlias("Aux_ContaPlus"));
}

TEST_F(ContaPlusTest, TheCollectionPartWindowStartsWithNumberedNamesAndThreeLayouts)
{
    TFormTraspasoContablePartesCobro ventana;
    ventana.show();
    // Unlike the payments window, this one starts with numbered names, while its label still shows
    // the unnumbered COBROS.dbf.
    EXPECT_TRUE(ventana.RadioButtonConsecutivo->isChecked());
    EXPECT_EQ(ventana.FicheroTraspaso(), "COBROS2.dbf");
    EXPECT_EQ(ventana.LabelFicheroTraspaso->text(), "COBROS.dbf");
    EXPECT_EQ(ventana.FicheroSubcuentas(), "XSubC2.dbf");
    EXPECT_EQ(ventana.RadioGroupVersionContaPlus->findChildren<QRadioButton*>().size(), 3);
    // -1 means no layout option is checked until the user picks one.
    EXPECT_EQ(ventana.VersionContaPlus(), -1);   // not preset from the company
    ventana.RadioButtonFijo->click();
    EXPECT_EQ(ventana.FicheroSubcuentas(), "XSubC.dbf");
    EXPECT_EQ(ventana.FicheroTraspaso(), "COBROS.dbf");
}

TEST_F(ContaPlusTest, MarkingSetsTheLinesAndTheRemittanceAndTellsWhatWasProduced)
{
    TFormTraspasoContableRemesas ventana;
    ventana.show();
    Datos->AbrirDsTraspasos();
    // The window works on the current row of tTraspasoContableVentas, so the transfer must be
    // located first; IdRemesa names the remittance to mark.
    ASSERT_TRUE(Datos->tTraspasoContableVentas.Locate("IDTRASPASOCONTABLE", traspaso));
    ventana.IdRemesa = remesa;

    ventana.Traspaso_Directo_Tevla5 = true;   // after a direct posting nothing is marked here
    ventana.ActualizarContabilizado();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 0);

    ventana.Traspaso_Directo_Tevla5 = false;
    // Notices are captured from here on: exactly one is expected, listing the fixed-name files in
    // the link folder.
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    ventana.ActualizarContabilizado();
    // Both lines seeded in SetUp are marked, and the remittance flag becomes 1.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
    EXPECT_EQ(Valor("SELECT TRASPASADACONTABILIDAD FROM REMESAS").toInt(), 1);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas.front().texto,
              "Proceso de traspaso terminado\r\nFicheros de Traspaso  Ficheros Diario  "
                  + carpeta.path() + "/XDiario.dbf\r\nFicheros Subcta  " + carpeta.path()
                  + "/XSubCta.dbf");
}

// Collection parts have no closing notice for Conta Plus; a second part with fixed names
// replaces the first one's tables, and where they were kept is still told.
TEST_F(ContaPlusTest, ASecondPartWithFixedNamesTellsWhereTheFirstSetWasKept)
{
    QList<test::Notificacion> ultimos;
    // Two runs, each with a fresh window, script and capture; vez picks the collection part and
    // sets the expected count of marked parts.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Datos->AbrirDsTraspasos();
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        TFormTraspasoContablePartesCobro ventana;
        ventana.show();
        ventana.RadioButtonFijo->click();
        // The layout option is found by object name and clicked before the run, since this window
        // presets none.
        ventana.findChild<QRadioButton*>(QStringLiteral("VersionContaPlus1"))->click();
        ASSERT_TRUE(ventana.ElegirRemesa(partes[vez]));
        ventana.BitBtnAceptar2->click();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARTESDECOBRO WHERE TRASPASADACONTABILIDAD = 1").toInt(), vez + 1);
        // Only the last run's notices survive the loop; the first run must show none at all.
        ultimos = avisos.vistas;
        if (vez == 0) {
            EXPECT_TRUE(avisos.vistas.isEmpty());
        }
    }
    // The second run finds the first run's fixed-name tables in the link folder and reports where
    // it saved them.
    ASSERT_EQ(ultimos.size(), 1);
    EXPECT_TRUE(ultimos.front().texto.startsWith("Los ficheros del traspaso anterior que había en la carpeta de enlace ("))
        << ultimos.front().texto.toStdString();
    EXPECT_TRUE(ultimos.front().texto.contains("se han guardado en")) << ultimos.front().texto.toStdString();
}

} // namespace
