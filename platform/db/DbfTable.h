#pragma once

#include "db/DataSet.h"

#include <QString>

#include <memory>

namespace db {

// A dBase III/IV table: the file TableName (".dbf" added when it has no extension) in the folder
// DatabaseName. Text is stored in cp1252 and cut to the column width; supported columns are
// C (String), N (Integer / LargeInt without decimals, Float with them), D (Date, "YYYYMMDD")
// and L (Boolean). Rows are read on demand; deleted rows (dBase delete mark) are skipped and
// Delete marks a row deleted. A post writes the record at once. Fails with db::Error naming
// the file (never the contents) when the file cannot be opened, created or written, and with
// os::FileError (the file and the system's reason) when the system refuses a write that was
// under way, as on a full disk.
class DbfTable : public DataSet {
public:
    explicit DbfTable(const QString& name = {});
    ~DbfTable() override;

    const QString& DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& folder);    // only while closed
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& table);        // only while closed
    QString FilePath() const;
    bool Exists() const;

    // Creates (replacing) the file with the persistent fields as columns: String with its Size,
    // SmallInt/Integer/Word/LargeInt as N(Size or 10), Float/Currency/Bcd as
    // N(Size or 15, Decimals), Date as D, Boolean as L. Names are cut to 10 characters, upper
    // case. Only while closed.
    void CreateTable();
    // Removes every row (the file is written anew with the same columns). Open or closed.
    void EmptyTable();

protected:
    void InternalOpen() override;
    std::vector<FieldDef> InternalFieldDefs() const override;
    bool InternalFetch(std::vector<QVariant>& values, qint64& sourceKey) override;
    void InternalClose() override;
    void InternalPost(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                      qint64& sourceKey) override;
    void InternalDelete(const std::vector<QVariant>& values, qint64 sourceKey) override;

private:
    struct Handle;
    QString m_databaseName;
    QString m_tableName;
    std::unique_ptr<Handle> m_handle;
};

} // namespace db
