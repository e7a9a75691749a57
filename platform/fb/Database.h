#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace fb {

class Transaction;

// One attachment. A bare path opens the database embedded; "host:path" goes to a server. A path
// that begins with "/" and has ":" further on can be neither: fb::ColonInLocalPath.
// Move-only; the destructor detaches (errors swallowed). Transactions and statements made on a
// Database must be destroyed before it.
class Database {
public:
    Database();
    ~Database() noexcept;
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // params: "USER_NAME=…", "PASSWORD=…", "lc_ctype=ISO8859_1", "force_write=0|1" (names
    // case-insensitive; others ignored). Text crosses as ISO8859-1 whatever lc_ctype says.
    // Throws fb::Error.
    static Database attach(const QString& name, const QStringList& params);
    // Creates a dialect-1 database with default character set ISO8859_1, then stays attached.
    static Database create(const QString& name, const QStringList& params, int pageSize = 4096);

    bool isAttached() const;
    const QString& name() const { return m_name; }
    void detach();
    // Ends the call another thread is making on this attachment (a wait for a row included),
    // which then fails with the engine's "operation was cancelled"; with no call under way, the
    // next one fails so. Safe from any thread while this object lives; never throws.
    void cancelOperation() const noexcept;
    // Drops the attached database file (tests). Throws fb::Error.
    void drop();

    // Runs a whole script of statements ("SET TERM" aware, comments skipped) in its own
    // transaction, committing after each DDL statement, at each COMMIT and at the end; isql's
    // session settings (SET SQL DIALECT, SET NAMES, ...) are skipped. Throws fb::Error naming the
    // script line; the work since the last commit is then rolled back.
    void executeScript(const QString& script);
    // One statement without parameters or results, in its own transaction.
    void executeImmediate(const QString& sql);

    struct Impl;
    Impl* impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
    QString m_name;
};

} // namespace fb
