#pragma once

#include <memory>
#include <vector>

namespace fb {
class Transaction;
}

namespace db {

class IBDatabase;
class HeldRowProbe;
class IBTransaction;

// Something that runs statements in an IBTransaction (datasets, IBSQL, stored procedures).
// A hard end of the transaction closes it; the loss of the transaction or its database frees
// its statements.
class TransactionUser {
public:
    virtual ~TransactionUser() = default;
    // Commit or Rollback is about to end the transaction: close cursors (datasets close).
    virtual void transactionEnding() = 0;
    // The transaction or its connection goes away: close and free every statement.
    virtual void transactionLost() = 0;
    // The transaction object is being destroyed: forget it (after transactionLost).
    virtual void transactionDestroyed(IBTransaction* transaction) = 0;
};

// A transaction on one IBDatabase (read committed, record versions, no wait, unless told to
// read a snapshot), shared by any number of datasets.
//
// CommitRetaining/RollbackRetaining end the work but keep the context: every dataset on the
// transaction stays open with its rows, and a CommitRetaining issued for one dataset commits
// the pending work of all. Commit and Rollback end the transaction: every dataset and statement
// on it is CLOSED first (datasets must be opened again to read). Datasets start the transaction
// by themselves when they need it. An end that fails because the attachment is gone lets the
// transaction go (InTransaction() is false afterwards). Throw fb::Error from Firebird, db::Error on misuse (no
// database, database not connected where it must be).
class IBTransaction {
public:
    explicit IBTransaction(IBDatabase* database = nullptr);
    ~IBTransaction();   // rolls back pending work
    IBTransaction(const IBTransaction&) = delete;
    IBTransaction& operator=(const IBTransaction&) = delete;

    IBDatabase* DefaultDatabase() const { return m_database; }
    void SetDefaultDatabase(IBDatabase* database);

    bool Active() const { return InTransaction(); }
    void SetActive(bool active);    // true starts, false rolls back
    bool InTransaction() const;
    void StartTransaction();        // connects the database when needed; throws when active
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    // Lets go of a prepared transaction without ending it (fb::Transaction::leaveInLimbo): its
    // statements are closed as at a commit, and it waits in limbo for whoever decides it.
    void LeaveInLimbo();

    // Starts the transaction when it is not active (what datasets do before they read or write).
    void ensureStarted();
    // How the starts from now on meet a row another transaction holds (fb::Transaction::setWait):
    // an active transaction keeps its own way until it ends.
    void SetWait(bool wait, int lockTimeoutSeconds = 0);
    // The starts from now on read the database as it was when the transaction started (a
    // snapshot) and write nothing: a reading that must not see what others commit meanwhile.
    void SetReadOnlySnapshot();
    // A transaction that does not wait for held rows (SetWait(false)) may hand each of its
    // IBSQL statements that meets a held row to `probe` (null: none), so that a holder whose
    // program died lets go (see HeldRowProbe). Only for a transaction whose statements may all
    // run again and be rolled back without leaving anything behind. `probe` must outlive the
    // statements' executions; the transaction does not own it.
    void SetHeldRowProbe(HeldRowProbe* probe) { m_heldRowProbe = probe; }
    HeldRowProbe* heldRowProbe() const { return m_heldRowProbe; }
    // The transaction of the attachment; throws db::Error without a connected database.
    fb::Transaction& handle();

    void addUser(TransactionUser* user);
    void removeUser(TransactionUser* user);

private:
    friend class IBDatabase;
    void databaseClosing();
    void endAll();
    // Runs an end of the transaction; when it fails because the attachment is gone, the
    // transaction is let go, so that closing its datasets does not try (and fail) again.
    template <typename End>
    void end(End&& endTransaction);

    IBDatabase* m_database = nullptr;
    std::unique_ptr<fb::Transaction> m_transaction;
    std::vector<TransactionUser*> m_users;
    bool m_wait = false;
    int m_lockTimeout = 0;
    bool m_readOnlySnapshot = false;
    HeldRowProbe* m_heldRowProbe = nullptr;
};

} // namespace db
