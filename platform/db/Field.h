#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {

class DataSet;

enum class FieldType { String, SmallInt, Integer, Word, LargeInt, Float, Currency, Bcd, Boolean,
                       Date, Time, DateTime, Memo, Blob, Graphic };

// Data fields hold a column of the record source; calculated fields are filled by the
// dataset's OnCalcFields; lookup fields take their value from another dataset.
enum class FieldKind { Data, Calculated, Lookup };

// One field of a dataset. Owned by its dataset (DataSet::AddField for persistent fields declared
// before opening, or made from the source's columns on open); it reads and writes the dataset's
// current record. Values are stored as QString (String, Memo), int (SmallInt, Integer, Word),
// qlonglong (LargeInt), double (Float, Currency, Bcd), bool, QDate, QTime, QDateTime, QByteArray
// (Blob, Graphic); a null value is an invalid QVariant.
//
// Setters throw db::Error unless the dataset is in edit or insert state (calculated and lookup
// fields: also while the dataset computes them), when the field is read-only, or when the value
// does not convert. A string longer than Size is cut to Size on assignment.
class Field {
public:
    Field(DataSet& dataSet, const QString& name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& GetDataSet() const { return *m_dataSet; }
    int Index() const { return m_index; }
    const QString& FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    FieldKind GetFieldKind() const { return m_kind; }
    bool Calculated() const { return m_kind == FieldKind::Calculated; }
    bool Lookup() const { return m_kind == FieldKind::Lookup; }
    bool IsNumeric() const;   // integer and floating types
    bool IsFloat() const;     // Float, Currency, Bcd
    bool IsText() const;      // String, Memo

    int Size() const { return m_size; }                 // characters of a string; width elsewhere
    void SetSize(int size) { m_size = size; }
    int Decimals() const { return m_decimals; }         // scale of Bcd, decimals of dBase N
    void SetDecimals(int decimals) { m_decimals = decimals; }

    const QString& DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask) { m_editMask = mask; }
    const QString& Origin() const { return m_origin; }   // "TABLE.COLUMN" of a database column
    void SetOrigin(const QString& origin) { m_origin = origin; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Lookup definition: the value is LookupResultField of the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields (";"-separated lists of equal length).
    DataSet* LookupDataSet() const { return m_lookupDataSet; }
    void SetLookupDataSet(DataSet* dataSet) { m_lookupDataSet = dataSet; }
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString& fields) { m_lookupKeyFields = fields; }
    const QString& LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString& field) { m_lookupResultField = field; }
    const QString& KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString& fields) { m_keyFields = fields; }

    // Values of the current record.
    bool IsNull() const;
    QVariant Value() const;                // the stored value, null as invalid QVariant
    QVariant AsVariant() const { return Value(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    QDateTime AsDateTime() const;          // null: invalid QDateTime
    QDate AsDate() const;
    QTime AsTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // The value before the current edit (the stored row); null while inserting.
    QVariant OldValue() const;

    void SetValue(const QVariant& value);  // converted to the field's type
    void SetAsVariant(const QVariant& value) { SetValue(value); }
    void SetAsString(const QString& text);
    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value) { SetAsFloat(value); }
    void SetAsDateTime(const QDateTime& value);
    void SetAsDate(const QDate& value);
    void SetAsTime(const QTime& value);
    void SetAsBoolean(bool value);
    void SetAsBytes(const QByteArray& value);
    void Clear();                          // sets null

    // Text for editing and for showing. With OnGetText assigned, the handler gives the whole text
    // (displayText false for editing, true for showing); otherwise AsString, and for showing a
    // number or date with a DisplayFormat, FormatFloat / FormatDateTime of that mask.
    QString Text() const;
    QString DisplayText() const;
    void SetText(const QString& text);     // through OnSetText when assigned

    // Converts a value to this field's stored representation (cut to size, typed); throws
    // db::Error when it does not convert. Null stays null.
    QVariant Coerce(const QVariant& value) const;

    std::function<void(Field&, QString& text, bool displayText)> OnGetText;
    std::function<void(Field&, const QString& text)> OnSetText;
    // Called with the new value already readable; throwing rejects it (the old value returns).
    std::function<void(Field&)> OnValidate;
    std::function<void(Field&)> OnChange;

private:
    friend class DataSet;
    QString textOf(bool displayText) const;

    DataSet* m_dataSet;
    int m_index = -1;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_decimals = 0;
    FieldKind m_kind;
    bool m_persistent = true;
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    QString m_displayFormat;
    QString m_editMask;
    QString m_origin;
    int m_tag = 0;
    DataSet* m_lookupDataSet = nullptr;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
    QString m_keyFields;
};

} // namespace db
