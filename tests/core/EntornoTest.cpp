/*
 * Tests the environment helpers of Varios: the local server letter taken from the program folder,
 * registry values read back by type, opening help pages, and reading version information. The
 * fixture points the program folder and the machine registry at two temporary folders before each
 * test and sets both back to empty strings afterwards, so every registry write lands in a
 * throwaway folder and no test sees another's values. Help tests create a RecordingLanzador before
 * calling Ayuda and compare what it recorded, and dialog tests create a GuionDialogos to capture
 * or answer the boxes shown.
 */
#include "Dialogos.h"
#include "Varios.h"

#include "TempFolder.h"

#include "os/Folders.h"
#include "os/RecordingLanzador.h"
#include "os/Registry.h"
#include "os/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Registry key used by the registry and help tests; its Navegador value decides which program
// Ayuda starts.
const QString ClaveDravena = "\\Software\\Omnivar\\Dravena5 SQL";

// The program folder and the machine registry in temporary folders of the test.
class EntornoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setProgramFolder(programa.path());
        os::setRegistryFolder(registro.path());
    }
    void TearDown() override
    {
        // Empty strings undo the redirection before the TempFolder members are destroyed with the
        // fixture.
        os::setProgramFolder(QString());
        os::setRegistryFolder(QString());
    }

    test::TempFolder programa;
    test::TempFolder registro;
};

TEST_F(EntornoTest, ServidorLocalIsTheDriveLetterOrC)
{
    // A folder path with no drive letter gives C, a path starting with D: gives D, and a network
    // path gives C again.
    EXPECT_EQ(Varios::ServidorLocal(), "C");
    os::setProgramFolder("D:/Dravena5/Traspasos");
    EXPECT_EQ(Varios::ServidorLocal(), "D");
    os::setProgramFolder("//servidor/dravena5");
    EXPECT_EQ(Varios::ServidorLocal(), "C");
}

TEST_F(EntornoTest, RegistryValuesRoundTripByType)
{
    using Varios::TipoDatoRegistro;
    Varios::GuardarClaveRegistro(ClaveDravena, "Navegador", 1, TipoDatoRegistro::Entero);
    Varios::GuardarClaveRegistro(ClaveDravena, "Ruta", "C:\\Dravena5", TipoDatoRegistro::Cadena);
    // A Binario value reads back as nullopt, and so does a value under a key that was never
    // written.
    Varios::GuardarClaveRegistro(ClaveDravena, "Binario", 5, TipoDatoRegistro::Binario);
    EXPECT_EQ(Varios::LeerClaveRegistroWindows(ClaveDravena, "Navegador"),
              std::optional<os::RegistryValue>(std::int32_t{1}));
    EXPECT_EQ(Varios::LeerClaveRegistroWindows(ClaveDravena, "Ruta"),
              std::optional<os::RegistryValue>(QString("C:\\Dravena5")));
    EXPECT_EQ(Varios::LeerClaveRegistroWindows(ClaveDravena, "Binario"), std::nullopt);
    EXPECT_EQ(Varios::LeerClaveRegistroWindows("\\Software\\Otra", "Navegador"), std::nullopt);
}

TEST_F(EntornoTest, AyudaOpensThePageInTheBrowserOfTheRegistry)
{
    struct Caso {
        std::optional<std::int32_t> navegador;
        QString programa;
    };
    // Among these cases only a Navegador of 1 starts firefox; no value, 0 and 2 all start
    // xdg-open.
    const Caso casos[] = {{std::nullopt, "xdg-open"}, {0, "xdg-open"}, {1, "firefox"}, {2, "xdg-open"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.programa.toStdString() + " " + std::to_string(caso.navegador.value_or(-1)));
        // Removing registro.ini gives each case an empty registry, so the previous case's
        // Navegador cannot leak in.
        QFile::remove(QDir(registro.path()).filePath("registro.ini"));
        if (caso.navegador)
            os::localMachineRegistry().writeInteger(ClaveDravena, "Navegador", *caso.navegador);
        os::RecordingLanzador lanzador;
        Varios::Ayuda("TraspasoVentas.htm");
        // The expected start has the program, the full page path under Ayuda as its only argument,
        // and the program folder.
        const QString pagina = programa.path() + "/Ayuda/TraspasoVentas.htm";
        EXPECT_EQ(lanzador.starts, (QList<os::RecordingLanzador::Start>{
                                       {caso.programa, {pagina}, programa.path()}}));
        // A missing value is left as 0 for the next time.
        EXPECT_EQ(os::localMachineRegistry().read(ClaveDravena, "Navegador"),
                  std::optional<os::RegistryValue>(caso.navegador.value_or(0)));
    }
}

TEST_F(EntornoTest, AyudaOpensEvenWhenTheRegistryRefusesTheWrite)
{
    // A registry folder below a plain file cannot be created: every write is refused.
    QFile fichero(registro.file("fichero"));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    // The registry now lies below a plain file, so writes throw RegistryError; Ayuda must still
    // start xdg-open, as when no value is stored.
    os::setRegistryFolder(registro.file("fichero/registro"));
    ASSERT_THROW(os::localMachineRegistry().writeInteger(ClaveDravena, "Navegador", 0),
                 os::RegistryError);

    os::RecordingLanzador lanzador;
    Varios::Ayuda("Configuracion.htm");
    ASSERT_EQ(lanzador.starts.size(), 1);
    EXPECT_EQ(lanzador.starts[0].program, "xdg-open");
}

TEST_F(EntornoTest, AyudaShowsAnErrorBoxWhenTheBrowserDoesNotStart)
{
    ui::GuionDialogos guion;
    test::Notificaciones notificaciones(guion);
    os::RecordingLanzador lanzador;
    // With the launcher failing, Ayuda must not throw and must show exactly one error box with the
    // fixed help message.
    lanzador.failWith = "xdg-open: no se encuentra";
    EXPECT_NO_THROW(Varios::Ayuda("Ventas.htm"));
    EXPECT_EQ(notificaciones.vistas,
              (QList<test::Notificacion>{{"FormDialogoAvisoError", "Aviso", "Error",
                                          "No es posible visualizar el fichero de Ayuda ..."}}));
}

TEST(GetAppInfo, VersionOfTheProgramAndNoticeForAnythingElse)
{
    const QString programa = QCoreApplication::applicationFilePath();
    // Both version keys give os::versionString for the running executable; any other key returns
    // an empty string after a message whose exact text the script expects.
    EXPECT_EQ(Varios::GetAppInfo(programa, "FileVersion"), os::versionString());
    EXPECT_EQ(Varios::GetAppInfo(programa, "ProductVersion"), os::versionString());

    ui::GuionDialogos guion;
    guion.mensaje("No existe LegalCopyright en este ejecutable");
    EXPECT_EQ(Varios::GetAppInfo(programa, "LegalCopyright"), QString());
}

} // namespace
