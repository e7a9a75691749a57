// The earlier set at a set's fixed names, kept whole in a subfolder named after its run.
#include "os/KeptSet.h"

#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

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
    const os::KeptSet third(m_dir.path(), m_names, QStringLiteral("run 2"), QStringLiteral("Unknown"));
    EXPECT_EQ(third.where(), m_dir.file(QStringLiteral("Unknown (2)")));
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

} // namespace
