#include "fb/Error.h"

namespace fb {

Error::Error(long code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

bool Error::attachmentGone() const
{
    constexpr long connectionShutdown = 335544856;
    constexpr long connectionLost = 335544741;
    return m_code == connectionShutdown || m_code == connectionLost;
}

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

} // namespace fb
