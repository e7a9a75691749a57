/*
 * A date editor bound to one dataset field through m_link, with the blank date stored as the
 * control's minimum date and shown as a single space. When the field's data changes, mostrarCampo
 * copies the field into the control. A date changed by the user goes through cambiada, which puts
 * the dataset in edit mode and marks the link modified. Leaving the control calls UpdateRecord,
 * whose update callback stores the date in the field or clears it. m_mostrando keeps the refresh
 * from mostrarCampo from being taken for a user edit.
 */
#include "TvxDBDateTimePicker.h"

#include "db/Field.h"
#include "ui/ReportException.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The blank date: the lowest the control takes, shown as a blank text.
const QDate kVacia(1899, 12, 30);

} // namespace

TvxDBDateTimePicker::TvxDBDateTimePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The minimum date together with the special value text makes the lowest date render as " ";
    // Fecha maps it back to an invalid date.
    setMinimumDate(kVacia);
    setSpecialValueText(QStringLiteral(" "));
    SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    m_link.OnDataChange = [this] { mostrarCampo(); };
    // When the record is written, a blank control clears the field instead of storing the
    // 1899-12-30 placeholder.
    m_link.OnUpdateData = [this] {
        if (db::Field* f = m_link.GetField()) {
            if (Fecha().isValid())
                f->SetAsDate(Fecha());
            else
                f->Clear();
        }
    };
    // Every dateChanged goes through cambiada, including the ones SetFecha emits while
    // mostrarCampo runs.
    connect(this, &QDateEdit::dateChanged, this, [this] { cambiada(); });
}

TvxDBDateTimePicker::~TvxDBDateTimePicker() = default;

void TvxDBDateTimePicker::SetDisplayFormat(const QString& mask)
{
    m_displayFormat = mask;
    QString qt;
    // Qt reads "m" as minutes and "M" as months, so the two letters are swapped from the system
    // mask: "dd/mm/yyyy" becomes "dd/MM/yyyy", and "hh:nn" becomes "hh:mm".
    for (const QChar c : mask) {
        if (c == u'm')
            qt += u'M';
        else if (c == u'n')
            qt += u'm';
        else
            qt += c;
    }
    setDisplayFormat(qt);
}

QDate TvxDBDateTimePicker::Fecha() const
{
    return date() == kVacia ? QDate() : date();
}

void TvxDBDateTimePicker::SetFecha(const QDate& fecha)
{
    // An invalid date selects the minimum, which displays blank.
    setDate(fecha.isValid() ? fecha : kVacia);
}

void TvxDBDateTimePicker::mostrarCampo()
{
    // Without a data source the control keeps whatever date it holds.
    if (!m_link.GetDataSource())
        return;
    // The flag spans SetFecha, so the dateChanged it emits does not put the dataset into edit
    // mode.
    m_mostrando = true;
    db::Field* f = m_link.GetField();
    SetFecha(f && !f->IsNull() ? f->AsDate() : QDate());
    m_mostrando = false;
}

void TvxDBDateTimePicker::cambiada()
{
    if (m_mostrando || !m_link.GetDataSource())
        return;
    bool editable = false;
    try {
        editable = m_link.Edit();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    if (!editable) {
        // When the dataset cannot edit, the user's change is undone by showing the field's value
        // again.
        mostrarCampo();
        return;
    }
    m_link.Modified();
}

void TvxDBDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const bool avanzar = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (m_enterToTab && (avanzar || key == Qt::Key_Up)) {
        // QDateTimeEdit's own focus step walks its sections: the window's focus chain instead.
        QWidget::focusNextPrevChild(avanzar);
        // The handler runs after the focus has already moved, so setting key here changes nothing.
        if (OnKeyDown)
            OnKeyDown(*this, key, event->modifiers());
        return;
    }
    if (key == Qt::Key_F3) {
        // The calendar opens as a press on the control's drop-down arrow opens it.
        QStyleOptionComboBox opcion;
        opcion.initFrom(this);
        opcion.editable = true;
        opcion.subControls = QStyle::SC_All;
        const QPoint flecha =
            style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, this).center();
        // The press is placed at the arrow's centre, given in both widget and global coordinates.
        QMouseEvent abrir(QEvent::MouseButtonPress, flecha, mapToGlobal(flecha), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&abrir);
        if (OnKeyDown)
            OnKeyDown(*this, key, event->modifiers());
        return;
    }
    if (OnKeyDown) {
        OnKeyDown(*this, key, event->modifiers());
        // A handler that sets key to 0 consumes it, and QDateEdit never sees it.
        if (key == 0)
            return;
    }
    QDateEdit::keyPressEvent(event);
}

void TvxDBDateTimePicker::focusInEvent(QFocusEvent* event)
{
    m_etiquetas.resaltar(true);
    m_colorFoco.entrar(*this, true);
    QDateEdit::focusInEvent(event);
}

void TvxDBDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    try {
        // Pending changes go into the record when the focus leaves. An error is reported rather
        // than raised, so the colours are still restored and the base handler still runs.
        m_link.UpdateRecord();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    m_etiquetas.restaurarColorQuitarNegrita();
    m_colorFoco.salir(*this);
    QDateEdit::focusOutEvent(event);
}
