#include "FbFixture.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>
#include <thread>

namespace {

using test::FbFixture;

class TransactionTest : public FbFixture {
protected:
    void insert(fb::Transaction& tr, int code, const QString& name)
    {
        fb::Statement st(*tr.database(), tr,
                         QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES (:C, :N)"));
        st.setParameter(QStringLiteral("C"), code);
        st.setParameter(QStringLiteral("N"), name);
        st.execute(tr);
    }
    QVariant countFrom(fb::Database& db) { return scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")); }
};

TEST_F(TransactionTest, CommitRetainingShowsRowsToAnotherAttachmentAndStaysUsable)
{
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Retenida"));
    EXPECT_EQ(countFrom(other), QVariant(2));

    tr.commitRetaining();
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(countFrom(other), QVariant(3));

    insert(tr, 101, QStringLiteral("Después"));
    tr.rollback();
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(countFrom(other), QVariant(3));
}

// A read-only snapshot keeps reading the database as it was when it started, whatever another
// attachment commits meanwhile, and refuses to write.
TEST_F(TransactionTest, AReadOnlySnapshotSeesNothingCommittedAfterItStartedAndWritesNothing)
{
    fb::Transaction instantanea(m_db, fb::Transaction::Isolation::ReadOnlySnapshot);
    instantanea.start();
    const auto contar = [&] {
        fb::Statement st(m_db, instantanea, QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
        st.execute(instantanea);
        return st.fetch() ? st.value(0) : QVariant();
    };
    EXPECT_EQ(contar(), QVariant(2));
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction escribe(other);
    escribe.start();
    insert(escribe, 100, QStringLiteral("Después"));
    escribe.commit();
    EXPECT_EQ(countFrom(other), QVariant(3));
    EXPECT_EQ(contar(), QVariant(2));
    EXPECT_THROW(insert(instantanea, 101, QStringLiteral("Prohibida")), fb::Error);
    instantanea.commit();
}

TEST_F(TransactionTest, RollbackRetainingUndoesAndStaysUsable)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Deshecha"));
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.isActive());
    insert(tr, 101, QStringLiteral("Guardada"));
    tr.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(CODIGO) FROM CLIENTES WHERE CODIGO >= 100")),
              QVariant(QStringLiteral("101")));
}

TEST_F(TransactionTest, DestroyingALiveTransactionRollsBack)
{
    {
        fb::Transaction tr(m_db);
        tr.start();
        insert(tr, 100, QStringLiteral("Perdida"));
    }
    EXPECT_EQ(countFrom(m_db), QVariant(2));
}

TEST_F(TransactionTest, NowaitConflictIsAnErrorNotAWait)
{
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction first(m_db);
    first.start();
    fb::Statement update(m_db, first,
                         QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'X' WHERE CODIGO = 1"));
    update.execute(first);

    fb::Transaction second(other);
    second.start();
    fb::Statement clash(other, second,
                        QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Y' WHERE CODIGO = 1"));
    try {
        clash.execute(second);
        FAIL() << "no conflict";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544336L);   // deadlock: update conflicts with concurrent update
    }
}

// Reading only the latest version does not read past a row another transaction is writing: in
// no-wait mode that is a conflict at once (in wait mode, a wait for the writer's end), where the
// default isolation reads the last committed state.
TEST_F(TransactionTest, ReadingTheLatestVersionMeetsTheRowBeingWritten)
{
    fb::Transaction writer(m_db);
    writer.start();
    insert(writer, 100, QStringLiteral("En curso"));
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 100");
    EXPECT_EQ(scalar(other, sql), QVariant(0));

    fb::Transaction latest(other, fb::Transaction::Isolation::ReadCommittedLatest);
    latest.start();
    fb::Statement st(other, latest, sql);
    try {
        st.execute(latest);
        st.fetch();
        FAIL() << "read past the row being written";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544336L);   // deadlock: the record is being changed
    }
    writer.commit();
    st.execute(latest);
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0), QVariant(1));
}

// Set to wait, a transaction queues behind the holder of a row: it goes on once the holder
// ends, and fails as a nowait one does when its lock timeout runs out first.
TEST_F(TransactionTest, AWaitingTransactionQueuesBehindTheHolderUpToItsLockTimeout)
{
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction first(m_db);
    first.start();
    fb::Statement update(m_db, first, QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'X' WHERE CODIGO = 1"));
    update.execute(first);

    fb::Transaction second(other);
    // The engine counts the timeout in whole seconds from a tick of its own: 2 waits at least one.
    second.setWait(true, 2);
    second.start();
    fb::Statement clash(other, second, QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Y' WHERE CODIGO = 1"));
    QElapsedTimer espera;
    espera.start();
    try {
        clash.execute(second);
        FAIL() << "no conflict";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544336L);
    }
    EXPECT_GE(espera.elapsed(), 500);

    second.rollback();
    second.setWait(true, 30);
    second.start();
    std::thread holder([&] {
        QThread::msleep(300);
        first.rollback();
    });
    espera.restart();
    clash.execute(second);
    holder.join();
    EXPECT_GE(espera.elapsed(), 200);
    second.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE CODIGO = 1")), QVariant(QStringLiteral("Y")));
}

TEST_F(TransactionTest, MisuseIsAUsageError)
{
    fb::Transaction tr(m_db);
    EXPECT_THROW(tr.commit(), fb::UsageError);
    tr.start();
    EXPECT_THROW(tr.start(), fb::UsageError);
    fb::Transaction moved(std::move(tr));
    EXPECT_TRUE(moved.isActive());
    EXPECT_FALSE(tr.isActive());   // NOLINT(bugprone-use-after-move): moved-from is invalid
    EXPECT_FALSE(tr.isValid());
}

// Two-phase commit on one database: a prepared transaction whose process dies stays in limbo,
// its description in RDB$TRANSACTIONS, until another attachment reconnects to it and ends it.
class LimboTest : public TransactionTest {
protected:
    // A child process (this program, running the test below) inserts client `code` and
    // prepares with `description`, then is killed.
    void prepareAndDie(int code, const QString& description)
    {
        m_db.detach();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRAVESAN_LIMBO_DB"), m_path);
        env.insert(QStringLiteral("TRAVESAN_LIMBO_CODE"), QString::number(code));
        env.insert(QStringLiteral("TRAVESAN_LIMBO_DESCRIPTION"), description);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=LimboChild.DISABLED_PreparesAndDies")});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        m_db = fb::Database::attach(m_path, test::embeddedParams());
    }

    // The transactions in limbo: "id|description" (the description's blob as it was given).
    QStringList inLimbo()
    {
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement st(m_db, tr,
                         QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM RDB$TRANSACTIONS "
                                        "WHERE RDB$TRANSACTION_STATE = 1"));
        st.execute(tr);
        QStringList rows;
        while (st.fetch())
            rows << st.value(0).toString() + QLatin1Char('|') + QString::fromLatin1(st.value(1).toByteArray());
        return rows;
    }
};

// A child whose commit fails by TRAVESAN_FAIL_COMMIT: it prepares client 100, commits client
// 101 in another transaction, then commits the prepared one, and prints how many commits threw,
// whether the prepared transaction is still prepared and whether the other is still active.
// Both are then dropped as the process ends normally.
TEST(LimboChild, DISABLED_CommitsBothYears)
{
    fb::Database db = fb::Database::attach(qEnvironmentVariable("TRAVESAN_LIMBO_DB"), test::embeddedParams());
    const auto insertIn = [&](fb::Transaction& tr, int code) {
        tr.start();
        fb::Statement st(db, tr, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES (:C, 'Dos')"));
        st.setParameter(QStringLiteral("C"), code);
        st.execute(tr);
    };
    fb::Transaction half(db);
    insertIn(half, 100);
    half.prepare("Mitad");
    fb::Transaction coordinator(db);
    insertIn(coordinator, 101);
    int failures = 0;
    for (fb::Transaction* tr : {&coordinator, &half}) {
        try {
            tr->commit();
        } catch (const fb::Error&) {
            ++failures;
        }
    }
    std::printf("%d %d %d\n", failures, half.isPrepared() ? 1 : 0, coordinator.isActive() ? 1 : 0);
}

TEST(LimboChild, DISABLED_PreparesAndDies)
{
    fb::Database db = fb::Database::attach(qEnvironmentVariable("TRAVESAN_LIMBO_DB"), test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES (:C, 'Limbo')"));
    st.setParameter(QStringLiteral("C"), qEnvironmentVariableIntValue("TRAVESAN_LIMBO_CODE"));
    st.execute(tr);
    tr.prepare(qEnvironmentVariable("TRAVESAN_LIMBO_DESCRIPTION").toLatin1());
    std::raise(SIGKILL);
}

TEST_F(LimboTest, APreparedTransactionOfADeadProcessIsCommittedOrRolledBackFromAnotherAttachment)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const int code = commit ? 100 : 101;
        prepareAndDie(code, QStringLiteral("Prueba %1").arg(code));
        const QStringList limbo = inLimbo();
        ASSERT_EQ(limbo.size(), 1);
        EXPECT_TRUE(limbo.front().endsWith(QStringLiteral("|Prueba %1").arg(code))) << limbo.front().toStdString();
        const qint64 id = limbo.front().section(QLatin1Char('|'), 0, 0).toLongLong();

        fb::Transaction resolved = fb::Transaction::reconnect(m_db, id);
        EXPECT_EQ(resolved.id(), id);
        if (commit)
            resolved.commit();
        else
            resolved.rollback();
        EXPECT_EQ(inLimbo(), QStringList{});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = %1").arg(code)),
                  QVariant(commit ? 1 : 0));
        // Ended: it cannot be taken over again.
        EXPECT_THROW(fb::Transaction::reconnect(m_db, id), fb::NotInLimbo);
    }
}

TEST_F(LimboTest, APreparedTransactionLetGoOfStaysInLimboForAnotherAttachment)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Soltada"));
    const qint64 id = tr.id();
    tr.prepare("Soltada");
    tr.leaveInLimbo();
    EXPECT_FALSE(tr.isActive());

    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction resolved = fb::Transaction::reconnect(other, id);
    resolved.commit();
    EXPECT_EQ(countFrom(other), QVariant(3));
}

// Two runs may both finish a half: the one that prepared it, and another run's start that found
// it in limbo; both commits leave it committed once.
TEST_F(LimboTest, APreparedTransactionCommittedMeanwhileFromAnotherAttachmentStillCommitsForItsOwner)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Dos veces"));
    tr.prepare("Dos veces");
    fb::Database other = fb::Database::attach(m_path, test::embeddedParams());
    fb::Transaction::reconnect(other, tr.id()).commit();
    EXPECT_NO_THROW(tr.commit());
    EXPECT_EQ(countFrom(other), QVariant(3));
    EXPECT_EQ(inLimbo(), QStringList{});
}

// Whatever lets go of a prepared transaction without ending it leaves it in limbo, holding its
// work, for the one who knows the outcome: never a rollback nobody decided.
TEST_F(LimboTest, APreparedTransactionWhoseHandleGoesAwayStaysInLimbo)
{
    const std::vector<std::pair<const char*, std::function<void(fb::Transaction&&)>>> ways{
        {"destroyed", [](fb::Transaction&& tr) { fb::Transaction gone(std::move(tr)); }},
        {"moved over", [&](fb::Transaction&& tr) {
             fb::Transaction other(std::move(tr));
             other = fb::Transaction(m_db);
         }},
    };
    int code = 100;
    for (const auto& [way, letGo] : ways) {
        SCOPED_TRACE(way);
        fb::Transaction tr(m_db);
        tr.start();
        insert(tr, ++code, QStringLiteral("Preparada"));
        const qint64 id = tr.id();
        tr.prepare("Suelta");
        EXPECT_TRUE(tr.isPrepared());
        EXPECT_THROW(tr.commitRetaining(), fb::UsageError);
        letGo(std::move(tr));
        EXPECT_EQ(inLimbo(), QStringList{QString::number(id) + QStringLiteral("|Suelta")});
        fb::Transaction::reconnect(m_db, id).commit();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = %1").arg(code)), QVariant(1));
    }
}

// The dataset layer's transaction ends with its object or its database's closing: a prepared
// one is let go in limbo there too.
TEST_F(LimboTest, APreparedTransactionOfTheDatasetLayerSurvivesItsDatabaseClosing)
{
    db::IBDatabase base;
    base.SetDatabaseName(m_path);
    base.SetParams(test::embeddedParams());
    base.Open();
    qint64 id = 0;
    {
        db::IBTransaction tr(&base);
        tr.StartTransaction();
        insert(tr.handle(), 100, QStringLiteral("Capa"));
        id = tr.handle().id();
        tr.handle().prepare("Capa");
        base.Close();
    }
    EXPECT_EQ(inLimbo(), QStringList{QString::number(id) + QStringLiteral("|Capa")});
}

// A failed commit, as a lost connection gives it, before the engine committed or after (its
// reply lost), of the prepared half or of the other transaction that decides it: the prepared
// half is never rolled back for it, and a half whose commit failed stays in limbo.
TEST_F(LimboTest, AFailedCommitNeverRollsBackThePreparedHalf)
{
    struct Case {
        const char* failure;
        const char* printed;      // failures, half still prepared, coordinator still active
        QStringList committed;    // clients of the two
        bool halfInLimbo;
    };
    const Case cases[] = {
        {"prepared:before", "1 1 0", {QStringLiteral("101")}, true},
        {"prepared:after", "1 0 0", {QStringLiteral("100"), QStringLiteral("101")}, false},
        {"coordinator:before", "1 0 1", {QStringLiteral("100")}, false},
        {"coordinator:after", "1 0 0", {QStringLiteral("100"), QStringLiteral("101")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        m_db.detach();
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(s_base, m_path));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRAVESAN_LIMBO_DB"), m_path);
        env.insert(QStringLiteral("TRAVESAN_FAIL_COMMIT"), QString::fromLatin1(c.failure));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=LimboChild.DISABLED_CommitsBothYears")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.printed))) << output.toStdString();
        m_db = fb::Database::attach(m_path, test::embeddedParams());
        const QStringList limbo = inLimbo();
        ASSERT_EQ(limbo.size(), c.halfInLimbo ? 1 : 0);
        // Its rows cannot be read while it waits: the decision, a rollback here, goes first.
        if (c.halfInLimbo)
            fb::Transaction::reconnect(m_db, limbo.front().section(QLatin1Char('|'), 0, 0).toLongLong()).rollback();
        QStringList committed;
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement st(m_db, tr, QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE CODIGO >= 100 ORDER BY 1"));
        st.execute(tr);
        while (st.fetch())
            committed << st.value(0).toString();
        EXPECT_EQ(committed, c.committed);
    }
}

// Firebird 3 numbers transactions beyond 32 bits: a number is never cut to its low four bytes,
// which would take over another transaction in limbo.
TEST_F(LimboTest, ANumberBeyondThirtyTwoBitsIsNotTakenForItsLowBytes)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Baja"));
    const qint64 id = tr.id();
    tr.prepare("Baja");
    tr.leaveInLimbo();
    EXPECT_THROW(fb::Transaction::reconnect(m_db, (qint64{1} << 32) + id), fb::NotInLimbo);
    EXPECT_EQ(inLimbo(), QStringList{QString::number(id) + QStringLiteral("|Baja")});
}

// Only the engine's "not in limbo" says a transaction was finished: any other failure (here a
// read-only database, where nothing in limbo can be ended) is an error of its own, and the
// transaction stays in limbo.
TEST_F(LimboTest, AReconnectThatFailsForAnotherReasonIsNotTakenAsFinished)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Solo lectura"));
    const qint64 id = tr.id();
    tr.prepare("Solo lectura");
    tr.leaveInLimbo();
    m_db.detach();
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty());
    QProcess p;
    p.setProcessEnvironment(test::firebirdToolEnvironment());
    p.start(gfix, {QStringLiteral("-mode"), QStringLiteral("read_only"), QStringLiteral("-user"),
                   QStringLiteral("SYSDBA"), m_path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    m_db = fb::Database::attach(m_path, test::embeddedParams());
    try {
        fb::Transaction::reconnect(m_db, id);
        FAIL() << "taken over in a read-only database";
    } catch (const fb::NotInLimbo& e) {
        FAIL() << "read as finished: " << e.message().toStdString();
    } catch (const fb::Error& e) {
        EXPECT_NE(e.code(), 0L);
    }
    EXPECT_EQ(inLimbo(), QStringList{QString::number(id) + QStringLiteral("|Solo lectura")});
}

TEST_F(LimboTest, APreparedTransactionIsCommittedByItsOwnProcess)
{
    fb::Transaction tr(m_db);
    tr.start();
    insert(tr, 100, QStringLiteral("Preparada"));
    const qint64 id = tr.id();
    EXPECT_GT(id, 0);
    tr.prepare("Propia");
    EXPECT_EQ(inLimbo(), QStringList{QString::number(id) + QStringLiteral("|Propia")});
    tr.commit();
    EXPECT_EQ(inLimbo(), QStringList{});
    EXPECT_EQ(countFrom(m_db), QVariant(3));
    EXPECT_THROW(fb::Transaction::reconnect(m_db, 12345678), fb::NotInLimbo);
}

} // namespace
