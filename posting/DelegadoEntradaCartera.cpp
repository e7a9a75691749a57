/*
 * Supplies the in-grid editors of the portfolio entry model: a lookup for the type code, a
 * calendar date edit for the due date and a combo of the four state names, with the standard
 * editors for every other column. createEditor picks the editor by column, while setEditorData and
 * setModelData pick their branch by the editor's widget type, so a new editor class added for a
 * column needs a branch in both. The type lookup has no branch in setEditorData, so it is filled
 * by the standard delegate. Enter on the lookup is caught in eventFilter, which commits and closes
 * the editor itself.
 */
#include "DelegadoEntradaCartera.h"

#include "ModeloEntradaCartera.h"
#include "ModuloDatos.h"

#include "TvxDBEditLookup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>

#include <algorithm>

namespace Asentra {

namespace {

// The four state names in the combo's order; the combo's index and the text stored in the model
// both come from this one list, built once.
const QStringList& NombresEstado()
{
    static const QStringList nombres{QStringLiteral("Inicial"), QStringLiteral("Cobrado"), QStringLiteral("Pagado"),
                                     QStringLiteral("Devuelto")};
    return nombres;
}

} // namespace

DelegadoEntradaCartera::DelegadoEntradaCartera(TDatos& datos, QObject* parent)
    : QStyledItemDelegate(parent), m_datos(datos)
{
}

QWidget* DelegadoEntradaCartera::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    switch (index.column()) {
    case ModeloEntradaCartera::Codigo: {
        auto* tipo = new TvxDBEditLookup(parent);
        tipo->setObjectName(QStringLiteral("vxDBEditLookupTipoCartera"));
        tipo->Control_En_Rejilla = true;
        tipo->setMaxLength(4);
        tipo->SetDataBase(&m_datos.IBDContabilidad);
        tipo->SetSQL({QStringLiteral("SELECT T.CODIGO_TCAR,"), QStringLiteral("T.NOMBRE_TCAR,"),
                      QStringLiteral("T.IDTIPOCARTERA_TCAR"), QStringLiteral("FROM TIPOCARTERA T")});
        tipo->SetFormatoCampos({QStringLiteral("CODIGO_TCAR@4@Cód."), QStringLiteral("NOMBRE_TCAR@35@Nombre")});
        // Confirming a row of the lookup puts that row's trimmed code in the editor's text, which
        // is what setModelData later stores.
        tipo->OnConfirmarCambios = [](TvxDBEditLookup& l) {
            l.setText(l.DataSetResultado().FieldByName(QStringLiteral("CODIGO_TCAR")).AsString().trimmed());
        };
        return tipo;
    }
    case ModeloEntradaCartera::FechaVto: {
        auto* fecha = new QDateEdit(parent);
        fecha->setObjectName(QStringLiteral("vxDBDateFechaVto"));
        fecha->setCalendarPopup(true);
        // Shown as day/month/year, e.g. 05/03/2024, with the calendar popup for picking.
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return fecha;
    }
    case ModeloEntradaCartera::Estado: {
        auto* estado = new QComboBox(parent);
        estado->setObjectName(QStringLiteral("vxDBComboEstado"));
        estado->addItems(NombresEstado());
        return estado;
    }
    default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void DelegadoEntradaCartera::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* fecha = qobject_cast<QDateEdit*>(editor))
        fecha->setDate(index.data(Qt::EditRole).toDate());
    else if (auto* estado = qobject_cast<QComboBox*>(editor))
        estado->setCurrentIndex(std::max(0, static_cast<int>(NombresEstado().indexOf(index.data().toString()))));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DelegadoEntradaCartera::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The lookup's text is stored as it stands, an empty text included; the date is stored as a
    // QDate and the state as its name, not its index.
    if (auto* tipo = qobject_cast<TvxDBEditLookup*>(editor))
        model->setData(index, tipo->text());
    else if (auto* fecha = qobject_cast<QDateEdit*>(editor))
        model->setData(index, fecha->date());
    else if (auto* estado = qobject_cast<QComboBox*>(editor))
        model->setData(index, estado->currentText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

bool DelegadoEntradaCartera::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter on the type lookup commits it here: the lookup would move the focus on, which
    // commits it once more.
    if (evento->type() == QEvent::KeyPress && qobject_cast<TvxDBEditLookup*>(objeto)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            auto* editor = static_cast<QWidget*>(objeto);
            // commitData goes before closeEditor so the value reaches the model before the editor
            // is closed; returning true keeps the key from reaching the lookup.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

} // namespace Asentra
