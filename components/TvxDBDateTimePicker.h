#pragma once

#include "EtiquetasFoco.h"

#include "ui/FieldDataLink.h"

#include <QDateEdit>

#include <functional>

namespace db {
class DataSource;
}

// The data date field: shows its field's date (blank when null), writes the chosen date through
// the dataset. Enter and Down move the focus on, Up back (EnterToTab); F3 opens the calendar.
// Focused it is light yellow and bold, its labels red and bold (Etiqueta).
class TvxDBDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TvxDBDateTimePicker(QWidget* parent = nullptr);
    ~TvxDBDateTimePicker() override;

    db::DataSource* GetDataSource() const { return m_link.GetDataSource(); }
    void SetDataSource(db::DataSource* source) { m_link.SetDataSource(source); }
    const QString& DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& field) { m_link.SetFieldName(field); }

    // The system's date mask ("dd/mm/yyyy": m month, n minute).
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& mask);

    // The date shown; invalid when blank.
    QDate Fecha() const;
    void SetFecha(const QDate& fecha);

    bool EnterToTab() const { return m_enterToTab; }
    void SetEnterToTab(bool on) { m_enterToTab = on; }
    void SetEtiqueta1(QLabel* label) { m_etiquetas.setEtiqueta1(label); }
    void SetEtiqueta2(QLabel* label) { m_etiquetas.setEtiqueta2(label); }
    bool Etiqueta() const { return m_etiquetas.activa(); }
    void SetEtiqueta(bool on) { m_etiquetas.setActiva(on); }

    std::function<void(TvxDBDateTimePicker&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostrarCampo();
    void cambiada();

    ui::FieldDataLink m_link;
    EtiquetasFoco m_etiquetas;
    ColorFoco m_colorFoco;
    QString m_displayFormat;
    bool m_enterToTab = true;
    bool m_mostrando = false;
};
