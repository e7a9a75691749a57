/*
 * Drives the lookup edit widget against an embedded Firebird database that is built once per suite
 * from kEsquema. SetUp gives every test a window holding a label, the edit and a following line
 * edit. The edit is set up with a SERIES query, column formats, a company filter of 1 and the
 * label, and its OnConfirmarCambios records the NOMBRE of each confirmed row in confirmados, which
 * the tests compare. Moving the focus to despues is what makes the edit resolve the typed code
 * silently. Search windows named "vxScan" are scripted through GuionDialogos: alMostrar runs
 * checks when the window shows, pulsar names the button that closes it, and mensaje declares an
 * expected message box, whose text textos() collects.
 */
#include "Captura.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxScan.h"

#include "db/DataLink.h"
#include "db/IBDatabase.h"
#include "db/MemoryData.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlText.h"
#include "fb/Database.h"
#include "ui/DataSetModel.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Company 1 holds five rows; '700' belongs to company 2, so the filter hides it. '430' and '4300'
// both begin with "43" and both names contain "Clientes", and 'ab1' is stored in lower case to
// test case-insensitive matching.
const char* const kEsquema = R"(
CREATE TABLE SERIES (
  CODIGO VARCHAR(10) NOT NULL PRIMARY KEY,
  NOMBRE VARCHAR(40),
  EMPRESA INTEGER
);
INSERT INTO SERIES VALUES ('430', 'Clientes nacionales', 1);
INSERT INTO SERIES VALUES ('4300', 'Clientes dudosos', 1);
INSERT INTO SERIES VALUES ('400', 'Proveedores', 1);
INSERT INTO SERIES VALUES ('572', 'Bancos', 1);
INSERT INTO SERIES VALUES ('ab1', 'Serie en minúsculas', 1);
INSERT INTO SERIES VALUES ('700', 'Ventas de otra empresa', 2);
)";

class TvxDBEditLookupTest : public ::testing::Test {
protected:
    // Runs once per suite; the path and folder live in static pointers so every test's fixture can
    // reach them, and detach releases this attachment so each test's IBDatabase opens the file on
    // its own.
    static void SetUpTestSuite()
    {
        carpetaSuite = new test::TempFolder;
        ruta = new QString(carpetaSuite->file(QStringLiteral("series.fdb")));
        fb::Database base = fb::Database::create(*ruta, test::embeddedParams());
        base.executeScript(QString::fromUtf8(kEsquema));
        base.detach();
    }
    static void TearDownTestSuite()
    {
        delete ruta;
        delete carpetaSuite;
    }

    // The database is opened before the edit is given it. The third part of each format ("Código")
    // is what the search grid shows as the column header.
    void SetUp() override
    {
        baseDatos.SetDatabaseName(*ruta);
        baseDatos.SetParams(test::embeddedParams());
        transaccion.SetDefaultDatabase(&baseDatos);
        baseDatos.Open();

        ventana.setObjectName(QStringLiteral("FormTraspaso"));
        auto* layout = new QVBoxLayout(&ventana);
        etiqueta = new QLabel(QStringLiteral("Serie"), &ventana);
        edit = new TvxDBEditLookup(&ventana);
        edit->setObjectName(QStringLiteral("EditSerieDesde"));
        despues = new QLineEdit(&ventana);
        layout->addWidget(etiqueta);
        layout->addWidget(edit);
        layout->addWidget(despues);
        edit->SetDataBase(&baseDatos);
        edit->SetSQL({QStringLiteral("SELECT S.CODIGO, "), QStringLiteral("S.NOMBRE"),
                      QStringLiteral("FROM SERIES S")});
        edit->SetFormatoCampos({QStringLiteral("CODIGO@7@Código"), QStringLiteral("NOMBRE@35@Nombre")});
        edit->SetOpcionesBusqueda({Filtrar_por_Empresa});
        // With Filtrar_por_Empresa this value limits every lookup to EMPRESA 1.
        edit->SetValorGrupoEmpresas(1);
        edit->SetEtiqueta1(etiqueta);
        edit->SetEtiqueta(true);
        edit->Caption_Ventana = QStringLiteral("Series");
        // Reads NOMBRE from the result data set at confirmation time, so confirmados records
        // names, not codes.
        edit->OnConfirmarCambios = [this](TvxDBEditLookup& e) {
            confirmados << e.DataSetResultado().FieldByName(QStringLiteral("NOMBRE")).AsString();
        };
        ventana.resize(320, 120);
        ventana.show();
        // Makes the window active so that setFocus calls in the tests take effect and fire the
        // focus changes the edit reacts to.
        QApplication::setActiveWindow(&ventana);
    }

    // clear comes first so text from an earlier case does not prefix the new one; the final focus
    // move triggers the silent resolution.
    void teclearYSalir(const QString& texto)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, texto);
        despues->setFocus();
    }

    static test::TempFolder* carpetaSuite;
    static QString* ruta;
    db::IBDatabase baseDatos;
    db::IBTransaction transaccion;
    QWidget ventana;
    QLabel* etiqueta = nullptr;
    TvxDBEditLookup* edit = nullptr;
    QLineEdit* despues = nullptr;
    QStringList confirmados;
};

test::TempFolder* TvxDBEditLookupTest::carpetaSuite = nullptr;
QString* TvxDBEditLookupTest::ruta = nullptr;

// Each case checks the edit's text afterwards, the confirmations raised, that the result data set
// is closed again and that GetSQL is unchanged by the resolution. "AB1" resolves and is replaced
// by the stored "ab1"; "999" and the other company's "700" find nothing, so the typed text stays;
// "4'3" must be passed as a value without breaking the query.
TEST_F(TvxDBEditLookupTest, CodeTypedAndLeftResolvesSilentlyIgnoringCase)
{
    struct Caso {
        const char* nombre;
        QString tecleado;
        QString texto;
        QStringList confirmados;
    };
    const Caso casos[] = {
        {"exact code", QStringLiteral("572"), QStringLiteral("572"), {QStringLiteral("Bancos")}},
        {"other case", QStringLiteral("AB1"), QStringLiteral("ab1"), {QStringLiteral("Serie en minúsculas")}},
        {"no such code: text stays", QStringLiteral("999"), QStringLiteral("999"), {}},
        {"other company's code", QStringLiteral("700"), QStringLiteral("700"), {}},
        {"quote reaches SQL as a value", QStringLiteral("4'3"), QStringLiteral("4'3"), {}},
        {"empty edit raises nothing", QString(), QString(), {}},
    };
    const QString sqlAntes = edit->GetSQL().Text();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        confirmados.clear();
        teclearYSalir(c.tecleado);
        EXPECT_EQ(edit->text(), c.texto);
        EXPECT_EQ(confirmados, c.confirmados);
        EXPECT_FALSE(edit->DataSetResultado().Active());
        EXPECT_EQ(edit->GetSQL().Text(), sqlAntes);
    }
}

// Loads with no text; the two flag combinations fetch the lowest code "400" and the highest "ab1"
// (digits sort before lower-case letters), and each load raises one confirmation.
TEST_F(TvxDBEditLookupTest, FirstAndLastCodesFillARange)
{
    edit->CargarDataSetResultadoSinVentana(QString(), true, true, false);
    EXPECT_EQ(edit->text(), QStringLiteral("400"));
    edit->CargarDataSetResultadoSinVentana(QString(), true, false, true);
    EXPECT_EQ(edit->text(), QStringLiteral("ab1"));
    EXPECT_EQ(confirmados, (QStringList{QStringLiteral("Proveedores"), QStringLiteral("Serie en minúsculas")}));
}

// Only '572' begins with "5", so AutoScan completes it and selects the added "72", letting the
// next keystroke overwrite the completion.
TEST_F(TvxDBEditLookupTest, AutoScanCompletesTheTypedBeginning)
{
    edit->AutoScan = true;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("572"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("72"));
}

// F2 searches by code: "43" matches '430' and '4300', giving two rows, with row 1 holding
// "Clientes dudosos". Choosing row 1 and pressing Aceptar loads '4300'.
TEST_F(TvxDBEditLookupTest, SearchWindowListsFilteredRowsAndTheChosenOneIsLoaded)
{
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            auto& scan = static_cast<TvxScan&>(d);
            EXPECT_EQ(scan.windowTitle(), QStringLiteral("Series Búsqueda por Código de SERIES"));
            TvxDBGrid& grid = scan.vxDBGridScan();
            ASSERT_EQ(grid.model()->rowCount(), 2);
            EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QStringLiteral("Clientes dudosos"));
            EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
            EXPECT_EQ(scan.findChild<QLabel*>(QStringLiteral("StaticTextNumeroRegistros"))->text(),
                      QStringLiteral("Nº Reg: 2"));
            EXPECT_EQ(scan.width(), 600);
            capturar(scan, QStringLiteral("scan"));
            grid.setCurrentIndex(grid.model()->index(1, 0));
        })
        .pulsar(QStringLiteral("BitBtnAceptar"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("43"));
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->text(), QStringLiteral("4300"));
    EXPECT_EQ(confirmados, (QStringList{QStringLiteral("Clientes dudosos")}));
    despues->setFocus();   // the row chosen in the window is not resolved again
    EXPECT_EQ(confirmados.size(), 1);
}

// The two scripts serve the two windows in the order they open: F5 uses the first and F4 the
// second. F5 searches the name anywhere, so "ientes" lists both "Clientes" rows; the text "%dud%"
// and PulsarBoton(2) then narrow the list to one row.
TEST_F(TvxDBEditLookupTest, NameSearchFindsTextAnywhereAndCancelChangesNothing)
{
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            auto& scan = static_cast<TvxScan&>(d);
            EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 2);   // "Clientes" twice
            auto* busqueda = scan.findChild<QLineEdit*>(QStringLiteral("wwIncrementalSearchScan"));
            busqueda->setText(QStringLiteral("%dud%"));
            scan.PulsarBoton(2);
            EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 1);
        })
        .pulsar(QStringLiteral("BitBtnAceptar"));
    guion.ventana(QStringLiteral("vxScan")).pulsar(QStringLiteral("BitBtnCancelar"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ientes"));
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->text(), QStringLiteral("4300"));
    EXPECT_EQ(confirmados, (QStringList{QStringLiteral("Clientes dudosos")}));

    // The second window is cancelled, so the text and the single confirmation stay as they were.
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(edit->text(), QStringLiteral("4300"));
    EXPECT_EQ(confirmados.size(), 1);
    capturar(ventana, QStringLiteral("lookup"));
}

} // namespace

namespace {

// The label's colour is read before the edit takes focus, so the test can check that the colour is
// restored when the focus leaves.
TEST_F(TvxDBEditLookupTest, LabelTurnsRedAndBoldWhileTheEditHasTheFocus)
{
    despues->setFocus();
    const QColor antes = etiqueta->palette().color(QPalette::WindowText);
    edit->setFocus();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(etiqueta->font().bold());
    despues->setFocus();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), antes);
    EXPECT_FALSE(etiqueta->font().bold());
}

// The small window lists all five company-1 rows and places the current row on the typed "572".
// OrdenarQuery(false, "NOMBRE") puts "Serie en minúsculas", the last name in ascending order,
// first. Searching again with an empty text brings back the code order, starting at '400'.
// OrdenarQuery with an empty field must produce the message declared below.
TEST_F(TvxDBEditLookupTest, SmallWindowListsEveryRowAndPositionsOnTheText)
{
    edit->Ventana_Scan_Grande = false;
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            auto& scan = static_cast<TvxScan&>(d);
            EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 5);
            EXPECT_EQ(scan.vxQueryScan().FieldByName(QStringLiteral("CODIGO")).AsString(),
                      QStringLiteral("572"));
            // Sorted by a column, then searched again: the base order comes back.
            scan.OrdenarQuery(false, QStringLiteral("NOMBRE"));
            scan.vxQueryScan().First();
            EXPECT_EQ(scan.vxQueryScan().FieldByName(QStringLiteral("NOMBRE")).AsString(),
                      QStringLiteral("Serie en minúsculas"));
            scan.findChild<QLineEdit*>(QStringLiteral("wwIncrementalSearchScan"))->clear();
            scan.PulsarBoton(0);
            scan.vxQueryScan().First();
            EXPECT_EQ(scan.vxQueryScan().FieldByName(QStringLiteral("CODIGO")).AsString(),
                      QStringLiteral("400"));
            scan.OrdenarQuery(true, QString());
        })
        .pulsar(QStringLiteral("BitBtnCancelar"));
    // Declares the one message box expected; textos() then proves it was shown exactly once.
    guion.mensaje(QStringLiteral("Error, Imposible Ordenar por este Campo"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("572"));
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(guion.textos(), (QStringList{QStringLiteral("Error, Imposible Ordenar por este Campo")}));
}

// With Es_Tabla_Clientes and no text, the window reads no rows and shows "¿?" as the count. After
// searching "4", the rows '400', '430' and '4300' are counted. Aceptar takes the first row, '400',
// because no other row was chosen.
TEST_F(TvxDBEditLookupTest, LargeClientWindowWithoutTextReadsNothingUntilASearch)
{
    edit->SetOpcionesBusqueda({Filtrar_por_Empresa, Es_Tabla_Clientes});
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            auto& scan = static_cast<TvxScan&>(d);
            EXPECT_EQ(scan.findChild<QLabel*>(QStringLiteral("StaticTextNumeroRegistros"))->text(),
                      QStringLiteral("Nº Reg: ¿?"));
            EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 0);
            EXPECT_TRUE(scan.findChild<QWidget*>(QStringLiteral("BotonF6"))->isVisibleTo(&scan));
            scan.findChild<QLineEdit*>(QStringLiteral("wwIncrementalSearchScan"))->setText(QStringLiteral("4"));
            scan.PulsarBoton(0);
            EXPECT_EQ(scan.findChild<QLabel*>(QStringLiteral("StaticTextNumeroRegistros"))->text(),
                      QStringLiteral("Nº Reg: 3"));
        })
        .pulsar(QStringLiteral("BitBtnAceptar"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->text(), QStringLiteral("400"));
    EXPECT_EQ(confirmados, (QStringList{QStringLiteral("Proveedores")}));
}

// Covers both the empty start (no search run) and a search with no hits; in either case Aceptar
// must leave the text, raise no confirmation and show no message.
TEST_F(TvxDBEditLookupTest, AcceptingAnEmptyListChangesNothing)
{
    edit->SetOpcionesBusqueda({Filtrar_por_Empresa, Es_Tabla_Clientes});
    // Before any search (the large client window without text reads nothing) and after a
    // search that found nothing.
    for (const QString& busqueda : {QString(), QStringLiteral("9999")}) {
        SCOPED_TRACE(busqueda.toStdString());
        edit->setText(busqueda);
        ui::GuionDialogos guion;
        guion.ventana(QStringLiteral("vxScan"))
            .alMostrar([busqueda](QDialog& d) {
                auto& scan = static_cast<TvxScan&>(d);
                if (busqueda.isEmpty())
                    return;
                scan.findChild<QLineEdit*>(QStringLiteral("wwIncrementalSearchScan"))->setText(busqueda);
                scan.PulsarBoton(0);
                EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 0);
            })
            .pulsar(QStringLiteral("BitBtnAceptar"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_EQ(edit->text(), busqueda);
        EXPECT_TRUE(confirmados.isEmpty());
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
    }
}

TEST_F(TvxDBEditLookupTest, BoundEditWritesTheResolvedCodeIntoItsField)
{
    // A one-record in-memory data set with a SERIE field for the edit to write into.
    db::MemoryData datos(QStringLiteral("Rango"));
    datos.AddField(QStringLiteral("SERIE"), db::FieldType::String, 10);
    datos.Open();
    datos.Append();
    datos.Post();
    db::DataSource fuente(&datos);
    edit->SetDataSource(&fuente);
    edit->SetDataField(QStringLiteral("SERIE"));
    teclearYSalir(QStringLiteral("AB1"));
    // Resolving the code puts the bound data set into Edit state and writes the stored case,
    // "ab1", not the typed "AB1".
    EXPECT_EQ(datos.State(), db::DataSetState::Edit);
    EXPECT_EQ(datos.FieldByName(QStringLiteral("SERIE")).AsString(), QStringLiteral("ab1"));
    EXPECT_EQ(confirmados, (QStringList{QStringLiteral("Serie en minúsculas")}));
    // Unbinds the edit before fuente and datos go out of scope, because the edit lives on in the
    // fixture until the window is destroyed.
    edit->SetDataSource(nullptr);
}

} // namespace

namespace {

TEST_F(TvxDBEditLookupTest, ExclusiveOptionsCancelEachOtherAndScanErrorsAreShown)
{
    // Of these conflicting options, only Es_Compras survives.
    edit->SetOpcionesBusqueda({Filtrar_por_Empresa, Filtrar_por_Grupo_de_Empresas, Es_Compras,
                               Es_Tabla_Articulos, Es_Tabla_Clientes});
    EXPECT_EQ(edit->OpcionesBusqueda(), (TConjuntoOpciones{Es_Compras}));

    // S.NOEXISTE makes the scan query fail. The window still opens with its query inactive, and
    // the error is shown as a message starting with "Error en el Scan, detalles:" and CRLF,
    // followed by the details.
    edit->SetSQL({QStringLiteral("SELECT S.CODIGO, "), QStringLiteral("S.NOEXISTE"),
                  QStringLiteral("FROM SERIES S")});
    ui::GuionDialogos guion;
    guion.mensaje(QStringLiteral("Error en el Scan, detalles:"));
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            EXPECT_FALSE(static_cast<TvxScan&>(d).vxQueryScan().Active());
        })
        .pulsar(QStringLiteral("BitBtnCancelar"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().at(0).startsWith(QStringLiteral("Error en el Scan, detalles:\r\n")));
    EXPECT_TRUE(confirmados.isEmpty());
}

} // namespace

namespace {

// With two leading characters left free, the typed "0" becomes "__0". The underscores match any
// single character, so every code whose third character is 0 is listed: '400', '430' and '4300'.
TEST_F(TvxDBEditLookupTest, LeadingCharactersLeftFreeInTheCodeSearch)
{
    edit->Caracteres_Ignorar_Busqueda_F2 = 2;
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("vxScan"))
        .alMostrar([](QDialog& d) {
            auto& scan = static_cast<TvxScan&>(d);
            EXPECT_EQ(scan.TextoScan(), QStringLiteral("__0"));
            EXPECT_EQ(scan.vxDBGridScan().model()->rowCount(), 3);   // 400, 430, 4300
        })
        .pulsar(QStringLiteral("BitBtnCancelar"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_F2);
    // fallos() being empty shows that every scripted step ran and no check inside the script
    // failed.
    EXPECT_TRUE(guion.fallos().isEmpty());
}

} // namespace
