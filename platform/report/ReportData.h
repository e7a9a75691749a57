#pragma once

#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report prints, read forward once per layout. A dataset adapter implements it;
// the report never writes through it. value() reads the current row; field names are
// compared without regard to case, as the datasets do.
class ReportData {
public:
    virtual ~ReportData() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString& fieldName) const = 0;
    // Every field of a row: the report keeps a copy of each printed row so that a group
    // footer still sees the last row of its group after the data has moved on.
    virtual QStringList fieldNames() const = 0;
};

} // namespace report
