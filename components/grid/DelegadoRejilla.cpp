/*
 * Draws and edits the cells of a TvxDBGrid. Check-box and picture columns come from the grid's
 * per-field tables, keyed by the upper-case field name; colours and extra drawing come from the
 * grid's callbacks. Check-box columns toggle in editorEvent and never open an editor. Date columns
 * edit in an EditFecha, and other columns in the base editor. Values go through the model's
 * ValueRole or EditRole only when they changed, and a failure while writing is reported and
 * swallowed. PieRejilla draws the footer texts lined up under the visible header sections.
 */
#include "DelegadoRejilla.h"

#include "EditFecha.h"
#include "TvxDBGrid.h"

#include "db/Field.h"
#include "fmt/FormatSettings.h"
#include "ui/DataSetModel.h"
#include "ui/ReportException.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// This is the key of the grid's check-box and picture tables, where field names are held in upper
// case.
QString clave(const db::Field& f)
{
    return f.FieldName().toUpper();
}

// The date a cell holds; invalid when blank.
QDate fechaDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// Gives a cell value as text, the way the check-box and picture tables hold it; booleans become
// "1" and "0" so that a check-box entry can name them.
QString textoValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

} // namespace

DelegadoRejilla::DelegadoRejilla(TvxDBGrid& rejilla) : QStyledItemDelegate(&rejilla), m_rejilla(rejilla)
{
}

void DelegadoRejilla::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem opcion = option;
    initStyleOption(&opcion, index);
    const db::Field* campo = m_rejilla.ColumnField(index.column());
    // The callback may change the font and the colours. An invalid QColor means it left that
    // colour alone, so only valid ones replace the style's colours.
    if (campo && m_rejilla.OnCalcCellColors) {
        QColor fondo = opcion.backgroundBrush.style() != Qt::NoBrush ? opcion.backgroundBrush.color()
                                                                     : QColor();
        QColor texto;
        QFont fuente = opcion.font;
        m_rejilla.OnCalcCellColors(m_rejilla, index.row(), *campo,
                                   index == m_rejilla.currentIndex(), fuente, fondo, texto);
        opcion.font = fuente;
        if (fondo.isValid())
            opcion.backgroundBrush = fondo;
        if (texto.isValid())
            opcion.palette.setColor(QPalette::Text, texto);
    }
    const QString k = campo ? clave(*campo) : QString();
    // A check-box entry is "ticked;unticked", and its first part is the value drawn as ticked. A
    // picture entry maps a value's text to an index in m_imagenes.
    const auto marca = m_rejilla.m_checkBoxes.constFind(k);
    const auto imagenes = m_rejilla.m_imagenesPorCampo.constFind(k);
    if (campo && (marca != m_rejilla.m_checkBoxes.cend() || imagenes != m_rejilla.m_imagenesPorCampo.cend())) {
        // The text is cleared so the style draws only the background and the selection; the box or
        // the picture is then drawn on top.
        opcion.text.clear();
        QStyle* estilo = opcion.widget ? opcion.widget->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &opcion, painter, opcion.widget);
        const QString valor = textoValor(index.data(ui::DataSetModel::ValueRole));
        if (marca != m_rejilla.m_checkBoxes.cend()) {
            QStyleOptionButton caja;
            const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opcion.widget);
            // The box is centred in the cell. With a 13-pixel indicator and a cell centred at x
            // 50, it spans x 44 to 56.
            caja.rect = QRect(opcion.rect.center().x() - lado / 2, opcion.rect.center().y() - lado / 2,
                              lado, lado);
            caja.state = QStyle::State_Enabled |
                         (valor == marca->section(u';', 0, 0) ? QStyle::State_On : QStyle::State_Off);
            estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caja, painter, opcion.widget);
        } else {
            // A value with no picture gives -1, and an index outside the image list draws nothing,
            // so the cell shows only its background.
            const int i = imagenes->value(valor, -1);
            if (i >= 0 && i < m_rejilla.m_imagenes.size()) {
                const QPixmap& p = m_rejilla.m_imagenes[i];
                painter->drawPixmap(opcion.rect.center().x() - p.width() / 2,
                                    opcion.rect.center().y() - p.height() / 2, p);
            }
        }
    } else {
        QStyledItemDelegate::paint(painter, opcion, index);
    }
    if (campo && m_rejilla.OnDrawColumnCell) {
        // save and restore stop pen, brush and clip changes made by the callback from reaching
        // later cells.
        painter->save();
        m_rejilla.OnDrawColumnCell(m_rejilla, *painter, opcion.rect, campo->Index(), *campo, opcion.state);
        painter->restore();
    }
}

bool DelegadoRejilla::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const db::Field* campo = m_rejilla.ColumnField(index.column());
    const auto marca = campo ? m_rejilla.m_checkBoxes.constFind(clave(*campo))
                             : m_rejilla.m_checkBoxes.cend();
    if (marca == m_rejilla.m_checkBoxes.cend())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Only a mouse release in the cell or the Space key toggles the value. Other events, and cells
    // that are not editable or lie in a read-only column, return false and change nothing.
    const bool pulsada =
        event->type() == QEvent::MouseButtonRelease ||
        (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (!pulsada || !(index.flags() & Qt::ItemIsEditable) || m_rejilla.columnaSoloLectura(index.column()))
        return false;
    const QString marcada = marca->section(u';', 0, 0);
    const QString desmarcada = marca->section(u';', 1, 1);
    const QString valor = textoValor(index.data(ui::DataSetModel::ValueRole));
    try {
        // Any value other than the ticked one counts as unticked, so a blank or unknown value is
        // written as ticked on its first toggle. The method returns true even after a reported
        // failure.
        model->setData(index, valor == marcada ? desmarcada : marcada, ui::DataSetModel::ValueRole);
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    return true;
}

QWidget* DelegadoRejilla::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const db::Field* campo = m_rejilla.ColumnField(index.column());
    // Returning no editor keeps the cell closed, so read-only, check-box and picture columns are
    // never edited in place.
    if (!campo || m_rejilla.columnaSoloLectura(index.column()) ||
        m_rejilla.m_checkBoxes.contains(clave(*campo)) ||
        m_rejilla.m_imagenesPorCampo.contains(clave(*campo)))
        return nullptr;
    if (campo->DataType() == db::FieldType::Date || campo->DataType() == db::FieldType::DateTime) {
        // A blank cell stays blank unless a date is typed into it.
        auto* fecha = new EditFecha(parent);
        fecha->AdmitirEnBlanco();
        return fecha;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Floating-point editors send their key presses through eventFilter, which handles both
    // decimal keys.
    if (campo->IsFloat())
        editor->installEventFilter(const_cast<DelegadoRejilla*>(this));
    return editor;
}

void DelegadoRejilla::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* fecha = qobject_cast<EditFecha*>(editor)) {
        const QVariant v = index.data(ui::DataSetModel::ValueRole);
        // An EditFecha gets the cell's date, or an invalid date for a blank cell, instead of the
        // base class's filling.
        fecha->SetFecha(fechaDe(v));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DelegadoRejilla::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const
{
    try {
        if (auto* fecha = qobject_cast<EditFecha*>(editor)) {
            // The delegate commits before the editor sees the key or the focus leaving: the
            // typed text is taken (or refused) here. A cell left with its own date (or blank)
            // is not written: the row is not edited for nothing.
            fecha->Confirmar();
            if (fecha->Fecha() != fechaDe(index.data(ui::DataSetModel::ValueRole)))
                model->setData(index, fecha->Fecha().isValid() ? QVariant(fecha->Fecha()) : QVariant(),
                               ui::DataSetModel::ValueRole);
        }
        else if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
            // Comparing against the EditRole text keeps an unchanged cell from putting the row
            // into editing.
            if (linea->text() != index.data(Qt::EditRole).toString())
                model->setData(index, linea->text(), Qt::EditRole);
        } else
            QStyledItemDelegate::setModelData(editor, model, index);
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

bool DelegadoRejilla::eventFilter(QObject* object, QEvent* event)
{
    if (auto* fecha = qobject_cast<EditFecha*>(object)) {
        // A date cell behaves as the date field: the context menu or another program coming
        // forward leaves a half-typed date as it is (the base would commit and close the
        // cell); Escape drops what was typed without a word before the cell closes.
        if (event->type() == QEvent::FocusOut && EditFecha::SalidaPasajera(*static_cast<QFocusEvent*>(event)))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            fecha->Descartar();
        return QStyledItemDelegate::eventFilter(object, event);
    }
    // In a floating-point column "." and "," both type the process decimal separator.
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        auto* linea = qobject_cast<QLineEdit*>(object);
        const QString t = tecla->text();
        // Only a lone "." or "," is replaced. Returning true swallows the original key, so only
        // the separator appears.
        if (linea && (t == QStringLiteral(".") || t == QStringLiteral(","))) {
            // The separator comes from fmt::formatSettings, so it follows the program's number
            // format whichever of the two keys was typed.
            linea->insert(QString(fmt::formatSettings().decimalSeparator));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

PieRejilla::PieRejilla(TvxDBGrid& rejilla) : QWidget(&rejilla), m_rejilla(rejilla)
{
    // The footer fills its own background with the palette's Button colour before paintEvent draws
    // on it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void PieRejilla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel line in the Mid colour separates the footer from the grid above it.
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* cabecera = m_rejilla.horizontalHeader();
    // Section positions are relative to the viewport. Adding the viewport's x minus the footer's
    // x, both in grid coordinates, moves them into the footer. With the viewport at x 20 and the
    // footer at x 0, a section at 0 is drawn from x 23 once the 3-pixel inset is added.
    const int desplazamiento = m_rejilla.viewport()->x() - x();
    for (int c = 0; c < m_rejilla.model()->columnCount(); ++c) {
        const db::Field* campo = m_rejilla.ColumnField(c);
        // Columns without a field, hidden columns and columns with no footer text are skipped.
        if (!campo || cabecera->isSectionHidden(c))
            continue;
        const QString texto = m_rejilla.ColumnFooter(campo->FieldName());
        if (texto.isEmpty())
            continue;
        const QRect r(cabecera->sectionViewportPosition(c) + desplazamiento + 3, 1,
                      cabecera->sectionSize(c) - 6, height() - 2);
        p.drawText(r, (campo->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texto);
    }
}
