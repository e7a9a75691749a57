#pragma once

#include <QByteArray>

#include <memory>

namespace fb {

class Database;

// A transaction on one attachment: read_committed, rec_version, nowait by default.
// Not started when made; start() begins it. Move-only; a live transaction rolls back in the
// destructor (errors swallowed), except a prepared one: its outcome belongs to whoever decides
// the two-phase commit, so the destructor lets it go in limbo (as leaveInLimbo), never rolls it
// back. The Database must outlive it.
class Transaction {
public:
    // ReadCommittedLatest reads only the latest version of a row: a row another transaction is
    // writing is waited for (in wait mode) instead of read as last committed. ReadOnlySnapshot
    // reads the database as it was when the transaction started and may write nothing.
    enum class Isolation { ReadCommitted, ReadCommittedLatest, Snapshot, ReadOnlySnapshot };

    Transaction();
    explicit Transaction(Database& db, Isolation isolation = Isolation::ReadCommitted,
                         bool wait = false);
    ~Transaction() noexcept;
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isValid() const;   // bound to a database
    bool isActive() const;  // started and not yet ended
    // Prepared (or taken over in limbo) and not yet ended: only commit(), rollback() or
    // leaveInLimbo() may follow. A commit that threw leaves it prepared.
    bool isPrepared() const;
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // The first phase of a two-phase commit: the work is made durable and the transaction waits
    // "in limbo" for commit() or rollback(). A process that ends before either leaves it so in
    // the database, listed in RDB$TRANSACTIONS (state 1) with `description`, holding its rows,
    // until reconnect() finishes it. Throws fb::Error.
    void prepare(const QByteArray& description);
    // Lets go of a prepared transaction without ending it: it stays in limbo, as if its process
    // had ended, for reconnect() to finish. The object is then no longer active.
    void leaveInLimbo();
    // Takes over, on `db`, the transaction `id` left in limbo (prepared, and its process gone or
    // its commit not yet made), to commit or roll it back; it comes prepared. Throws
    // fb::NotInLimbo when the engine says `id` is not in limbo (it was finished meanwhile), and
    // fb::Error for any other failure, which says nothing of its state.
    static Transaction reconnect(Database& db, qint64 id);
    // The transaction's number, as RDB$TRANSACTIONS and the monitoring tables give it.
    qint64 id() const;

    Database* database() const;

    // How the transactions started from now on meet a row another transaction holds: without
    // wait (the default) the statement fails at once; with it, it waits until the holder ends,
    // at most `lockTimeoutSeconds` when above 0 (then it fails as a deadlock would).
    void setWait(bool wait, int lockTimeoutSeconds = 0);

    struct Impl;
    Impl* impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace fb
