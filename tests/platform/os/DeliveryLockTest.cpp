// Deliveries of several processes and users meeting at one folder's lock.
#include "os/DeliveryLock.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Users no account of the machine has: another workstation's user of a shared folder.
constexpr int kOtherUser = 54321;
constexpr int kThirdUser = 54322;

class TomaDeCarpeta : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder));
        ASSERT_TRUE(QDir().mkpath(m_control));
        // Every user may reach and write the link folder, and tell the test what it did.
        for (const QString& path : {m_work.path(), m_folder, m_control})
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    }

    // A process that takes the lock with `patience` (ms) and holds it until release(`tag`).
    std::unique_ptr<QProcess> hold(const QString& tag, int patience = 60000, const QStringList& as = {})
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(TOMA_DE_CARPETA),
                 QStringList{QStringLiteral("hold"), m_folder, m_control, tag, QString::number(patience)} + as);
        return p;
    }
    // Until the process of `tag` says it holds the lock, or ends without; whether it does.
    bool taken(QProcess& p, const QString& tag)
    {
        const QString file = QDir(m_control).filePath(tag + QStringLiteral(".tengo"));
        while (!QFileInfo::exists(file) && p.state() != QProcess::NotRunning)
            p.waitForFinished(20);
        return QFileInfo::exists(file);
    }
    void release(QProcess& p, const QString& tag)
    {
        test::writeFile(QDir(m_control).filePath(tag + QStringLiteral(".suelta")), {});
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QString lockFile() const { return QDir(m_folder).filePath(QString::fromLatin1(os::deliveryLockName())); }
    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::TempFolder m_work;
    const QString m_folder = m_work.file(QStringLiteral("enlace"));
    const QString m_control = m_work.file(QStringLiteral("control"));
};

// A delivery of a user whose umask keeps new files to themselves still makes a lock file every
// user may open for writing; killed while it holds the folder, it leaves that file, and the
// next delivery takes the lock on it and leaves the folder clean.
TEST_F(TomaDeCarpeta, AHolderWithAPrivateUmaskKilledHoldingLeavesTheFolderToTheNext)
{
    const auto killed = hold(QStringLiteral("muerta"), 60000, {QStringLiteral("umask"), QStringLiteral("077")});
    ASSERT_TRUE(taken(*killed, QStringLiteral("muerta")));
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(lockFile()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0666u);
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(-1));
    EXPECT_EQ(entries(), QStringList{QString::fromLatin1(os::deliveryLockName())});

    const auto next = hold(QStringLiteral("siguiente"));
    ASSERT_TRUE(taken(*next, QStringLiteral("siguiente")));
    release(*next, QStringLiteral("siguiente"));
    EXPECT_EQ(entries(), QStringList{});
}

// Another user of a shared folder waits for a delivery of a user with umask 077 and then
// delivers, also after that delivery was killed holding the folder; a lock file another user
// left that this one may not open (a program that did not open it to everyone) is told as the
// lock file's, once it stood unusable for the whole patience.
TEST_F(TomaDeCarpeta, UsersOfASharedFolderWaitForEachOther)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a delivery of another user needs the test to run as root to start it";
    const QStringList otherUser{QStringLiteral("uid"), QString::number(kOtherUser)};
    const QStringList privateUmask{QStringLiteral("umask"), QStringLiteral("077")};
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed holding the folder" : "letting it go");
        const auto first = hold(QStringLiteral("primera"), 60000, privateUmask);
        ASSERT_TRUE(taken(*first, QStringLiteral("primera")));
        const auto other = hold(QStringLiteral("otra"), 60000, otherUser);
        if (kill) {
            ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
            ASSERT_TRUE(first->waitForFinished(-1));
        } else {
            release(*first, QStringLiteral("primera"));
        }
        ASSERT_TRUE(taken(*other, QStringLiteral("otra"))) << other->readAllStandardError().toStdString();
        release(*other, QStringLiteral("otra"));
        EXPECT_EQ(entries(), QStringList{});
        for (const QString& f : QDir(m_control).entryList(QDir::Files))
            QFile::remove(QDir(m_control).filePath(f));
    }

    test::writeFile(lockFile(), {});
    ASSERT_EQ(::chown(QFile::encodeName(lockFile()).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile()).constData(), 0600), 0);
    const auto refused = hold(QStringLiteral("rechazada"), 200, {QStringLiteral("uid"), QString::number(kThirdUser)});
    ASSERT_TRUE(refused->waitForFinished(-1));
    EXPECT_EQ(refused->exitCode(), 5);
    EXPECT_TRUE(refused->readAllStandardError().contains("Permission denied"));
}

// Something planted at the lock file's name that can never be a lock (a link) is told as the
// lock file's at once, not as the folder's.
TEST_F(TomaDeCarpeta, ALinkAtTheLockFilesNameIsToldAsTheLockFile)
{
    ASSERT_TRUE(QFile::link(m_work.file(QStringLiteral("otra-parte")), lockFile()));
    try {
        const os::DeliveryLock lock(m_folder, 60s);
        FAIL() << "taken";
    } catch (const os::DeliveryLockUnusable& e) {
        EXPECT_EQ(e.path(), lockFile());
        EXPECT_EQ(e.code().value(), ELOOP);
    }
}

// Only an empty file with one name is the lock file: a file of the user's linked at the lock's
// name, a file with content or a pipe is refused at once, and left as it was (never opened to
// every user).
TEST_F(TomaDeCarpeta, OnlyAnEmptyFileWithOneNameIsTakenAsTheLockFile)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> plant;
    };
    const QString payroll = m_work.file(QStringLiteral("NOMINAS.TXT"));
    const std::vector<Case> cases{
        {"a private file linked at the name",
         [&](const QString& lock) {
             test::writeFile(payroll, {});
             ASSERT_EQ(::chmod(QFile::encodeName(payroll).constData(), 0600), 0);
             ASSERT_EQ(::link(QFile::encodeName(payroll).constData(), QFile::encodeName(lock).constData()), 0);
         }},
        {"a file with content",
         [](const QString& lock) {
             test::writeFile(lock, "nóminas");
             ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0600), 0);
         }},
        {"a pipe", [](const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(lockFile());
        int waited = 0;
        try {
            const os::DeliveryLock lock(m_folder, 60s, [&] { return ++waited, false; });
            ADD_FAILURE() << "taken";
        } catch (const os::DeliveryLockUnusable& e) {
            EXPECT_EQ(e.path(), lockFile());
        } catch (const os::FolderBusy&) {
            ADD_FAILURE() << "waited for it as for a delivery";
        }
        EXPECT_EQ(waited, 0);
        struct stat s {};
        ASSERT_EQ(::lstat(QFile::encodeName(lockFile()).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0600u);
        ASSERT_TRUE(QFile::remove(lockFile()));
        QFile::remove(payroll);
    }
}

// Another user's pipe or linked file at the lock's name, which this user may not open, is
// refused at once; another user's plain lock file this user may not open yet is waited for
// (its creator opens it to everyone as soon as it has it).
TEST_F(TomaDeCarpeta, AnotherUsersFileThatCannotBeTheLockIsRefusedAtOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a delivery of another user needs the test to run as root to start it";
    struct Case {
        const char* what;
        std::function<void(const QByteArray&)> plant;
        int exitCode;   // 5: refused as unusable, 4: waited for as another delivery's
    };
    const QByteArray other = QFile::encodeName(m_work.file(QStringLiteral("suyo")));
    const std::vector<Case> cases{
        {"a pipe", [](const QByteArray& lock) { ASSERT_EQ(::mkfifo(lock.constData(), 0600), 0); }, 5},
        {"a linked file",
         [&](const QByteArray& lock) {
             test::writeFile(QFile::decodeName(other), {});
             ASSERT_EQ(::link(other.constData(), lock.constData()), 0);
         },
         5},
        {"an empty file", [](const QByteArray& lock) { test::writeFile(QFile::decodeName(lock), {}); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray lock = QFile::encodeName(lockFile());
        c.plant(lock);
        ASSERT_EQ(::lchown(lock.constData(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(lock.constData(), 0600), 0);
        QProcess once;
        once.start(QStringLiteral(TOMA_DE_CARPETA),
                   {QStringLiteral("once"), m_folder, QStringLiteral("uid"), QString::number(kThirdUser)});
        ASSERT_TRUE(once.waitForFinished(-1));
        EXPECT_EQ(once.exitCode(), c.exitCode) << once.readAllStandardError().toStdString();
        ASSERT_EQ(::unlink(lock.constData()), 0);
        ::unlink(other.constData());
    }
}

// Three deliveries: while two take turns at the folder, the third waits through them all, for
// longer than its patience, and then takes the folder; one delivery holding it for the whole
// patience makes it give up.
TEST_F(TomaDeCarpeta, AWaitingDeliveryGivesUpOnlyOnOneHolder)
{
    constexpr int kTurns = 15;   // the wait is told every tenth of a second: 1.5 s in all
    int turn = 0;
    std::unique_ptr<QProcess> holder = hold(QStringLiteral("0"));
    ASSERT_TRUE(taken(*holder, QStringLiteral("0")));
    {
        // Each turn is handed over while this delivery is being told it waits: it never finds
        // the folder free in between.
        const os::DeliveryLock lock(m_folder, 1s, [&] {
            const QString tag = QString::number(turn);
            if (turn < kTurns) {
                ++turn;
                auto next = hold(QString::number(turn));
                release(*holder, tag);
                EXPECT_TRUE(taken(*next, QString::number(turn)));
                holder = std::move(next);
            } else if (holder) {
                release(*holder, tag);
                holder.reset();
            }
            return true;
        });
        EXPECT_EQ(turn, kTurns);
        EXPECT_EQ(holder, nullptr);
    }

    const auto one = hold(QStringLiteral("una"));
    ASSERT_TRUE(taken(*one, QStringLiteral("una")));
    try {
        const os::DeliveryLock lock(m_folder, 300ms, [] { return true; });
        ADD_FAILURE() << "taken";
    } catch (const os::FolderBusy& e) {
        EXPECT_EQ(e.reason(), os::FolderBusy::Reason::TimedOut);
    }
    release(*one, QStringLiteral("una"));
}

// Processes taking the folder over and over, each creating a marker file exclusively inside its
// hold and removing it before letting go: no marker is ever found there, so no two ever hold
// the folder at once, although its lock file comes and goes at every turn.
TEST_F(TomaDeCarpeta, NoTwoProcessesEverHoldTheFolderAtOnce)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 3; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(TOMA_DE_CARPETA),
                                {QStringLiteral("overlaps"), m_folder, QStringLiteral("10000")});
    }
    for (const auto& p : processes) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        EXPECT_EQ(p->readAllStandardOutput().trimmed(), "0");
    }
    EXPECT_EQ(entries(), QStringList{});
}

} // namespace
