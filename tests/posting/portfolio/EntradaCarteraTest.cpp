/*
 * Tests the window that enters a portfolio row and its maturities for a journal row, opened
 * through AbrirEntradaCartera, and the helpers that complete and expand short account codes. Each
 * test first registers, through m_guion, a script for a window by name: the alMostrar check runs
 * when that window is shown, and then the named button is pressed. The window is opened only after
 * that script is in place. The grid's model is read and written through the Columna indices, and
 * the stored CARTERA and VTOSCARTERA rows are then compared in the accounting database.
 */
#include "CarteraFixture.h"

#include "AccountingDatabases.h"
#include "CodigosCuenta.h"
#include "FormInTroducirCarteraDiario.h"
#include "ModeloEntradaCartera.h"
#include "ModuloDatos.h"
#include "TextoEntero.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxScan.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

using Columna = Asentra::ModeloEntradaCartera;

// A sales invoice of 121 posted with its portfolio row, which is then deleted: its client's
// journal row has no portfolio, and the client plans three maturities of type "REC".
class EntradaCartera : public CarteraFixture {
protected:
    // The order matters: the invoice is posted before its CARTERA row is deleted, and conectar()
    // runs last, after every row the window reads has been written.
    void SetUp() override
    {
        CarteraFixture::SetUp();
        ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
        ejecutarConta(QStringLiteral("DELETE FROM CARTERA"));
        ejecutarConta(QStringLiteral("INSERT INTO TIPOCARTERA (IDTIPOCARTERA_TCAR, CODIGO_TCAR, NOMBRE_TCAR) "
                                     "VALUES (500, 'REC', 'RECIBOS')"));
        ejecutarConta(QStringLiteral("INSERT INTO TIPOCARTERA (IDTIPOCARTERA_TCAR, CODIGO_TCAR, NOMBRE_TCAR) "
                                     "VALUES (501, 'PAG', 'PAGARES')"));
        // With three maturities, the 121,00 invoice is planned as 40,33, 40,33 and 40,34: the
        // first two are 121/3 rounded to cents, and the last takes 121 - 80,66.
        ejecutarConta(QStringLiteral("UPDATE DATOSAUXILIARES SET NUMEROVTOS_DAT = 3, ID_TIPOCARTERA_DAT = 500 "
                                     "WHERE ID_CUENTASAUXILIARES_DAT = (SELECT IDCUENTASAUXILIARES_CTA FROM "
                                     "CUENTASAUXILIARES WHERE CODIGO_CTA = '4300001')"));
        // 5720001 and 5720009 are the first and last auxiliary accounts under 572, which is what
        // "572." and "572.." expand to in ShortAccountCodesAreCompletedAndExpanded.
        test::addAuxiliaryAccount(*m_conta, QStringLiteral("5720001"), QStringLiteral("BANCO UNO"));
        test::addAuxiliaryAccount(*m_conta, QStringLiteral("5720009"), QStringLiteral("BANCO NUEVE"));
        m_datos = conectar();
    }
    void TearDown() override
    {
        // The connection is released before the base tear-down, the reverse of the order SetUp
        // builds them in.
        m_datos.reset();
        CarteraFixture::TearDown();
    }

    // The client's journal row of the invoice.
    Asentra::FilaDiario diarioCliente()
    {
        // Only the first matching row is used. With no row, every field reads empty and idDiario
        // becomes 0, which is why the entry test asserts it is positive.
        const QStringList fila = conta(QStringLiteral("SELECT IDDIARIO_DIA, FECHAASIENTO_DIA, DOCUMENTO_DIA, "
                                                      "CONCEPTONOMBRE_DIA, IMPORTEDEBE_DIA FROM DIARIO "
                                                      "WHERE CUENTA_DIA = '4300001'"));
        // conta returns each row with its columns joined by '|', so splitting on '|' gives them
        // back in SELECT order.
        const QStringList c = fila.value(0).split(u'|');
        Asentra::FilaDiario d;
        d.idDiario = c.value(0).toInt();
        d.fecha = QDate::fromString(c.value(1), QStringLiteral("yyyy-MM-dd"));
        d.cuenta = QStringLiteral("4300001");
        d.documento = c.value(2);
        d.conceptoNombre = c.value(3);
        d.debe = c.value(4).toDouble();
        return d;
    }

    // fijar returns setData's own result, so a test can check that the model refused a value, such
    // as a code that names no type.
    static bool fijar(QAbstractItemModel& m, int fila, int columna, const QVariant& valor)
    {
        return m.setData(m.index(fila, columna), valor);
    }
    // filas renders each row as Vto|Codigo|Importe|Banco|Estado from the display strings: comma
    // decimals, an empty bank and state names such as "Inicial".
    static QStringList filas(QAbstractItemModel& m)
    {
        QStringList r;
        for (int f = 0; f < m.rowCount(); ++f) {
            QStringList celdas;
            for (int c : {Columna::Vto, Columna::Codigo, Columna::Importe, Columna::Banco, Columna::Estado})
                celdas << m.index(f, c).data().toString();
            r << celdas.join(u'|');
        }
        return r;
    }

    // m_datos is the connection every window and account helper here works on. It is created in
    // SetUp and released in TearDown.
    std::unique_ptr<Asentra::TDatos> m_datos;
};

// The window in its entry mode plans the client's three maturities of the invoice amount (the
// last takes the cent left); Aceptar is refused while they do not add up to the invoice or a
// code names no type, and then stores the portfolio row and every maturity as typed.
TEST_F(EntradaCartera, PlansTheMaturitiesRefusesAWrongSumAndStoresThemOnAccept)
{
    const Asentra::FilaDiario diario = diarioCliente();
    ASSERT_GT(diario.idDiario, 0);
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("  InTroducir Cartera Diario"));
            EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("LabelPendientes"))->isVisible());
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("vxDBEditCuenta"))->text(), QStringLiteral("4300001"));
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("vxDBEditImporte"))->text(), QStringLiteral("121,00"));
            auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"));
            QAbstractItemModel& m = *rejilla->model();
            EXPECT_EQ(m.headerData(Columna::Codigo, Qt::Horizontal).toString(), QStringLiteral("Cod."));
            // 121/3 = 40,333…, so the first two rows show 40,33 and the third shows 40,34 to reach
            // 121,00.
            EXPECT_EQ(filas(m), (QStringList{"1|REC|40,33||Inicial", "2|REC|40,33||Inicial", "3|REC|40,34||Inicial"}));
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelTotalVencimientos"))->text(), QStringLiteral("121,00"));

            // Each column tells what it holds.
            rejilla->setCurrentIndex(m.index(0, Columna::Banco));
            EXPECT_TRUE(d.findChild<QStatusBar*>()->currentMessage().startsWith(
                QStringLiteral("     Cuenta del Banco en la que repercutira")));

            // The rows now add to 40,33 + 40,33 + 50,34 = 131,00, so Aceptar is refused, the
            // window stays open, and the "no coincide" notice is recorded.
            EXPECT_TRUE(fijar(m, 2, Columna::Importe, QStringLiteral("50,34")));
            d.findChild<QPushButton*>(QStringLiteral("suitempBitBtnAceptar"))->click();
            EXPECT_TRUE(d.isVisible());
            // "ZZ" names no TIPOCARTERA row, so setData returns false and the "no existe" notice
            // is recorded. "PAG" then fills the Cartera column with the type's name.
            EXPECT_FALSE(fijar(m, 1, Columna::Codigo, QStringLiteral("ZZ")));
            EXPECT_TRUE(fijar(m, 1, Columna::Codigo, QStringLiteral("PAG")));
            EXPECT_EQ(m.index(1, Columna::Cartera).data().toString(), QStringLiteral("PAGARES"));
            // A new maturity takes what is still not given to any (nothing now).
            rejilla->setCurrentIndex(m.index(2, Columna::Codigo));
            // Down on the last row appends maturity 4. The rows already add to 131,00, more than
            // the 121,00 total, so the new row shows 0,00.
            QTest::keyClick(rejilla, Qt::Key_Down);
            EXPECT_EQ(m.rowCount(), 4);
            EXPECT_EQ(m.index(3, Columna::Importe).data().toString(), QStringLiteral("0,00"));
            // After this and the next change, the four rows add to 40,33 + 40,33 + 30,34 + 10,00 =
            // 121,00, so the second Aceptar is allowed.
            EXPECT_TRUE(fijar(m, 2, Columna::Importe, 30.34));
            EXPECT_TRUE(fijar(m, 3, Columna::Importe, QStringLiteral("10,00")));
            // "57201" is completed to 5720001, while the dot form "572." is refused in the grid.
            EXPECT_TRUE(fijar(m, 0, Columna::Banco, QStringLiteral("57201")));
            EXPECT_FALSE(fijar(m, 1, Columna::Banco, QStringLiteral("572.")));
            EXPECT_TRUE(fijar(m, 1, Columna::FechaVto, QStringLiteral("15/05/2022")));
            // Checking Cobrar turns row 1 to Cobrado. When stored, it gets state C and today's
            // date as its due date.
            EXPECT_TRUE(m.setData(m.index(0, Columna::Cobrar), Qt::Checked, Qt::CheckStateRole));
            EXPECT_TRUE(fijar(m, 3, Columna::Estado, QStringLiteral("Dev")));
            EXPECT_EQ(filas(m), (QStringList{"1|REC|40,33|5720001|Cobrado", "2|PAG|40,33||Inicial",
                                             "3|REC|30,34||Inicial", "4|REC|10,00||Devuelto"}));
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));

    // It returns true because the script pressed Aceptar once the sum matched.
    EXPECT_TRUE(Asentra::AbrirEntradaCartera(*m_datos, QStringLiteral("C"), diario, true));

    EXPECT_EQ(avisosCon(QStringLiteral("no coincide")),
              QStringList{"\t\n\t\nLa suma de los Vencimientos (131,00) no coincide con el Total Factura (121,00)."});
    EXPECT_EQ(avisosCon(QStringLiteral("no existe")),
              QStringList{"\t\n\t\nEl Código introducido no existe, vuelva a intentarlo"});
    // A single CARTERA row is stored, holding the invoice total and linked to the client's journal
    // row by its id.
    EXPECT_EQ(conta(QStringLiteral("SELECT CARTERA_CAR, CUENTA_CAR, IMPORTEFACTURA_CAR, ID_DIARIO_CAR FROM CARTERA")),
              QStringList{QStringLiteral("C|4300001|121.00|") + QString::number(diario.idDiario)});
    // The filter is limited to maturities 1 and 2. Number 1 carries today's date from Cobrar, and
    // number 2 carries the typed date and no bank.
    EXPECT_EQ(conta(QStringLiteral("SELECT V.PAGARENUMERO_VTO, T.CODIGO_TCAR, V.IMPORTEVTO_VTO, V.ESTADO_VTO, "
                                   "V.CUENTABANCO_VTO, CAST(V.FECHAVTO_VTO AS DATE) FROM VTOSCARTERA V "
                                   "JOIN TIPOCARTERA T ON T.IDTIPOCARTERA_TCAR = V.ID_TIPOCARTERA_VTO "
                                   "WHERE V.PAGARENUMERO_VTO < 3 ORDER BY 1")),
              (QStringList{QStringLiteral("1|REC|40.33|C|5720001|") + QDate::currentDate().toString(Qt::ISODate),
                           QStringLiteral("2|PAG|40.33|I||2022-05-15")}));
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|40.33|C", "FV/1|2|40.33|I", "FV/1|3|30.34|I", "FV/1|4|10.00|D"}));
}

// The header's amount, date, account and document read whole at the window's smallest size,
// with the widest each column holds.
TEST_F(EntradaCartera, TheHeaderShowsItsAmountAndNumbersWholeAtTheSmallestSize)
{
    // Each header field is paired with the widest texts it must show whole.
    const struct {
        const char* campo;
        QStringList textos;
    } casos[] = {
        {"vxDBEditImporte", {"10.000,00", "1.234.567,89", "-99.999.999,99"}},
        {"vxDBEditFecha", {"31/12/2026"}},
        {"vxDBEditCuenta", {"430000000001"}},
        {"vxDBEditDocumento", {"000000012345"}},
    };
    QStringList cortados;
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            // The window is shrunk to 1x1 so its layout falls to the smallest size it allows.
            // processEvents lets that layout apply before widths are measured.
            d.resize(1, 1);
            QCoreApplication::processEvents();
            for (const auto& caso : casos) {
                auto* e = d.findChild<QLineEdit*>(QLatin1String(caso.campo));
                for (const QString& t : caso.textos) {
                    e->setText(t);
                    // Fields that do not fit are collected rather than failing at once, so a
                    // single comparison at the end names all of them. An empty result means every
                    // text fit.
                    if (!test::CabeEntero(*e, t))
                        cortados << QLatin1String(caso.campo) + u' ' + t;
                }
            }
        })
        .pulsar(QStringLiteral("suitempBitBtnCancelar"));
    // The result is not checked, because the script presses Cancelar.
    Asentra::AbrirEntradaCartera(*m_datos, QStringLiteral("C"), diarioCliente(), true);
    EXPECT_EQ(cortados.join(u'\n').toStdString(), "");
}

// An existing portfolio row is loaded with its maturities by due date; changes are stored over
// them, and Cancelar stores nothing.
TEST_F(EntradaCartera, AnExistingRowIsEditedInPlaceAndCancelStoresNothing)
{
    const Asentra::FilaDiario diario = diarioCliente();
    // This is an existing row with a total of 100 and two maturities. The second is due before the
    // first, so the grid lists it first: row 0 is maturity 2.
    ejecutarConta(QStringLiteral("INSERT INTO CARTERA (IDCARTERA_CAR, CARTERA_CAR, NUMEROVTO_CAR, IMPORTEFACTURA_CAR, "
                                 "CUENTA_CAR, DOCUMENTO_CAR) VALUES (900, 'C', 1, 100, '4300001', 'FV/1')"));
    ejecutarConta(QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                                 "PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO) VALUES "
                                 "(901, 900, 500, 1, '2022-06-30', 100, 'I')"));
    ejecutarConta(QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                                 "PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO) VALUES "
                                 "(902, 900, 500, 2, '2022-03-31', 21, 'I')"));
    // Cancelar runs first, so the Aceptar pass finds the original amounts again. That pass writes
    // 61 to maturity 2 and 60 to maturity 1.
    for (const QString& boton : {QStringLiteral("suitempBitBtnCancelar"), QStringLiteral("suitempBitBtnAceptar")}) {
        SCOPED_TRACE(boton.toStdString());
        m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
            .alMostrar([&](QDialog& d) {
                QAbstractItemModel& m = *d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"))->model();
                EXPECT_EQ(filas(m), (QStringList{"2|REC|21,00||Inicial", "1|REC|100,00||Inicial"}));
                EXPECT_TRUE(fijar(m, 0, Columna::Importe, 61.0));
                EXPECT_TRUE(fijar(m, 1, Columna::Importe, 60.0));
            })
            .pulsar(boton);
        // The window returns true only for the Aceptar pass.
        EXPECT_EQ(Asentra::AbrirEntradaCartera(*m_datos, QStringLiteral("C"), diario, true),
                  boton == QLatin1String("suitempBitBtnAceptar"));
    }
    // The row keeps IDCARTERA 900, so the changes are stored over it. Its total becomes 121,00,
    // matching the journal row and 60 + 61.
    EXPECT_EQ(conta(QStringLiteral("SELECT IDCARTERA_CAR, IMPORTEFACTURA_CAR FROM CARTERA")), QStringList{"900|121.00"});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|60.00|I", "FV/1|2|61.00|I"}));
}

// The type and the bank are chosen in the search of their in-grid lookups, the state from its
// names.
TEST_F(EntradaCartera, TheGridsEditorsChooseTypeAndBankInTheirSearchAndTheStateByName)
{
    // elegir registers a script for the vxScan search. It selects the row whose first column,
    // trimmed, equals codigo and accepts it. The two scripts are registered in the order the
    // searches open: the type first, then the bank.
    const auto elegir = [this](const QString& codigo) {
        m_guion->ventana(QStringLiteral("vxScan"))
            .alMostrar([codigo](QDialog& d) {
                TvxDBGrid& rejilla = static_cast<TvxScan&>(d).vxDBGridScan();
                for (int fila = 0; fila < rejilla.model()->rowCount(); ++fila) {
                    if (rejilla.model()->index(fila, 0).data().toString().trimmed() == codigo)
                        rejilla.setCurrentIndex(rejilla.model()->index(fila, 0));
                }
            })
            .pulsar(QStringLiteral("BitBtnAceptar"));
    };
    elegir(QStringLiteral("PAG"));
    elegir(QStringLiteral("5720009"));
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"));
            QAbstractItemModel& m = *rejilla->model();
            rejilla->setFocus();
            rejilla->setCurrentIndex(m.index(0, Columna::Codigo));
            rejilla->edit(m.index(0, Columna::Codigo));
            // The in-grid editors are child widgets of the grid, found by name once edit() has
            // opened them.
            auto* tipo = rejilla->findChild<TvxDBEditLookup*>(QStringLiteral("vxDBEditLookupTipoCartera"));
            ASSERT_NE(tipo, nullptr);
            // The type editor is cleared first, so the text after F2 can only have come from the
            // search.
            tipo->clear();
            QTest::keyClick(tipo, Qt::Key_F2);
            EXPECT_EQ(tipo->text(), QStringLiteral("PAG"));
            // Return commits the chosen code to the model, which then fills the type's name in the
            // Cartera column.
            QTest::keyClick(tipo, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(m.index(0, Columna::Cartera).data().toString(), QStringLiteral("PAGARES"));

            rejilla->setCurrentIndex(m.index(2, Columna::Banco));
            rejilla->edit(m.index(2, Columna::Banco));
            auto* banco = rejilla->findChild<TvxDBEditLookup*>(QStringLiteral("vxDBEditLookupBanco"));
            ASSERT_NE(banco, nullptr);
            // F2 opens the bank search. Its script picks 5720009, and Return commits it to row 2's
            // Banco column.
            QTest::keyClick(banco, Qt::Key_F2);
            QTest::keyClick(banco, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(m.index(2, Columna::Banco).data().toString(), QStringLiteral("5720009"));

            rejilla->setCurrentIndex(m.index(1, Columna::Estado));
            rejilla->edit(m.index(1, Columna::Estado));
            auto* estado = rejilla->findChild<QComboBox*>(QStringLiteral("vxDBComboEstado"));
            ASSERT_NE(estado, nullptr);
            // The combo starts on the row's current state.
            EXPECT_EQ(estado->currentText(), QStringLiteral("Inicial"));
            estado->setCurrentIndex(estado->findText(QStringLiteral("Devuelto")));
            QTest::keyClick(estado, Qt::Key_Return);
            QCoreApplication::processEvents();   // the grid commits an editor after the key
            // Only rows 1 and 2 are compared, because row 3's bank was checked above.
            EXPECT_EQ(filas(m).mid(0, 2), (QStringList{"1|PAG|40,33||Inicial", "2|REC|40,33||Devuelto"}));
        })
        .pulsar(QStringLiteral("suitempBitBtnCancelar"));

    // Cancelar returns false and stores no CARTERA row, even though the editors changed the grid.
    EXPECT_FALSE(Asentra::AbrirEntradaCartera(*m_datos, QStringLiteral("C"), diarioCliente(), true));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CARTERA")), QStringList{"0"});
}

// The short ways of typing an account: a ledger account and the number of the auxiliary one,
// or a dot (two) for its first (last) auxiliary account.
TEST_F(EntradaCartera, ShortAccountCodesAreCompletedAndExpanded)
{
    // Each case gives the typed text and the expected results of CompletarCuenta, ExpandirCuenta
    // and BuscarCodigo. BuscarCodigo gives "" when no auxiliary account is found.
    Asentra::TDatos& datos = *m_datos;
    const struct {
        const char* texto;
        const char* completada;
        const char* expandida;   // "-" when no ledger account starts it
        // For example, "43001" is completed to 4300001 and found. "5721" is completed to 5721000,
        // but no such account exists, so the search is empty. A leading quote is left as typed by
        // completion, has no expansion, and is still found as 5720001.
        const char* buscada;
    } casos[] = {{"43001", "4300001", "43001", "4300001"},
                 {"57209", "5720009", "57209", "5720009"},
                 {"\"57201", "\"57201", "-", "5720001"},
                 {"5721", "5721000", "5721", ""},
                 {"572.", "572.", "5720001", ""},
                 {"572..", "572..", "5720009", ""},
                 {"4301234567", "4301234567", "4301234567", ""},
                 {"999", "999", "-", ""}};
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Asentra::CompletarCuenta(datos, texto), QString::fromUtf8(c.completada));
        // value_or turns an empty optional into "-", the value the cases use for "no expansion".
        EXPECT_EQ(Asentra::ExpandirCuenta(datos, texto).value_or(QStringLiteral("-")), QString::fromUtf8(c.expandida));
        EXPECT_EQ(Asentra::BuscarCodigo(datos, texto), QString::fromUtf8(c.buscada));
    }
}

} // namespace
