#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Misuse of the dataset model: wrong state for the operation, unknown parameter, a value that
// does not convert, a required field left empty. Thrown in release builds too. Messages are
// English and never carry parameter values that could hold a password.
class Error : public std::logic_error {
public:
    explicit Error(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
};

// A field name the dataset does not have ("Field 'X' not found"). Its own type so that callers
// that probe for optional columns can catch exactly this and let every other failure through.
class FieldNotFound : public Error {
public:
    explicit FieldNotFound(const QString& fieldName);

    const QString& fieldName() const { return m_fieldName; }

private:
    QString m_fieldName;
};

// A select read forward whose transaction ended hard (commit, rollback, a lost connection)
// before its last row: the rows not read are lost to it. Its own type so that a caller can tell
// it from the end of the rows.
class ReadCutOff : public Error {
public:
    explicit ReadCutOff(const QString& select);
};

} // namespace db
