#pragma once

#include "db/IBTransaction.h"

namespace db {

class IBDatabase;

// The database and transaction a statement-running object works on (datasets, IBSQL, stored
// procedures), and its registration with that transaction. Neither is owned; the transaction
// defaults to the database's DefaultTransaction. Changing either first calls unbind (the owner
// closes and unprepares). Registration follows the transaction actually used: moving to
// another one calls statementsInvalid, since statements belong to the transaction they were
// prepared in.
class TransactionBinding : protected TransactionUser {
public:
    IBDatabase* Database() const { return m_database; }
    void SetDatabase(IBDatabase* database);
    IBTransaction* Transaction() const;
    void SetTransaction(IBTransaction* transaction);

protected:
    enum class DatabaseCheck { Any, SameAsTransaction };

    TransactionBinding() = default;
    ~TransactionBinding() override;   // leaves the transaction it is registered with
    TransactionBinding(const TransactionBinding&) = delete;
    TransactionBinding& operator=(const TransactionBinding&) = delete;

    // Database or transaction is about to change.
    virtual void unbind() = 0;
    // The statements were prepared in another transaction's context: free them.
    virtual void statementsInvalid() = 0;

    // Checks database and transaction (db::Error when missing, or with SameAsTransaction when
    // the transaction belongs to another database), connects the database, registers with the
    // transaction and starts it.
    IBTransaction* activeTransaction(DatabaseCheck check = DatabaseCheck::Any);
    // Leaves the transaction it is registered with (after the transaction was lost).
    void unregister();

    void transactionDestroyed(IBTransaction* transaction) override;

private:
    void registerWith(IBTransaction* transaction);

    IBDatabase* m_database = nullptr;
    IBTransaction* m_transaction = nullptr;
    IBTransaction* m_registeredWith = nullptr;
};

} // namespace db
