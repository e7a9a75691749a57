/*
 * Implements the dataset grid: a ui::DataSetModel feeds a QTableView that uses the grid's own
 * header, delegate and footer strip, and the constructor connects model and header signals to the
 * grid's callbacks. Column entries are parsed by leerEntrada and pushed into the model by
 * ApplySelected, after which AjustarAnchos widens columns that are too narrow. Column filters
 * travel from the popup through FiltrosRejilla into aplicarFiltros, which chains them after the
 * dataset's own OnFilterRecord. Key, cursor and focus overrides provide Enter-to-Tab navigation
 * and full row fetching, and they load the saved layout on entering the grid and save it on
 * leaving.
 */
#include "TvxDBGrid.h"

#include "AspectoRejilla.h"

#include "AvisoFichero.h"
#include "DelegadoRejilla.h"
#include "FiltroCampo.h"
#include "FiltrosRejilla.h"
#include "PopupFiltroRejilla.h"

#include "db/Convert.h"
#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "ui/DataSetModel.h"
#include "ui/Guarded.h"
#include "ui/ReportException.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <optional>

namespace {

// A cell's padding on both sides, in pixels, besides the characters of its width.
constexpr int kMargen = 8;
// Rows measured when a column is widened to its numbers and dates: the first screens.
constexpr int kFilasMedidas = 256;

// Both date-only and date-time fields count as dates, for formatting as well as for width
// measuring.
bool esFecha(const db::Field& f)
{
    return f.DataType() == db::FieldType::Date || f.DataType() == db::FieldType::DateTime;
}

// Amounts and dates of a field that sets no format of its own, as the lists show them: two
// decimals with thousands, and day/month/four-digit year (with the time when it has one).
std::optional<QString> textoSinFormato(const db::Field& f, const QVariant& valor)
{
    const db::FieldType tipo = f.DataType();
    const bool decimal = tipo == db::FieldType::Float || tipo == db::FieldType::Currency ||
                         tipo == db::FieldType::Bcd;
    // nullopt marks a type this function does not format; only decimal and date fields get a text
    // here.
    if (!decimal && !esFecha(f))
        return std::nullopt;
    // A null or invalid value shows as an empty cell rather than as 0,00 or a zero date.
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (decimal)
        return fmt::FormatFloat(QStringLiteral("#,##0.00"), db::convert::toFloat(valor));
    const QDateTime momento = db::convert::toDateTime(valor);
    // A value at exactly 00:00 shows only the day; any other time appends hours and minutes.
    return fmt::FormatDateTime(momento.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                             : QStringLiteral("dd/mm/yyyy hh:nn"),
                               momento);
}

} // namespace

TvxDBGrid::TvxDBGrid(QWidget* parent)
    : QTableView(parent), m_model(new ui::DataSetModel(this)), m_pie(new PieRejilla(*this))
{
    setHorizontalHeader(new CabeceraRejilla(this));
    m_model->PlainFieldText = textoSinFormato;
    setModel(m_model);
    setItemDelegate(new DelegadoRejilla(*this));
    // SyncSelection needs the selection model that setModel has just created, so it must come
    // after setModel.
    m_model->SyncSelection(selectionModel());
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(AltoFilaNormal(*this));
    verticalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab is left to event and keyPressEvent, which use it for the grid's own column moves.
    setTabKeyNavigation(false);
    m_pie->hide();

    connect(m_model, &ui::DataSetModel::currentRowChanged, this, [this] {
        if (OnRowChanged)
            OnRowChanged(*this);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, ui::guarded([this](int c) {
        // ColumnField is null for a column without a field, and then no title event is raised.
        if (OnTitleButtonClick && ColumnField(c))
            OnTitleButtonClick(*this, ColumnField(c)->FieldName());
    }));
    // The title's context menu opens the filter popup only with FiltrarRejillas on and over a
    // field column. Exceptions are reported here rather than escaping the Qt slot.
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        const int c = horizontalHeader()->logicalIndexAt(p);
        if (!m_filtrarRejillas || !ColumnField(c))
            return;
        try {
            AbrirFiltroColumna(ColumnField(c)->FieldName(), horizontalHeader()->mapToGlobal(p));
        } catch (...) {
            ui::reportException(std::current_exception());
        }
    });
    // Used for both resets and data changes: the footer callback runs only while the footer is
    // shown, but the strip repaints in every case.
    const auto pie = [this] {
        if (m_showFooter && OnUpdateFooter)
            OnUpdateFooter(*this);
        m_pie->update();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, pie);
    // A reset reloads the rows, so the width check is repeated for the new numbers and dates.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { AjustarAnchos(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, pie);
    // The footer strip is aligned with the columns, so it repaints whenever a section is resized
    // or moved.
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_pie, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_pie, qOverload<>(&QWidget::update));
}

TvxDBGrid::~TvxDBGrid() = default;

FiltrosRejilla& TvxDBGrid::Filtros()
{
    // Created on first use with the current tool tip as its hint; its callback applies every
    // change of the filters through aplicarFiltros.
    if (!m_filtros)
        m_filtros = std::make_unique<FiltrosRejilla>(
            [this](const QList<FiltroCampo>& filtros) { aplicarFiltros(filtros); }, toolTip());
    return *m_filtros;
}

void TvxDBGrid::AbrirFiltroColumna(const QString& field, const QPoint& global)
{
    db::Field* campo = DataSet() ? DataSet()->FindField(field) : nullptr;
    // An unbound grid or an unknown field opens no popup.
    if (!campo)
        return;
    // The tool tip may have changed since the filters were created, so the hint is refreshed
    // before each popup.
    Filtros().SetHint(toolTip());
    // Numeric is tested first, so numeric fields get number filters, date and date-time fields get
    // date filters, and everything else gets text filters.
    const TipoColumnaFiltro tipo =
        campo->IsNumeric() ? TipoColumnaFiltro::Numero
        : (campo->DataType() == db::FieldType::Date || campo->DataType() == db::FieldType::DateTime)
            ? TipoColumnaFiltro::Fecha
            : TipoColumnaFiltro::Texto;
    const int c = m_model->ColumnOf(field);
    const QString titulo = m_model->headerData(c, Qt::Horizontal).toString();
    auto* popup = new PopupFiltroRejilla(Filtros(), campo->FieldName(), titulo, tipo, this);
    popup->setObjectName(QStringLiteral("PopupFiltroRejilla"));
    // The popup is parented to the grid while open, and WA_DeleteOnClose frees it once it closes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popup(global);
}

void TvxDBGrid::aplicarFiltros(const QList<FiltroCampo>& filtros)
{
    db::DataSet* ds = DataSet();
    if (!ds)
        return;
    // The dataset's own filter, kept from the first time the grid filters it, runs first.
    if (m_dataSetFiltrado != ds) {
        // The dataset is compared by pointer, so its handler and Filtered state are captured again
        // only when a different dataset is bound. Capturing on every call would pick up the grid's
        // own handler installed below and chain it onto itself.
        m_dataSetFiltrado = ds;
        m_filtroPrevio = ds->OnFilterRecord;
        m_filtradoPrevio = ds->Filtered();
    }
    // The handler keeps its own copies of the previous handler, the flag and the filter list, so
    // it never reads the grid's members when the dataset calls it.
    const auto previo = m_filtroPrevio;
    const bool conPrevio = m_filtradoPrevio;
    ds->OnFilterRecord = [previo, conPrevio, filtros](db::DataSet& d, bool& aceptar) {
        // The previous handler runs only if the dataset was filtered when it was first captured; a
        // row it rejects is not tested further.
        if (conPrevio && previo) {
            previo(d, aceptar);
            if (!aceptar)
                return;
        }
        for (const FiltroCampo& f : filtros) {
            const db::Field* campo = d.FindField(f.FieldName);
            // A filter whose field the dataset lacks is skipped rather than treated as a failure.
            if (campo && !f.Cumple(campo->Value())) {
                aceptar = false;
                return;
            }
        }
    };
    // Switching Filtered off first means the new handler takes effect even if filtering was
    // already on. Filtering then stays on when the previous filter was active or any column filter
    // exists; with no previous filter and an empty list it stays off.
    ds->SetFiltered(false);
    ds->SetFiltered(conPrevio || !filtros.isEmpty());
}

db::DataSource* TvxDBGrid::DataSource() const
{
    return m_model->DataSource();
}

void TvxDBGrid::SetDataSource(db::DataSource* source)
{
    m_model->SetDataSource(source);
    // A new source brings new fields, so the column entries are applied again.
    ApplySelected();
}

db::DataSet* TvxDBGrid::DataSet() const
{
    return m_model->DataSet();
}

bool TvxDBGrid::RowSelect() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void TvxDBGrid::SetRowSelect(bool on)
{
    // The model's selection sync must use the same row or cell flags as the view's selection
    // behaviour, so both change together.
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_model->SyncSelection(selectionModel(), on ? QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows
                                                : QItemSelectionModel::ClearAndSelect);
}

int TvxDBGrid::LineasTitulo() const
{
    // The cast relies on the constructor having installed a CabeceraRejilla as the horizontal
    // header.
    return static_cast<const CabeceraRejilla*>(horizontalHeader())->LineasTitulo();
}

void TvxDBGrid::SetLineasTitulo(int lineas)
{
    static_cast<CabeceraRejilla*>(horizontalHeader())->SetLineasTitulo(lineas);
}

void TvxDBGrid::SetAltoFilas(int porcentaje)
{
    FijarAltoFilas(*this, porcentaje);
}

void TvxDBGrid::SetReadOnly(bool readOnly)
{
    m_model->SetReadOnly(readOnly);
}

TvxDBGrid::Entrada TvxDBGrid::leerEntrada(const QString& linea)
{
    Entrada e;
    // Missing parts become empty strings and a non-numeric width becomes 0. Parts past the third
    // stay joined by tabs in resto: "NOMBRE\t30\tNombre\tT\tGrupo" gives campo NOMBRE, ancho 30,
    // titulo Nombre and resto "T\tGrupo".
    const QStringList partes = linea.split(u'\t');
    e.campo = partes.value(0);
    e.ancho = partes.value(1).trimmed().toInt();
    e.titulo = partes.value(2);
    e.resto = partes.mid(3).join(u'\t');
    return e;
}

QStringList TvxDBGrid::Selected() const
{
    if (!m_selected.isEmpty())
        return m_selected;
    // Without a list of its own the grid lists the dataset's visible fields.
    QStringList lista;
    if (db::DataSet* ds = DataSet())
        for (const db::Field* f : ds->FieldList())
            if (f->Visible())
                lista << QStringLiteral("%1\t%2\t%3\tF")
                             .arg(f->FieldName())
                             .arg(f->DisplayWidth())
                             .arg(f->DisplayLabel());
    return lista;
}

int TvxDBGrid::anchoPixeles(int caracteres) const
{
    // For example, 10 characters at an average width of 7 pixels give 78 pixels.
    return caracteres * fontMetrics().averageCharWidth() + kMargen;
}

int TvxDBGrid::anchoCaracteres(int pixeles) const
{
    const int c = fontMetrics().averageCharWidth();
    // Inverse of anchoPixeles, rounded to the nearest character and never below 1: 78 pixels at 7
    // per character gives (78 - 8 + 3) / 7 = 10.
    return std::max(1, (pixeles - kMargen + c / 2) / c);
}

void TvxDBGrid::ApplySelected()
{
    QStringList campos;
    QStringList titulos;
    QList<int> anchos;
    for (const QString& linea : m_selected) {
        const Entrada e = leerEntrada(linea);
        campos << e.campo;
        titulos << e.titulo;
        anchos << e.ancho;
    }
    // The header keeps a moved column's place across a reset: start from the natural order.
    QHeaderView* cabecera = horizontalHeader();
    for (int v = 0; v < cabecera->count(); ++v)
        if (cabecera->logicalIndex(v) != v)
            cabecera->moveSection(cabecera->visualIndex(v), v);
    m_model->SetColumns(campos);
    m_model->SetTitles(titulos);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const db::Field* f = ColumnField(c);
        // Entry widths go by column position. Columns beyond the entries, including every default
        // column, take the field's DisplayWidth, or 10 without a field, and always at least 1
        // character.
        const int ancho = c < anchos.size() ? anchos[c] : (f ? f->DisplayWidth() : 10);
        setColumnWidth(c, anchoPixeles(std::max(ancho, 1)));
    }
    // Stored widths are only a floor: AjustarAnchos then widens any column too narrow for its
    // title or values.
    AjustarAnchos();
    m_pie->update();
}

int TvxDBGrid::AnchoNecesario(int column) const
{
    // The title's longest word must show whole (titles over several lines wrap at blanks);
    // numbers and dates are never cut, so the rows read so far are measured too.
    // The current column's title is drawn in bold.
    QFont negrita = horizontalHeader()->font();
    negrita.setBold(true);
    const QFontMetrics titulo(negrita);
    const QString texto = m_model->headerData(column, Qt::Horizontal).toString();
    int necesario = 0;
    if (LineasTitulo() > 1) {
        // With several title lines, only the widest single word of the title has to fit on one
        // line.
        for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts))
            necesario = std::max(necesario, titulo.horizontalAdvance(palabra));
    } else {
        necesario = titulo.horizontalAdvance(texto);
    }
    necesario += kMargen;
    const db::Field* f = ColumnField(column);
    if (f && (f->IsNumeric() || esFecha(*f))) {
        // Only the first kFilasMedidas loaded rows are measured, in the grid's normal font and as
        // displayed, which bounds the cost on large datasets.
        const int filas = std::min(m_model->rowCount(), kFilasMedidas);
        for (int fila = 0; fila < filas; ++fila)
            necesario = std::max(necesario, fontMetrics().horizontalAdvance(
                                                m_model->index(fila, column).data().toString()) +
                                                kMargen);
    }
    return necesario;
}

void TvxDBGrid::AjustarAnchos()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int necesario = AnchoNecesario(c);
        // Columns are only ever widened: a column already wider than it needs keeps its width.
        if (columnWidth(c) < necesario)
            setColumnWidth(c, necesario);
    }
}

db::Field* TvxDBGrid::ColumnField(int column) const
{
    return m_model->FieldOf(column);
}

bool TvxDBGrid::columnaSoloLectura(int column) const
{
    // The flag is the first tab-separated part after the title. A column without an entry, or with
    // a flag not starting with T or t, is writable.
    if (column < 0 || column >= m_selected.size())
        return false;
    return leerEntrada(m_selected[column]).resto.section(u'\t', 0, 0).startsWith(u'T', Qt::CaseInsensitive);
}

QString TvxDBGrid::SelectedField() const
{
    const db::Field* f = ColumnField(currentIndex().column());
    return f ? f->FieldName() : QString();
}

void TvxDBGrid::SetSelectedField(const QString& field)
{
    const int c = m_model->ColumnOf(field);
    // An unknown field is ignored.
    if (c < 0)
        return;
    // With no current row the first row is used; an empty model leaves the current index
    // unchanged.
    const int fila = std::max(m_model->currentRow(), 0);
    if (fila < m_model->rowCount())
        setCurrentIndex(m_model->index(fila, c));
}

void TvxDBGrid::SetCheckBoxColumn(const QString& field, const QString& valores)
{
    // Keys are upper-cased, so lookups by field name ignore case; a second call for the same field
    // replaces the first.
    m_checkBoxes.insert(field.toUpper(), valores);
    viewport()->update();
}

void TvxDBGrid::SetImageColumn(const QString& field, const QHash<QString, int>& imagenPorValor)
{
    m_imagenesPorCampo.insert(field.toUpper(), imagenPorValor);
    viewport()->update();
}

void TvxDBGrid::SetShowFooter(bool on)
{
    m_showFooter = on;
    m_pie->setVisible(on);
    // colocarPie reserves or frees the bottom viewport margin the footer strip occupies.
    colocarPie();
}

void TvxDBGrid::SetColumnFooter(const QString& field, const QString& texto)
{
    m_pies.insert(field.toUpper(), texto);
    m_pie->update();
}

QString TvxDBGrid::ColumnFooter(const QString& field) const
{
    return m_pies.value(field.toUpper());
}

void TvxDBGrid::updateGeometries()
{
    // The base class lays out the headers and scroll bars first, and the footer is then placed
    // below the viewport they leave.
    QTableView::updateGeometries();
    colocarPie();
}

void TvxDBGrid::colocarPie()
{
    // The header keeps the top margin the table view gives it; the footer takes the bottom.
    const int alto = m_showFooter ? fontMetrics().height() + 6 : 0;
    // Margins are set only when the height differs, which avoids a new relayout on every call from
    // updateGeometries and resizeEvent.
    QMargins margenes = viewportMargins();
    if (margenes.bottom() != alto) {
        margenes.setBottom(alto);
        setViewportMargins(margenes);
    }
    const QRect r = viewport()->geometry();
    // The strip spans the inside width of the frame just below the viewport; with the footer
    // hidden its height is 0.
    m_pie->setGeometry(frameWidth(), r.bottom() + 1, width() - 2 * frameWidth(), alto);
}

void TvxDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    colocarPie();
}

void TvxDBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Horizontal scrolling shifts the columns, so the footer repaints to stay aligned with them.
    m_pie->update();
}

void TvxDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    const bool otraColumna = current.column() != previous.column();
    // OnColExit runs before the base class moves the current cell and OnColEnter runs after it.
    // Neither fires for moves within the same column, nor for a side that is invalid.
    if (otraColumna && previous.isValid() && OnColExit)
        OnColExit(*this);
    QTableView::currentChanged(current, previous);
    if (otraColumna && current.isValid() && OnColEnter)
        OnColEnter(*this);
}

// ---------------------------------------------------------------- keys

bool TvxDBGrid::moverColumna(int paso)
{
    const QHeaderView* cabecera = horizontalHeader();
    const QModelIndex actual = currentIndex();
    if (!actual.isValid())
        return false;
    // Steps in visual order and skips hidden sections: from visual 2 with section 3 hidden, paso 1
    // lands on 4. At either edge it returns false so the caller can move on to another row.
    int visual = cabecera->visualIndex(actual.column()) + paso;
    while (visual >= 0 && visual < cabecera->count() &&
           cabecera->isSectionHidden(cabecera->logicalIndex(visual)))
        visual += paso;
    if (visual < 0 || visual >= cabecera->count())
        return false;
    setCurrentIndex(m_model->index(actual.row(), cabecera->logicalIndex(visual)));
    return true;
}

void TvxDBGrid::moverFila(int paso, bool alFinal)
{
    // The grid's own move on from the last (first) column: the next (previous) row's first
    // (last) column.
    const QModelIndex actual = currentIndex();
    const int fila = actual.row() + paso;
    if (!actual.isValid() || fila < 0 || fila >= m_model->rowCount())
        return;
    const QHeaderView* cabecera = horizontalHeader();
    // alFinal picks the last visual column when moving back and the first otherwise, mapped to its
    // logical index.
    const int visual = alFinal ? cabecera->count() - 1 : 0;
    setCurrentIndex(m_model->index(fila, cabecera->logicalIndex(visual)));
}

bool TvxDBGrid::event(QEvent* event)
{
    // Tab and Shift+Tab are the grid's column moves, not the window's focus chain.
    if (event->type() == QEvent::KeyPress && m_enterToTab) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            // Handled here because QWidget::event would otherwise spend Tab on moving the focus
            // before keyPressEvent sees it.
            keyPressEvent(tecla);
            return true;
        }
    }
    return QTableView::event(event);
}

void TvxDBGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool conShift = mods.testFlag(Qt::ShiftModifier);
    // soloEvento raises OnKeyDown and accepts the event, so the base class never acts on that key.
    const auto soloEvento = [&] {
        if (OnKeyDown)
            OnKeyDown(*this, key, mods);
        event->accept();
    };
    if (m_enterToTab) {
        const bool adelante = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
                              !conShift;
        const bool atras = key == Qt::Key_Backtab || (key == Qt::Key_Tab && conShift);
        if (adelante || atras) {
            soloEvento();
            // A handler that set key to 0 cancels the move.
            if (key == 0)
                return;
            // The grid moves to another row only when no further column exists and MoveByRow is
            // on; moving backwards it lands on the last column.
            if (!moverColumna(adelante ? 1 : -1) && m_moveByRow)
                moverFila(adelante ? 1 : -1, atras);
            return;
        }
        const bool vertical = key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                              key == Qt::Key_Up || key == Qt::Key_Down;
        // Without MoveByRow, PageUp, PageDown, Up and Down are reported but consumed, so the row
        // never changes by key.
        if (vertical && !m_moveByRow) {
            soloEvento();
            return;
        }
    }
    // Other keys reach OnKeyDown once. Setting key to 0 consumes them; otherwise the table handles
    // the original event, and a changed nonzero key is not passed on.
    if (OnKeyDown) {
        OnKeyDown(*this, key, mods);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// ---------------------------------------------------------------- focus

bool TvxDBGrid::focoDentro() const
{
    const QWidget* foco = QApplication::focusWidget();
    // True when the focus went to a child of the grid, such as the cell editor, which does not
    // count as leaving it.
    return foco && foco != this && isAncestorOf(foco);
}

void TvxDBGrid::entrar()
{
    if (m_guardarColumnas) {
        // Comprobar_rejillas runs before CargarListaColumnas, so a stored section that no longer
        // matches the columns is replaced before it is loaded.
        if (m_filtrarRejillas)
            Comprobar_rejillas();
        CargarListaColumnas();
    }
    if (OnEnter)
        OnEnter(*this);
}

void TvxDBGrid::salir()
{
    if (m_guardarColumnas)
        GuardarListaColumnas();
}

QModelIndex TvxDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Rows are read as they are shown: the end of the grid is the dataset's last row.
    if (action == MoveEnd && modifiers.testFlag(Qt::ControlModifier))
        m_model->FetchAll();
    return QTableView::moveCursor(action, modifiers);
}

void TvxDBGrid::focusInEvent(QFocusEvent* event)
{
    // Focus coming back from the grid's own cell editor is not an entry into the grid.
    if (!m_dentro) {
        m_dentro = true;
        try {
            entrar();
        } catch (...) {
            // Errors while loading the layout are reported through avisarFicheroUnaVez and do not
            // stop the focus change.
            avisarFicheroUnaVez(std::current_exception());
        }
    }
    QTableView::focusInEvent(event);
}

void TvxDBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // While focus moves into the grid's own editor m_dentro stays set, so coming back from it
    // skips entrar and leaving skips salir.
    if (focoDentro())
        return;
    m_dentro = false;
    try {
        salir();
    } catch (...) {
        avisarFicheroUnaVez(std::current_exception());
    }
}
