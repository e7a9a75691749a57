#include "fb/Error.h"

namespace fb {

Error::Error(long code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

} // namespace fb
