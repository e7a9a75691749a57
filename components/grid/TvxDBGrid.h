#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include <bitset>
#include <functional>
#include <memory>

class QLabel;
class QPainter;

namespace db {
class DataSet;
class DataSource;
class Field;
} // namespace db

namespace ui {
class DataSetModel;
}

class FiltrosRejilla;
struct FiltroCampo;
class PieRejilla;

// The data grid of the system, over the rows of a dataset (through ui::DataSetModel; the
// grid's current row is the dataset's cursor).
//
// Cells: a field with a DisplayFormat or an OnGetText shows its own text; otherwise amounts show
// two decimals with thousands ("1.128,60") and dates "dd/mm/yyyy".
//
// Columns: Selected() holds one entry per column, tab-separated: field name, display width in
// characters, title, and optionally a read-only flag ("T" read-only, "F" writable) and a group
// name; ApplySelected shows them. Without entries the grid shows every visible field.
//
// Keys: with EnterToTab, Enter and Tab go to the next column and Shift+Tab to the previous one;
// at the last (first) column they go on to the next (previous) row only with MoveByRow, and
// without MoveByRow the vertical movement keys are held back too. Every key raises OnKeyDown.
// In floating-point columns "." and "," type the decimal separator.
//
// Layouts: with GuardarColumnas the columns (order, widths, titles) are saved to "Rejillas.ini"
// in the program folder when the grid loses the focus and restored when it gains it, in the
// section named by the grid's window and the grid ("FormTraspasosGridFacturas"), one entry per
// column keyed by its field name: "width;;title;;flag" (";;group" when it has one). With
// FiltrarRejillas a stored section whose count no longer matches the grid's columns is
// replaced by the current columns before loading. When the program folder cannot be written
// the file is the user's own copy (os::userFile); a file that cannot be written all the same
// is reported once per run, not each time the grid is left. A grid whose dataset is closed
// does not touch the file on entry.
class TvxDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TvxDBGrid(QWidget* parent = nullptr);
    ~TvxDBGrid() override;

    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* source);
    db::DataSet* DataSet() const;   // nullptr unless bound to an open dataset
    ui::DataSetModel& Modelo() const { return *m_model; }

    // ---- columns
    QStringList Selected() const;
    void SetSelected(const QStringList& entries) { m_selected = entries; }
    // Shows the entries; a column narrower than its title or than the numbers and dates it
    // holds is widened to them (AjustarAnchos, also each time the rows are read anew).
    void ApplySelected();
    void AjustarAnchos();
    // Width in pixels a column needs: its title, and its numbers and dates as shown.
    int AnchoNecesario(int column) const;
    QString SelectedField() const;                 // field of the current column
    void SetSelectedField(const QString& field);
    db::Field* ColumnField(int column) const;

    // ---- properties of the system
    bool GuardarColumnas() const { return m_guardarColumnas; }
    void SetGuardarColumnas(bool on) { m_guardarColumnas = on; }
    bool FiltrarRejillas() const { return m_filtrarRejillas; }
    void SetFiltrarRejillas(bool on) { m_filtrarRejillas = on; }
    bool EnterToTab() const { return m_enterToTab; }
    void SetEnterToTab(bool on) { m_enterToTab = on; }
    bool MoveByRow() const { return m_moveByRow; }
    void SetMoveByRow(bool on) { m_moveByRow = on; }
    bool RowSelect() const;
    void SetRowSelect(bool on);
    void SetReadOnly(bool readOnly);
    int Visor() const { return m_visor; }
    // Titles over this many lines, wrapped by words (1 by default).
    int LineasTitulo() const;
    void SetLineasTitulo(int lineas);
    // Row height as a percentage of the normal one (100 by default).
    void SetAltoFilas(int porcentaje);

    // ---- layout persistence
    QString SeccionRejillas() const;   // the grid's section of "Rejillas.ini"
    static QString FicheroRejillas();  // "Rejillas.ini" in the program folder
    void GuardarListaColumnas();
    void CargarListaColumnas();
    void Comprobar_rejillas();
    void CargarListaInicial();
    void CambiarDisplayLabel(const QString& columna, const QString& nuevoDisplayLabel);
    void CambioVisor(int nuevoVisor, const std::bitset<256>& columnas);

    // ---- special columns
    // Check box: ticked when the value is the first of "checked;unchecked" ("1;0").
    void SetCheckBoxColumn(const QString& field, const QString& valores = QStringLiteral("1;0"));
    // Picture chosen by the value from ImageList.
    void SetImageColumn(const QString& field, const QHash<QString, int>& imagenPorValor);
    void SetImageList(const QList<QPixmap>& imagenes) { m_imagenes = imagenes; }

    // ---- footers
    void SetShowFooter(bool on);
    bool ShowFooter() const { return m_showFooter; }
    void SetColumnFooter(const QString& field, const QString& texto);
    QString ColumnFooter(const QString& field) const;

    // ---- events
    std::function<void(TvxDBGrid&, int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(TvxDBGrid&)> OnColEnter;
    std::function<void(TvxDBGrid&)> OnColExit;
    std::function<void(TvxDBGrid&)> OnRowChanged;
    std::function<void(TvxDBGrid&)> OnEnter;
    std::function<void(TvxDBGrid&, const QString& field)> OnTitleButtonClick;
    std::function<void(TvxDBGrid&)> OnUpdateFooter;
    // Colours of one cell (row of the model, its field, whether it is the current cell).
    std::function<void(TvxDBGrid&, int row, const db::Field&, bool actual, QFont&, QColor& fondo,
                       QColor& texto)> OnCalcCellColors;
    // Raised after a cell of a column was drawn, to draw over it.
    std::function<void(TvxDBGrid&, QPainter&, const QRect&, int dataCol, const db::Field&,
                       QStyle::State)> OnDrawColumnCell;

    // ---- column filters (FiltrarRejillas): a title's context menu opens the filter popup of
    // that column; the active filters hide the dataset's rows that fail them (after the
    // dataset's own OnFilterRecord, which they keep) and are saved to "IniFilters.ini" under
    // the grid's hint (its tool tip).
    FiltrosRejilla& Filtros();
    void AbrirFiltroColumna(const QString& field, const QPoint& global);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    friend class DelegadoRejilla;
    friend class PieRejilla;
    struct Entrada {
        QString campo;
        int ancho = 0;
        QString titulo;
        QString resto;   // flag and group, tab-separated, as the entry holds them
    };
    static Entrada leerEntrada(const QString& linea);
    bool columnaSoloLectura(int column) const;
    bool moverColumna(int paso);
    void moverFila(int paso, bool alFinal);
    int anchoPixeles(int caracteres) const;
    int anchoCaracteres(int pixeles) const;
    void entrar();
    void salir();
    bool focoDentro() const;
    void colocarPie();
    void aplicarFiltros(const QList<FiltroCampo>& filtros);

    ui::DataSetModel* m_model;
    PieRejilla* m_pie;
    QStringList m_selected;
    QStringList m_listaInicial;
    bool m_primeraVez = true;
    bool m_checkNewFields = false;
    int m_visor = 0;
    bool m_guardarColumnas = true;
    bool m_filtrarRejillas = true;
    bool m_enterToTab = true;
    bool m_moveByRow = true;
    bool m_dentro = false;
    bool m_showFooter = false;
    QHash<QString, QString> m_checkBoxes;          // field (upper case) -> "checked;unchecked"
    QHash<QString, QHash<QString, int>> m_imagenesPorCampo;
    QList<QPixmap> m_imagenes;
    QHash<QString, QString> m_pies;
    std::unique_ptr<FiltrosRejilla> m_filtros;
    db::DataSet* m_dataSetFiltrado = nullptr;
    std::function<void(db::DataSet&, bool&)> m_filtroPrevio;
    bool m_filtradoPrevio = false;
};
