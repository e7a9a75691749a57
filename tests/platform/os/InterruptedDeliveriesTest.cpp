#include "os/InterruptedDeliveries.h"

#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The subaccount and journal tables of a delivery, over an earlier pair.
class ConjuntoInterrumpido : public testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& name : m_names)
            test::writeFile(m_dir.file(name), "old " + name.toLatin1());
        for (const QString& name : m_names) {
            m_files.push_back(std::make_unique<os::AtomicFile>(m_dir.file(name)));
            m_files.back()->write("new " + name.toLatin1());
        }
    }
    void TearDown() override
    {
        os::setRenameHookForTests({});
        test::freezeFolder(m_dir.path(), false);
    }
    // Runs `step` just before the `n`-th rename of the set (1: the first).
    void atRename(int n, std::function<void()> step)
    {
        os::setRenameHookForTests([this, n, step = std::move(step)] {
            if (++m_renames == n)
                step();
        });
    }
    void commit() { os::commitAll({m_files[0].get(), m_files[1].get()}); }
    void expectEarlierSetOnly()
    {
        EXPECT_EQ(entries(m_dir.path()), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
        for (const QString& name : m_names)
            EXPECT_EQ(test::readFile(m_dir.file(name)), "old " + name.toLatin1());
    }

    test::TempFolder m_dir;
    const QStringList m_names{QStringLiteral("XSubCta.dbf"), QStringLiteral("XDiario.dbf")};
    std::vector<std::unique_ptr<os::AtomicFile>> m_files;
    int m_renames = 0;
};

// The folder turns read-only once the journal was set aside: the earlier set cannot be put back,
// and the failure says what each name holds and where the earlier tables lie. The next
// delivery into the folder puts the earlier set back whole.
TEST_F(ConjuntoInterrumpido, AnUndoThatFailsSaysWhatEachNameHoldsAndIsFinishedNextTime)
{
    atRename(4, [this] { ASSERT_TRUE(test::freezeFolder(m_dir.path(), true)); });
    try {
        commit();
        FAIL() << "put in place";
    } catch (const os::SetNotRestored& e) {
        EXPECT_EQ(e.path(), m_dir.file(QStringLiteral("XDiario.dbf")));
        ASSERT_EQ(e.states().size(), 2u);
        EXPECT_EQ(e.states()[0].target, m_dir.file(QStringLiteral("XSubCta.dbf")));
        EXPECT_EQ(e.states()[0].holds, os::TargetHolds::NewFile);
        EXPECT_EQ(test::readFile(e.states()[0].earlierFileAside), "old XSubCta.dbf");
        EXPECT_EQ(e.states()[1].holds, os::TargetHolds::Nothing);
        EXPECT_EQ(test::readFile(e.states()[1].earlierFileAside), "old XDiario.dbf");
    }
    m_files.clear();
    ASSERT_TRUE(test::freezeFolder(m_dir.path(), false));

    const std::vector<os::InterruptedSet> finished = os::recoverInterruptedDeliveries(m_dir.path());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].targets, m_names);
    EXPECT_FALSE(finished[0].completed);
    expectEarlierSetOnly();
}

// A set another delivery is putting in place right now is no interrupted one: its record, its
// files and the earlier files it set aside are left alone, and it ends whole.
TEST_F(ConjuntoInterrumpido, ASetBeingPutInPlaceIsLeftAlone)
{
    std::vector<os::InterruptedSet> found{{}};
    atRename(3, [&] { found = os::recoverInterruptedDeliveries(m_dir.path()); });
    commit();
    EXPECT_TRUE(found.empty());
    m_files.clear();
    EXPECT_EQ(entries(m_dir.path()), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    for (const QString& name : m_names)
        EXPECT_EQ(test::readFile(m_dir.file(name)), "new " + name.toLatin1());
}

// What a crash leaves besides a set: temporary files of ours no delivery holds, and a record
// cut short while it was written (before any rename). Both go; a temporary file a delivery is
// writing, another user's file and other hidden files stay.
TEST(InterruptedDeliveries, OnlyOurOwnLeftoversAreRemoved)
{
    test::TempFolder dir;
    const QStringList leftovers{QStringLiteral(".VENTAS.TXT.abcdefghijklmn23"),
                                QStringLiteral(".travesan.abcdefghijklmnop.conjunto")};
    for (const QString& name : leftovers)
        test::writeFile(dir.file(name), "travesan conjunto 1\n");
    const QString others = QStringLiteral(".OTRO.TXT.qrstuvwxyzabcd45");
    test::writeFile(dir.file(others), "theirs");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.file(others)).constData(), 12345, 12345), 0);
    } else {
        QFile::remove(dir.file(others));
    }
    test::writeFile(dir.file(QStringLiteral(".config")), "user");
    test::writeFile(dir.file(QStringLiteral("VENTAS.TXT")), "old");
    os::AtomicFile running(dir.file(QStringLiteral("COMPRAS.TXT")));
    const QStringList before = entries(dir.path());

    EXPECT_TRUE(os::recoverInterruptedDeliveries(dir.path()).empty());
    QStringList expected = before;
    for (const QString& name : leftovers)
        expected.removeOne(name);
    EXPECT_EQ(entries(dir.path()), expected);
}

} // namespace
