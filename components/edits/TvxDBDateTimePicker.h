#pragma once

#include "ControlDeCampo.h"

#include "EditFecha.h"

#include <functional>

namespace db {
class DataSource;
}

// The data date field: shows its field's date (blank when null), writes the chosen date through
// the dataset. It takes a typed date as every date field does (EditFecha); emptied, it is blank.
// Enter and Down move the focus on, Up back (EnterToTab); F3 opens the calendar.
// A year typed with one or two digits is of the century that starts in 2000 ("26" is 2026).
// The calendar's year button lists the years in columns of ten, from ten years back.
// Focused it is light yellow and bold, its labels red and bold (Etiqueta).
class TvxDBDateTimePicker : public EditFecha, public ControlDeCampoConEtiquetas {
    Q_OBJECT
public:
    explicit TvxDBDateTimePicker(QWidget* parent = nullptr);
    ~TvxDBDateTimePicker() override;

    // The system's date mask ("dd/mm/yyyy": m month, n minute).
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& mask);

    std::function<void(TvxDBDateTimePicker&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostrarCampo();
    void cambiada();
    void mostrarListaAnios(QWidget* boton);

    ColorFoco m_colorFoco;
    QString m_displayFormat;
    bool m_mostrando = false;
    bool m_entrandoEdicion = false;
};
