#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace fb {
class Database;
}

namespace db {

class IBTransaction;

// A connection to a Firebird database: DatabaseName (a bare path opens it embedded,
// "host:path" goes to a server) and the parameter list "USER_NAME=…", "PASSWORD=…",
// "lc_ctype=ISO8859_1". The login prompt does not exist here: LoginPrompt is kept only as a
// setting and must be false to connect.
//
// Close (and the destructor) first ends every transaction bound to it: their datasets close and
// pending work is ROLLED BACK, never committed implicitly. Open/Connect throw fb::Error; the
// error never holds the parameter list. Transactions and datasets bound to it are not owned and
// should die before it; should it die first, they close and free their statements.
class IBDatabase {
public:
    IBDatabase();
    ~IBDatabase();
    IBDatabase(const IBDatabase&) = delete;
    IBDatabase& operator=(const IBDatabase&) = delete;

    const QString& DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& name);      // only while closed
    const QStringList& Params() const { return m_params; }
    void SetParams(const QStringList& params);      // only while closed
    bool LoginPrompt() const { return m_loginPrompt; }
    void SetLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
    // The transaction datasets use when they have none of their own. Not owned.
    IBTransaction* DefaultTransaction() const { return m_defaultTransaction; }
    void SetDefaultTransaction(IBTransaction* transaction);

    bool Connected() const;
    void SetConnected(bool connected);
    void Open();
    void Close();

    // The attachment; throws db::Error when not connected.
    fb::Database& handle();

private:
    friend class IBTransaction;
    void addTransaction(IBTransaction* transaction);
    void removeTransaction(IBTransaction* transaction);

    QString m_databaseName;
    QStringList m_params;
    bool m_loginPrompt = false;
    IBTransaction* m_defaultTransaction = nullptr;
    std::unique_ptr<fb::Database> m_database;
    std::vector<IBTransaction*> m_transactions;
};

} // namespace db
