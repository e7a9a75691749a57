#pragma once

#include "db/IBCustomDataSet.h"
#include "db/SqlText.h"

#include <map>

namespace db {

// When the generator field receives its value.
enum class GeneratorApplyEvent { OnNewRecord, OnPost };

// The field that takes the next value of a generator ("SELECT GEN_ID(Generator, IncrementBy)
// FROM RDB$DATABASE" in the dataset's transaction): on each new record, or when an insertion is
// posted (replacing whatever the field held).
struct GeneratorField {
    QString field;
    QString generator;
    GeneratorApplyEvent applyEvent = GeneratorApplyEvent::OnNewRecord;
    int incrementBy = 1;
    bool isSet() const { return !field.isEmpty() && !generator.isEmpty(); }
};

// Editable Firebird dataset. Posting an insertion runs InsertSQL, an edit ModifySQL, a delete
// DeleteSQL, each in the dataset's transaction (started when needed; committing is the
// caller's). Their parameters take their values by name: ":X" the new value of field X,
// ":OLD_X" the value X had before the edit; a parameter that matches no field throws
// FieldNotFound and nothing is written. After an insertion or edit the row is read again through
// RefreshSQL (same parameters) when that text is set, so defaults and trigger values show.
// An operation whose text is empty throws db::Error.
class IBDataSet : public IBCustomDataSet {
public:
    explicit IBDataSet(const QString& name = {});
    ~IBDataSet() override;

    SqlText& SelectSQL() { return m_selectSql; }
    SqlText& InsertSQL() { return m_insertSql; }
    SqlText& ModifySQL() { return m_modifySql; }
    SqlText& DeleteSQL() { return m_deleteSql; }
    SqlText& RefreshSQL() { return m_refreshSql; }

    const db::GeneratorField& GetGeneratorField() const { return m_generator; }
    void SetGeneratorField(const db::GeneratorField& generator);

    bool CanModify() const override;

    // The next value of a generator in this dataset's transaction.
    qint64 NextGeneratorValue(const QString& generator, int increment);

protected:
    QString SelectText() const override;
    void DoOnNewRecord() override;
    void InternalPost(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                      qint64& sourceKey) override;
    void InternalDelete(const std::vector<QVariant>& values, qint64 sourceKey) override;
    void freeStatements() override;

private:
    void runWrite(const QString& sql, const std::vector<QVariant>& oldValues,
                  std::vector<QVariant>& values, bool refresh);
    fb::Statement& writeStatement(const QString& sql);
    void bindFieldParams(fb::Statement& statement, const std::vector<QVariant>& oldValues,
                         const std::vector<QVariant>& values) const;

    SqlText m_selectSql;
    SqlText m_insertSql;
    SqlText m_modifySql;
    SqlText m_deleteSql;
    SqlText m_refreshSql;
    db::GeneratorField m_generator;
    std::map<QString, std::unique_ptr<fb::Statement>> m_writeStatements;
};

} // namespace db
