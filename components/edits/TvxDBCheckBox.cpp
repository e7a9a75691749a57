/*
 * Binds a check box to a dataset field through m_link. A data change redraws the tick from the
 * field. A click on a bound box first puts the dataset in edit mode, then toggles, marks the link
 * modified and writes the record at once through OnUpdateData. Unbound, it toggles as a plain
 * check box.
 */
#include "TvxDBCheckBox.h"

#include "TeclasFoco.h"

#include "db/Field.h"
#include "ui/ReportException.h"

#include <QKeyEvent>

TvxDBCheckBox::TvxDBCheckBox(QWidget* parent) : QCheckBox(parent)
{
    m_link.OnDataChange = [this] { mostrarCampo(); };
    m_link.OnUpdateData = [this] {
        db::Field* f = m_link.GetField();
        if (!f)
            return;
        // A Boolean field takes the tick as a bool; any other field takes the ValueChecked or
        // ValueUnchecked text.
        if (f->DataType() == db::FieldType::Boolean)
            f->SetAsBoolean(isChecked());
        else
            f->SetAsString(isChecked() ? m_valueChecked : m_valueUnchecked);
    };
}

TvxDBCheckBox::~TvxDBCheckBox() = default;

void TvxDBCheckBox::mostrarCampo()
{
    if (!m_link.GetDataSource())
        return;
    const db::Field* f = m_link.GetField();
    bool marcada = false;
    // A missing or null field shows unticked. A text field ticks only on a case-insensitive match
    // of ValueChecked: with the defaults "1" ticks, while "0" or "x" do not.
    if (f && !f->IsNull())
        marcada = f->DataType() == db::FieldType::Boolean
                      ? f->AsBoolean()
                      : f->AsString().compare(m_valueChecked, Qt::CaseInsensitive) == 0;
    setChecked(marcada);
}

void TvxDBCheckBox::nextCheckState()
{
    if (m_link.GetDataSource()) {
        try {
            // When the dataset cannot enter edit mode, the box keeps its tick.
            if (!m_link.Edit())
                return;
            QCheckBox::nextCheckState();
            m_link.Modified();
            m_link.UpdateRecord();
        } catch (...) {
            // A dataset error is reported and the link is reset rather than keeping the new tick.
            ui::reportException(std::current_exception());
            m_link.Reset();
        }
        return;
    }
    QCheckBox::nextCheckState();
}

void TvxDBCheckBox::keyPressEvent(QKeyEvent* event)
{
    // Up is held back: it does not toggle the box nor move the focus.
    const auto mover = [this](bool siguiente) {
        if (siguiente)
            focusNextChild();
    };
    if (teclas_foco::moverFoco(*this, *event, m_enterToTab, OnKeyDown, mover)
        || teclas_foco::teclaAnulada(*this, *event, OnKeyDown))
        return;
    QCheckBox::keyPressEvent(event);
}
