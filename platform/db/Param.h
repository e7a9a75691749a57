#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace fb {
class Statement;
}

namespace db {

enum class ParamDirection { Input, Output, InputOutput };

// A named value: a statement parameter, an output of a stored procedure, or a column of the
// current row of an IBSQL. Null is an invalid QVariant and reads as "", 0 or false.
class Param {
public:
    explicit Param(const QString& name, ParamDirection direction = ParamDirection::Input);

    const QString& Name() const { return m_name; }
    ParamDirection Direction() const { return m_direction; }
    void SetDirection(ParamDirection direction) { m_direction = direction; }

    bool IsNull() const { return !m_value.isValid() || m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    const QVariant& Value() const { return m_value; }
    QVariant AsVariant() const { return m_value; }
    void SetValue(const QVariant& value) { m_value = value; }
    void SetAsVariant(const QVariant& value) { m_value = value; }

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    bool AsBoolean() const;

    void SetAsString(const QString& value) { m_value = value; }
    void SetAsInteger(int value) { m_value = value; }
    void SetAsSmallInt(int value) { m_value = value; }
    void SetAsLargeInt(qint64 value) { m_value = QVariant::fromValue(value); }
    void SetAsFloat(double value) { m_value = value; }
    void SetAsCurrency(double value) { m_value = value; }
    void SetAsDateTime(const QDateTime& value) { m_value = value; }
    void SetAsDate(const QDate& value) { m_value = value; }
    void SetAsBoolean(bool value) { m_value = value; }

private:
    QString m_name;
    ParamDirection m_direction;
    QVariant m_value;
};

// An ordered list of parameters, names compared ignoring case. References stay valid until the
// list is rebuilt without that name or cleared.
class Params {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Param& operator[](int index) const { return *m_items.at(static_cast<std::size_t>(index)); }
    Param& Items(int index) const { return (*this)[index]; }

    Param* FindParam(const QString& name) const;
    // Throws db::Error "Parameter 'X' not found".
    Param& ParamByName(const QString& name) const;
    Param& Add(const QString& name, ParamDirection direction = ParamDirection::Input);
    void Clear() { m_items.clear(); }
    QStringList Names() const;

    // Makes the list exactly `names` in that order, keeping the value of each name already held.
    void Rebuild(const QStringList& names, ParamDirection direction = ParamDirection::Input);

private:
    std::vector<std::unique_ptr<Param>> m_items;
};

// Gives each parameter of `statement` the value of the parameter of the same name in `params`
// (NULL when there is none). Both lists usually come from the same SQL, in the same order: a
// parameter found at its own position is taken without a search.
void bindParameters(const Params& params, fb::Statement& statement);

} // namespace db
