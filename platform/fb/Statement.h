#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace fb {

class Database;
class Transaction;

enum class ColumnType { SmallInt, Integer, BigInt, Float, Double, Numeric, Char, VarChar,
                        Timestamp, Date, Time, TextBlob, Blob, Boolean };

struct ColumnInfo {
    QString name;       // field name as the server gives it (upper case)
    QString alias;      // alias of the select list (the name a dataset field takes)
    QString relation;   // table of the column, empty for expressions
    ColumnType type = ColumnType::VarChar;
    int size = 0;       // characters for text, bytes otherwise
    int scale = 0;      // decimal places of NUMERIC/DECIMAL (positive)
    bool nullable = true;
};

enum class StatementKind { Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl,
                           Other };

// A prepared SQL statement. `:Name` parameters (case-insensitive, may repeat) are rewritten to
// positional markers, never inside quoted text. Values are QVariant: null QVariant is NULL;
// integers, double, QString, QDate, QDateTime, QTime, QByteArray (blob), bool.
// Values read back: int (SMALLINT, INTEGER), qint64 (BIGINT), double (FLOAT, DOUBLE, NUMERIC
// and DECIMAL of any scale), QString (CHAR keeps the blank padding Firebird gives it, VARCHAR,
// text blobs), QDateTime (TIMESTAMP, which is DATE in dialect 1), QDate, QTime, QByteArray
// (other blobs), bool. A value that does not fit its column throws fb::Error 335544321.
// Blobs are read on value() in the transaction of the last execute(), which must still be live.
// Move-only; the destructor frees it (errors swallowed). Database and Transaction outlive it.
class Statement {
public:
    Statement();
    // Prepares `sql` (in `tr` when it is active, else in a short transaction of its own). Throws fb::Error, or UsageError when the SQL
    // mixes '?' markers with `:Name` parameters.
    Statement(Database& db, Transaction& tr, const QString& sql);
    ~Statement() noexcept;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const;
    StatementKind kind() const;
    const QString& sql() const { return m_sql; }

    // Distinct parameter names in order of first appearance, upper case.
    QStringList parameterNames() const;
    bool hasParameter(const QString& name) const;
    // Sets every occurrence of the parameter; throws UsageError for an unknown name.
    void setParameter(const QString& name, const QVariant& value);
    // Sets the parameter at `index` of parameterNames(); throws UsageError when out of range.
    void setParameter(int index, const QVariant& value);
    void clearParameters();

    // Runs the statement in `tr` (any transaction of the same database). A select opens a cursor
    // to read with fetch(); EXECUTE PROCEDURE leaves its output row readable with value().
    void execute(Transaction& tr);
    // Next row of the open cursor; false at the end (cursor closed). After EXECUTE PROCEDURE
    // the first fetch() returns true once for its output row (already readable with value()).
    bool fetch();
    // No-op when none is open. Never throws: closing fails only when the cursor's transaction
    // already ended, and that closed the cursor on the server.
    void closeCursor();
    bool hasOpenCursor() const;
    long affectedRows() const;

    const std::vector<ColumnInfo>& columns() const;
    int columnIndex(const QString& aliasOrName) const;   // -1 when absent; case-insensitive
    QVariant value(int column) const;                    // of the current row
    bool isNull(int column) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    QString m_sql;
};

} // namespace fb
