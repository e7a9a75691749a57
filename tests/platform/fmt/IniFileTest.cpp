/*
 * Tests fmt::IniFile, which stores sections and keys as CP1252 text with CRLF line endings and
 * matches section and key names without regard to case. By default each write goes straight to
 * disk. With Saving::OnUpdateFile, writes wait until UpdateFile. A write that cannot reach the
 * disk throws fmt::IniFileError and leaves no file behind. Writes keep the file's order, comments
 * and blank lines, and two objects on one file keep each other's writes. Each test gets a fresh
 * temporary folder from the fixture.
 */
#include "fmt/IniFile.h"

#include "fmt/Cp1252.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Returns an empty array if the file cannot be opened, so a missing file compares unequal to any
// expected content.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The function returns void because gtest's ASSERT macros can only be used in functions that
// return nothing.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniFileTest : public testing::Test {
protected:
    // Builds paths inside the fixture's temporary folder, which is removed when the test ends.
    QString path(const QString& name = QStringLiteral("prueba.ini")) const
    {
        return QDir(m_dir.path()).filePath(name);
    }
    test::TempFolder m_dir;
};

TEST_F(IniFileTest, WritesCp1252WithCrLfAndReadsItBack)
{
    {
        fmt::IniFile ini(path());
        ini.WriteString(QStringLiteral("Configuracion"), QStringLiteral("Texto"),
                        QStringLiteral("Año, señal"));
        ini.WriteInteger(QStringLiteral("Configuracion"), QStringLiteral("Numero"), -12);
        // Booleans are stored as 1, and floats use the decimal comma.
        ini.WriteBool(QStringLiteral("Filtros"), QStringLiteral("CaseSensitive_0"), true);
        ini.WriteFloat(QStringLiteral("Filtros"), QStringLiteral("Importe"), 1234.5);
    }
    EXPECT_EQ(readBytes(path()), QByteArray("[Configuracion]\r\nTexto=A\xF1o, se\xF1""al\r\nNumero=-12\r\n"
                                            "[Filtros]\r\nCaseSensitive_0=1\r\nImporte=1234,5\r\n"));

    const fmt::IniFile ini(path());
    // The section and key are looked up in a different case from the one they were written in,
    // which shows that matching ignores case.
    EXPECT_EQ(ini.ReadString(QStringLiteral("CONFIGURACION"), QStringLiteral("texto"), {}),
              QStringLiteral("Año, señal"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("configuracion"), QStringLiteral("NUMERO"), 0), -12);
    EXPECT_EQ(ini.ReadBool(QStringLiteral("Filtros"), QStringLiteral("CaseSensitive_0"), false), true);
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("Filtros"), QStringLiteral("Importe"), 0.0), 1234.5);
    // Sections are listed in file order, keeping the case they were written in.
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("Configuracion"), QStringLiteral("Filtros")}));
}

TEST_F(IniFileTest, ReadsWindowsFilesAsWindowsDoes)
{
    // Mixes CRLF, LF and lone CR line endings, padded keys, a quoted value, an empty value, a
    // duplicate key, a line without '=', and a second section whose name differs only in case.
    writeBytes(path(), "; cabecera\r\n[Rejilla]\r\n  Ancho = 120 \r\nTitulo=\"Cuenta\"\r\nvacio=\r\n"
                       "ancho=999\r\nsin igual\r\n\r\n[Otra]\nClave=valor\n[rejilla]\rClave=segunda\r");
    const fmt::IniFile ini(path());

    // Spaces around the key and value are trimmed. Of the two keys named "Ancho" in different
    // case, the first one wins: 120, not 999.
    EXPECT_EQ(ini.ReadString(QStringLiteral("rejilla"), QStringLiteral("ANCHO"), {}), QStringLiteral("120"));
    // Quotes are kept as part of the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Rejilla"), QStringLiteral("Titulo"), {}), QStringLiteral("\"Cuenta\""));
    // An existing empty value gives an empty string, not the default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Rejilla"), QStringLiteral("vacio"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Rejilla"), QStringLiteral("Falta"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Otra"), QStringLiteral("Clave"), {}), QStringLiteral("valor"));
    // ReadSection lists only the first "Rejilla" section's keys, duplicates included. The line
    // without '=' is skipped.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Rejilla")),
              QStringList({QStringLiteral("Ancho"), QStringLiteral("Titulo"), QStringLiteral("vacio"), QStringLiteral("ancho")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Rejilla")),
              QStringList({QStringLiteral("Ancho=120"), QStringLiteral("Titulo=\"Cuenta\""), QStringLiteral("vacio="),
                           QStringLiteral("ancho=999")}));
    EXPECT_EQ(ini.SectionExists(QStringLiteral("OTRA")), true);
    EXPECT_EQ(ini.SectionExists(QStringLiteral("Falta")), false);
    EXPECT_EQ(ini.ValueExists(QStringLiteral("Rejilla"), QStringLiteral("VACIO")), true);
    EXPECT_EQ(ini.ValueExists(QStringLiteral("Rejilla"), QStringLiteral("sin igual")), false);
    // A value that does not parse falls back to the default.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Rejilla"), QStringLiteral("Titulo"), 7), 7);
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("Otra"), QStringLiteral("Clave"), 1.5), 1.5);
    EXPECT_EQ(ini.ReadBool(QStringLiteral("Otra"), QStringLiteral("Falta"), true), true);
}

TEST_F(IniFileTest, WritesKeepOrderCommentsAndBlankLines)
{
    writeBytes(path(), "; cabecera\r\n[B]\r\nuno=1\r\n; nota\r\ndos=2\r\n\r\n[A]\r\ntres=3\r\n");
    fmt::IniFile ini(path());
    // The existing key is updated in place, and the new key "cuatro" goes after the section's last
    // key, before the blank line. The new section C is appended at the end of the file.
    ini.WriteString(QStringLiteral("b"), QStringLiteral("DOS"), QStringLiteral("22"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("cuatro"), QStringLiteral("4"));
    // CR and LF in a value are written as spaces, so the value cannot start a new section or key.
    ini.WriteString(QStringLiteral("C"), QStringLiteral("cinco"), QStringLiteral("línea\r\n[A]\r\ntres=mal"));
    // Deleting key "UNO" removes its line, and the comment and blank line around it stay.
    ini.DeleteKey(QStringLiteral("b"), QStringLiteral("UNO"));
    EXPECT_EQ(readBytes(path()),
              QByteArray("; cabecera\r\n[B]\r\n; nota\r\ndos=22\r\ncuatro=4\r\n\r\n[A]\r\ntres=3\r\n"
                         "[C]\r\ncinco=l\xEDnea  [A]  tres=mal\r\n"));

    // EraseSection removes the header and its keys. The blank line before it belongs to the
    // section above, so it stays.
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(readBytes(path()),
              QByteArray("; cabecera\r\n[B]\r\n; nota\r\ndos=22\r\ncuatro=4\r\n\r\n"
                         "[C]\r\ncinco=l\xEDnea  [A]  tres=mal\r\n"));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersWrites)
{
    fmt::IniFile first(path());
    fmt::IniFile second(path());
    // Each write rereads the file first, so the second object's write keeps the first object's
    // section.
    first.WriteString(QStringLiteral("FormTraspasoCompras.Rejilla"), QStringLiteral("Ancho0"), QStringLiteral("80"));
    second.WriteString(QStringLiteral("FormTraspasoVentas.Rejilla"), QStringLiteral("Ancho0"), QStringLiteral("95"));
    EXPECT_EQ(readBytes(path()), QByteArray("[FormTraspasoCompras.Rejilla]\r\nAncho0=80\r\n"
                                            "[FormTraspasoVentas.Rejilla]\r\nAncho0=95\r\n"));
}

TEST_F(IniFileTest, OnUpdateFileWritesOnlyWhenAsked)
{
    fmt::IniFile ini(path(), fmt::IniFile::Saving::OnUpdateFile);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    // Nothing touches the disk before UpdateFile is called.
    EXPECT_EQ(QFile::exists(path()), false);
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nk=v\r\n"));
}

TEST_F(IniFileTest, AWriteThatCannotReachTheDiskThrows)
{
    // A folder that is a file, and a folder that does not exist, refuse the file even to root.
    writeBytes(path(QStringLiteral("fichero")), "x");
    // One path has a regular file where a folder should be, and the other has a missing folder.
    for (const QString& file : {path(QStringLiteral("fichero/CONFIG_D5SQL_contable.INI")),
                                path(QStringLiteral("no/existe.ini"))}) {
        SCOPED_TRACE(file.toStdString());
        fmt::IniFile ini(file);
        EXPECT_THROW(ini.WriteString(QStringLiteral("ConfiguracionD5SQL"),
                                     QStringLiteral("AvisoCambioTipoRemesa"), QStringLiteral("1")),
                     fmt::IniFileError);
        // The failed write must leave no file at the target.
        EXPECT_EQ(QFile::exists(file), false);
    }
}

TEST_F(IniFileTest, AReadOnlyFolderRefusesANewFile)
{
    // Root can write into read-only folders, so the refusal cannot be observed as root.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("solo_lectura"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Owner read and execute only: the folder can be listed but not given new entries.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QString file = QDir(folder).filePath(QStringLiteral("CONFIG_D5SQL_contable.INI"));

    fmt::IniFile ini(file);
    EXPECT_THROW(ini.WriteBool(QStringLiteral("S"), QStringLiteral("k"), true), fmt::IniFileError);
    EXPECT_EQ(QFile::exists(file), false);
    // Write permission is restored so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(IniFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("carpeta"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("Rejillas.ini"));
    writeBytes(file, "[F]\r\na=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    fmt::IniFile ini(file);
    // The folder refuses new entries, yet the file itself is writable, and the write still
    // succeeds.
    ini.WriteString(QStringLiteral("F"), QStringLiteral("a"), QStringLiteral("2"));
    EXPECT_EQ(readBytes(file), QByteArray("[F]\r\na=2\r\n"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
