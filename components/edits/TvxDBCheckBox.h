#pragma once

#include "ControlDeCampo.h"

#include <QCheckBox>

#include <functional>

namespace db {
class DataSource;
}

// The data check box: ticked when its field holds ValueChecked (a Boolean field: true); a click
// writes ValueChecked or ValueUnchecked through the dataset. Enter and Down move the focus on
// (EnterToTab); Up is held back.
class TvxDBCheckBox : public QCheckBox, public ControlDeCampo {
    Q_OBJECT
public:
    explicit TvxDBCheckBox(QWidget* parent = nullptr);
    ~TvxDBCheckBox() override;

    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }
    const QString& ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const QString& v) { m_valueChecked = v; mostrarCampo(); }
    const QString& ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const QString& v) { m_valueUnchecked = v; mostrarCampo(); }

    std::function<void(TvxDBCheckBox&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override;

private:
    void mostrarCampo();

    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
};
