// The earlier set at a set's fixed names, kept whole in a subfolder named after its run.
#include "os/KeptSet.h"

#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ConjuntoGuardado : public testing::Test {
protected:
    QStringList subfolders() const { return QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    QStringList files(const QString& sub = {}) const
    {
        return QDir(sub.isEmpty() ? m_dir.path() : m_dir.file(sub)).entryList(QDir::Files | QDir::Hidden);
    }
    // A new set taking the names: each file replaced by a new one.
    void replace(const QStringList& names, const QByteArray& contents)
    {
        for (const QString& n : names) {
            QFile::remove(m_dir.file(n));
            test::writeFile(m_dir.file(n), contents + ' ' + n.toLatin1());
        }
    }

    test::TempFolder m_dir;
    const QStringList m_names{QStringLiteral("I.FAC"), QStringLiteral("I.ASI"), QStringLiteral("I.VEN")};
};

// A set of another run is kept whole under that run's name, also a name the new set does not
// take; the run's own set is not; a set of no known run is kept under the name for that case,
// beside an earlier subfolder of the same name.
TEST_F(ConjuntoGuardado, TheEarlierSetOfAnotherRunIsKeptWholeUnderItsName)
{
    {
        const os::KeptSet nothing(m_dir.path(), m_names, QStringLiteral("run 1"), QStringLiteral("Unknown"));
        EXPECT_EQ(nothing.where(), QString());
    }
    replace(m_names, "first");
    {
        os::KeptSet first(m_dir.path(), m_names, QStringLiteral("run 1"), QStringLiteral("Unknown"));
        EXPECT_EQ(first.where(), m_dir.file(QStringLiteral("Unknown")));
        replace(m_names, "one");
        first.finish(QStringLiteral("Run 1"));
    }
    {
        os::KeptSet again(m_dir.path(), m_names, QStringLiteral("run 1"), QStringLiteral("Unknown"));
        EXPECT_EQ(again.where(), QString());
    }
    os::KeptSet second(m_dir.path(), m_names, QStringLiteral("run 2"), QStringLiteral("Unknown"));
    EXPECT_EQ(second.where(), m_dir.file(QStringLiteral("Run 1")));
    EXPECT_EQ(second.kept(), m_names);
    // The new set does not take I.VEN: the earlier one leaves the name, kept with the others.
    replace({QStringLiteral("I.FAC"), QStringLiteral("I.ASI")}, "two");
    second.finish(QStringLiteral("Run 2"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("I.ASI"), QStringLiteral("I.FAC")}));
    EXPECT_EQ(files(QStringLiteral("Run 1")), (QStringList{QStringLiteral("I.ASI"), QStringLiteral("I.FAC"), QStringLiteral("I.VEN")}));
    for (const QString& n : m_names)
        EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("Run 1/") + n)), "one " + n.toLatin1());
    EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("I.FAC"))), "two I.FAC");

    // Replaced by hand since: no run is known, and the subfolder of that name is taken.
    replace(m_names, "by hand");
    os::KeptSet third(m_dir.path(), m_names, QStringLiteral("run 2"), QStringLiteral("Unknown"));
    EXPECT_EQ(third.where(), m_dir.file(QStringLiteral("Unknown (2)")));
    replace(m_names, "three");
    third.finish(QStringLiteral("Run 3"));
    EXPECT_EQ(subfolders(), (QStringList{QStringLiteral("Run 1"), QStringLiteral("Unknown"), QStringLiteral("Unknown (2)")}));
}

// A new set that fails after the earlier one was kept: the earlier set stands at its names, as
// it was, and no subfolder is left.
TEST_F(ConjuntoGuardado, ANewSetThatFailsLeavesTheFolderAsItWas)
{
    replace(m_names, "earlier");
    os::KeptSet kept(m_dir.path(), m_names, QStringLiteral("run"), QStringLiteral("Unknown"));
    ASSERT_EQ(kept.where(), m_dir.file(QStringLiteral("Unknown")));
    kept.putBack();
    EXPECT_EQ(kept.where(), QString());
    EXPECT_EQ(subfolders(), QStringList{});
    for (const QString& n : m_names)
        EXPECT_EQ(test::readFile(m_dir.file(n)), "earlier " + n.toLatin1());
}

// A delivery killed while it keeps the earlier set (here: the set gathered, and then, or not,
// its own set put in place) shows no part of it: no subfolder until the set is whole. The next
// delivery finishes it first: the earlier set goes back to its names when nothing took them
// (and is then kept whole once, under its run's name), or is shown whole in a subfolder of its
// own, which is returned for the notice to name.
TEST_F(ConjuntoGuardado, ADeliveryKilledWhileKeepingTheEarlierSetLeavesItWholeAndNamed)
{
    const auto killedKeeping = [&](const std::function<void()>& thenBeforeDying) {
        const pid_t child = ::fork();
        if (child == 0) {
            os::KeptSet kept(m_dir.path(), m_names, QStringLiteral("run 2"), QStringLiteral("Unknown"));
            thenBeforeDying();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    };
    // The set of run 1 at the names, and no subfolder.
    const auto firstSet = [&] {
        os::KeptSet first(m_dir.path(), m_names, QStringLiteral("run 1"), QStringLiteral("Unknown"));
        replace(m_names, "one");
        first.finish(QStringLiteral("Run 1"));
        for (const QString& sub : subfolders())
            QDir(m_dir.file(sub)).removeRecursively();
    };
    const QStringList sorted{QStringLiteral("I.ASI"), QStringLiteral("I.FAC"), QStringLiteral("I.VEN")};

    {
        SCOPED_TRACE("killed before its own set");
        firstSet();
        killedKeeping([] {});
        EXPECT_EQ(subfolders(), QStringList{});
        EXPECT_TRUE(os::finishInterruptedKeeping(m_dir.path(), QStringLiteral("Unknown")).empty());
        EXPECT_EQ(files(), sorted);
        os::KeptSet next(m_dir.path(), m_names, QStringLiteral("run 2"), QStringLiteral("Unknown"));
        replace(m_names, "two");
        next.finish(QStringLiteral("Run 2"));
        EXPECT_EQ(next.where(), m_dir.file(QStringLiteral("Run 1")));
        EXPECT_EQ(subfolders(), QStringList{QStringLiteral("Run 1")});
        EXPECT_EQ(files(QStringLiteral("Run 1")), sorted);
        for (const QString& n : m_names)
            EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("Run 1/") + n)), "one " + n.toLatin1());
        EXPECT_EQ(files(), sorted);
    }
    {
        SCOPED_TRACE("killed after its own set stood");
        firstSet();
        killedKeeping([&] { replace(m_names, "two"); });
        EXPECT_EQ(subfolders(), QStringList{});
        const std::vector<os::InterruptedKeeping> shown =
            os::finishInterruptedKeeping(m_dir.path(), QStringLiteral("Unknown"));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].where, m_dir.file(QStringLiteral("Run 1")));
        EXPECT_EQ(shown[0].files, sorted);
        os::KeptSet next(m_dir.path(), m_names, QStringLiteral("run 3"), QStringLiteral("Unknown"));
        for (const QString& n : m_names)
            EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("Run 1/") + n)), "one " + n.toLatin1());
        replace(m_names, "three");
        next.finish(QStringLiteral("Run 3"));
        for (const QString& n : m_names)
            EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("Unknown/") + n)), "two " + n.toLatin1());
        EXPECT_EQ(subfolders(), (QStringList{QStringLiteral("Run 1"), QStringLiteral("Unknown")}));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// Kept under a private umask, the subfolder still has the link folder's group and rights: the
// colleague whose set it keeps reads it as he read the folder.
TEST_F(ConjuntoGuardado, TheSubfolderHasTheLinkFoldersRightsWhateverTheUmask)
{
    struct Case {
        mode_t folder;
        gid_t group;   // 0: the folder's own
    };
    const std::vector<Case> cases{{0700, 0}, {0755, 0}, {01777, 0}, {02770, 4321}};
    const mode_t mask = ::umask(077);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.group != 0 && ::geteuid() != 0)
            continue;   // giving the folder to a group of which the user is no member needs root
        test::TempFolder dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        if (c.group != 0) {
            ASSERT_EQ(::chown(folder.constData(), static_cast<uid_t>(-1), c.group), 0);
        }
        ASSERT_EQ(::chmod(folder.constData(), c.folder), 0);
        for (const QString& n : m_names)
            test::writeFile(dir.file(n), "earlier");
        os::KeptSet kept(dir.path(), m_names, QStringLiteral("run"), QStringLiteral("Unknown"));
        for (const QString& n : m_names) {
            QFile::remove(dir.file(n));
            test::writeFile(dir.file(n), "new");
        }
        kept.finish(QStringLiteral("Run"));
        struct stat sub {};
        struct stat parent {};
        ASSERT_EQ(::stat(QFile::encodeName(kept.where()).constData(), &sub), 0);
        ASSERT_EQ(::stat(folder.constData(), &parent), 0);
        EXPECT_EQ(sub.st_mode & 07777, c.folder);
        EXPECT_EQ(sub.st_gid, parent.st_gid);
    }
    ::umask(mask);
}

} // namespace
