#pragma once

#include <QString>

#include <stdexcept>

namespace fb {

// Firebird's codes of a row another transaction holds (see Error::lockConflict).
bool isLockConflict(long code);

// A failed fbclient call: the first Firebird error code of the status vector (335544344 …) and
// fbclient's own text. Never carries a password or a database parameter list.
class Error : public std::runtime_error {
public:
    Error(long code, const QString& message);

    long code() const { return m_code; }
    const QString& message() const { return m_message; }
    // The attachment the call was made on is gone (shut down or killed by another attachment,
    // its connection lost): nothing begun on it can be ended any more.
    bool attachmentGone() const;
    // Another transaction holds the row the call needed: at once (no wait), after its lock
    // timeout ran out, or because it changed the row and committed while this call waited.
    // Run again later, the call may succeed.
    bool lockConflict() const { return isLockConflict(m_code); }

private:
    long m_code;
    QString m_message;
};

// Transaction::reconnect met a transaction that is not in limbo: already committed or rolled
// back (by its own process, or by another that finished it first), or never prepared.
class NotInLimbo : public Error {
public:
    using Error::Error;
};

// Misuse of this layer (statement not prepared, unknown parameter, no such column…).
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& what);
};

} // namespace fb
