/*
 * Owns one Firebird transaction handle on one database, plus a list of users to notify. handle()
 * creates the handle only when it is missing, opening the database first and using the isolation
 * and wait mode last set. Commit, Rollback and LeaveInLimbo first tell every user the transaction
 * is ending; the retaining forms do not, since their context survives. Destruction, a change of
 * database and the database closing tell the users the transaction is lost. Each of these loops
 * walks a copy of the user list, so a user may remove itself while it is being told.
 */
#include "db/IBTransaction.h"

#include "db/Error.h"
#include "db/IBDatabase.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace db {

IBTransaction::IBTransaction(IBDatabase* database)
{
    SetDefaultDatabase(database);
}

IBTransaction::~IBTransaction()
{
    // Each user hears transactionLost before transactionDestroyed, so it frees its statements
    // while this object still exists.
    for (TransactionUser* user : std::vector<TransactionUser*>(m_users)) {
        user->transactionLost();
        user->transactionDestroyed(this);
    }
    m_users.clear();
    try {
        // A prepared transaction is not ours to undo: its handle lets it go in limbo.
        if (m_transaction && m_transaction->isActive() && !m_transaction->isPrepared())
            m_transaction->rollback();
    } catch (...) {
        // A destructor cannot report; the server ends the transaction with the attachment.
    }
    m_transaction.reset();
    // Leaves the database's list last, after the handle is gone.
    if (m_database)
        m_database->removeTransaction(this);
}

void IBTransaction::SetDefaultDatabase(IBDatabase* database)
{
    if (database == m_database)
        return;
    // Refused while active; an inactive handle is simply dropped, and the next handle() builds one
    // on the new database.
    if (InTransaction())
        throw Error(QStringLiteral("Cannot change the database of an active transaction"));
    for (TransactionUser* user : std::vector<TransactionUser*>(m_users))
        user->transactionLost();
    m_transaction.reset();
    if (m_database)
        m_database->removeTransaction(this);
    m_database = database;
    if (m_database) {
        m_database->addTransaction(this);
        // The first transaction given to a database that has no default becomes its default.
        if (!m_database->DefaultTransaction())
            m_database->SetDefaultTransaction(this);
    }
}

bool IBTransaction::InTransaction() const
{
    return m_transaction && m_transaction->isActive();
}

void IBTransaction::SetActive(bool active)
{
    // Asking for the state already held does nothing, so SetActive(false) on an idle transaction
    // does not throw.
    if (active && !InTransaction())
        StartTransaction();
    else if (!active && InTransaction())
        Rollback();
}

fb::Transaction& IBTransaction::handle()
{
    if (!m_database)
        throw Error(QStringLiteral("Transaction has no database"));
    if (!m_database->Connected())
        m_database->Open();
    // Isolation is fixed when the handle is created, which is why SetReadOnlySnapshot drops the
    // handle instead of changing it.
    if (!m_transaction) {
        m_transaction = std::make_unique<fb::Transaction>(
            m_database->handle(), m_readOnlySnapshot ? fb::Transaction::Isolation::ReadOnlySnapshot
                                                     : fb::Transaction::Isolation::ReadCommitted);
        m_transaction->setWait(m_wait, m_lockTimeout);
    }
    return *m_transaction;
}

void IBTransaction::SetWait(bool wait, int lockTimeoutSeconds)
{
    m_wait = wait;
    m_lockTimeout = lockTimeoutSeconds;
    if (m_transaction)
        m_transaction->setWait(wait, lockTimeoutSeconds);
}

void IBTransaction::SetReadOnlySnapshot()
{
    if (InTransaction())
        throw Error(QStringLiteral("Cannot change the isolation of an active transaction"));
    m_readOnlySnapshot = true;
    // Dropped while inactive, so the next handle() creates it with snapshot isolation.
    m_transaction.reset();
}

void IBTransaction::StartTransaction()
{
    if (InTransaction())
        throw Error(QStringLiteral("Transaction is active"));
    // handle() connects the database and creates the handle when needed before it is started.
    handle().start();
}

void IBTransaction::ensureStarted()
{
    if (!InTransaction())
        StartTransaction();
}

void IBTransaction::endAll()
{
    // Runs before the engine ends the transaction, so users close their cursors while these are
    // still valid; if the end then fails, the users stay closed.
    for (TransactionUser* user : std::vector<TransactionUser*>(m_users))
        user->transactionEnding();
}

template <typename End>
void IBTransaction::end(End&& endTransaction)
{
    try {
        endTransaction(*m_transaction);
    } catch (const fb::Error& e) {
        // Only a lost attachment drops the handle, making InTransaction false; any other failure
        // keeps it active, so the caller can still roll back.
        if (e.attachmentGone())
            m_transaction.reset();
        throw;
    }
}

void IBTransaction::Commit()
{
    if (!InTransaction())
        throw Error(QStringLiteral("Transaction is not active"));
    endAll();
    end([](fb::Transaction& t) { t.commit(); });
}

void IBTransaction::CommitRetaining()
{
    if (!InTransaction())
        throw Error(QStringLiteral("Transaction is not active"));
    // Users are not told, so their cursors stay open across the retained context.
    end([](fb::Transaction& t) { t.commitRetaining(); });
}

void IBTransaction::Rollback()
{
    if (!InTransaction())
        throw Error(QStringLiteral("Transaction is not active"));
    endAll();
    end([](fb::Transaction& t) { t.rollback(); });
}

void IBTransaction::LeaveInLimbo()
{
    if (!InTransaction())
        throw Error(QStringLiteral("Transaction is not active"));
    endAll();
    m_transaction->leaveInLimbo();
}

void IBTransaction::RollbackRetaining()
{
    if (!InTransaction())
        throw Error(QStringLiteral("Transaction is not active"));
    end([](fb::Transaction& t) { t.rollbackRetaining(); });
}

void IBTransaction::addUser(TransactionUser* user)
{
    // A user added twice is kept once.
    if (std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
}

void IBTransaction::removeUser(TransactionUser* user)
{
    // Removing a user that is not listed does nothing.
    m_users.erase(std::remove(m_users.begin(), m_users.end(), user), m_users.end());
}

void IBTransaction::databaseClosing()
{
    // Unlike the destructor, users hear only transactionLost: this object lives on, and a later
    // handle() builds a new transaction.
    for (TransactionUser* user : std::vector<TransactionUser*>(m_users))
        user->transactionLost();
    try {
        // A prepared transaction is let go in limbo by its handle, never rolled back here.
        if (m_transaction && m_transaction->isActive() && !m_transaction->isPrepared())
            m_transaction->rollback();
    } catch (...) {
        // The attachment is going; the server rolls the work back with it.
    }
    m_transaction.reset();
}

} // namespace db
