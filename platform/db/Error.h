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
// that probe for optional columns can catch exactly this and let every other failure through,
// and so that a database older than the program (a column it lacks) can be told as such: the
// table the dataset reads, when it reads its columns from one (empty when not known).
class FieldNotFound : public Error {
public:
    explicit FieldNotFound(const QString& fieldName, const QString& table = {});

    const QString& fieldName() const { return m_fieldName; }
    const QString& table() const { return m_table; }

private:
    QString m_fieldName;
    QString m_table;
};

// A select read forward whose transaction ended hard (commit, rollback, a lost connection)
// before its last row: the rows not read are lost to it. Its own type so that a caller can tell
// it from the end of the rows.
class ReadCutOff : public Error {
public:
    explicit ReadCutOff(const QString& select);
};

} // namespace db
