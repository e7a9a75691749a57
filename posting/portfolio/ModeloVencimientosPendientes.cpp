/*
 * Table model over a VencimientosPendientes list in which the only edits are ticking a maturity
 * and, on a ticked row, typing the amount settled now. Data and headers are read through the
 * shared list by row index. setData forwards a tick or an amount to the list, which may answer
 * with a notice. Every forwarded change repaints the row and emits totalesCambiados, even when a
 * notice comes back, so the grid shows whatever the list kept. Sorting and removal wrap the list's
 * own change in Qt's reset or remove notifications.
 */
#include "ModeloVencimientosPendientes.h"

#include "VencimientosPendientes.h"

#include "fmt/Conversion.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <QBrush>
#include <QFont>

#include <optional>

namespace Asentra {

namespace {

// Both amount columns share this grouped, two-decimal format.
QString importe(double valor) { return fmt::FormatFloat(QStringLiteral("#,##0.00"), valor); }

// Exact, case-sensitive match on the state letter; any other code is shown as it stands.
QString estado(const QString& codigo)
{
    if (codigo == u"I")
        return QStringLiteral("Inicial");
    if (codigo == u"C")
        return QStringLiteral("Cobrado");
    if (codigo == u"P")
        return QStringLiteral("Pagado");
    if (codigo == u"D")
        return QStringLiteral("Devuelto");
    return codigo;
}

} // namespace

ModeloVencimientosPendientes::ModeloVencimientosPendientes(VencimientosPendientes& pendientes, QObject* parent)
    : ModeloVencimientos(parent), m_pendientes(pendientes)
{
}

int ModeloVencimientosPendientes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_pendientes.Filas().size());
}

int ModeloVencimientosPendientes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

QVariant ModeloVencimientosPendientes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The row index goes straight into Filas after the bounds check above, so the model and the
    // list must share row order.
    const FilaPendiente& f = m_pendientes.Filas()[static_cast<std::size_t>(index.row())];
    const VencimientoCartera& v = f.vencimiento;
    const int columna = index.column();
    if (role == Qt::CheckStateRole && columna == Cobrar)
        return f.cobrar ? Qt::Checked : Qt::Unchecked;
    // Both amount columns are right-aligned and bold; the settled amount is also drawn in red.
    if (role == Qt::TextAlignmentRole && (columna == Importe || columna == ImporteACobrar))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && (columna == Importe || columna == ImporteACobrar)) {
        QFont negrita;
        negrita.setBold(true);
        return negrita;
    }
    if (role == Qt::ForegroundRole && columna == ImporteACobrar)
        return QBrush(Qt::red);
    // Only the settled amount is editable, and its editor gets the raw number rather than the
    // formatted text.
    if (role == Qt::EditRole && columna == ImporteACobrar)
        return f.importeACobrar;
    // Other roles stop here; the columns below answer DisplayRole only.
    if (role != Qt::DisplayRole)
        return {};
    switch (columna) {
    // The line number each row had when the list was loaded, kept whatever the sort order.
    case Linea: return f.linea;
    case Cartera: return v.nombreCartera;
    case Banco: return v.banco;
    case Descripcion: return v.conceptoDescripcion;
    case FechaVto: return fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.fecha);
    case Vto: return v.numero;
    case Importe: return importe(v.importe);
    case Estado: return estado(v.estado);
    case ImporteACobrar: return importe(f.importeACobrar);
    default: return {};
    }
}

QVariant ModeloVencimientosPendientes::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header repeats the load line number, so the fixed column stays in view when the
    // grid scrolls sideways.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return m_pendientes.Filas()[static_cast<std::size_t>(section)].linea;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool cobros = m_pendientes.Cobros();
    switch (section) {
    case Linea: return QStringLiteral("L");
    case Cartera: return QStringLiteral("Cartera");
    case Banco: return QStringLiteral("Banco");
    case Descripcion: return QStringLiteral("Descripción");
    case FechaVto: return QStringLiteral("Fecha Vto.");
    case Vto: return QStringLiteral("Vto.");
    case Importe: return QStringLiteral("Importe");
    case Estado: return QStringLiteral("Estado");
    case Cobrar: return cobros ? QStringLiteral("¿Cobrar?") : QStringLiteral("¿Pagar?");
    // The settled-amount label also follows whether the list handles collections or payments.
    case ImporteACobrar: return cobros ? QStringLiteral("COBRADO") : QStringLiteral("PAGADO");
    default: return {};
    }
}

Qt::ItemFlags ModeloVencimientosPendientes::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    if (index.column() == Cobrar)
        f |= Qt::ItemIsUserCheckable;
    // The amount can be edited only while its row is ticked; unticking a row makes the amount
    // read-only again.
    if (index.column() == ImporteACobrar && m_pendientes.Filas()[static_cast<std::size_t>(index.row())].cobrar)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloVencimientosPendientes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    QString texto;
    // Ticking may itself produce a notice from the list.
    if (index.column() == Cobrar && role == Qt::CheckStateRole)
        texto = m_pendientes.Marcar(index.row(), value.toInt() == Qt::Checked);
    else if (index.column() == ImporteACobrar && role == Qt::EditRole) {
        bool esNumero = false;
        // The variant is first converted as a number. Text then replaces that result with
        // fmt::TryStrToFloat, so "50,00" is read the way the user writes it. A non-text value that
        // fails to convert is cleared.
        std::optional<double> valor = value.toDouble(&esNumero);
        // Typed text as the user writes numbers ("50,00").
        if (value.typeId() == QMetaType::QString)
            valor = fmt::TryStrToFloat(value.toString());
        else if (!esNumero)
            valor.reset();
        // An unreadable amount is refused without touching the list or emitting anything.
        if (!valor)
            return false;
        texto = m_pendientes.FijarImporteACobrar(index.row(), *valor);
    } else
        return false;
    // The row is repainted before the notice is checked, so the grid shows what the list kept
    // after refusing or adjusting the value.
    cambiada(index.row());
    if (!texto.isEmpty())
        emit aviso(texto);
    // A change counts as accepted only when the list returned no notice.
    return texto.isEmpty();
}

void ModeloVencimientosPendientes::Quitar(int fila)
{
    beginRemoveRows({}, fila, fila);
    m_pendientes.Quitar(fila);
    endRemoveRows();
    emit totalesCambiados();
}

void ModeloVencimientosPendientes::Ordenar(int columna, bool ascendente)
{
    // Indexed by Columna, so this list must keep the enum's order and length: column 0 (Linea)
    // sorts by load order.
    static constexpr CampoVencimiento campos[Columnas] = {
        CampoVencimiento::Linea,   CampoVencimiento::NombreCartera, CampoVencimiento::Banco,
        CampoVencimiento::Descripcion, CampoVencimiento::FechaVto, CampoVencimiento::Numero,
        CampoVencimiento::Importe, CampoVencimiento::Estado,        CampoVencimiento::Cobrar,
        CampoVencimiento::ImporteACobrar};
    if (columna < 0 || columna >= Columnas)
        return;
    // A reset, because sorting can move every row at once.
    beginResetModel();
    m_pendientes.Ordenar(campos[columna], ascendente);
    endResetModel();
}

// Both amounts and the tick live on the same row, so the whole row is repainted.
void ModeloVencimientosPendientes::cambiada(int fila)
{
    emit dataChanged(index(fila, 0), index(fila, Columnas - 1));
    emit totalesCambiados();
}

} // namespace Asentra
