/*
 * Supplies the entry grid's cell editors by column: database lookups for the portfolio type code
 * and the bank account, a date editor for the due date, a combo of state names for the state, and
 * the standard editors elsewhere. setEditorData and setModelData tell the editors apart by their
 * class, not by column. eventFilter lets Enter on a lookup commit and close it at once.
 */
#include "DelegadoEntradaCartera.h"

#include "EditFecha.h"
#include "ModeloEntradaCartera.h"
#include "ModuloDatos.h"

#include "TvxDBEditLookup.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

namespace Asentra {

namespace {

// The model holds the state as one of these names. setEditorData finds the stored text in this
// list, and setModelData writes the chosen name back.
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
    case ModeloEntradaCartera::Codigo:
        // The SQL comes in pieces with the code first, because the confirm hook reads field 0. The
        // type code is limited to 4 characters.
        return Busqueda(parent, QStringLiteral("vxDBEditLookupTipoCartera"),
                        {QStringLiteral("SELECT T.CODIGO_TCAR,"), QStringLiteral("T.NOMBRE_TCAR,"),
                         QStringLiteral("T.IDTIPOCARTERA_TCAR"), QStringLiteral("FROM TIPOCARTERA T")},
                        {QStringLiteral("CODIGO_TCAR@4@Cód."), QStringLiteral("NOMBRE_TCAR@35@Nombre")}, 4);
    case ModeloEntradaCartera::Banco:
        // Bank codes take up to 12 characters, the width the portfolio's bank columns are cut to
        // when written.
        return Busqueda(parent, QStringLiteral("vxDBEditLookupBanco"),
                        {QStringLiteral("SELECT C.CODIGO_CTA,"), QStringLiteral("C.NOMBRE_CTA,"),
                         QStringLiteral("C.IDCUENTASAUXILIARES_CTA"), QStringLiteral("FROM CUENTASAUXILIARES C")},
                        {QStringLiteral("CODIGO_CTA@12@Código"), QStringLiteral("NOMBRE_CTA@50@Nombre")}, 12);
    case ModeloEntradaCartera::FechaVto: {
        auto* fecha = new EditFecha(parent);
        fecha->setObjectName(QStringLiteral("vxDBDateFechaVto"));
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

TvxDBEditLookup* DelegadoEntradaCartera::Busqueda(QWidget* parent, const QString& nombre, const QStringList& sql,
                                                  const QStringList& columnas, int ancho) const
{
    auto* busqueda = new TvxDBEditLookup(parent);
    busqueda->setObjectName(nombre);
    busqueda->Control_En_Rejilla = true;
    busqueda->setMaxLength(ancho);
    busqueda->SetDataBase(&m_datos.IBDContabilidad);
    busqueda->SetSQL(sql);
    busqueda->SetFormatoCampos(columnas);
    // The code of the row chosen; the model checks it.
    busqueda->OnConfirmarCambios = [](TvxDBEditLookup& l) {
        // Only the trimmed code goes into the editor's text; setModelData passes it on and the
        // model decides whether it is valid.
        l.setText(l.DataSetResultado().Fields(0).AsString().trimmed());
    };
    return busqueda;
}

void DelegadoEntradaCartera::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* fecha = qobject_cast<EditFecha*>(editor))
        fecha->setDate(index.data(Qt::EditRole).toDate());
    else if (auto* estado = qobject_cast<QComboBox*>(editor))
        estado->setCurrentIndex(std::max(0, static_cast<int>(NombresEstado().indexOf(index.data().toString()))));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DelegadoEntradaCartera::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Lookups are tested before the other editor classes. Their text reaches the model unchanged,
    // empty included.
    if (auto* tipo = qobject_cast<TvxDBEditLookup*>(editor))
        model->setData(index, tipo->text());
    else if (auto* fecha = qobject_cast<EditFecha*>(editor)) {
        // The delegate commits before the editor sees the key or the focus leaving.
        fecha->Confirmar();
        // Confirmar runs first so the date written is the one the editor has settled on, not its
        // half-typed text.
        model->setData(index, fecha->date());
    }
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
            // commitData comes before closeEditor so the value reaches the model before the editor
            // is closed.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Returning true consumes the key, so the lookup never acts on it. Every other key and
            // event goes on to the base filter.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

} // namespace Asentra
