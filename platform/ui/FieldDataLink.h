#pragma once

#include "db/DataLink.h"

#include <QString>

#include <functional>

namespace db {
class Field;
}

namespace ui {

// Binds one control to one field of the dataset behind a DataSource. The control shows the
// field when told (OnDataChange), follows the dataset's state (OnEditingChange) and writes its
// pending text into the field when the dataset asks before a post (OnUpdateData). Typing goes
// through Edit(), which puts the dataset in edit mode when the source allows it, and Modified(),
// which marks the text as pending. The field is found by name whenever the dataset opens or
// changes its fields; GetField() is nullptr while there is none.
class FieldDataLink : public db::DataLink {
public:
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    // nullptr also once the source or the dataset is gone or closed.
    db::Field* GetField() const { return Active() ? m_field : nullptr; }

    // A control may be read-only on its own, whatever the dataset says.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // The dataset is in edit or insert mode and the field can take a value.
    bool Editing() const;
    // The field could be written once the dataset is in edit mode.
    bool CanModify() const;
    // Puts the dataset in edit mode when it is not (AutoEdit of the source); returns Editing().
    // Throws what the dataset's Edit throws.
    bool Edit();
    // The control's text differs from the field: written at the next UpdateRecord.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Drops the pending text and shows the field again.
    void Reset();
    // Writes the pending text now (OnUpdateData) while the dataset is editing.
    void UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void activeChanged() override;
    void stateChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled(int distance) override;
    void recordChanged() override;
    void fieldChanged(db::Field& field) override;
    void updateRecord() override;
    void layoutChanged() override;

private:
    void findField();
    void showField();
    void setEditing();

    QString m_fieldName;
    db::Field* m_field = nullptr;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_editing = false;
    bool m_writing = false;
};

} // namespace ui
