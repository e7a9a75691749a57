/*
 * Exercises a data-bound grid over an in-memory invoices table: its column layout stored and
 * reloaded through a layout file, messages when its files cannot be written, Enter/Tab navigation,
 * views, labels, check box, image and footer columns, wrapped titles, row height, number and date
 * formats, cell editing and column filter popups. The fixture builds a five-field table with three
 * rows, a window holding a line edit and then the grid, and a grid made by nuevaRejilla from four
 * column specs. Moving focus from the line edit into the grid is what loads a stored layout, and
 * moving it back is what saves one. The last two fixtures build their own tables and grids to test
 * date cells.
 */
#include "Captura.h"
#include "TempFolder.h"

#include "AspectoRejilla.h"
#include "PopupFiltroRejilla.h"
#include "TvxDBGrid.h"

#include "db/DataLink.h"
#include "db/MemoryData.h"
#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "os/UserFiles.h"
#include "ui/DataSetModel.h"
#include "ui/GuionDialogos.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

using db::FieldType;

// Each test gets a fresh temporary folder and a newly built window and grid, so layouts and
// filters written by one test are never seen by another.
class TvxDBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files the grid writes land under the temporary folder; TearDown clears this again.
        os::setProgramFolder(carpeta.path());
        tabla.AddField(QStringLiteral("SERIE"), FieldType::String, 4);
        tabla.AddField(QStringLiteral("NUMERO"), FieldType::Integer);
        tabla.AddField(QStringLiteral("CLIENTE"), FieldType::String, 30);
        tabla.AddField(QStringLiteral("TOTAL"), FieldType::Float);
        tabla.AddField(QStringLiteral("MARCA"), FieldType::SmallInt);
        tabla.Open();
        // Rows hold NUMERO 1..3, TOTAL 100.5, 201 and 301.5 (sum 603, checked by the footer test)
        // and MARCA 1, 0, 1 from i % 2.
        for (int i = 1; i <= 3; ++i) {
            tabla.Append();
            tabla.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("A"));
            tabla.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(i);
            tabla.FieldByName(QStringLiteral("CLIENTE")).SetAsString(QStringLiteral("Cliente %1").arg(i));
            tabla.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(i * 100.5);
            tabla.FieldByName(QStringLiteral("MARCA")).SetAsInteger(i % 2);
            tabla.Post();
        }
        // Leaves the cursor on the first record, so the grid starts on row 0.
        tabla.First();
        ventana.setObjectName(QStringLiteral("FormFacturas"));
        auto* layout = new QVBoxLayout(&ventana);
        // The line edit is where focus starts and returns, so rejilla->setFocus() counts as
        // entering the grid and antes->setFocus() as leaving it.
        antes->setObjectName(QStringLiteral("EditAntes"));
        layout->addWidget(antes);
        rejilla = nuevaRejilla();
        ventana.resize(520, 260);
        ventana.show();
        // Makes the window active so that setFocus calls take effect at once rather than waiting
        // for the window system.
        QApplication::setActiveWindow(&ventana);
        // Focus must start outside the grid, or the first setFocus on the grid in a test would not
        // be an entry.
        antes->setFocus();
    }
    void TearDown() override
    {
        // Both folders are reset because one test points them at paths that cannot be created.
        os::setProgramFolder(QString());
        os::setUserConfigFolder(QString());
    }

    // The layout section is named from the window and grid object names,
    // "FormFacturasGridFacturas", so both names must be set before any focus change. The columns
    // are set before the data source. The layout check lets the helper add the grid below the line
    // edit.
    TvxDBGrid* nuevaRejilla()
    {
        auto* r = new TvxDBGrid(&ventana);
        r->setObjectName(QStringLiteral("GridFacturas"));
        r->SetSelected(columnas);
        r->SetDataSource(&fuente);
        if (ventana.layout())
            ventana.layout()->addWidget(r);
        return r;
    }

    // Reads the whole layout file as Latin-1. It returns an empty string when the file cannot be
    // opened, for example when nothing has been written yet.
    QString ini() const
    {
        QFile f(TvxDBGrid::FicheroRejillas());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Walks header sections in visual order and maps each to its logical column, so a column moved
    // with moveSection appears in its moved place.
    QStringList titulos() const
    {
        QStringList r;
        const QHeaderView* h = rejilla->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            r << rejilla->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return r;
    }

    test::TempFolder carpeta;
    db::MemoryData tabla{QStringLiteral("Facturas")};
    db::DataSource fuente{&tabla};
    QWidget ventana;
    // Parented to ventana, which is declared and so built first; ventana deletes it.
    QLineEdit* antes = new QLineEdit(&ventana);
    TvxDBGrid* rejilla = nullptr;
    // Each spec is tab-separated: field name, width in characters, title, then optional parts.
    // CLIENTE is the only column given the "T" part. In the stored form the parts are joined by
    // ";;", and a spec with no fourth part is stored with "F".
    const QStringList columnas{QStringLiteral("SERIE\t4\tSerie"), QStringLiteral("NUMERO\t6\tNúmero"),
                               QStringLiteral("CLIENTE\t20\tCliente\tT\tDatos"),
                               QStringLiteral("TOTAL\t10\tTotal")};
};

TEST_F(TvxDBGridTest, LayoutIsSavedOnExitAndRestoredOnEntry)
{
    // No section yet: the current layout is stored at once, each column as wide as it shows
    // (the code and number columns at least as wide as their titles in bold, as the current
    // column's title is drawn).
    rejilla->setFocus();
    // SERIE goes from 4 to 6 and NUMERO from 6 to 9 so that their titles fit in bold. CLIENTE and
    // TOTAL keep 20 and 10. Lines end in CRLF.
    EXPECT_EQ(ini(), QStringLiteral("[FormFacturasGridFacturas]\r\n"
                                    "SERIE=6;;Serie;;F\r\n"
                                    "NUMERO=9;;Número;;F\r\n"
                                    "CLIENTE=20;;Cliente;;T;;Datos\r\n"
                                    "TOTAL=10;;Total;;F\r\n"));

    // The user moves the total to the front and widens the client column.
    rejilla->horizontalHeader()->moveSection(3, 0);
    // setColumnWidth takes the logical index, so column 2 is still CLIENTE after the move. Ten
    // average characters wider raises its stored width from 20 to 30.
    rejilla->setColumnWidth(2, rejilla->columnWidth(2) + 10 * rejilla->fontMetrics().averageCharWidth());
    antes->setFocus();
    // Keys are rewritten in visual order, with TOTAL first.
    EXPECT_EQ(ini(), QStringLiteral("[FormFacturasGridFacturas]\r\n"
                                    "TOTAL=10;;Total;;F\r\n"
                                    "SERIE=6;;Serie;;F\r\n"
                                    "NUMERO=9;;Número;;F\r\n"
                                    "CLIENTE=30;;Cliente;;T;;Datos\r\n"));

    // A new window with the grid as designed gets the user's layout on entry.
    delete rejilla;
    // A new grid built from the same specs loads nothing until it is entered, as the next check
    // shows.
    rejilla = nuevaRejilla();
    rejilla->show();
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Serie"), QStringLiteral("Número"),
                                      QStringLiteral("Cliente"), QStringLiteral("Total")}));
    rejilla->setFocus();
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Total"), QStringLiteral("Serie"),
                                      QStringLiteral("Número"), QStringLiteral("Cliente")}));
    // The loaded width replaces the designed one in the spec returned by Selected().
    EXPECT_EQ(rejilla->Selected().last(), QStringLiteral("CLIENTE\t30\tCliente\tT\tDatos"));
    // Model column 0 now holds TOTAL, so loading rebuilds the columns in stored order instead of
    // only moving header sections. 100.5 is shown with a comma and two decimals.
    EXPECT_EQ(rejilla->model()->index(0, 0).data().toString(), QStringLiteral("100,50"));
    capturar(ventana, QStringLiteral("rejilla"));
}

TEST_F(TvxDBGridTest, AFileThatCannotBeWrittenIsToldOncePerRun)
{
    // Neither the program folder nor the user's folder can be made: both would sit in a file.
    QFile estorbo(carpeta.file("estorbo"));
    // A plain file named estorbo means no folder can be created beneath it.
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    os::setProgramFolder(carpeta.file("estorbo/programa"));
    os::setUserConfigFolder(carpeta.file("estorbo/config"));
    // guion.textos() later gives the texts of the messages shown while guion lives.
    ui::GuionDialogos guion;
    guion.mensaje("").siempre();

    // Three entries and exits each try to load or save the layout, but only one message may
    // appear.
    for (int vez = 0; vez < 3; ++vez) {
        rejilla->setFocus();
        antes->setFocus();
    }
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().join(' ').contains("Rejillas.ini")) << guion.textos().join(' ').toStdString();

    // The column filters are applied all the same; their file is told once too.
    for (const int tag : {302, 301, 302}) {
        PopupFiltroRejilla(rejilla->Filtros(), "CLIENTE", "Cliente", TipoColumnaFiltro::Texto)
            .Item(tag)->trigger();
        EXPECT_EQ(rejilla->model()->rowCount(), tag == 302 ? 3 : 0);
    }
    // The filters file adds exactly one more message to the earlier one, making two.
    EXPECT_EQ(guion.textos().size(), 2);
    EXPECT_TRUE(guion.textos().join(' ').contains("IniFilters.ini")) << guion.textos().join(' ').toStdString();
}

TEST_F(TvxDBGridTest, StoredSectionWithAnotherColumnCountIsReplacedBeforeLoading)
{
    {
        // The stored section has three keys while the grid has four columns.
        fmt::IniFile f(TvxDBGrid::FicheroRejillas());
        f.WriteString(QStringLiteral("FormFacturasGridFacturas"), QStringLiteral("CLIENTE"),
                      QStringLiteral("25;;Cliente viejo;;F"));
        f.WriteString(QStringLiteral("FormFacturasGridFacturas"), QStringLiteral("SERIE"),
                      QStringLiteral("4;;Serie;;F"));
        f.WriteString(QStringLiteral("FormFacturasGridFacturas"), QStringLiteral("NUMERO"),
                      QStringLiteral("6;;Nº;;F"));
    }
    // On entry the stored count differs from the column count. The designed layout stays, and the
    // section is rewritten with all four keys.
    rejilla->setFocus();
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Serie"), QStringLiteral("Número"),
                                      QStringLiteral("Cliente"), QStringLiteral("Total")}));
    EXPECT_EQ(fmt::IniFile(TvxDBGrid::FicheroRejillas()).ReadSection(QStringLiteral("FormFacturasGridFacturas")),
              (QStringList{QStringLiteral("SERIE"), QStringLiteral("NUMERO"), QStringLiteral("CLIENTE"),
                           QStringLiteral("TOTAL")}));

    // With the same count the stored layout wins; without FiltrarRejillas a short one loads too.
    antes->setFocus();
    fmt::IniFile(TvxDBGrid::FicheroRejillas())
        .WriteString(QStringLiteral("FormFacturasGridFacturas"), QStringLiteral("NUMERO"),
                     QStringLiteral("6;;Nº;;F"));
    rejilla->setFocus();
    EXPECT_EQ(titulos().at(1), QStringLiteral("Nº"));

    antes->setFocus();
    // Removing TOTAL leaves three keys for four columns again, the case that was replaced above.
    fmt::IniFile(TvxDBGrid::FicheroRejillas())
        .DeleteKey(QStringLiteral("FormFacturasGridFacturas"), QStringLiteral("TOTAL"));
    // With filtering turned off, the short section is loaded as it stands.
    rejilla->SetFiltrarRejillas(false);
    rejilla->SetGuardarColumnas(true);
    rejilla->setFocus();
    // The grid takes the stored layout as it is: the column left out stays out.
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Serie"), QStringLiteral("Nº"),
                                      QStringLiteral("Cliente")}));
}

TEST_F(TvxDBGridTest, ClosedDataSetLeavesTheFileAlone)
{
    // With the dataset closed, entering the grid must not create the layout file at all.
    tabla.Close();
    rejilla->setFocus();
    EXPECT_FALSE(QFile::exists(TvxDBGrid::FicheroRejillas()));
}

TEST_F(TvxDBGridTest, EnterAndTabMoveBetweenColumns)
{
    // Layout saving is off so that focus changes in this test touch no file.
    rejilla->SetGuardarColumnas(false);
    int teclas = 0;
    // QTest::keyClick with a modifier also sends the Shift key itself. Skipping it keeps the count
    // at one handler call per navigation key.
    rejilla->OnKeyDown = [&](TvxDBGrid&, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Shift)
            ++teclas;
    };
    struct Caso {
        const char* nombre;
        bool moveByRow;
        int fila, columna;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int filaFinal, columnaFinal;
    };
    // With MoveByRow, Enter/Tab past the last column wrap to the next row and back past the first
    // column, and Down moves a row. Without it they stay put at the edges, and Down does not move.
    const Caso casos[] = {
        {"enter to next column", true, 0, 0, Qt::Key_Return, Qt::NoModifier, 0, 1},
        {"tab to next column", true, 0, 1, Qt::Key_Tab, Qt::NoModifier, 0, 2},
        {"shift tab to previous", true, 1, 2, Qt::Key_Backtab, Qt::ShiftModifier, 1, 1},
        {"last column goes on to the next row", true, 0, 3, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"first column goes back to the previous row", true, 1, 0, Qt::Key_Backtab, Qt::ShiftModifier, 0, 3},
        {"last column held without MoveByRow", false, 0, 3, Qt::Key_Return, Qt::NoModifier, 0, 3},
        {"first column held without MoveByRow", false, 1, 0, Qt::Key_Backtab, Qt::ShiftModifier, 1, 0},
        {"down held without MoveByRow", false, 1, 1, Qt::Key_Down, Qt::NoModifier, 1, 1},
        {"down moves with MoveByRow", true, 1, 1, Qt::Key_Down, Qt::NoModifier, 2, 1},
    };
    rejilla->setFocus();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rejilla->SetMoveByRow(c.moveByRow);
        // Each case sets its own starting cell, so cases do not depend on one another.
        rejilla->setCurrentIndex(rejilla->model()->index(c.fila, c.columna));
        teclas = 0;
        QTest::keyClick(rejilla, c.tecla, c.mods);
        EXPECT_EQ(rejilla->currentIndex().row(), c.filaFinal);
        EXPECT_EQ(rejilla->currentIndex().column(), c.columnaFinal);
        // RecNo is 1-based, so row r of the grid is record r + 1.
        EXPECT_EQ(tabla.RecNo(), c.filaFinal + 1);   // the cursor follows the grid
        EXPECT_EQ(teclas, 1);
        EXPECT_EQ(QApplication::focusWidget(), rejilla);
    }
}

TEST_F(TvxDBGridTest, ViewsDisplayLabelsCheckBoxesAndFooters)
{
    // Layout saving is off so no file is written here.
    rejilla->SetGuardarColumnas(false);
    std::bitset<256> columnas;
    // Bits refer to positions in the Selected list: bits 0 and 2 are SERIE and CLIENTE. The last
    // CambioVisor call leaves view 3 current.
    columnas.set(0).set(2);
    rejilla->CambioVisor(1, columnas);
    rejilla->CambioVisor(2, std::bitset<256>().set(3));
    rejilla->CambioVisor(3, columnas);
    EXPECT_EQ(rejilla->Visor(), 3);
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Serie"), QStringLiteral("Cliente")}));

    // The new label replaces the title part of the column's spec and its header.
    rejilla->CambiarDisplayLabel(QStringLiteral("CLIENTE"), QStringLiteral("Razón social"));
    EXPECT_EQ(rejilla->Selected().at(1), QStringLiteral("CLIENTE\t20\tRazón social\tT\tDatos"));
    rejilla->CambiarDisplayLabel(QStringLiteral("NOEXISTE"), QStringLiteral("x"));
    // An unknown name and a name in the wrong case both change nothing.
    rejilla->CambiarDisplayLabel(QStringLiteral("cliente"), QStringLiteral("x"));   // exact name only
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Serie"), QStringLiteral("Razón social")}));

    rejilla->SetSelected({QStringLiteral("NUMERO\t6\tNº"), QStringLiteral("MARCA\t5\tMarca"),
                          QStringLiteral("TOTAL\t10\tTotal")});
    // ApplySelected rebuilds the columns from the new three-column list.
    rejilla->ApplySelected();
    rejilla->SetCheckBoxColumn(QStringLiteral("MARCA"));
    QStringList dibujadas;
    // Records the field of every cell passed to the draw handler, so draws of MARCA can be
    // counted.
    rejilla->OnDrawColumnCell = [&](TvxDBGrid&, QPainter&, const QRect&, int, const db::Field& f,
                                    QStyle::State) { dibujadas << f.FieldName(); };
    rejilla->SetShowFooter(true);
    // The footer handler sums TOTAL over every record through ValueAt: 100.5 + 201 + 301.5 = 603.
    rejilla->OnUpdateFooter = [](TvxDBGrid& g) {
        double suma = 0;
        db::DataSet& ds = *g.DataSet();
        for (int i = 0; i < ds.RecordCount(); ++i)
            suma += ds.ValueAt(i, ds.FieldByName(QStringLiteral("TOTAL"))).toDouble();
        g.SetColumnFooter(QStringLiteral("TOTAL"), QString::number(suma));
    };
    rejilla->setFocus();
    // Row 1, column 1 is the second record's MARCA, which holds 0 and becomes 1 with Space.
    rejilla->setCurrentIndex(rejilla->model()->index(1, 1));
    QTest::keyClick(rejilla, Qt::Key_Space);   // ticks the check box of the second row
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("MARCA")).AsInteger(), 1);
    // Posting ends the edit opened by the tick. The TOTAL footer is still 603 because no total
    // changed.
    tabla.Post();
    EXPECT_EQ(rejilla->ColumnFooter(QStringLiteral("TOTAL")), QStringLiteral("603"));
    capturar(ventana, QStringLiteral("rejilla_pie"));
    // Three MARCA draws means one per row in this view.
    EXPECT_EQ(dibujadas.count(QStringLiteral("MARCA")), 3);   // every row's cell of each column
}

// Titles over two lines wrap by words within their column (the last line takes the rest), the
// title row is tall enough for them, and rows take the given share of the normal height.
TEST_F(TvxDBGridTest, TitlesWrapOverTheirLinesAndRowsTakeTheirHeight)
{
    // Layout saving is off; the heights are read before the changes so the new ones can be
    // compared with them.
    rejilla->SetGuardarColumnas(false);
    const int altoTitulo = rejilla->horizontalHeader()->sizeHint().height();
    const int alto = rejilla->rowHeight(0);
    rejilla->SetLineasTitulo(2);
    rejilla->SetAltoFilas(115);
    EXPECT_EQ(rejilla->LineasTitulo(), 2);
    // The row height is 115% of the original, truncated by integer division. For example, 20
    // pixels become 23.
    EXPECT_EQ(rejilla->rowHeight(0), alto * 115 / 100);
    // The title row grows by at least one more line of the header font.
    EXPECT_GE(rejilla->horizontalHeader()->sizeHint().height(),
              altoTitulo + rejilla->horizontalHeader()->fontMetrics().height());

    // The header is a CabeceraRejilla, whose wrapping is tested directly.
    auto& cabecera = static_cast<CabeceraRejilla&>(*rejilla->horizontalHeader());
    // Widths are measured in multiples of the word "Importe". At one word's width, each line but
    // the last holds one word and the last takes the rest. At four words' width nothing wraps. An
    // empty title stays empty.
    const int palabra = cabecera.fontMetrics().horizontalAdvance(QStringLiteral("Importe"));
    const struct {
        const char* titulo;
        int ancho;
        const char* dibujado;
    } casos[] = {{"Importe", palabra, "Importe"},
                 {"Importe Cobrado", palabra, "Importe\nCobrado"},
                 {"Importe Cobrado Hoy", palabra, "Importe\nCobrado Hoy"},
                 {"Importe Cobrado", palabra * 4, "Importe Cobrado"},
                 {"", palabra, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(cabecera.TituloEnLineas(QString::fromUtf8(c.titulo), c.ancho),
                  QString::fromUtf8(c.dibujado))
            << c.titulo;
    // With one title line, no wrapping happens at any width.
    cabecera.SetLineasTitulo(1);
    EXPECT_EQ(cabecera.TituloEnLineas(QStringLiteral("Importe Cobrado"), palabra), QStringLiteral("Importe Cobrado"));
    capturar(ventana, QStringLiteral("rejilla_titulos"));
}

} // namespace

namespace {

TEST_F(TvxDBGridTest, CellEditsTypeTheDecimalSeparatorAndPostThroughTheDataSet)
{
    // Layout saving is off, and focus starts in the grid so F2 reaches it.
    rejilla->SetGuardarColumnas(false);
    rejilla->setFocus();
    // Column 3 is TOTAL, the last column, on the second row.
    rejilla->setCurrentIndex(rejilla->model()->index(1, 3));
    QTest::keyClick(rejilla, Qt::Key_F2);   // the platform's key to edit the current cell
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, rejilla);
    auto* linea = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(linea, nullptr);
    linea->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7.5"));
    // The typed period appears as a comma, the decimal separator the cells show.
    EXPECT_EQ(linea->text(), QStringLiteral("7,5"));
    // Enter in the cell goes on as in the grid: past the last column to the next row, which
    // posts the edited one.
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued events run so the row move and post finish before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(rejilla->currentIndex(), rejilla->model()->index(2, 0));
    // Moving past the last column to the next row posts the edit, leaving the table browsing on
    // record 3.
    EXPECT_EQ(tabla.State(), db::DataSetState::Browse);
    EXPECT_EQ(tabla.RecNo(), 3);
    EXPECT_EQ(rejilla->model()->index(1, 3).data().toString(), QStringLiteral("7,50"));

    // The read-only column opens no editor.
    rejilla->setCurrentIndex(rejilla->model()->index(0, 2));
    QTest::keyClick(rejilla, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), rejilla);
}

} // namespace

namespace {

TEST_F(TvxDBGridTest, TitleFilterPopupHidesRowsKeepsTheDataSetsOwnFilterAndSavesTheFilters)
{
    rejilla->SetGuardarColumnas(false);
    // The saved filters are read below from section "Facturas", the text set here as the tool tip
    // and also the table's name.
    rejilla->setToolTip(QStringLiteral("Facturas"));
    // The dataset's own filter hides NUMERO 2, leaving 2 of 3 rows.
    tabla.OnFilterRecord = [](db::DataSet& d, bool& aceptar) {
        aceptar = d.FieldByName(QStringLiteral("NUMERO")).AsInteger() != 2;
    };
    tabla.SetFiltered(true);
    ASSERT_EQ(rejilla->model()->rowCount(), 2);

    const auto abrir = [&](const QString& campo) {
        // Opens the filter popup for a field at a point on the grid, then looks it up by object
        // name among the grid's children.
        rejilla->AbrirFiltroColumna(campo, rejilla->mapToGlobal(QPoint(10, 10)));
        auto* popup = rejilla->findChild<PopupFiltroRejilla*>(QStringLiteral("PopupFiltroRejilla"));
        EXPECT_NE(popup, nullptr);
        return popup;
    };
    PopupFiltroRejilla* popup = abrir(QStringLiteral("CLIENTE"));
    ASSERT_NE(popup, nullptr);
    popup->Item(301)->trigger();   // "Es Nulo"
    popup->close();
    // Runs pending deferred deletes before the next lookup, so that findChild does not return the
    // popup just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rejilla->model()->rowCount(), 0);
    // The filter file records CLIENTE as the field with a filter.
    EXPECT_EQ(fmt::IniFile(carpeta.file(QStringLiteral("IniFilters.ini")))
                  .ReadString(QStringLiteral("Facturas"), QStringLiteral("CamposFiltros"), QString()),
              QStringLiteral("CLIENTE"));

    popup = abrir(QStringLiteral("CLIENTE"));
    ASSERT_NE(popup, nullptr);
    // With no null clients all rows pass this filter, but NUMERO 2 is still hidden by the
    // dataset's own filter.
    popup->Item(302)->trigger();   // "No Es Nulo": the dataset's own filter still applies
    EXPECT_EQ(rejilla->model()->rowCount(), 2);
    popup->Item(0)->trigger();     // "&Eliminar Filtro"
    EXPECT_EQ(rejilla->model()->rowCount(), 2);
    // Removing the filter stores a filter count of 0.
    EXPECT_EQ(fmt::IniFile(carpeta.file(QStringLiteral("IniFilters.ini")))
                  .ReadInteger(QStringLiteral("Facturas"), QStringLiteral("FilterCount"), -1),
              0);
    popup->close();
}

} // namespace

namespace {

TEST_F(TvxDBGridTest, ImageColumnDrawsThePictureOfEachValue)
{
    // Layout saving is off; NUMERO is column 0 and MARCA column 1.
    rejilla->SetGuardarColumnas(false);
    rejilla->SetSelected({QStringLiteral("NUMERO\t6\tNº"), QStringLiteral("MARCA\t5\tMarca")});
    rejilla->ApplySelected();
    QPixmap rojo(8, 8);
    rojo.fill(Qt::red);
    QPixmap azul(8, 8);
    azul.fill(Qt::blue);
    rejilla->SetImageList({rojo, azul});
    // The value "1" is drawn with image 0 (red) and "0" with image 1 (blue).
    rejilla->SetImageColumn(QStringLiteral("MARCA"), {{QStringLiteral("1"), 0}, {QStringLiteral("0"), 1}});
    // Makes row 2 current so that rows 0 and 1 are drawn as ordinary rows when sampled.
    rejilla->setCurrentIndex(rejilla->model()->index(2, 0));
    const QImage imagen = rejilla->viewport()->grab().toImage();
    const auto centro = [&](int fila) {
        // Samples the pixel at the centre of a row's MARCA cell.
        return imagen.pixelColor(rejilla->visualRect(rejilla->model()->index(fila, 1)).center());
    };
    EXPECT_EQ(centro(0), QColor(Qt::red));    // MARCA 1
    EXPECT_EQ(centro(1), QColor(Qt::blue));   // MARCA 0
}

} // namespace

namespace {

// Amounts and dates of fields that format nothing themselves: the lists' own formats; a field
// with its own format keeps it. Columns narrower than their titles, numbers or dates widen.
TEST(TvxDBGridFormatos, CellsShowTheListsFormatsAndColumnsFitTitlesNumbersAndDates)
{
    // This table builds its own grid, without the fixture.
    db::MemoryData tabla(QStringLiteral("Documentos"));
    tabla.AddField(QStringLiteral("NUMERO"), FieldType::Integer);
    tabla.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    tabla.AddField(QStringLiteral("PROPIO"), FieldType::Float);
    tabla.AddField(QStringLiteral("FECHA"), FieldType::Date);
    tabla.AddField(QStringLiteral("MOMENTO"), FieldType::DateTime);
    tabla.AddField(QStringLiteral("NOMBRE"), FieldType::String, 40);
    tabla.Open();
    // Only PROPIO has its own display format, so it shows three decimals while TOTAL uses the
    // default two.
    tabla.FieldByName(QStringLiteral("PROPIO")).SetDisplayFormat(QStringLiteral("#,##0.000"));
    const struct {
        QVariant numero, total, propio, fecha, momento;
        const char* texto[5];
    } filas[] = {
        {1070, 1128.6, 2.5, QDate(2026, 1, 5), QDateTime(QDate(2026, 2, 6), QTime(0, 0)),
         {"1070", "1.128,60", "2,500", "05/01/2026", "06/02/2026"}},
        {7, -1234567.891, 0.0, QDate(2026, 12, 31), QDateTime(QDate(2026, 2, 6), QTime(9, 5)),
         {"7", "-1.234.567,89", "0,000", "31/12/2026", "06/02/2026 09:05"}},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), {"", "", "", "", ""}},
    };
    for (const auto& f : filas) {
        tabla.Append();
        const QVariant valores[] = {f.numero, f.total, f.propio, f.fecha, f.momento};
        for (int c = 0; c < 5; ++c)
            tabla.Fields(c).SetValue(valores[c]);
        tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Una razón social larga"));
        tabla.Post();
    }
    db::DataSource fuente(&tabla);
    TvxDBGrid rejilla;
    rejilla.SetGuardarColumnas(false);
    // The widths of 2 to 4 characters are too narrow on purpose, to show which columns widen.
    rejilla.SetSelected({QStringLiteral("NUMERO\t2\tNúmero Doc."), QStringLiteral("TOTAL\t3\tTotal"),
                         QStringLiteral("PROPIO\t3\tPropio"), QStringLiteral("FECHA\t3\tFecha"),
                         QStringLiteral("MOMENTO\t3\tMomento"), QStringLiteral("NOMBRE\t4\tNombre")});
    rejilla.SetDataSource(&fuente);
    rejilla.resize(900, 200);
    rejilla.show();
    // Checks the model's consistency for as long as the tester lives.
    QAbstractItemModelTester tester(rejilla.model());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(rejilla.model()->index(r, c).data().toString(), QString::fromUtf8(filas[r].texto[c]))
                << r << "," << c;

    const QFontMetrics celdas = rejilla.fontMetrics();
    QFont negrita = rejilla.horizontalHeader()->font();
    negrita.setBold(true);   // the current column's title
    const QFontMetrics titulos(negrita);
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const QString titulo = rejilla.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GT(rejilla.columnWidth(c), titulos.horizontalAdvance(titulo));
        // Cells are checked only for the first five columns, because NOMBRE is expected to be cut.
        for (int r = 0; r < 3 && c < 5; ++r)
            EXPECT_GT(rejilla.columnWidth(c),
                      celdas.horizontalAdvance(rejilla.model()->index(r, c).data().toString()));
    }
    // Text columns keep their given width: names are cut, as the layout asks.
    EXPECT_LT(rejilla.columnWidth(5), celdas.horizontalAdvance(QStringLiteral("Una razón social larga")));
    capturar(rejilla, QStringLiteral("rejilla_formatos"));
}

} // namespace

namespace {

// A date cell takes its date as the date fields do: typed whole over the selection it is the
// date posted; a day that does not exist is told and the cell keeps its date.
TEST(TvxDBGridFechas, ADateTypedInACellIsTheDatePostedOrRefused)
{
    // This table builds its own window and grid, without the fixture.
    db::MemoryData tabla(QStringLiteral("Vencimientos"));
    tabla.AddField(QStringLiteral("FECHA"), FieldType::Date);
    tabla.Open();
    tabla.Append();
    tabla.FieldByName(QStringLiteral("FECHA")).SetAsDate(QDate(2026, 11, 16));
    tabla.Post();
    db::DataSource fuente(&tabla);
    QWidget ventana;
    auto* layout = new QVBoxLayout(&ventana);
    auto* rejilla = new TvxDBGrid(&ventana);
    layout->addWidget(rejilla);
    rejilla->SetGuardarColumnas(false);
    rejilla->SetSelected({QStringLiteral("FECHA\t10\tFecha")});
    rejilla->SetDataSource(&fuente);
    ventana.show();
    QApplication::setActiveWindow(&ventana);

    const struct {
        const char* tecleado;
        QDate fecha;
        QStringList avisos;
    } casos[] = {
        {"15/03/2026", QDate(2026, 3, 15), {}},
        {"31/02/2026", QDate(2026, 3, 15),
         {QStringLiteral("\"31/02/2026\" no es una fecha válida: ese día no existe.\r\nLa fecha sigue siendo 15/03/2026.")}},
    };
    // The cases run in order: the second must find the date stored by the first still in place
    // after it is refused.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        rejilla->setFocus();
        rejilla->setCurrentIndex(rejilla->model()->index(0, 0));
        QTest::keyClick(rejilla, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, rejilla);
        // Ctrl+A selects the whole cell text, so the typed date replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(c.tecleado));
        // Leaving the cell ends its edit.
        rejilla->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(tabla.FieldByName(QStringLiteral("FECHA")).AsDate(), c.fecha);
        EXPECT_EQ(guion.textos(), c.avisos);
    }
}

// A date cell keeps what it holds as the date field does: a blank cell opened and left without
// typing stays blank, whatever ends the edit; Escape drops a half-typed date without a word;
// another program coming forward leaves it typed, the cell still open.
class TvxDBGridFechaCelda : public ::testing::Test {
protected:
    // Each test gets one date column and one text column, so Tab has somewhere to go.
    void SetUp() override
    {
        tabla.AddField(QStringLiteral("FECHA"), FieldType::Date);
        tabla.AddField(QStringLiteral("NOTA"), FieldType::String, 10);
        tabla.Open();
        auto* layout = new QVBoxLayout(&ventana);
        layout->addWidget(rejilla);
        rejilla->SetGuardarColumnas(false);
        rejilla->SetSelected({QStringLiteral("FECHA\t10\tFecha"), QStringLiteral("NOTA\t10\tNota")});
        rejilla->SetDataSource(&fuente);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
    }

    // A fresh row holding `fecha` (blank when invalid), its date cell opened with F2.
    QWidget* editar(const QDate& fecha)
    {
        // Closes and reopens the table before adding the row that editar opens.
        tabla.Close();
        tabla.Open();
        tabla.Append();
        if (fecha.isValid())
            tabla.FieldByName(QStringLiteral("FECHA")).SetAsDate(fecha);
        tabla.Post();
        rejilla->setFocus();
        rejilla->setCurrentIndex(rejilla->model()->index(0, 0));
        QTest::keyClick(rejilla, Qt::Key_F2);
        return QApplication::focusWidget();
    }

    // The stored value is read as a variant, so a blank date can be checked with isNull().
    QVariant guardada() { return tabla.FieldByName(QStringLiteral("FECHA")).AsVariant(); }

    db::MemoryData tabla{QStringLiteral("Vencimientos")};
    db::DataSource fuente{&tabla};
    QWidget ventana;
    TvxDBGrid* rejilla = new TvxDBGrid(&ventana);
};

TEST_F(TvxDBGridFechaCelda, ABlankCellLeftUntouchedStaysBlank)
{
    // Four ways to end an edit; each opens a new blank row first.
    const std::pair<const char*, std::function<void(QWidget*)>> finales[] = {
        {"Enter", [](QWidget* e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"Tab", [](QWidget* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"Escape", [](QWidget* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"the focus elsewhere", [this](QWidget*) { rejilla->setFocus(); }},
    };
    for (const auto& [final, terminar] : finales) {
        SCOPED_TRACE(final);
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        QWidget* editor = editar(QDate());
        ASSERT_NE(editor, rejilla);
        terminar(editor);
        QCoreApplication::processEvents();
        // However the edit ends, an untouched blank cell stores null, shows nothing and raises no
        // message.
        EXPECT_TRUE(guardada().isNull()) << guardada().toString().toStdString();
        EXPECT_EQ(rejilla->model()->index(0, 0).data().toString(), QString());
        EXPECT_EQ(guion.textos(), QStringList());
    }
    // Emptied, a cell that held a date is blank; a date typed into a blank one is taken.
    const struct {
        QDate antes;
        const char* teclas;
        QDate despues;
    } casos[] = {{QDate(2026, 11, 16), "", QDate()}, {QDate(), "15/03/2026", QDate(2026, 3, 15)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        QWidget* editor = editar(c.antes);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A and Delete empty the cell before any typing; typing nothing stores a blank date.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, QString::fromLatin1(c.teclas));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(guardada().toDate(), c.despues);
        EXPECT_EQ(guion.textos(), QStringList());
    }
}

TEST_F(TvxDBGridFechaCelda, AHalfTypedDateIsDroppedByEscapeAndKeptWhileAnotherProgramIsInFront)
{
    const QDate antes(2026, 12, 16);
    ui::GuionDialogos guion;
    guion.mensaje(QString()).siempre();

    QWidget* editor = editar(antes);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("15/0"));
    // Escape drops the half-typed text with no message, keeps the stored date and returns focus to
    // the grid.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(guardada().toDate(), antes);
    EXPECT_EQ(rejilla->model()->index(0, 0).data().toString(), QStringLiteral("16/12/2026"));
    EXPECT_EQ(QApplication::focusWidget(), rejilla);
    EXPECT_EQ(guion.textos(), QStringList());

    editor = editar(antes);
    // The editor is a container; its line edit holds the typed text.
    QLineEdit* linea = editor->findChild<QLineEdit*>();
    ASSERT_NE(linea, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("15/0"));
    // A second window is made active to stand for another program coming forward.
    QLineEdit otroPrograma;
    otroPrograma.show();
    otroPrograma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otroPrograma));
    EXPECT_EQ(linea->text(), QStringLiteral("15/0"));
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // When the grid's window is active again, the editor still has focus and the half-typed text.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(linea->text(), QStringLiteral("15/0"));
    EXPECT_EQ(guion.textos(), QStringList());
    // Finished and confirmed, it is the date stored.
    QTest::keyClicks(editor, QStringLiteral("3/2026"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(guardada().toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(guion.textos(), QStringList());
}

} // namespace
