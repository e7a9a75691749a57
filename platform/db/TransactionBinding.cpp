/*
 * Tracks the database and transaction an object uses and the transaction it is registered with as
 * a user. activeTransaction must be called before work: it checks both are set, opens the database
 * if needed, invalidates statements and registers again when the effective transaction has
 * changed, and starts the transaction. transactionDestroyed clears the pointers without calling
 * back into the transaction.
 */
#include "db/TransactionBinding.h"

#include "db/Error.h"
#include "db/IBDatabase.h"

namespace db {

TransactionBinding::~TransactionBinding()
{
    // Deregisters so the transaction keeps no pointer to this destroyed binding.
    registerWith(nullptr);
}

void TransactionBinding::SetDatabase(IBDatabase* database)
{
    if (database == m_database)
        return;
    unbind();
    m_database = database;
}

IBTransaction* TransactionBinding::Transaction() const
{
    // An explicitly set transaction wins; otherwise the database's default is used, or null when
    // there is no database.
    if (m_transaction)
        return m_transaction;
    return m_database ? m_database->DefaultTransaction() : nullptr;
}

void TransactionBinding::SetTransaction(IBTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    unbind();
    m_transaction = transaction;
    // A transaction set without a database supplies its default database.
    if (transaction && !m_database)
        m_database = transaction->DefaultDatabase();
}

void TransactionBinding::registerWith(IBTransaction* transaction)
{
    // Registering the same transaction again does nothing, so the user is never added twice.
    if (transaction == m_registeredWith)
        return;
    if (m_registeredWith)
        m_registeredWith->removeUser(this);
    m_registeredWith = transaction;
    if (m_registeredWith)
        m_registeredWith->addUser(this);
}

IBTransaction* TransactionBinding::activeTransaction(DatabaseCheck check)
{
    if (!m_database)
        throw Error(QStringLiteral("Database not assigned"));
    IBTransaction* transaction = Transaction();
    if (!transaction)
        throw Error(QStringLiteral("Transaction not assigned"));
    if (check == DatabaseCheck::SameAsTransaction && transaction->DefaultDatabase() != m_database)
        throw Error(QStringLiteral("Transaction belongs to another database"));
    if (!m_database->Connected())
        m_database->Open();
    // Statements prepared under the previous transaction are invalidated before registration moves
    // to the new one.
    if (m_registeredWith != transaction) {
        statementsInvalid();
        registerWith(transaction);
    }
    transaction->ensureStarted();
    return transaction;
}

void TransactionBinding::unregister()
{
    registerWith(nullptr);
}

void TransactionBinding::transactionDestroyed(IBTransaction* transaction)
{
    // Only clears the pointers; removeUser is not called on a transaction that is going away.
    if (m_transaction == transaction)
        m_transaction = nullptr;
    if (m_registeredWith == transaction)
        m_registeredWith = nullptr;
}

} // namespace db
