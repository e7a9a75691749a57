/*
 * Binds a date edit to a dataset field. mostrarCampo puts the field's date in, blank when null,
 * and a change made by the user goes through cambiada, which puts the dataset in edit mode and
 * marks the link modified. On focus out the typed date is confirmed, and UpdateRecord writes it
 * through OnUpdateData: a valid date is stored, anything else clears the field. The calendar's
 * year button is filtered so that it opens a popup grid of years.
 */
#include "TvxDBDateTimePicker.h"

#include "TeclasFoco.h"

#include "db/Field.h"
#include "ui/ReportException.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The calendar's list of years: columns of ten, from ten years before the current one.
constexpr int kAniosPorColumna = 10;
// Three columns of ten make thirty years: in 2025 the list runs from 2015 to 2044.
constexpr int kColumnasAnios = 3;
constexpr int kAniosAntes = 10;

} // namespace

TvxDBDateTimePicker::TvxDBDateTimePicker(QWidget* parent) : EditFecha(parent)
{
    AdmitirEnBlanco();
    // The mask is translated, so Qt gets "dd/MM/yyyy".
    SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    m_link.OnDataChange = [this] { mostrarCampo(); };
    m_link.OnUpdateData = [this] {
        if (db::Field* f = m_link.GetField()) {
            if (Fecha().isValid())
                f->SetAsDate(Fecha());
            else
                f->Clear();
        }
    };
    connect(this, &QDateEdit::dateChanged, this, [this] { cambiada(); });
    // The calendar's year button opens the list of years instead of a spin box.
    if (QCalendarWidget* calendario = calendarWidget()) {
        // The button is found by its object name; if it is not found, the calendar keeps its own
        // year control.
        if (auto* boton = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")))
            boton->installEventFilter(this);
    }
}

bool TvxDBDateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The press opens the list and is consumed. The release is consumed too, so the button never
    // runs its own click.
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == u"qt_calendar_yearbutton") {
        mostrarListaAnios(static_cast<QWidget*>(watched));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"qt_calendar_yearbutton")
        return true;
    return EditFecha::eventFilter(watched, event);
}

void TvxDBDateTimePicker::mostrarListaAnios(QWidget* boton)
{
    QCalendarWidget* calendario = calendarWidget();
    // The list is a popup owned by the button and deleted when it closes, so each press builds a
    // fresh list.
    auto* lista = new QWidget(boton, Qt::Popup);
    lista->setObjectName(QStringLiteral("ListaAnios"));
    lista->setAttribute(Qt::WA_DeleteOnClose);
    auto* rejilla = new QGridLayout(lista);
    rejilla->setSpacing(0);
    rejilla->setContentsMargins(1, 1, 1, 1);
    const int primero = QDate::currentDate().year() - kAniosAntes;
    for (int i = 0; i < kAniosPorColumna * kColumnasAnios; ++i) {
        const int anio = primero + i;
        auto* b = new QToolButton(lista);
        b->setObjectName(QStringLiteral("Anio%1").arg(anio));
        b->setText(QString::number(anio));
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setChecked(anio == calendario->yearShown());
        // Choosing a year keeps the month shown and only moves the calendar's page.
        connect(b, &QToolButton::clicked, lista, [calendario, lista, anio] {
            calendario->setCurrentPage(anio, calendario->monthShown());
            lista->close();
        });
        // Row i % 10, column i / 10: i = 13 lands in the second column, fourth row.
        rejilla->addWidget(b, i % kAniosPorColumna, i / kAniosPorColumna);
    }
    lista->adjustSize();
    lista->move(boton->mapToGlobal(QPoint(0, boton->height())));
    lista->show();
}

TvxDBDateTimePicker::~TvxDBDateTimePicker() = default;

void TvxDBDateTimePicker::SetDisplayFormat(const QString& mask)
{
    m_displayFormat = mask;
    QString qt;
    // Only 'm' and 'n' change meaning: "hh:nn dd/mm" becomes "hh:mm dd/MM".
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

void TvxDBDateTimePicker::mostrarCampo()
{
    // While Edit re-shows the record, the date being typed is kept.
    if (!m_link.GetDataSource() || m_entrandoEdicion)
        return;
    // The flag lets cambiada ignore the dateChanged that SetFecha raises, so showing the field
    // never puts the dataset in edit mode.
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
    // Going into edit mode shows the record again: the date the user is typing stays.
    m_entrandoEdicion = true;
    try {
        editable = m_link.Edit();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    m_entrandoEdicion = false;
    // If edit mode is refused or threw, the field's date is shown again, undoing the change.
    if (!editable) {
        mostrarCampo();
        return;
    }
    m_link.Modified();
}

void TvxDBDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const auto mover = [this](bool siguiente) {
        // The typed date is confirmed before the focus leaves.
        Confirmar();
        // QDateTimeEdit's own focus step walks its sections: the window's focus chain instead.
        QWidget::focusNextPrevChild(siguiente);
    };
    if (teclas_foco::moverFoco(*this, *event, m_enterToTab, OnKeyDown, mover))
        return;
    int key = event->key();
    if (key == Qt::Key_F3) {
        // The calendar opens as a press on the control's drop-down arrow opens it.
        QStyleOptionComboBox opcion;
        opcion.initFrom(this);
        opcion.editable = true;
        opcion.subControls = QStyle::SC_All;
        const QPoint flecha =
            style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, this).center();
        QMouseEvent abrir(QEvent::MouseButtonPress, flecha, mapToGlobal(flecha), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&abrir);
        // OnKeyDown still sees F3 afterwards; a key it changes is not used further.
        if (OnKeyDown)
            OnKeyDown(*this, key, event->modifiers());
        return;
    }
    if (teclas_foco::teclaAnulada(*this, *event, OnKeyDown))
        return;
    EditFecha::keyPressEvent(event);
}

void TvxDBDateTimePicker::focusInEvent(QFocusEvent* event)
{
    m_etiquetas.resaltar(true);
    m_colorFoco.entrar(*this, true);
    EditFecha::focusInEvent(event);
}

void TvxDBDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    // Unless SalidaPasajera holds for this focus loss, the typed date is confirmed before it is
    // written.
    if (!SalidaPasajera(*event))
        Confirmar();
    try {
        m_link.UpdateRecord();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    m_etiquetas.restaurarColorQuitarNegrita();
    m_colorFoco.salir(*this);
    EditFecha::focusOutEvent(event);
}
