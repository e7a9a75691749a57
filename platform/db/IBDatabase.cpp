/*
 * Holds the Firebird attachment and the list of transactions bound to it, which IBTransaction
 * updates through the friend add and remove calls. Open attaches only after its checks pass. Close
 * tells each transaction the database is closing, then drops the attachment. The destructor
 * closes, then clears every remaining transaction's back pointer so none reaches this object
 * afterwards.
 */
#include "db/IBDatabase.h"

#include "db/Error.h"
#include "db/IBTransaction.h"
#include "fb/Database.h"

#include <algorithm>

namespace db {

IBDatabase::IBDatabase() = default;

IBDatabase::~IBDatabase()
{
    try {
        Close();
    } catch (...) {
        // Ending the transactions rolls back; nothing left to report from a destructor.
    }
    // A copy is iterated, so a transaction that removes itself from m_transactions does not
    // disturb the loop.
    for (IBTransaction* t : std::vector<IBTransaction*>(m_transactions))
        t->m_database = nullptr;
}

void IBDatabase::SetDatabaseName(const QString& name)
{
    // Name and parameters change only while closed, because they take effect at the next attach.
    if (Connected())
        throw Error(QStringLiteral("Cannot change the database of an open connection"));
    m_databaseName = name;
}

void IBDatabase::SetParams(const QStringList& params)
{
    if (Connected())
        throw Error(QStringLiteral("Cannot change the parameters of an open connection"));
    m_params = params;
}

void IBDatabase::SetDefaultTransaction(IBTransaction* transaction)
{
    m_defaultTransaction = transaction;
    // The back link is set only for a transaction with no database yet; one bound elsewhere keeps
    // its own.
    if (transaction && !transaction->DefaultDatabase())
        transaction->SetDefaultDatabase(this);
}

bool IBDatabase::Connected() const
{
    // An attachment object that is no longer attached counts as not connected, and Open replaces
    // it.
    return m_database && m_database->isAttached();
}

void IBDatabase::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

void IBDatabase::Open()
{
    if (Connected())
        return;
    // Checks run in order: login prompt, then database name, and both come before any attach.
    if (m_loginPrompt)
        throw Error(QStringLiteral("Login prompt is not available: give the user and password "
                                   "in the connection parameters"));
    if (m_databaseName.isEmpty())
        throw Error(QStringLiteral("Database name is missing"));
    m_database = std::make_unique<fb::Database>(fb::Database::attach(m_databaseName, m_params));
}

void IBDatabase::Close()
{
    if (!m_database)
        return;
    // Transactions (and through them every statement) go first: fbclient objects made on an
    // attachment must not outlive it.
    for (IBTransaction* t : std::vector<IBTransaction*>(m_transactions))
        t->databaseClosing();
    m_database.reset();
}

fb::Database& IBDatabase::handle()
{
    if (!Connected())
        throw Error(QStringLiteral("Database not connected"));
    return *m_database;
}

void IBDatabase::addTransaction(IBTransaction* transaction)
{
    // Adding a transaction twice keeps a single entry.
    if (std::find(m_transactions.begin(), m_transactions.end(), transaction)
        == m_transactions.end())
        m_transactions.push_back(transaction);
}

void IBDatabase::removeTransaction(IBTransaction* transaction)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), transaction),
                         m_transactions.end());
    // A removed default transaction is forgotten, so DefaultTransaction never returns it
    // afterwards.
    if (m_defaultTransaction == transaction)
        m_defaultTransaction = nullptr;
}

} // namespace db
