/*
 * Builds the messages of the dataset errors: each passes its English text to std::logic_error as
 * UTF-8, which Error::message reads back from what().
 */
#include "db/Error.h"

namespace db {

Error::Error(const QString& message) : std::logic_error(message.toStdString()) {}

FieldNotFound::FieldNotFound(const QString& fieldName, const QString& table)
    : Error(QStringLiteral("Field '%1' not found").arg(fieldName)), m_fieldName(fieldName), m_table(table)
{
}

ReadCutOff::ReadCutOff(const QString& select)
    : Error(QStringLiteral("The select '%1' was closed while it was being read").arg(select))
{
}

} // namespace db
