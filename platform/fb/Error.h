#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace fb {

// Firebird's codes of a row another transaction holds (see Error::lockConflict).
bool isLockConflict(long code);

// A failed fbclient call: the first Firebird error code of the status vector (335544344 …) and
// fbclient's own text; with them, the text arguments of that first code ("read-write",
// "database" and the file of a database that cannot be written; "open" and the file of an I/O
// error) and the operating system's error number the engine met (errno), so that a caller can
// tell the cause in its own words. Never carries a password or a database parameter list.
class Error : public std::runtime_error {
public:
    Error(long code, const QString& message, QStringList arguments = {}, int systemError = 0);

    long code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QStringList& arguments() const { return m_arguments; }
    // errno of the operating system's refusal behind the error; 0 when there was none.
    int systemError() const { return m_systemError; }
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
    QStringList m_arguments;
    int m_systemError;
};

// Transaction::reconnect met a transaction that is not in limbo: already committed or rolled
// back (by its own process, or by another that finished it first), or never prepared.
class NotInLimbo : public Error {
public:
    using Error::Error;
};

// A database's local path (it begins with "/") with ":" in a folder's or the file's name: fbclient
// reads whatever comes before the ":" as a server's name, and the engine does not take the file
// either. Refused before fbclient is asked; the path is the argument.
class ColonInLocalPath : public Error {
public:
    explicit ColonInLocalPath(const QString& path);
};

// Misuse of this layer (statement not prepared, unknown parameter, no such column…).
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& what);
};

} // namespace fb
