/*
 * Tests the check of management data against accounting data in two ways. One way goes through the
 * export call `contabilizar` in mode 5: the windows `m_guion` scripts accept the selection, read
 * the result grid and close it. The other way runs `Asentra::Chequeo` and the library's forms
 * directly on the data module that `conectar()` returns. Each test seeds management rows through
 * `fx` and journal rows through `apunte`, whose document id ties each journal line to a management
 * record. It then compares result rows, stored accounts or notices. A window's script must be
 * registered before the call that opens that window.
 */
#include "ChequeoFixture.h"

#include "ActualizacionAuxiliar.h"
#include "AspectoRejilla.h"
#include "AccountingDatabases.h"
#include "Comprobacion.h"
#include "FormSeleccionDatos.h"
#include "TvxDBEditLookup.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

TEST_F(Chequeo, AdvancesGiveOneRowEachWithoutVatAndTheirCharacterMarkFiltersAsPosted)
{
    // Returns the id of the new advance movement, which `apunte` takes as the document id that
    // links journal lines to it.
    const auto movimiento = [&](int numero, const QString& contabilizado) {
        test::MovimientoCobroData m;
        m.numero = numero;
        m.estado = QStringLiteral("AL");
        m.contabilizado = contabilizado;
        return fx->movimientoCobro(m);
    };
    // Only this advance is marked "C", so only it passes the "Contabilizado" filter further down.
    const int correcto = movimiento(1, QStringLiteral("C"));
    const int descuadrado = movimiento(2, {});
    const int dosAsientos = movimiento(3, {});
    // Advance 4 has no journal lines, so it gives the row with an empty entry and the "not found"
    // comment.
    movimiento(4, {});
    // Entry 10 balances, with 121 debit and 121 credit on one date, so advance 1 gives the clean
    // row "1|10|1|||1|".
    apunte(1, 10, 1, "5720001", 121, 0, QStringLiteral("AN"), correcto);
    apunte(2, 10, 2, "4380001", 0, 121, QStringLiteral("AN"), correcto);
    // Entry 11 holds 121 debit against 100 credit, a 21 gap, so it is reported as an amount
    // mismatch at 11/1.
    apunte(3, 11, 1, "5720001", 121, 0, QStringLiteral("AN"), descuadrado);
    apunte(4, 11, 2, "4380001", 0, 100, QStringLiteral("AN"), descuadrado);
    // The debit is in entry 12 and the credit is in entry 13 a day later. Entry 12 alone fails
    // both on amount and on date, so both comments are joined with "  -  ".
    apunte(5, 12, 1, "5720001", 121, 0, QStringLiteral("AN"), dosAsientos);
    apunte(6, 13, 1, "4380001", 0, 121, QStringLiteral("AN"), dosAsientos, QDate(2022, 3, 1));

    // It starts true, so the final EXPECT_FALSE shows that the selection callback ran and found
    // the series group hidden for advances.
    bool seriesVisibles = true;
    // The report of the faulty ones opens in the preview.
    m_guion->ventana(QStringLiteral("QRStandardPreview")).rechazar();
    // The second callback triggers the errors-only report from the result window, and the preview
    // script above rejects that report. Advances leave the VAT and withholding columns empty.
    EXPECT_EQ(chequear(
                  QStringLiteral("AN"),
                  [&](QDialog& d) { seriesVisibles = !d.findChild<QWidget*>(QStringLiteral("GroupBoxSeries"))->isHidden(); },
                  [](QDialog& d) { d.findChild<QAction*>(QStringLiteral("Sololoserrneos1"))->trigger(); }),
              (QStringList{QStringLiteral("1|10|1|||1|"),
                           QStringLiteral("2|11|0|||0|Descuadre por Importe en el Asiento/Línea (11/1)"),
                           QStringLiteral("3|12|0|||0|Descuadre por Importe en el Asiento/Línea (12/1)  -  "
                                          "Descuadre por Fechas en el Asiento/Línea (12/1)"),
                           QStringLiteral("4|||||0|No encontrado el Asiento contable correspondiente a esta Factura.")}));
    EXPECT_FALSE(seriesVisibles);

    // "Contabilizado" selects the advance marked "C" only.
    EXPECT_EQ(chequear(QStringLiteral("AN"),
                       [](QDialog& d) {
                           // Button index 1 is the "Contabilizado" choice of the document-type
                           // group.
                           const auto botones = d.findChild<QWidget*>(QStringLiteral("RadioGroupTipoDocumentos"))
                                                    ->findChildren<QRadioButton*>();
                           botones.at(1)->click();
                       }),
              QStringList{QStringLiteral("1|10|1|||1|")});
}

TEST_F(Chequeo, TheAuxiliaryUpdateRenamesExistingAccountsAsNewOnesAndSkipsCodesOfOtherLengths)
{
    // With this company flag set, an auxiliary account takes the client's company name when the
    // client has one, as the first expected row shows.
    fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET T5_RAZONSOCIALCOMONOMBRESN = 1"));
    // Sixty characters make the cut to 50 visible in both the account name and the auxiliary data
    // name.
    const QString largo = QString(60, QLatin1Char('N'));
    test::TerceroData existente;
    existente.codigo = QStringLiteral("0001");
    existente.nombre = QStringLiteral("NOMBRE NUEVO");
    existente.razonSocial = largo;
    // The new client's empty company name makes its account keep the client's own name.
    fx->cliente(existente);
    test::TerceroData nuevo;
    nuevo.codigo = QStringLiteral("0002");
    nuevo.nombre = QStringLiteral("CLIENTE NUEVO");
    nuevo.razonSocial.clear();
    fx->cliente(nuevo);
    test::TerceroData otro;
    // A five-digit code builds the eight-digit account 43012345, which does not have the digit
    // count of 4300001 (430 + "0001"), so it is skipped with a notice.
    otro.codigo = QStringLiteral("12345");
    fx->cliente(otro);
    // The existing account with the old name must be renamed, not duplicated.
    test::addAuxiliaryAccount(*m_conta, QStringLiteral("4300001"), QStringLiteral("NOMBRE VIEJO"));

    {
        // The connection lives only inside this block, and the commit makes the update visible to
        // the query that follows.
        const auto conectado = conectar();
        Asentra::TDatos& datos = *conectado;
        Asentra::ActualizarDatosAuxiliares(datos, QStringLiteral("430"), {}, {}, true);
        datos.IBTContabilidad.Commit();
    }
    // Exactly two 430 accounts result: the renamed 4300001 and the created 4300002. Nothing is
    // created for code 12345.
    EXPECT_EQ(conta("SELECT C.CODIGO_CTA, C.NOMBRE_CTA, D.NOMBRE_DAT, D.POBLACION_DAT FROM CUENTASAUXILIARES C "
                    "INNER JOIN DATOSAUXILIARES D ON (D.ID_CUENTASAUXILIARES_DAT = C.IDCUENTASAUXILIARES_CTA) "
                    "WHERE C.CODIGO_CTA STARTING WITH '430' ORDER BY 1"),
              (QStringList{QStringLiteral("4300001|") + largo.left(50) + QLatin1Char('|') + largo.left(50)
                               + QStringLiteral("|MADRID"),
                           QStringLiteral("4300002|CLIENTE NUEVO|CLIENTE NUEVO|MADRID")}));
    EXPECT_EQ(avisosCon(QStringLiteral("El código de cuenta ( 43012345 ) no posee el número de dígitos")).size(), 1);
    EXPECT_EQ(avisosCon(QStringLiteral("Proceso Actualización de Datos Auxiliares Terminado.")).size(), 1);
}

TEST_F(Chequeo, APaymentOfSeveralForecastsIsOneRowAndAnEntrySharedWithOthersIsJudgedWhole)
{
    // Builds a purchase invoice with the given number of due dates and one payment document that
    // covers all of its forecasts. It returns the payment's id.
    const auto pago = [&](int numero, double importe, int vencimientos) {
        test::FacturaData f;
        f.numero = numero;
        f.vencimientos.assign(static_cast<std::size_t>(vencimientos), test::VencimientoData{});
        test::DocumentoPagoData d;
        d.numero = numero;
        d.importe = importe;
        d.previsiones = fx->facturaCompra(f).vencimientos;
        return fx->documentoPago(d);
    };
    const int dosPrevisiones = pago(1, 121, 2);
    const int otroImporte = pago(2, 60, 1);
    // One entry for both payments (single-entry posting): the bank line belongs to neither.
    apunte(1, 20, 1, "4000001", 121, 0, QStringLiteral("PA"), dosPrevisiones);
    apunte(2, 20, 2, "4000001", 50, 0, QStringLiteral("PA"), otroImporte);
    // Document id 0 ties the bank line to no payment, so the payment with two forecasts still
    // checks clean within the shared entry.
    apunte(3, 20, 3, "5720001", 0, 171, QStringLiteral("PA"), 0);

    // The 60 payment fails on its own line of 50 even though entry 20 balances, and it is reported
    // with the journal mark 0.
    EXPECT_EQ(chequear(QStringLiteral("PA")),
              (QStringList{QStringLiteral("1|20|1|||0|"),
                           QStringLiteral("2|20|0|||0|Descuadre entre el Importe del Documento de Dravena5 SQL y el "
                                          "Apunte en Tevla5 SQL. Asiento/Línea (20/1)")}));
}

TEST_F(Chequeo, TheCriteriaSelectTheCollectionsTheyName)
{
    test::TerceroData segundo;
    segundo.codigo = QStringLiteral("0002");
    const int otroCliente = fx->cliente(segundo);
    // Due dates carry a time of 10:30, so the date bounds are tested against whole days.
    const auto cobro = [&](int numero, const QDate& fecha, int cliente, int contabilizado) {
        test::DocumentoCobroData d;
        d.numero = numero;
        d.fechaVto = QDateTime(fecha, QTime(10, 30));
        d.cliente = cliente;
        d.contabilizado = contabilizado;
        const int id = fx->documentoCobro(d);
        test::MovimientoCobroData m;
        m.documentoOrigen = id;
        m.numero = numero;
        m.estado = QStringLiteral("CO");
        fx->movimientoCobro(m);
        // Two movements of the same document must still yield a single row.
        fx->movimientoCobro(m);   // a second movement: still one row
        return id;
    };
    cobro(1, QDate(2022, 2, 1), 0, 1);
    cobro(2, QDate(2022, 3, 15), 0, 0);
    cobro(3, QDate(2022, 3, 31), otroCliente, 0);

    const auto conectado = conectar();
    Asentra::TDatos& datos = *conectado;
    datos.OrigenDeDatos = QStringLiteral("CO");
    const auto numeros = [&](const Asentra::CriteriosChequeo& criterios) {
        // The callback answers every repair question with 3, the value that
        // PreguntarRepararDescuadre returns when left unanswered.
        Asentra::Chequeo chequeo(datos, criterios, [](const QString&, const QString&, double) { return 3; });
        QStringList r;
        for (const Asentra::FilaChequeo& f : chequeo.Realizar(nullptr))
            r << f.FacturaNumero;
        return r;
    };
    Asentra::CriteriosChequeo todo;
    Asentra::CriteriosChequeo rango = todo;
    rango.SeriesTodas_SN = false;
    rango.SerieDesde = rango.SerieHasta = QStringLiteral("FV");
    rango.NumeroDesde = QStringLiteral("2");
    rango.NumeroHasta = QStringLiteral("3");
    Asentra::CriteriosChequeo contabilizados = todo;
    contabilizados.Tipo_Documentos = 1;
    Asentra::CriteriosChequeo marzo = todo;
    marzo.FechasTodas_SN = false;
    // The bounds carry times of 12:00 and 00:00, yet FV/2 (15 March) and FV/3 (31 March at 10:30)
    // are both selected, while FV/1 (1 February) is not. The range therefore counts whole days.
    marzo.FechaDesde = QDateTime(QDate(2022, 3, 1), QTime(12, 0));
    marzo.FechaHasta = QDateTime(QDate(2022, 3, 31), QTime(0, 0));
    Asentra::CriteriosChequeo cliente = todo;
    cliente.ClientesTodos_SN = false;
    // A start code with no end selects only the second client's collection FV/3.
    cliente.ClienteDesde = QStringLiteral("0002");
    // Codes typed longer than their columns (4 for series, 7 for clients) select what they name.
    Asentra::CriteriosChequeo serieLarga = rango;
    // "FVZZZ" exceeds the four-character series column but still covers series FV.
    serieLarga.SerieHasta = QStringLiteral("FVZZZ");
    Asentra::CriteriosChequeo hastaLargo = todo;
    hastaLargo.ClientesTodos_SN = false;
    // "00020000" sorts after "0002", so as an upper bound it keeps all three collections. As a
    // lower bound with no end it selects none.
    hastaLargo.ClienteHasta = QStringLiteral("00020000");
    Asentra::CriteriosChequeo desdeLargo = hastaLargo;
    desdeLargo.ClienteDesde = desdeLargo.ClienteHasta;
    desdeLargo.ClienteHasta.clear();
    Asentra::CriteriosChequeo porCliente = todo;
    porCliente.Ordenacion = 1;
    // Type 0 keeps the unposted FV/2 and FV/3, and ordering by client still lists them in this
    // order.
    porCliente.Tipo_Documentos = 0;
    const struct {
        const char* caso;
        Asentra::CriteriosChequeo criterios;
        QStringList esperado;
    } casos[] = {{"todo", todo, {"FV/1", "FV/2", "FV/3"}},
                 {"serie y números", rango, {"FV/2", "FV/3"}},
                 {"contabilizados", contabilizados, {"FV/1"}},
                 {"fechas, días enteros", marzo, {"FV/2", "FV/3"}},
                 {"cliente", cliente, {"FV/3"}},
                 {"serie hasta más larga que su columna", serieLarga, {"FV/2", "FV/3"}},
                 {"cliente hasta más largo que su columna", hastaLargo, {"FV/1", "FV/2", "FV/3"}},
                 {"cliente desde más largo que su columna: pasado el que empieza", desdeLargo, {}},
                 {"sin contabilizar por cliente", porCliente, {"FV/2", "FV/3"}}};
    for (const auto& c : casos) {
        // Names the failing case in the message, because every case shares one assertion.
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(numeros(c.criterios), c.esperado);
    }
}

TEST_F(Chequeo, AFailingCheckIsANoticeInsideTheLibrary)
{
    // A management database whose collections table lacks a column the check reads.
    fx->ejecutar(QStringLiteral("ALTER TABLE DOCUMENTOSCOBRO ALTER COLUMN FECHAVTOREAL TO FECHAVENCIDA"));
    // Only the selection is scripted, because the result window never opens when the check fails.
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
    // The export still returns 1, and the failure becomes one notice that names the missing
    // column.
    EXPECT_EQ(contabilizar(0, QStringLiteral("CO"), QStringLiteral("CO"), 5), 1);
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos()[0].startsWith(QStringLiteral("Error en el chequeo entre Dravena5 SQL y Tevla5 SQL.")));
    EXPECT_TRUE(avisos()[0].contains(QStringLiteral("FECHAVTOREAL"))) << avisos()[0].toStdString();
}

TEST_F(Chequeo, ASeriesChosenAloneCoversAllItsNumbers)
{
    const auto conectado = conectar();
    Asentra::TDatos& datos = *conectado;
    datos.OrigenDeDatos = QStringLiteral("V");
    Asentra::TFormSeleccionDatos ventana(datos);
    ventana.show();
    // Series are chosen one at a time only after "all series" is unchecked.
    ventana.SeriesTodas->setChecked(false);
    // Choosing FV as the start copies it to the end and widens the numbers to the whole range 0 to
    // 999999999.
    ventana.SeriesDesde->CargarDataSetResultadoSinVentana(QStringLiteral("FV"), true, false, false);
    EXPECT_EQ(ventana.SeriesHasta->text(), QStringLiteral("FV"));
    EXPECT_EQ((QStringList{ventana.Criterios.SerieDesde, ventana.Criterios.SerieHasta, ventana.Criterios.NumeroDesde,
                           ventana.Criterios.NumeroHasta}),
              (QStringList{"FV", "FV", "0", "999999999"}));
}

TEST_F(Chequeo, ACancelledFirstSelectionEndsTheCheckAndALaterOneKeepsTheResult)
{
    // Cancelling the first selection ends the check without the result window. The empty failure
    // list shows that no script was left unmet.
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonCancelar"));
    EXPECT_EQ(contabilizar(0, QStringLiteral("V"), QStringLiteral("V"), 5), 1);
    EXPECT_TRUE(m_guion->fallos().isEmpty());

    test::MovimientoCobroData m;
    m.estado = QStringLiteral("AL");
    // One advance movement gives the later check a row to show.
    fx->movimientoCobro(m);
    // The first script accepts the opening selection. The second cancels the selection that the
    // result window's selection button reopens.
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonCancelar"));
    int filas = 0;
    m_guion->ventana(QStringLiteral("FormChequeoGestionContabilidad"))
        .alMostrar([&](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("SpeedButtonSeleccion"))->click();
            auto* rejilla = d.findChild<QTableView*>(QStringLiteral("vxDBGridChequeo"));
            // The row count is read after the cancelled reselection, so the earlier result
            // survives it.
            filas = rejilla->model()->rowCount();
            // Two title lines and rows 115 % high (the grid is the library's own copy).
            EXPECT_TRUE(rejilla->horizontalHeader()->inherits("CabeceraRejilla"));
            EXPECT_GE(rejilla->horizontalHeader()->sizeHint().height(),
                      2 * rejilla->horizontalHeader()->fontMetrics().height());
            // For example, a normal row height of 20 gives 20 * 115 / 100 = 23.
            EXPECT_EQ(rejilla->rowHeight(0), AltoFilaNormal(*rejilla) * 115 / 100);
        })
        .pulsar(QStringLiteral("vxBotonCerrar"));
    EXPECT_EQ(contabilizar(0, QStringLiteral("AN"), QStringLiteral("AN"), 5), 1);
    EXPECT_EQ(filas, 1);
}

} // namespace
