/*
 * Table model that shows the maturities held in an EntradaCartera and turns grid edits into calls
 * on it. Every read and write goes through the referenced EntradaCartera by row index, so the
 * model keeps no rows of its own. Typed text is parsed here (state names, numbers, dates) before
 * the entry is changed. Each accepted change ends in cambiada, which repaints the row and emits
 * totalesCambiados so the window can recompute its totals. Insertions, removals and sorting wrap
 * the entry's own change in Qt's begin/end calls so attached views stay in step with the rows.
 */
#include "ModeloEntradaCartera.h"

#include "EntradaCartera.h"

#include "fmt/Conversion.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <QBrush>
#include <QFont>

#include <optional>

namespace Asentra {

namespace {

// The states a maturity may be in, by letter, as the grid names them.
const struct {
    // The one-letter code stored in a maturity's estado, compared directly against a QString.
    const char16_t* letra;
    // The name shown in the grid, and the text a typed state is matched against by its start.
    const char* nombre;
} kEstados[] = {{u"I", "Inicial"}, {u"C", "Cobrado"}, {u"P", "Pagado"}, {u"D", "Devuelto"}};

// Exact, case-sensitive match on the stored letter; a letter not in the table is shown as it
// stands, e.g. "X" displays "X".
QString NombreEstado(const QString& letra)
{
    for (const auto& e : kEstados) {
        if (letra == e.letra)
            return QString::fromLatin1(e.nombre);
    }
    return letra;
}

// The letter of a state typed by its letter or by (the start of) its name.
std::optional<QString> LetraEstado(const QString& texto)
{
    // Surrounding blanks are dropped so " cob " still matches, and blank input gives no state,
    // which makes setData refuse the edit.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The first table entry that fits wins, checked in table order: "pa" skips Inicial and Cobrado
    // and gives "P"; "c" matches "Cobrado" by its start and gives "C".
    for (const auto& e : kEstados) {
        if (QString::fromLatin1(e.nombre).startsWith(t, Qt::CaseInsensitive)
            || t.compare(QString::fromUtf16(e.letra), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(e.letra);
    }
    // Nothing matched: setData refuses the edit and the row keeps its state.
    return std::nullopt;
}

// Text is parsed by fmt::TryStrToFloat, the way a user writes numbers; other variants use
// QVariant's own conversion, and a failed conversion gives nullopt.
std::optional<double> Numero(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QString)
        return fmt::TryStrToFloat(valor.toString());
    bool esNumero = false;
    const double d = valor.toDouble(&esNumero);
    return esNumero ? std::optional<double>(d) : std::nullopt;
}

} // namespace

ModeloEntradaCartera::ModeloEntradaCartera(EntradaCartera& entrada, QObject* parent)
    : ModeloVencimientos(parent), m_entrada(entrada)
{
}

// A flat table: only the invisible root has children, one per row of the entry.
int ModeloEntradaCartera::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entrada.Filas().size());
}

int ModeloEntradaCartera::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

QVariant ModeloEntradaCartera::data(const QModelIndex& index, int role) const
{
    // The row check keeps a stale index, left over after a removal, from reading past the end of
    // Filas.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FilaPendiente& f = m_entrada.Filas()[static_cast<std::size_t>(index.row())];
    const VencimientoCartera& v = f.vencimiento;
    const int columna = index.column();
    // The tick exists only in the Cobrar column; other columns give no check state, so no box is
    // drawn there.
    if (role == Qt::CheckStateRole && columna == Cobrar)
        return f.cobrar ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && columna == Importe)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Editors get raw values here (a double, a date, the state letter) rather than the formatted
    // text. Other columns fall through and edit the same text they display.
    if (role == Qt::EditRole) {
        switch (columna) {
        case Importe: return v.importe;
        case FechaVto: return v.fecha;
        case Estado: return v.estado;
        default: break;
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (columna) {
    case Vto: return v.numero;
    case Codigo: return v.codigoCartera;
    case Cartera: return v.nombreCartera;
    // Thousands grouping and two decimals, using the pattern in fmt::FormatFloat.
    case Importe: return fmt::FormatFloat(QStringLiteral("#,##0.00"), v.importe);
    case FechaVto: return fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.fecha);
    case Descripcion: return v.conceptoDescripcion;
    case Banco: return v.banco;
    // The stored letter is shown by its name; the editor still gets the letter through EditRole
    // above.
    case Estado: return NombreEstado(v.estado);
    default: return {};
    }
}

QVariant ModeloEntradaCartera::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header carries each row's maturity number, so the number stays visible when the
    // grid scrolls sideways.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return m_entrada.Filas()[static_cast<std::size_t>(section)].vencimiento.numero;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Vto: return QStringLiteral("Vto.");
    case Codigo: return QStringLiteral("Cod.");
    case Cartera: return QStringLiteral("Cartera");
    case Importe: return QStringLiteral("Importe");
    case FechaVto: return QStringLiteral("Fecha Vto.");
    case Descripcion: return QStringLiteral("Descripción");
    case Banco: return QStringLiteral("Banco");
    case Estado: return QStringLiteral("Estado");
    // The label follows whether the entry handles collections or payments.
    case Cobrar: return m_entrada.Cobros() ? QStringLiteral("¿Cobrar?") : QStringLiteral("¿Pagar?");
    default: return {};
    }
}

Qt::ItemFlags ModeloEntradaCartera::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    // The tick column is checkable but never text-editable.
    if (index.column() == Cobrar)
        return f | Qt::ItemIsUserCheckable;
    // Only the maturity number and the type's name are read-only. The name follows from the type
    // code.
    if (index.column() != Vto && index.column() != Cartera)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloEntradaCartera::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int fila = index.row();
    // A tick is applied as soon as it arrives, with no parsing and no notice.
    if (index.column() == Cobrar && role == Qt::CheckStateRole) {
        m_entrada.Marcar(fila, value.toInt() == Qt::Checked);
        cambiada(fila);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    QString aviso;
    switch (index.column()) {
    // An empty code is refused outright, so the row keeps its type.
    case Codigo:
        // Left empty, the row keeps its type.
        if (value.toString().trimmed().isEmpty())
            return false;
        // The entry answers with notice text when it refuses the code; that text is checked after
        // the switch.
        aviso = m_entrada.FijarCodigoCartera(fila, value.toString());
        break;
    case Importe: {
        const std::optional<double> importe = Numero(value);
        if (!importe)
            return false;
        m_entrada.FijarImporte(fila, *importe);
        break;
    }
    case FechaVto: {
        // Text goes through fmt::TryStrToDateTime. If parsing fails, an invalid QDateTime gives an
        // invalid date, and the edit is refused at the next check.
        const QDate fecha = value.typeId() == QMetaType::QString ? fmt::TryStrToDateTime(value.toString())
                                                                      .value_or(QDateTime())
                                                                      .date()
                                                                : value.toDate();
        if (!fecha.isValid())
            return false;
        m_entrada.FijarFecha(fila, fecha);
        break;
    }
    case Descripcion: m_entrada.FijarDescripcion(fila, value.toString()); break;
    // The entry reports a bank it refuses by returning false; the row keeps its bank.
    case Banco:
        if (!m_entrada.FijarBanco(fila, value.toString()))
            return false;
        break;
    case Estado: {
        const std::optional<QString> letra = LetraEstado(value.toString());
        if (!letra)
            return false;
        m_entrada.FijarEstado(fila, *letra);
        break;
    }
    // Vto, Cartera and Cobrar under EditRole, and any column past the enum, are refused.
    default: return false;
    }
    // Only the Codigo case can fill aviso. A refused code is handed to the window without emitting
    // dataChanged, and false is returned.
    if (!aviso.isEmpty()) {
        emit this->aviso(aviso);
        return false;
    }
    cambiada(fila);
    return true;
}

// Removal is bracketed so the view drops the row before the entry's vector shifts; the totals are
// then recomputed.
void ModeloEntradaCartera::Quitar(int fila)
{
    beginRemoveRows({}, fila, fila);
    m_entrada.Quitar(fila);
    endRemoveRows();
    emit totalesCambiados();
}

void ModeloEntradaCartera::Ordenar(int columna, bool ascendente)
{
    // Indexed by Columna, so this list must keep the enum's order and length: column 3 (Importe)
    // sorts by CampoVencimiento::Importe.
    static constexpr CampoVencimiento campos[Columnas] = {
        CampoVencimiento::Numero,  CampoVencimiento::CodigoCartera, CampoVencimiento::NombreCartera,
        CampoVencimiento::Importe, CampoVencimiento::FechaVto,      CampoVencimiento::Descripcion,
        CampoVencimiento::Banco,   CampoVencimiento::Estado,        CampoVencimiento::Cobrar};
    if (columna < 0 || columna >= Columnas)
        return;
    // A reset, because sorting can move every row at once.
    beginResetModel();
    m_entrada.Ordenar(campos[columna], ascendente);
    endResetModel();
}

void ModeloEntradaCartera::Agregar()
{
    // The new row's index is the count before insertion, which is where the entry appends it.
    const int fila = rowCount();
    beginInsertRows({}, fila, fila);
    m_entrada.Agregar();
    endInsertRows();
    emit totalesCambiados();
}

// Text for the status bar; Vto and Cobrar have no help and get an empty string.
QString ModeloEntradaCartera::AyudaColumna(int columna)
{
    switch (columna) {
    case Codigo: return QStringLiteral("     Tipo de CARTERA que se Aplicará, posée opción de Búsqueda");
    case Cartera: return QStringLiteral("     Nombre de la Cartera seleccionada.");
    case Importe: return QStringLiteral("     Importe del Vencimiento. Es Modificable");
    case FechaVto: return QStringLiteral("     Fecha del Vencimiento (F4) Despliega el Calendario. Es Modificable");
    case Descripcion:
        return QStringLiteral("     Descripción del Vencimiento por defecto nos muestra la descripción del Asiento. "
                              "Es Modificable");
    case Banco:
        return QStringLiteral("     Cuenta del Banco en la que repercutira el Cobro o Pago del Vencimiento. "
                              "Es Modificable");
    case Estado:
        return QStringLiteral("     Estado en que se encuentra el Vencimiento, (F4) Despliega las opciones: "
                              "Inicial(Pendiente), Cobrado, Pagado y Devuelto.");
    default: return {};
    }
}

// The whole row is repainted because a change to one field, such as the code, can alter others,
// such as the type's name.
void ModeloEntradaCartera::cambiada(int fila)
{
    emit dataChanged(index(fila, 0), index(fila, Columnas - 1));
    emit totalesCambiados();
}

} // namespace Asentra
