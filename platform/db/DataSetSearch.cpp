// Locate and Lookup of DataSet.
#include "db/DataSet.h"

#include "db/Convert.h"
#include "db/Error.h"

namespace db {

namespace {

// Counts both an invalid QVariant and a valid one holding null as null, so the two kinds of null
// match each other.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Whether a stored value matches a searched one: text by text (optionally ignoring case or
// as a prefix), numbers by value, dates by instant.
bool matches(const Field& field, const QVariant& stored, const QVariant& wanted,
             LocateOptions options)
{
    // Null matches only null: a null searched value finds rows whose value is null, and a null on
    // just one side never matches.
    if (isNull(wanted) || isNull(stored))
        return isNull(wanted) && isNull(stored);
    if (field.IsText() || wanted.typeId() == QMetaType::QString) {
        const QString a = convert::toString(stored);
        const QString b = convert::toString(wanted);
        const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive
                                                               : Qt::CaseSensitive;
        // Text fields, or a stored value of the searched type, compare as strings; with partialKey
        // the stored text need only start with the searched one, so "AB" finds "ABC".
        if (field.IsText() || wanted.typeId() == stored.typeId())
            return options.partialKey ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
        // A text searched in a typed field: convert it to the field's type.
        try {
            // A text that does not convert, such as "x" searched in an Integer field, is no match
            // instead of an error that would end the search.
            return field.Coerce(wanted) == stored;
        } catch (const Error&) {
            return false;
        }
    }
    // Numbers compare as doubles, so a stored int 5 matches a searched 5.0.
    if (field.IsNumeric())
        return convert::toFloat(stored) == convert::toFloat(wanted);
    try {
        return field.Coerce(wanted) == stored;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

// Scans the accepted rows from the first and returns the index of the first whose every key field
// matches, or -1; a value count that differs from the field count throws before any row is read.
int DataSet::findRow(const QString& keyFields, const QVariantList& values, LocateOptions options,
                     std::vector<Field*>* fieldsOut)
{
    const std::vector<Field*> fields = fieldsOf(keyFields);
    if (static_cast<std::size_t>(values.size()) != fields.size())
        throw Error(QStringLiteral("Locate needs one value per field"));
    if (fieldsOut)
        *fieldsOut = fields;
    std::ptrdiff_t i = -1;
    while ((i = nextAccepted(i, 1)) >= 0) {
        bool all = true;
        // The loop stops at the first field that does not match.
        for (std::size_t k = 0; k < fields.size() && all; ++k)
            all = matches(*fields[k], rowValue(static_cast<std::size_t>(i), *fields[k]),
                          values[static_cast<qsizetype>(k)], options);
        if (all)
            return static_cast<int>(i);
    }
    return -1;
}

bool DataSet::Locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    // On a miss the current row is left where it was; only a match moves it.
    const int found = findRow(keyFields, values, options, nullptr);
    if (found < 0)
        return false;
    jumpTo(found);
    return true;
}

bool DataSet::Locate(const QString& keyField, const QVariant& value, LocateOptions options)
{
    // A list is taken as one value per key field, so Locate("A;B", QVariantList{1, 2}) searches
    // two fields; any other value is a one-field key.
    if (value.typeId() == QMetaType::QVariantList)
        return Locate(keyField, value.toList(), options);
    return Locate(keyField, QVariantList{value}, options);
}

QVariant DataSet::Lookup(const QString& keyFields, const QVariantList& values,
                         const QString& resultFields)
{
    CheckActive();
    // The result field names are resolved before the search runs.
    const std::vector<Field*> results = fieldsOf(resultFields);
    // Lookup reads the found row's values without moving the current row.
    const int found = findRow(keyFields, values, {}, nullptr);
    // No match gives an invalid (null) QVariant.
    if (found < 0)
        return {};
    // One result field gives its bare value; several give a QVariantList in the order they were
    // named.
    if (results.size() == 1)
        return rowValue(static_cast<std::size_t>(found), *results.front());
    QVariantList list;
    for (Field* f : results)
        list.append(rowValue(static_cast<std::size_t>(found), *f));
    return list;
}

} // namespace db
