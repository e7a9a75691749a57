#include "os/Folders.h"
#include "os/UserFiles.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void escribir(const QString& fichero, const QByteArray& texto)
{
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

QByteArray leer(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override { os::setUserConfigFolder(carpeta.file("config/Travesan")); }
    void TearDown() override
    {
        os::setUserConfigFolder(QString());
        os::setProgramFolder(QString());
    }
    test::TempFolder carpeta;
};

TEST_F(UserFilesTest, TheProgramFolderWhileItCanBeWrittenElseTheUsersCopy)
{
    // A writable program folder keeps the files where the system keeps them.
    const QString programa = carpeta.file("programa");
    ASSERT_TRUE(QDir().mkpath(programa));
    os::setProgramFolder(programa);
    EXPECT_EQ(os::userFile("Rejillas.ini"), QDir(programa).filePath("Rejillas.ini"));

    // A folder that cannot be written (here: one that cannot even be made) sends them to the
    // user's configuration folder, which is made.
    escribir(carpeta.file("fichero"), "x");
    os::setProgramFolder(carpeta.file("fichero/programa"));
    const QString copia = carpeta.file("config/Travesan/Rejillas.ini");
    EXPECT_EQ(os::userFile("Rejillas.ini"), copia);
    EXPECT_TRUE(QDir(carpeta.file("config/Travesan")).exists());

    // Back in a program folder that can be written, the files are there again.
    os::setProgramFolder(programa);
    EXPECT_EQ(os::userFile("Rejillas.ini"), QDir(programa).filePath("Rejillas.ini"));
}

TEST_F(UserFilesTest, TheUsersCopyStartsAsTheProgramFoldersFileAndIsThenTheOneRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "every file can be written by root";
    const QString soloLectura = carpeta.file("soloLectura");
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    escribir(QDir(soloLectura).filePath("IniFilters.ini"), "[Programa]\r\n");
    ASSERT_TRUE(QFile::setPermissions(QDir(soloLectura).filePath("IniFilters.ini"),
                                      QFileDevice::ReadOwner));
    os::setProgramFolder(soloLectura);
    const QString filtros = carpeta.file("config/Travesan/IniFilters.ini");
    EXPECT_EQ(os::userFile("IniFilters.ini"), filtros);
    EXPECT_EQ(leer(filtros), "[Programa]\r\n");
    EXPECT_TRUE(QFile::permissions(filtros).testFlag(QFileDevice::WriteOwner));
    escribir(filtros, "[Usuario]\r\n");
    EXPECT_EQ(os::userFile("IniFilters.ini"), filtros);
    EXPECT_EQ(leer(filtros), "[Usuario]\r\n");
}

} // namespace
