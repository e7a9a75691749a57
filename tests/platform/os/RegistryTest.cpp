/*
 * Each test points os::localMachineRegistry at its own temporary folder, where the store lives in
 * a file named registro.ini. The cases check four things: integers and strings read back with
 * their own type through a fresh registry object, key paths and value names match whatever their
 * case, entries of other kinds read as nothing, and a store that cannot be written or read throws
 * os::RegistryError.
 */
#include "os/Registry.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Written with a leading backslash; the first test reads it back lower-cased, without that
// backslash and with a trailing one.
const QString kKey = QStringLiteral("\\Software\\Omnivar\\Dravena5 SQL");

class RegistryTest : public testing::Test {
protected:
    // A separate folder per test keeps values written by one case from being seen by the next.
    void SetUp() override { os::setRegistryFolder(m_dir.path()); }
    // An empty path undoes SetUp's setting before m_dir, declared last, is destroyed.
    void TearDown() override { os::setRegistryFolder(QString()); }
    test::TempFolder m_dir;
};

TEST_F(RegistryTest, ValuesKeepTheirTypeAndKeysIgnoreCase)
{
    os::Registry registry = os::localMachineRegistry();
    EXPECT_EQ(registry.fileName(), QDir(m_dir.path()).filePath(QStringLiteral("registro.ini")));
    // Nothing has been written yet, so a missing store reads as no value rather than throwing.
    EXPECT_EQ(registry.read(kKey, QStringLiteral("Navegador")), std::nullopt);

    registry.writeInteger(kKey, QStringLiteral("Navegador"), 0);
    registry.writeString(kKey, QStringLiteral("Ruta"), QStringLiteral("C:\\Archivos de programa\\Año"));

    // A second registry object finds the values, so the writes above reached the file and did not
    // stay in the first object.
    const os::Registry again = os::localMachineRegistry();
    // The key differs in case and backslashes and the value name is upper-cased, yet both still
    // match, and the integer keeps its int32 type.
    EXPECT_EQ(again.read(QStringLiteral("software\\omnivar\\dravena5 sql\\"), QStringLiteral("NAVEGADOR")),
              std::optional<os::RegistryValue>(std::int32_t{0}));
    EXPECT_EQ(again.read(kKey, QStringLiteral("Ruta")),
              std::optional<os::RegistryValue>(QStringLiteral("C:\\Archivos de programa\\Año")));
    EXPECT_EQ(again.read(kKey, QStringLiteral("Otro")), std::nullopt);
    // An unknown key gives nothing, just as an unknown value name does on the line before.
    EXPECT_EQ(again.read(QStringLiteral("\\Software\\Otra"), QStringLiteral("Navegador")), std::nullopt);
}

TEST_F(RegistryTest, AValueOfAnotherTypeReadsAsNothing)
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("registro.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A hand-written store holding a binary entry and a dword whose data is not a number; both
    // must read as no value instead of throwing.
    file.write("[Software\\Omnivar\\Dravena5 SQL]\r\nNavegador=hex:01,02\r\nMal=dword:x\r\n");
    file.close();
    const os::Registry registry = os::localMachineRegistry();
    EXPECT_EQ(registry.read(kKey, QStringLiteral("Navegador")), std::nullopt);
    EXPECT_EQ(registry.read(kKey, QStringLiteral("Mal")), std::nullopt);
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredThrows)
{
    // A registry folder that is a file cannot hold the store, whoever runs the test.
    const QString notAFolder = QDir(m_dir.path()).filePath(QStringLiteral("fichero"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where the folder should be, so no store can be created inside it.
    os::setRegistryFolder(notAFolder);
    os::Registry registry = os::localMachineRegistry();
    EXPECT_THROW(registry.writeInteger(kKey, QStringLiteral("Navegador"), 0), os::RegistryError);
    // The failed write leaves nothing behind that a later read could find.
    EXPECT_EQ(registry.read(kKey, QStringLiteral("Navegador")), std::nullopt);
}

TEST_F(RegistryTest, AStoreThatCannotBeReadThrows)
{
    // A folder named like the store makes reading fail, which must throw rather than look like a
    // missing value.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("registro.ini")));
    const os::Registry registry = os::localMachineRegistry();
    EXPECT_THROW(registry.read(kKey, QStringLiteral("Navegador")), os::RegistryError);
}

} // namespace
