#pragma once

#include <memory>

namespace fb {

class Database;

// A transaction on one attachment: read_committed, rec_version, nowait by default.
// Not started when made; start() begins it. Move-only; a live transaction rolls back in the
// destructor (errors swallowed). The Database must outlive it.
class Transaction {
public:
    enum class Isolation { ReadCommitted, Snapshot };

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
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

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
