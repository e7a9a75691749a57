#include "os/InterruptedDeliveries.h"

#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/SetRecord.h"
#include "os/TaggedSets.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The recovery a delivery runs first, under the folder's lock.
std::vector<os::InterruptedSet> recover(const QString& folder)
{
    const os::DeliveryLock lock(folder, 0ms);
    return os::recoverInterruptedDeliveries(lock);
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

    const std::vector<os::InterruptedSet> finished = recover(m_dir.path());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].targets, m_names);
    EXPECT_FALSE(finished[0].completed);
    expectEarlierSetOnly();
}

// A set another delivery is putting in place right now is no interrupted one: no recovery gets
// the folder while the set holds it, and the set ends whole.
TEST_F(ConjuntoInterrumpido, ASetBeingPutInPlaceIsLeftAlone)
{
    bool refused = false;
    atRename(3, [&] {
        try {
            recover(m_dir.path());
        } catch (const os::FolderBusy& e) {
            refused = e.reason() == os::FolderBusy::Reason::TimedOut;
        }
    });
    commit();
    EXPECT_TRUE(refused);
    m_files.clear();
    EXPECT_EQ(entries(m_dir.path()), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    for (const QString& name : m_names)
        EXPECT_EQ(test::readFile(m_dir.file(name)), "new " + name.toLatin1());
}

// What a crash leaves besides a set: temporary files of ours no delivery holds, and a record
// cut short while it was written (before it took its name, before any rename). Both go, and a set
// delivered next goes in beside what stays: a temporary file a delivery is writing, another
// user's file, and every hidden file of the user's, also those whose names look like temporary
// files (of the program's earlier versions too: they carried no mark).
TEST(InterruptedDeliveries, OnlyOurOwnLeftoversAreRemoved)
{
    test::TempFolder dir;
    const QStringList leftovers{QStringLiteral(".VENTAS.TXT.travesan-abcdefghijklmn23"),
                                QStringLiteral(".travesan.abcdefghijklmnop.conjunto.nuevo")};
    for (const QString& name : leftovers)
        test::writeFile(dir.file(name), "travesan conjunto 2\n");
    const QString others = QStringLiteral(".OTRO.TXT.travesan-qrstuvwxyzabcd45");
    test::writeFile(dir.file(others), "theirs");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.file(others)).constData(), 12345, 12345), 0);
    } else {
        QFile::remove(dir.file(others));
    }
    for (const char* own : {".config", ".copia.administraciones", ".informe.presupuestoanual",
                            ".NOMINAS.TXT.cccccccccccccccc", ".VENTAS.TXT.abcdefghijklmn23"})
        test::writeFile(dir.file(QString::fromLatin1(own)), "user");
    test::writeFile(dir.file(QStringLiteral("VENTAS.TXT")), "old");
    os::AtomicFile running(dir.file(QStringLiteral("COMPRAS.TXT")));
    const QStringList before = entries(dir.path());

    EXPECT_TRUE(recover(dir.path()).empty());
    os::AtomicFile ventas(dir.file(QStringLiteral("VENTAS.TXT")));
    ventas.write("new");
    os::AtomicFile diario(dir.file(QStringLiteral("DIARIO.TXT")));
    os::commitAll({&ventas, &diario});

    QStringList expected = before;
    for (const QString& name : leftovers)
        expected.removeOne(name);
    expected << QStringLiteral("DIARIO.TXT");
    expected.sort();
    QStringList after = entries(dir.path());
    after.sort();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(test::readFile(dir.file(QStringLiteral("VENTAS.TXT"))), "new");
}

// Two processes each recovering and then delivering a set into one folder, over and over: the
// folder's lock keeps them apart, so no delivery fails, no recovery takes the other's running set
// for an interrupted one, and the folder ends with one whole set and nothing else.
TEST(InterruptedDeliveries, TwoProcessesDeliveringIntoOneFolderNeverMeet)
{
    test::TempFolder work;
    const QString folder = work.file(QStringLiteral("enlace"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& tag : {QStringLiteral("a"), QStringLiteral("b")}) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(ENTREGAS_EN_BUCLE),
                                {folder, QStringLiteral("100"), tag, work.file(tag + QStringLiteral(".log"))});
    }
    for (const auto& p : processes) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(entries(folder), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    EXPECT_EQ(test::readFile(QDir(folder).filePath(QStringLiteral("XDiario.dbf"))),
              test::readFile(QDir(folder).filePath(QStringLiteral("XSubCta.dbf"))));
}

// The set of a run whose marks follow keeps its record, with the run's tag, once it stands; the
// run that did its marks removes it. A run that ended without leaves it: the next recovery hands
// the tag on, also once the accounting program took the files away, and keeps the record until
// the caller is done.
TEST_F(ConjuntoInterrumpido, ARunsStandingSetKeepsItsRecordUntilTheRunIsDone)
{
    for (const bool terminada : {true, false}) {
        SCOPED_TRACE(terminada ? "finished" : "ended without");
        {
            os::TaggedSets run(m_dir.path(), [] { return QByteArray("marcas del traspaso 7"); },
                               [] { return QByteArray("traspaso 7"); });
            commit();
            EXPECT_TRUE(run.placed());
            if (terminada)
                run.finished();
        }
        // Imported: the accounting program took the journal.
        ASSERT_TRUE(QFile::remove(m_dir.file(QStringLiteral("XDiario.dbf"))));
        {
            const os::DeliveryLock lock(m_dir.path(), 0ms);
            const std::vector<os::InterruptedSet> found = os::recoverInterruptedDeliveries(lock);
            if (terminada) {
                EXPECT_TRUE(found.empty());
            } else {
                ASSERT_EQ(found.size(), 1u);
                EXPECT_TRUE(found[0].completed);
                EXPECT_EQ(found[0].runTag, QByteArray("marcas del traspaso 7"));
                EXPECT_EQ(found[0].runKey, QByteArray("traspaso 7"));
                EXPECT_TRUE(QFile::exists(found[0].record));
                // Found again until the caller says the run is done.
                EXPECT_EQ(os::recoverInterruptedDeliveries(lock).size(), 1u);
                os::removeSetRecord(lock, found[0].record);
                EXPECT_TRUE(os::recoverInterruptedDeliveries(lock).empty());
            }
        }
        QStringList left = entries(m_dir.path());
        left.removeAll(QStringLiteral(".travesan.entrega"));
        EXPECT_EQ(left, QStringList{"XSubCta.dbf"});
        EXPECT_EQ(test::readFile(m_dir.file(QStringLiteral("XSubCta.dbf"))), "new XSubCta.dbf");
        // The next round over the earlier pair.
        m_files.clear();
        SetUp();
    }
}

// The record of a run's standing set, damaged since its run died: cut to half, one character of
// its run's tag changed, grown past the largest record of ours, a link to it or a pipe at its
// name. The recovery follows none of it: the set comes back with its fault, and with the names
// and the run's key the record's opening still shows; the record and every file stay as they
// were until the caller, having told it, removes the record.
TEST_F(ConjuntoInterrumpido, ADamagedRecordIsReturnedWithItsFaultAndNothingIsTouched)
{
    using Fault = os::InterruptedSet::Fault;
    const auto rewrite = [](std::function<QByteArray(QByteArray)> change) {
        return [change](const QString& record) { test::writeFile(record, change(test::readFile(record))); };
    };
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
        Fault fault;
        QStringList targets;
        QByteArray key;
    };
    const std::vector<Case> cases{
        {"cut", rewrite([](QByteArray r) { return r.left(r.size() / 2); }), Fault::Damaged, m_names, "traspaso 7"},
        {"tag changed", rewrite([](QByteArray r) {
             // The tag's hexadecimal text: a digit for another one still reads as a tag.
             const qsizetype at = r.indexOf("traspaso ") + 9;
             r[at] = r[at] == '6' ? '7' : '6';
             return r;
         }),
         Fault::Damaged, m_names, "traspaso 7"},
        {"too large", rewrite([](QByteArray r) { return r + QByteArray(17 * 1024 * 1024, 'x'); }), Fault::TooLarge,
         m_names, "traspaso 7"},
        {"link",
         [](const QString& record) {
             ASSERT_TRUE(QFile::rename(record, record + QStringLiteral(".far")));
             ASSERT_TRUE(QFile::link(record + QStringLiteral(".far"), record));
         },
         Fault::NotAFile, {}, {}},
        {"pipe",
         [](const QString& record) {
             ASSERT_TRUE(QFile::remove(record));
             ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
         },
         Fault::NotAFile, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            os::TaggedSets run(m_dir.path(), [] { return QByteArray("marcas del traspaso 7"); },
                               [] { return QByteArray("traspaso 7"); });
            commit();
        }
        QStringList records = QDir(m_dir.path()).entryList({QStringLiteral(".travesan.*.conjunto")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(records.size(), 1);
        const QString record = m_dir.file(records.front());
        c.damage(record);
        const auto damaged = os::identityAt(QFile::encodeName(record));
        // A pipe is never read: it would wait for a writer.
        const bool isFile = c.fault != Fault::NotAFile;
        const QByteArray damagedBytes = isFile ? test::readFile(record) : QByteArray();
        const QStringList before = entries(m_dir.path());
        {
            const os::DeliveryLock lock(m_dir.path(), 0ms);
            const std::vector<os::InterruptedSet> found = os::recoverInterruptedDeliveries(lock);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].fault, c.fault);
            EXPECT_EQ(found[0].record, record);
            EXPECT_TRUE(found[0].runTag.isEmpty());
            EXPECT_EQ(found[0].targets, c.targets);
            EXPECT_EQ(found[0].runKey, c.key);
            QStringList after = entries(m_dir.path());
            after.removeAll(QStringLiteral(".travesan.entrega"));
            EXPECT_EQ(after, before);
            EXPECT_EQ(os::identityAt(QFile::encodeName(record)), damaged);
            if (isFile) {
                EXPECT_EQ(test::readFile(record), damagedBytes);
            }
            os::removeSetRecord(lock, record);
            EXPECT_TRUE(os::recoverInterruptedDeliveries(lock).empty());
        }
        QFile::remove(record + QStringLiteral(".far"));
        for (const QString& name : m_names)
            EXPECT_EQ(test::readFile(m_dir.file(name)), "new " + name.toLatin1());
        m_files.clear();
        SetUp();
    }
}

// A run of this user died with its set standing; another user of the link folder's group delivers
// next (a process of its own, with another uid). The record reads for that user, whatever this
// user's umask: the set is found standing with its run's tag, and that user removes the record
// once done. A record that user may not read (another version's, kept private) is told as such,
// with its owner, and left as it is.
TEST_F(ConjuntoInterrumpido, AnotherUserOfTheFolderFinishesTheRunOrSaysWhoseRecordItCannotRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root";
    constexpr int kOtherUser = 54321;
    // The link folder belongs to the other user's group, and the group writes it.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0770), 0);
    ASSERT_EQ(::chown(QFile::encodeName(m_dir.path()).constData(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(m_dir.path()).absolutePath()).constData(), 0755), 0);
    const mode_t umask = ::umask(077);
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "kept private");
        {
            os::TaggedSets run(m_dir.path(), [] { return QByteArray("marcas"); });
            commit();
        }
        const QStringList records =
            QDir(m_dir.path()).entryList({QStringLiteral(".travesan.*.conjunto")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(records.size(), 1);
        const QByteArray record = QFile::encodeName(m_dir.file(records.front()));
        if (!readable) {
            ASSERT_EQ(::chmod(record.constData(), 0600), 0);
        }
        QProcess other;
        other.start(QStringLiteral(TOMA_DE_CARPETA),
                    {QStringLiteral("recover"), m_dir.path(), QStringLiteral("uid"), QString::number(kOtherUser)});
        ASSERT_TRUE(other.waitForFinished(-1));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        EXPECT_EQ(other.readAllStandardOutput(), readable ? QByteArray("0|1|marcas||XSubCta.dbf,XDiario.dbf\n")
                                                          : QByteArray("3|0||root|\n"));
        EXPECT_EQ(QFile::exists(QFile::decodeName(record)), !readable);
        ::unlink(record.constData());
        m_files.clear();
        SetUp();
    }
    ::umask(umask);
}

} // namespace
