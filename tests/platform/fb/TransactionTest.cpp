#include "FbFixture.h"

#include "fb/Error.h"

#include <QElapsedTimer>
#include <QThread>

#include <thread>

namespace {

using test::FbFixture;

class TransactionTest : public FbFixture {
protected:
    void insert(fb::Transaction& tr, int code, const QString& name)
    {
        fb::Statement st(m_db, tr,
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

} // namespace
