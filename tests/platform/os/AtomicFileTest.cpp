#include "os/AtomicFile.h"

#include "os/AtomicFileSet.h"
#include "os/FileOperations.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::error_code codeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const os::FileError& e) {
        return e.code();
    }
    return {};
}

TEST(AtomicFile, ReplacesTheTargetWholeKeepingItsRights)
{
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("VENTAS.TXT"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    os::AtomicFile file(target);
    // More than one block of the system's writes.
    const QByteArray line(1000, 'x');
    for (int i = 0; i < 100; ++i)
        file.write(line);
    QFile current(target);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    EXPECT_EQ(current.readAll(), "old");
    current.close();
    file.commit();
    EXPECT_EQ(QFileInfo(target).size(), 100000);
    EXPECT_EQ(QFile::permissions(target),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser);
    EXPECT_EQ(entries(dir.path()), QStringList{"VENTAS.TXT"});
}

TEST(AtomicFile, FailuresCarryTheSystemsCodeAndLeaveNothingBehind)
{
    test::TempFolder dir;
    EXPECT_EQ(codeOf([&] { os::AtomicFile(dir.file(QStringLiteral("no/VENTAS.TXT"))); }),
              std::errc::no_such_file_or_directory);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CARPETA.TXT")));
    EXPECT_EQ(codeOf([&] {
                  os::AtomicFile file(dir.file(QStringLiteral("CARPETA.TXT")));
                  file.write("x");
                  file.commit();
              }),
              std::errc::is_a_directory);
    {
        os::AtomicFile abandoned(dir.file(QStringLiteral("OTRO.TXT")));
        abandoned.write("x");
    }
    EXPECT_EQ(entries(dir.path()), QStringList{"CARPETA.TXT"});
}

// Another user of a shared folder plants a link at the target's name, pointing at a file of
// theirs elsewhere: the delivery replaces the link and never writes through it, nor takes the
// rights of the file it points at.
TEST(AtomicFile, ALinkAtTheTargetIsReplacedNeverFollowed)
{
    test::TempFolder dir;
    const QString outside = dir.file(QStringLiteral("outside"));
    const QString shared = dir.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    test::writeFile(outside, "theirs");
    QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner | QFileDevice::ReadOther);
    const QString target = QDir(shared).filePath(QStringLiteral("VENTAS.TXT"));
    ASSERT_TRUE(QFile::link(outside, target));

    os::AtomicFile file(target);
    file.write("ours");
    file.commit();
    EXPECT_EQ(test::readFile(outside), "theirs");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(test::readFile(target), "ours");
    EXPECT_FALSE(QFile::permissions(target) & QFileDevice::ExeOwner);
    EXPECT_EQ(entries(shared), QStringList{"VENTAS.TXT"});
}

// A set of three files with a folder in the way of each one in turn, over an earlier set (its
// last file a link another user planted) and over none: the folder holds exactly what it held
// before, whichever rename failed.
TEST(AtomicFileSet, AFailedSetLeavesTheEarlierSetAndNoNewFile)
{
    const QStringList names{"SET.FAC", "SET.ASI", "SET.CUE"};
    for (const bool earlier : {true, false}) {
        for (qsizetype blocked = 0; blocked < names.size(); ++blocked) {
            SCOPED_TRACE(QStringLiteral("%1, earlier set: %2").arg(names[blocked]).arg(earlier).toStdString());
            test::TempFolder outside;
            test::writeFile(outside.file(QStringLiteral("theirs")), "theirs");
            test::TempFolder dir;
            for (const QString& name : names.first(2))
                if (earlier && name != names[blocked])
                    test::writeFile(dir.file(name), "old " + name.toLatin1());
            if (earlier && blocked != 2) {
                ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("theirs")), dir.file(names[2])));
            }
            ASSERT_TRUE(QDir(dir.path()).mkdir(names[blocked]));
            const QStringList before = entries(dir.path());

            std::vector<std::unique_ptr<os::AtomicFile>> files;
            for (const QString& name : names) {
                files.push_back(std::make_unique<os::AtomicFile>(dir.file(name)));
                files.back()->write("new " + name.toLatin1());
            }
            try {
                os::commitAll({files[0].get(), files[1].get(), files[2].get()});
                ADD_FAILURE() << "put in place";
            } catch (const os::FileError& e) {
                EXPECT_EQ(e.path(), dir.file(names[blocked]));
                EXPECT_EQ(e.code(), std::errc::is_a_directory);
            }
            files.clear();
            EXPECT_EQ(entries(dir.path()), before);
            for (const QString& name : names.first(2)) {
                if (earlier && name != names[blocked]) {
                    EXPECT_EQ(test::readFile(dir.file(name)), "old " + name.toLatin1()) << name.toStdString();
                }
            }
            if (earlier && blocked != 2) {
                EXPECT_EQ(QFileInfo(dir.file(names[2])).symLinkTarget(), outside.file(QStringLiteral("theirs")));
            }
            EXPECT_EQ(test::readFile(outside.file(QStringLiteral("theirs"))), "theirs");
        }
    }
}

// A set put in place whole replaces every earlier file, a planted link among them, and keeps
// no second name of any of them.
TEST(AtomicFileSet, ASetPutInPlaceReplacesEveryFile)
{
    test::TempFolder dir;
    test::writeFile(dir.file(QStringLiteral("outside")), "theirs");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QDir shared(dir.file(QStringLiteral("shared")));
    test::writeFile(shared.filePath(QStringLiteral("SET.FAC")), "old");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("outside")), shared.filePath(QStringLiteral("SET.ASI"))));
    os::AtomicFile fac(shared.filePath(QStringLiteral("SET.FAC")));
    os::AtomicFile asi(shared.filePath(QStringLiteral("SET.ASI")));
    os::AtomicFile cue(shared.filePath(QStringLiteral("SET.CUE")));
    fac.write("new FAC");
    asi.write("new ASI");
    cue.write("new CUE");
    os::commitAll({&fac, &asi, &cue});
    EXPECT_EQ(entries(shared.path()), (QStringList{"SET.ASI", "SET.CUE", "SET.FAC"}));
    for (const char* name : {"SET.FAC", "SET.ASI", "SET.CUE"})
        EXPECT_EQ(test::readFile(shared.filePath(QLatin1String(name))), "new " + QByteArray(name + 4));
    EXPECT_EQ(test::readFile(dir.file(QStringLiteral("outside"))), "theirs");
}

mode_t modeOf(const QString& path)
{
    struct stat s {};
    ::lstat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 07777;
}

// The new file takes only the read and write rights of a file of ours; another user's file (a
// world-writable mode they planted) or set-id and execute bits are never carried over.
TEST(AtomicFile, TakesOnlyTheReadAndWriteRightsOfAFileOfOurs)
{
    const mode_t mask = ::umask(022);
    struct Caso {
        const char* nombre;
        mode_t before;
        bool ours;
        mode_t after;
    };
    const Caso casos[] = {
        {"ours, private", 0600, true, 0600},
        {"ours, read by the group", 0640, true, 0640},
        {"ours, set-id and executable", 06777, true, 0666},
        {"another user's, world-writable", 0666, false, 0644},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!c.ours && ::geteuid() != 0)
            continue;   // giving a file away needs root
        test::TempFolder dir;
        const QString target = dir.file(QStringLiteral("VENTAS.TXT"));
        test::writeFile(target, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
        if (!c.ours) {
            ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 12345, 12345), 0);
        }
        os::AtomicFile file(target);
        file.write("new");
        file.commit();
        EXPECT_EQ(modeOf(target), c.after);
        EXPECT_EQ(test::readFile(target), "new");
    }
    ::umask(mask);
}

// Delivered under a private umask into a folder others read, the file is read by whoever reads
// the folder: its group (given to the file) and everyone, as the folder's read rights say.
TEST(AtomicFile, IsReadByWhoeverReadsTheFolderWhateverTheUmask)
{
    const mode_t mask = ::umask(077);
    struct Caso {
        mode_t folder;
        gid_t group;   // 0: the folder's own
        mode_t after;
    };
    const Caso casos[] = {{0700, 0, 0600}, {0711, 0, 0600}, {0750, 0, 0640}, {0755, 0, 0644},
                          {01777, 0, 0644}, {02770, 4321, 0640}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folder);
        if (c.group != 0 && ::geteuid() != 0)
            continue;   // giving the folder to a group of which the user is no member needs root
        test::TempFolder dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        if (c.group != 0) {
            ASSERT_EQ(::chown(folder.constData(), static_cast<uid_t>(-1), c.group), 0);
        }
        ASSERT_EQ(::chmod(folder.constData(), c.folder), 0);
        const QString target = dir.file(QStringLiteral("DIARIO.DBF"));
        os::AtomicFile file(target);
        file.write("new");
        file.commit();
        EXPECT_EQ(modeOf(target), c.after);
        struct stat delivered {};
        struct stat parent {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &delivered), 0);
        ASSERT_EQ(::stat(folder.constData(), &parent), 0);
        EXPECT_EQ(delivered.st_gid, parent.st_gid);
    }
    ::umask(mask);
}

// Any name the folder accepts can be delivered: the temporary name is cut to fit beside it.
TEST(AtomicFile, TheLongestNameTheFolderAcceptsIsDelivered)
{
    test::TempFolder dir;
    for (const qsizetype length : {240, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('A')) + QStringLiteral(".TXT");
        const QString target = dir.file(name);
        test::writeFile(target, "old");
        os::AtomicFile fichero(target);
        fichero.write("new");
        fichero.commit();
        EXPECT_EQ(test::readFile(target), "new");
        std::vector<std::unique_ptr<os::AtomicFile>> set;
        for (const QString& n : {name, QString(length - 4, QLatin1Char('B')) + QStringLiteral(".TXT")}) {
            set.push_back(std::make_unique<os::AtomicFile>(dir.file(n)));
            set.back()->write("set");
        }
        os::commitAll({set[0].get(), set[1].get()});
        EXPECT_EQ(test::readFile(target), "set");
        set.clear();
        EXPECT_EQ(entries(dir.path()).size(), length == 240 ? 2 : 4);
    }
}

// Two files of one set that would share a name are refused before anything is written, also
// when the names differ only in case (link folders are often shares that ignore case).
TEST(AtomicFileSet, TwoFilesOfOneNameAreRefusedBeforeAnythingIsWritten)
{
    test::TempFolder dir;
    test::writeFile(dir.file(QStringLiteral("XSubCta.dbf")), "old");
    os::AtomicFile subcta(dir.file(QStringLiteral("XSubCta.dbf")));
    os::AtomicFile diario(dir.file(QStringLiteral("XSUBCTA.DBF")));
    subcta.write("subcuentas");
    diario.write("diario");
    EXPECT_THROW(os::commitAll({&subcta, &diario}), std::invalid_argument);
    EXPECT_EQ(test::readFile(dir.file(QStringLiteral("XSubCta.dbf"))), "old");
}

} // namespace
