/*
 * Builds the layer's error types and sorts Firebird codes: attachmentGone and isLockConflict
 * compare the code given at construction with fixed named constants, and ColonInLocalPath is an
 * Error with code 0 whose only argument is the path.
 */
#include "fb/Error.h"

#include <utility>

namespace fb {

// what() gets the message as a UTF-8 std::string via toStdString, while message() keeps the
// QString itself.
Error::Error(long code, const QString& message, QStringList arguments, int systemError)
    : std::runtime_error(message.toStdString()),
      m_code(code),
      m_message(message),
      m_arguments(std::move(arguments)),
      m_systemError(systemError)
{
}

bool Error::attachmentGone() const
{
    constexpr long connectionShutdown = 335544856;
    constexpr long connectionLost = 335544741;
    return m_code == connectionShutdown || m_code == connectionLost;
}

// A free function as well as Error::lockConflict, so a bare code can be tested without an Error.
bool isLockConflict(long code)
{
    constexpr long lockConflictNoWait = 335544345;
    constexpr long deadlockOrUpdateConflict = 335544336;
    constexpr long updateConflict = 335544451;
    constexpr long lockTimeout = 335544878;
    return code == lockConflictNoWait || code == deadlockOrUpdateConflict || code == updateConflict
           || code == lockTimeout;
}

// No Firebird code: fbclient never saw the path.
ColonInLocalPath::ColonInLocalPath(const QString& path)
    : Error(0, QStringLiteral("the local path %1 has \":\", which fbclient reads as a server's name").arg(path),
            {path})
{
}

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

} // namespace fb
