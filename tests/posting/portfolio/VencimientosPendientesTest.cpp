/*
 * Tests the pending-maturities window that a posted collection or payment opens when it matches no
 * maturity by number or amount. SetUp posts a sales invoice of three maturities of 100, then
 * renumbers its first management maturity to 5 and raises it to 150. Each test registers a handler
 * for the window through m_guion before posting, so that the handler works the grid's model while
 * the window is open and then presses a button. The checks afterwards read notices and the
 * portfolio tables of the accounting database. A second suite repeats the flow for the payment of
 * a purchase invoice.
 */
#include "CarteraFixture.h"

#include "AspectoRejilla.h"
#include "ModeloVencimientosPendientes.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Columna = Asentra::ModeloVencimientosPendientes;

// An invoice of three maturities of 100 whose first management maturity was renumbered and
// raised to 150 after posting: its collection matches no maturity of its number or amount, and
// the pending-maturities window opens.
class VencimientosPendientes : public CarteraFixture {
protected:
    void SetUp() override
    {
        CarteraFixture::SetUp();
        const auto f = ventaContabilizada(1, {{247.93, 21.0}}, {100.0, 100.0, 100.0});
        // Number 5 and amount 150 exist among none of the three accounting maturities of 100, so
        // the collection of 150 posted by cobrar cannot be matched and the window must open.
        fx->ejecutar("UPDATE LINEASGIROSFACTURAVENTA SET NUMEROVTO = 5, IMPORTEVTO = 150 "
                     "WHERE IDLINEASGIROSFACTURAVENTA = :ID",
                     {{"ID", f.vencimientos[0]}});
        m_vencimiento = f.vencimientos[0];
    }

    // Collects 150 with `acciones` run on the window; it is then closed with `boton`.
    void cobrar(std::function<void(QDialog&, QAbstractItemModel&)> acciones, const QString& boton)
    {
        int mostrada = 0;
        // The handler is registered before cobroContabilizado, because the window is shown during
        // posting; alMostrar runs while the dialog is open and pulsar presses boton afterwards.
        m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
            .alMostrar([&](QDialog& d) {
                ++mostrada;
                auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"));
                ASSERT_NE(rejilla, nullptr);
                // In Fatal mode the tester checks each signal and structural change of the model
                // while the actions run, so a broken removal or sort stops the test at once
                // instead of showing up later as wrong data.
                QAbstractItemModelTester comprobador(rejilla->model(),
                                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
                acciones(d, *rejilla->model());
            })
            .pulsar(boton);
        cobroContabilizado(1, 150.0, {m_vencimiento});
        // Exactly one showing: accepting or cancelling must not bring the window back for the same
        // collection.
        EXPECT_EQ(mostrada, 1);
    }

    // Returns setData's result, so a test can expect a refused tick as false.
    static bool marcar(QAbstractItemModel& m, int fila, bool si = true)
    {
        return m.setData(m.index(fila, Columna::Cobrar), si ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static QString texto(QDialog& d, const char* nombre)
    {
        // Some fields are line edits and others labels: a line edit of that name is read first,
        // otherwise the label.
        if (auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(nombre)))
            return e->text();
        return d.findChild<QLabel*>(QString::fromLatin1(nombre))->text();
    }

    int m_vencimiento = 0;
};

// A collection of 150 against maturities of 100: two ticked (the second still allowed, 100 is
// below 150), a third refused, Aceptar refused until the second settles only 50, which splits
// it into 50 collected and a pending rest of 50.
TEST_F(VencimientosPendientes, TickedAndLoweredMaturitiesAreSettledAndTheRestSplitOnAccept)
{
    cobrar(
        [&](QDialog& d, QAbstractItemModel& m) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("  Mantenimiento Cartera Vtos. Pendientes"));
            EXPECT_EQ(texto(d, "vxDBEditCuenta"), QStringLiteral("4300001"));
            EXPECT_EQ(texto(d, "vxDBEditDocumento"), QStringLiteral("FV/1"));
            EXPECT_EQ(texto(d, "vxDBEditImporte"), QStringLiteral("150,00"));
            EXPECT_EQ(m.rowCount(), 3);
            EXPECT_EQ(m.headerData(Columna::Cobrar, Qt::Horizontal).toString(), QStringLiteral("¿Cobrar?"));

            // Worked sum: row 0 ticks 100 and row 1 is still allowed because 100 is below 150,
            // bringing the total to 200; row 2 is refused because 200 already exceeds 150.
            EXPECT_TRUE(marcar(m, 0));
            EXPECT_TRUE(marcar(m, 1));
            EXPECT_FALSE(marcar(m, 2));
            EXPECT_EQ(m.index(2, Columna::Cobrar).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            EXPECT_EQ(texto(d, "LabelImporteACobrar"), QStringLiteral("200,00"));

            // Aceptar with 200 ticked against 150 is refused with the "no coincide" notice, and
            // the dialog stays open.
            d.findChild<QPushButton*>(QStringLiteral("suitempBitBtnAceptar"))->click();
            EXPECT_TRUE(d.isVisible());

            // Above the maturity: refused and set back to the whole maturity.
            EXPECT_FALSE(m.setData(m.index(1, Columna::ImporteACobrar), 150.0));
            EXPECT_EQ(m.index(1, Columna::ImporteACobrar).data().toString(), QStringLiteral("100,00"));
            // Row 1 lowered to 50 brings the ticked total to 100 + 50 = 150, equal to the
            // collection, while the three maturities still total 300.
            EXPECT_TRUE(m.setData(m.index(1, Columna::ImporteACobrar), QStringLiteral("50,00")));
            EXPECT_EQ(texto(d, "LabelImporteACobrar"), QStringLiteral("150,00"));
            EXPECT_EQ(texto(d, "LabelTotalVencimientos"), QStringLiteral("300,00"));
        },
        QStringLiteral("suitempBitBtnAceptar"));

    EXPECT_EQ(avisosCon("seleccionado ya fue supererado").value(0),
              QStringLiteral("\t\n\t\nEl Importe a cobrar (150) seleccionado ya fue supererado en la anterior "
                             "selección (200)."));
    EXPECT_EQ(avisosCon("no coincide").value(0),
              QStringLiteral("\t\n\t\nEl Importe Cobrado (200,00) no coincide con el Importe a Cobrar (150,00)."));
    EXPECT_EQ(avisosCon("no puede ser superior").value(0),
              QStringLiteral("\t\nLa cantidad indicada a Cobrar no puede ser superior a la del vencimiento."));
    // Maturity 1 is settled whole; maturity 2 is split into 50 collected and a new pending
    // maturity 4 of 50; maturity 3 is untouched.
    EXPECT_EQ(vencimientos(),
              (QStringList{"FV/1|1|100.00|C", "FV/1|2|50.00|C", "FV/1|3|100.00|I", "FV/1|4|50.00|I"}));
    // The rest keeps the maturity's description and is dated and linked by the invoice's row.
    EXPECT_EQ(conta("SELECT V.PAGARENUMERO_VTO, V.CONCEPTODESCRIPCION_VTO, V.FECHAVTO_VTO, "
                    "IIF(V.ID_DIARIO_VTO = C.ID_DIARIO_CAR, 'factura', '') FROM VTOSCARTERA V "
                    "JOIN CARTERA C ON C.IDCARTERA_CAR = V.ID_CARTERA_VTO ORDER BY V.PAGARENUMERO_VTO"),
              (QStringList{"1|Cobro Doc 1|2022-02-28|factura", "2|Cobro Doc 1|2022-03-31|factura",
                           "3|Venta|2022-04-30|factura", "4|Venta|2022-01-31|factura"}));
}

// Cancel leaves every maturity as it was loaded, whatever was ticked, lowered or taken off the
// list (F8 takes a row off the list only).
TEST_F(VencimientosPendientes, CancelKeepsTheMaturitiesAsLoaded)
{
    // The answer to the F8 confirmation is scripted before the window appears, because the
    // question is asked from inside the handler.
    m_guion->mensaje(QStringLiteral("¿ Desea Borrar la Línea de Vencimiento seleccionada ?")).responder(ui::Boton::Si);
    cobrar(
        [&](QDialog& d, QAbstractItemModel& m) {
            EXPECT_TRUE(marcar(m, 0));
            EXPECT_TRUE(m.setData(m.index(0, Columna::ImporteACobrar), 60.0));
            EXPECT_TRUE(marcar(m, 1));
            auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"));
            rejilla->setCurrentIndex(m.index(2, Columna::Cobrar));
            // F8 removes row 2 from the model only: the total drops from 300 to 200, yet after
            // Cancel the database still holds all three maturities.
            QTest::keyClick(&d, Qt::Key_F8);
            EXPECT_EQ(m.rowCount(), 2);
            EXPECT_EQ(texto(d, "LabelTotalVencimientos"), QStringLiteral("200,00"));
        },
        QStringLiteral("suitempBitBtnCancelar"));

    // Neither the ticks, nor the 60 on row 0, nor the removed row reach the database.
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|100.00|I", "FV/1|2|100.00|I", "FV/1|3|100.00|I"}));
}

// A click on a title offers the sort menu; the rows follow the column, and each keeps its tick,
// its settled amount and its number in the fixed column. The grid's look: two centred title
// lines, rows 115 % high.
TEST_F(VencimientosPendientes, SortingByATitleKeepsEachRowsTickAndSettledAmount)
{
    cobrar(
        [&](QDialog& d, QAbstractItemModel& m) {
            auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"));
            // Row height is derived from the grid's normal height: 115 % of AltoFilaNormal, using
            // integer division.
            EXPECT_EQ(rejilla->rowHeight(0), AltoFilaNormal(*rejilla) * 115 / 100);
            // The window lives inside the library, with its own copy of the grid classes.
            QHeaderView* titulos = rejilla->horizontalHeader();
            EXPECT_TRUE(titulos->inherits("CabeceraRejilla"));
            // At least two lines of the header's font, for the two title lines.
            EXPECT_GE(titulos->sizeHint().height(), 2 * titulos->fontMetrics().height());
            EXPECT_EQ(titulos->defaultAlignment(), Qt::AlignCenter);
            EXPECT_TRUE(rejilla->isColumnHidden(Columna::Linea));
            EXPECT_TRUE(rejilla->verticalHeader()->isVisible());

            EXPECT_TRUE(marcar(m, 0));
            EXPECT_TRUE(m.setData(m.index(0, Columna::ImporteACobrar), 60.0));
            const auto ordenar = [&](int columna, int accion) {
                // Clicks 4 pixels inside the column's left edge at the header's mid-height, in
                // viewport coordinates, so the click lands on that column's title.
                const QPoint punto(titulos->sectionViewportPosition(columna) + 4, titulos->height() / 2);
                QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, punto);
                auto* menu = d.findChild<QMenu*>(QStringLiteral("PopupMenuOrdenar"));
                ASSERT_NE(menu, nullptr);
                EXPECT_TRUE(menu->isVisible());
                EXPECT_EQ(menu->actions().at(accion)->text(),
                          accion == 0 ? QStringLiteral("    Ordenar el Campo:  Ascendentemente")
                                      : QStringLiteral("    Ordenar el Campo:  Descendentemente"));
                // The chosen action is triggered directly and the menu is hidden, so the next
                // click opens it anew.
                menu->actions().at(accion)->trigger();
                menu->hide();
            };
            // Each row is read as vertical header, date, tick and settled amount; the vertical
            // header carries the maturity number, so the strings show whether the number moved
            // with its row.
            const auto filas = [&m] {
                QStringList r;
                for (int f = 0; f < m.rowCount(); ++f)
                    r << m.headerData(f, Qt::Vertical).toString() + u'|' + m.index(f, Columna::FechaVto).data().toString()
                             + u'|' + (m.index(f, Columna::Cobrar).data(Qt::CheckStateRole).toInt() == Qt::Checked ? u'X' : u'-')
                             + u'|' + m.index(f, Columna::ImporteACobrar).data().toString();
                return r;
            };
            ordenar(Columna::FechaVto, 1);
            // Descending by date puts maturity 3 first and 1 last, and row 1 keeps its X and its
            // 60,00; the current row is the first.
            EXPECT_EQ(filas(), (QStringList{"3|30/04/2022|-|0,00", "2|31/03/2022|-|0,00", "1|28/02/2022|X|60,00"}));
            EXPECT_EQ(rejilla->currentIndex().row(), 0);
            // Descending by the tick column puts the only ticked row first.
            ordenar(Columna::Cobrar, 1);
            EXPECT_EQ(filas().value(0), QStringLiteral("1|28/02/2022|X|60,00"));
            // Ascending by maturity restores the order 1, 2, 3, and the settled total stays 60,00,
            // so sorting leaves the sum unchanged.
            ordenar(Columna::Vto, 0);
            EXPECT_EQ(filas(), (QStringList{"1|28/02/2022|X|60,00", "2|31/03/2022|-|0,00", "3|30/04/2022|-|0,00"}));
            EXPECT_EQ(texto(d, "LabelImporteACobrar"), QStringLiteral("60,00"));
        },
        QStringLiteral("suitempBitBtnCancelar"));
}

// A portfolio entry deleted from the window stays deleted even when the window is then cancelled:
// both CARTERA and VTOSCARTERA end empty.
TEST_F(VencimientosPendientes, DeletingThePortfolioRowTakesItsMaturitiesWithIt)
{
    m_guion->mensaje(QStringLiteral("¿ Desea Borrar el Apunte de la Cartera. ?")).responder(ui::Boton::Si);
    cobrar(
        [&](QDialog& d, QAbstractItemModel& m) {
            d.findChild<QPushButton*>(QStringLiteral("vxBotonEliminarApunte"))->click();
            EXPECT_EQ(m.rowCount(), 0);
            EXPECT_EQ(texto(d, "vxDBEditDocumento"), QString());
        },
        QStringLiteral("suitempBitBtnCancelar"));

    EXPECT_EQ(conta("SELECT (SELECT COUNT(*) FROM CARTERA), (SELECT COUNT(*) FROM VTOSCARTERA) FROM RDB$DATABASE"),
              QStringList{"0|0"});
}

} // namespace

namespace {

using VentanaDePagos = CarteraFixture;

// The payments side: a payment of 150 against two forecasts of 100 of a purchase invoice.
TEST_F(VentanaDePagos, APaymentThatMatchesNoMaturityOpensThePayablesWindow)
{
    // A base of 165.29 plus 21 % gives about 200, forecast as 100 + 100; the first forecast is
    // then renumbered and raised to 150, so the payment matches nothing.
    const auto f = compraContabilizada(1, {{165.29, 21.0}}, {100.0, 100.0});
    fx->ejecutar("UPDATE PREVISIONESPAGO SET NUMEROVENCIMIENTO = 5, IMPORTEPREVISION = 150 "
                 "WHERE IDPREVISIONESPAGO = :ID",
                 {{"ID", f.vencimientos[0]}});
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([](QDialog& d) {
            // Both suites use the same window and model column indices; on this side the type
            // label reads PAGOS and the headers read "¿Pagar?" and "PAGADO".
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelTipoCartera"))->text(), QStringLiteral("PAGOS"));
            QAbstractItemModel& m = *d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"))->model();
            EXPECT_EQ(m.headerData(Columna::Cobrar, Qt::Horizontal).toString(), QStringLiteral("¿Pagar?"));
            EXPECT_EQ(m.headerData(Columna::ImporteACobrar, Qt::Horizontal).toString(), QStringLiteral("PAGADO"));
            EXPECT_TRUE(m.setData(m.index(0, Columna::Cobrar), Qt::Checked, Qt::CheckStateRole));
            EXPECT_TRUE(m.setData(m.index(1, Columna::Cobrar), Qt::Checked, Qt::CheckStateRole));
            EXPECT_TRUE(m.setData(m.index(1, Columna::ImporteACobrar), 50.0));
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));

    pagoContabilizado(1, 150.0, {f.vencimientos[0]});

    // 100 + 50 are paid with state P, and the rest of 50 of maturity 2 is left pending as maturity
    // 3.
    EXPECT_EQ(vencimientos(), (QStringList{"FC/1|1|100.00|P", "FC/1|2|50.00|P", "FC/1|3|50.00|I"}));
    EXPECT_EQ(conta("SELECT CONCEPTODESCRIPCION_VTO FROM VTOSCARTERA WHERE ESTADO_VTO = 'P'"),
              (QStringList{"Pago Doc 1", "Pago Doc 1"}));
}

} // namespace
