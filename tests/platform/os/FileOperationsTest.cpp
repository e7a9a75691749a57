/*
 * Exercises the file helpers in a temporary folder. Copy, move and delete must succeed on plain
 * files, and each failing call must throw a FileError. That error carries the path that could not
 * be used, a non-empty reason, and whether reading or writing was refused. Source and existing
 * target keep their bytes. The fixture's write and read work on names inside that folder, and read
 * returns a marker instead of failing, so an absent file is compared like any content.
 */
#include "os/FileOperations.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FileOperationsTest : public testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }
    test::TempFolder m_dir;
};

TEST_F(FileOperationsTest, CopyMoveAndDelete)
{
    // The CR LF ending must come through the copy byte for byte.
    write(QStringLiteral("origen.dbf"), "datos\r\n");
    write(QStringLiteral("existente.dbf"), "viejo");

    os::copyFile(path(QStringLiteral("origen.dbf")), path(QStringLiteral("copia.dbf")), os::Overwrite::No);
    EXPECT_EQ(read(QStringLiteral("copia.dbf")), QByteArray("datos\r\n"));
    // With Overwrite::Yes the existing target's old bytes are replaced by the source's.
    os::copyFile(path(QStringLiteral("origen.dbf")), path(QStringLiteral("existente.dbf")), os::Overwrite::Yes);
    EXPECT_EQ(read(QStringLiteral("existente.dbf")), QByteArray("datos\r\n"));

    os::moveFile(path(QStringLiteral("copia.dbf")), path(QStringLiteral("movida.dbf")), os::Overwrite::No);
    EXPECT_EQ(read(QStringLiteral("copia.dbf")), QByteArray("<ausente>"));
    EXPECT_EQ(read(QStringLiteral("movida.dbf")), QByteArray("datos\r\n"));

    os::deleteFile(path(QStringLiteral("movida.dbf")));
    EXPECT_EQ(read(QStringLiteral("movida.dbf")), QByteArray("<ausente>"));
}

TEST_F(FileOperationsTest, FailuresNameTheFileAndLeaveTheTargetAlone)
{
    write(QStringLiteral("origen.dbf"), "nuevo");
    write(QStringLiteral("destino.dbf"), "viejo");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("carpeta")));

    struct Case {
        const char* name;
        std::function<void()> operation;
        QString path;
        // Defaults to Write, so only the missing-source copy, which lists Read, expects a read
        // refusal. Moving a missing file is still reported as a write refusal on the source.
        os::FileAccess access = os::FileAccess::Write;   // what was refused on that file
    };
    // The cases cover a missing source, an existing target under Overwrite::No, a missing parent
    // folder and a folder passed to deleteFile. The expected path is the one that operation could
    // not use, whether source or target.
    const Case cases[] = {
        {"copy from a missing file",
         [&] { os::copyFile(path(QStringLiteral("falta.dbf")), path(QStringLiteral("x.dbf")), os::Overwrite::Yes); },
         path(QStringLiteral("falta.dbf")), os::FileAccess::Read},
        {"copy onto an existing file",
         [&] { os::copyFile(path(QStringLiteral("origen.dbf")), path(QStringLiteral("destino.dbf")), os::Overwrite::No); },
         path(QStringLiteral("destino.dbf"))},
        {"copy into a missing folder",
         [&] { os::copyFile(path(QStringLiteral("origen.dbf")), path(QStringLiteral("no/x.dbf")), os::Overwrite::Yes); },
         path(QStringLiteral("no/x.dbf"))},
        {"move onto an existing file",
         [&] { os::moveFile(path(QStringLiteral("origen.dbf")), path(QStringLiteral("destino.dbf")), os::Overwrite::No); },
         path(QStringLiteral("destino.dbf"))},
        {"move a missing file",
         [&] { os::moveFile(path(QStringLiteral("falta.dbf")), path(QStringLiteral("x.dbf")), os::Overwrite::Yes); },
         path(QStringLiteral("falta.dbf"))},
        {"delete a missing file", [&] { os::deleteFile(path(QStringLiteral("falta.dbf"))); },
         path(QStringLiteral("falta.dbf"))},
        {"delete a folder", [&] { os::deleteFile(path(QStringLiteral("carpeta"))); },
         path(QStringLiteral("carpeta"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.operation();
            ADD_FAILURE() << "no FileError";
        } catch (const os::FileError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.reason().isEmpty(), false);
            EXPECT_EQ(e.access(), c.access);
        }
    }
    // After every failure both files still hold their first bytes, so no refused copy or move
    // wrote onto the target. The folder also outlives the attempt to delete it.
    EXPECT_EQ(read(QStringLiteral("destino.dbf")), QByteArray("viejo"));
    EXPECT_EQ(read(QStringLiteral("origen.dbf")), QByteArray("nuevo"));
    EXPECT_EQ(QDir(path(QStringLiteral("carpeta"))).exists(), true);
}

} // namespace
