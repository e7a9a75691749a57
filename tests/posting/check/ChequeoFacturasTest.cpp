/*
 * Runs the check that compares management invoices with the accounting journal and the VAT book,
 * and answers its repair dialogs from a script. Each test posts invoices through a transfer with
 * contabilizar, then damages accounting rows by direct SQL. It queues answers with responder,
 * which are used in the order the dialogs appear, and runs chequear for sales ("V") or purchases
 * ("C"). It then compares the grid rows and the tables after the repairs. A VAT record that the
 * cash book already holds is reported, but its bases are never rewritten.
 */
#include "ChequeoFixture.h"

#include <QPushButton>

namespace {

TEST_F(Chequeo, SalesInvoicesAreComparedWithJournalAndVatBookAndTheAgreedDifferencesRepaired)
{
    // Six sales are posted on one transfer. Number 4 is left out so that it can exist in
    // management only.
    const int t = fx->traspaso();
    std::vector<int> f;
    for (int numero : {1, 2, 3, 5, 6, 7})
        f.push_back(ventaConLineas(t, numero));
    ASSERT_EQ(contabilizar(t, "V", "V"), 1);
    // Created after posting, invoice 4 has no entry; its row has every flag at 0 and the "not
    // found" text.
    test::FacturaData sinAsiento;
    sinAsiento.numero = 4;
    fx->facturaVenta(sinAsiento);
    // The subquery finds an invoice's VAT record by its document id; each damaging statement below
    // reuses it.
    const QString libro = QStringLiteral("(SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1)");
    // 2: a total 0.10 off; 3: an unbalanced entry; 5: a base at another rate; 6: a base lost,
    // on a record the cash book already holds; 7: posted twice.
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = 121.1 WHERE IDDOCUMENTO_LIVA = %1").arg(f[1]));
    // Lowering the credit to 7000000 to 90 leaves the entry for invoice 3 unbalanced. Its row then
    // shows the first flag at 0 and the amount text.
    ejecutarConta(QStringLiteral("UPDATE DIARIO SET IMPORTEHABER_DIA = 90 WHERE IDDOCUMENTO_DIA = %1 "
                                 "AND CUENTA_DIA = '7000000'").arg(f[2]));
    // A base moved from 21 % to 10 % is repaired from the management invoice; its row ends "(
    // SOLUCIONADO )".
    ejecutarConta(QStringLiteral("UPDATE BASESLIBROIVA SET PORCENTAJEIVA_BIVA = 10 WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[3]));
    // With its base gone and a cash-book row pointing at the record, invoice 6 is reported but its
    // bases are left alone.
    ejecutarConta(QStringLiteral("DELETE FROM BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[4]));
    ejecutarConta(QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_LIBROIVA_LCAJA) VALUES (1, ")
                  + libro.arg(f[4]) + QStringLiteral(")"));
    // Invoice 7's lines are copied as entry 500, and its VAT record as a second record with
    // another counter. The row then names both entries and calls the invoice duplicated.
    ejecutarConta(QStringLiteral("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, LINEAIVA_DIA, "
                                 "FECHAASIENTO_DIA, CUENTA_DIA, IMPORTEDEBE_DIA, IMPORTEHABER_DIA, IDDOCUMENTO_DIA, "
                                 "ORIGEN_DIA, TIPOX_DIA) SELECT IDDIARIO_DIA + 1000, 500, LINEA_DIA, LINEAIVA_DIA, "
                                 "FECHAASIENTO_DIA, CUENTA_DIA, IMPORTEDEBE_DIA, IMPORTEHABER_DIA, IDDOCUMENTO_DIA, "
                                 "ORIGEN_DIA, 0 FROM DIARIO WHERE IDDOCUMENTO_DIA = %1").arg(f[5]));
    ejecutarConta(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, ID_DIARIO_LIVA, IDDOCUMENTO_LIVA, "
                                 "SOPOR_REPER_LIVA, CONTADOR_LIVA, TIPOX_LIVA, TOTALFACTURA_LIVA) "
                                 "SELECT IDLIBROIVA_LIVA + 1000, ID_DIARIO_LIVA + 1000, IDDOCUMENTO_LIVA, "
                                 "SOPOR_REPER_LIVA, CONTADOR_LIVA + 100, 0, TOTALFACTURA_LIVA FROM LIBROIVA "
                                 "WHERE IDDOCUMENTO_LIVA = %1").arg(f[5]));

    // Each dialog adds its title and then its text to preguntas, so two answers give four entries.
    QStringList preguntas;
    responder(QStringLiteral("BotonSi"), preguntas);
    responder(QStringLiteral("BotonSi"), preguntas);
    const QStringList filas = chequear(QStringLiteral("V"));

    const QString a2 = QString::number(asiento(f[1]));
    const QString a3 = QString::number(asiento(f[2]));
    const QString a5 = QString::number(asiento(f[3]));
    const QString a6 = QString::number(asiento(f[4]));
    const QString a7 = QString::number(asiento(f[5]));
    // A row is number|entry|four flags|comment. Entry and date faults clear the first flag, and
    // base faults the second. Invoice 2's total was repaired, so its row is clean.
    EXPECT_EQ(filas,
              (QStringList{
                  QStringLiteral("FV/1|%1|1|1|1|1|").arg(asiento(f[0])),
                  QStringLiteral("FV/2|%1|1|1|1|1|").arg(a2),
                  QStringLiteral("FV/3|%1|0|1|1|1|Descuadre por Importe en el Asiento/Línea (%1/1)").arg(a3),
                  QStringLiteral("FV/4||0|0|0|0|No encontrado el Asiento contable correspondiente a esta Factura."),
                  QStringLiteral("FV/5|%1|1|0|1|1|Descuadre en las Bases de I.V.A. entre Dravena5 SQL y Tevla5 SQL "
                                 "Asiento / Línea (%1/1)  -  % Iva en Gestión: 21 % Iva en Contabilidad: 10 - "
                                 "( SOLUCIONADO )").arg(a5),
                  QStringLiteral("FV/6|%1|1|0|1|1|Descuadre en las Bases de I.V.A. entre Dravena5 SQL y Tevla5 SQL "
                                 "Asiento / Línea (%1/1)  -  Base Imponible en Gestión: 100 Base Imponible en "
                                 "Contabilidad: 0 - El registro del Libro de I.V.A. tiene cobros o pagos en el Libro "
                                 "de Caja: no se reparan sus bases.").arg(a6),
                  QStringLiteral("FV/7|%1|0|1|1|1|Descuadre por Fechas en el Asiento/Línea (%1/1)  -  Factura "
                                 "Duplicada en Contabilidad. Asientos: (%1, 500)").arg(a7)}));
    ASSERT_EQ(preguntas.size(), 4);
    EXPECT_EQ(preguntas[0], QStringLiteral("Descuadre en Totales de Factura."));
    // The question text shows both totals in decimal-comma form (121,1), separated by tab-newline
    // pairs.
    EXPECT_TRUE(preguntas[1].endsWith(QStringLiteral("Total Factura en Gestión: 121\t\n\t\nTotal Factura en "
                                                     "Contabilidad: 121,1\t\n\t\n    ¿ Reparar el Descuadre ?")))
        << preguntas[1].toStdString();
    EXPECT_EQ(preguntas[2], QStringLiteral("Descuadre en Bases Imponibles"));

    // The repairs: the total, and the base rewritten from the management invoice.
    EXPECT_EQ(conta(QStringLiteral("SELECT TOTALFACTURA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1").arg(f[1])),
              QStringList{"121.00"});
    // After the repair the single base holds 100 at 21 % with 21 of VAT. The record's base sum and
    // total agree with it.
    EXPECT_EQ(conta(QStringLiteral("SELECT B.LINEA_BIVA, B.BASEIMPONIBLE_BIVA, B.PORCENTAJEIVA_BIVA, "
                                   "B.IMPORTEIVA_BIVA, L.SUMBASEIMPONIBLE_LIVA, L.TOTALFACTURA_LIVA FROM BASESLIBROIVA B "
                                   "INNER JOIN LIBROIVA L ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) "
                                   "WHERE L.IDDOCUMENTO_LIVA = %1").arg(f[3])),
              QStringList{"1|100.00|21.00|21.00|100.00|121.00"});
    // The record the cash book holds keeps no base and its sums as they were.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(B.IDBASESLIBROIVA_BIVA), MAX(L.SUMBASEIMPONIBLE_LIVA) FROM LIBROIVA L "
                                   "LEFT JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) "
                                   "WHERE L.IDDOCUMENTO_LIVA = %1").arg(f[4])),
              QStringList{"0|100.00"});
}

// Three rules are checked here. "Yes to all" covers only small differences. A large difference is
// asked again even under it. A "No" cancels the blanket answer for the questions that follow.
TEST_F(Chequeo, AnAnswerForAllCoversSmallDifferencesOnlyAndABigOneAsksAgain)
{
    const int t = fx->traspaso();
    std::vector<int> f;
    for (int numero = 1; numero <= 6; ++numero)
        f.push_back(ventaConLineas(t, numero));
    ASSERT_EQ(contabilizar(t, "V", "V"), 1);
    const auto total = [&](int i, double valor) {
        ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = %1 WHERE IDDOCUMENTO_LIVA = %2")
                          .arg(valor)
                          .arg(f[static_cast<std::size_t>(i)]));
    };
    const auto base = [&](int i, const char* columna, double valor) {
        ejecutarConta(QStringLiteral("UPDATE BASESLIBROIVA SET %1 = %2 WHERE ID_LIBROIVA_BIVA = (SELECT IDLIBROIVA_LIVA "
                                     "FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %3)")
                          .arg(QString::fromLatin1(columna))
                          .arg(valor)
                          .arg(f[static_cast<std::size_t>(i)]));
    };
    // Invoices 1 and 4 have totals 0.10 off, invoice 2 is 0.05 off and invoice 3 is 5.00 off.
    total(0, 121.1);
    total(1, 121.05);
    total(2, 126);
    total(3, 121.1);
    // The base of invoice 5 is 0.10 off, and the rate of invoice 6 is 11 points off.
    base(4, "BASEIMPONIBLE_BIVA", 100.1);
    base(5, "PORCENTAJEIVA_BIVA", 10);

    QStringList preguntas;
    responder(QStringLiteral("BotonSiATodo"), preguntas);   // total of 1; 2 follows without asking
    responder(QStringLiteral("BotonNo"), preguntas);        // total of 3: 5.00 off, asked again
    responder(QStringLiteral("BotonSi"), preguntas);        // total of 4: asked after the "No"
    responder(QStringLiteral("BotonSiATodo"), preguntas);   // base of 5
    responder(QStringLiteral("BotonSi"), preguntas);        // base of 6: 11 points off, asked again
    chequear(QStringLiteral("V"));

    // Five dialogs at two entries each; the titles sit at the even positions.
    ASSERT_EQ(preguntas.size(), 10);
    for (int i : {0, 2, 4})
        EXPECT_EQ(preguntas[i], QStringLiteral("Descuadre en Totales de Factura."));
    for (int i : {6, 8})
        EXPECT_EQ(preguntas[i], QStringLiteral("Descuadre en Bases Imponibles"));
    // Every difference is repaired except invoice 3's total, which stays at 126 after the "No".
    EXPECT_EQ(conta("SELECT L.TOTALFACTURA_LIVA, B.BASEIMPONIBLE_BIVA, B.PORCENTAJEIVA_BIVA FROM LIBROIVA L "
                    "INNER JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) ORDER BY L.IDDOCUMENTO_LIVA"),
              (QStringList{"121.00|100.00|21.00", "121.00|100.00|21.00", "126.00|100.00|21.00",
                           "121.00|100.00|21.00", "121.00|100.00|21.00", "121.00|100.00|21.00"}));
}

TEST_F(Chequeo, AnIntraCommunityPurchaseIsComparedWithAndRepairedFromItsOwnBases)
{
    int factura = 0;
    // An intra-community purchase posts two VAT records, one "S" and one "R", for the same
    // document.
    const int t = compraIntracomunitariaConLineas(&factura);
    ASSERT_EQ(contabilizar(t, "C", "C"), 1);
    const QString total = gestion(QStringLiteral("SELECT TOTALFACTURA FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = %1")
                                      .arg(factura))
                              .value(0);
    // The purchase total is set to the management value, so only the base of 90 differs.
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = %1 WHERE SOPOR_REPER_LIVA = 'S'").arg(total));
    ejecutarConta("UPDATE BASESLIBROIVA SET BASEIMPONIBLE_BIVA = 90 WHERE ID_LIBROIVA_BIVA = "
                  "(SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE SOPOR_REPER_LIVA = 'S')");
    // Both records lose their internal series and number, so the repair must fill them in.
    ejecutarConta("UPDATE LIBROIVA SET SERIEINTERNA_LIVA = NULL, NUMEROINTERNO_LIVA = NULL");
    const QString serie = gestion(QStringLiteral("SELECT S.CODIGO FROM FACTURASCOMPRA F INNER JOIN SERIESFACTURAS S "
                                                 "ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) WHERE F.IDFACTURASCOMPRA = %1")
                                      .arg(factura))
                              .value(0);

    QStringList preguntas;
    responder(QStringLiteral("BotonSi"), preguntas);
    const QStringList filas = chequear(QStringLiteral("C"));

    // There is only one row, and the two records of the same document are not taken for a
    // duplicate.
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("Base Imponible en Gestión: 100 Base Imponible en Contabilidad: 90 - "
                                                 "( SOLUCIONADO )")))
        << filas[0].toStdString();
    EXPECT_FALSE(filas[0].contains(QStringLiteral("Duplicada")));
    // Both records end with base 100, and their sums agree with it.
    EXPECT_EQ(conta("SELECT L.SOPOR_REPER_LIVA, B.BASEIMPONIBLE_BIVA, L.SUMBASEIMPONIBLE_LIVA FROM LIBROIVA L "
                    "INNER JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) ORDER BY 1 DESC"),
              (QStringList{"S|100.00|100.00", "R|100.00|100.00"}));
    // The purchase record without an internal number took the invoice's own.
    EXPECT_EQ(conta("SELECT SERIEINTERNA_LIVA, NUMEROINTERNO_LIVA FROM LIBROIVA WHERE SOPOR_REPER_LIVA = 'S'"),
              QStringList{serie + QStringLiteral("|000001")});
}

// Checks the verification that rewrites a record's bases and gives it a new counter. The counter
// is compared to show that a rewrite took place. Records the cash book holds are skipped, and so
// are records whose VAT type maps to no accounting type; both stay exactly as they were.
TEST_F(Chequeo, TheVatBookVerificationRewritesEachRecordWholeOrNotAtAll)
{
    const int t = fx->traspaso();
    const int reescrita = ventaConLineas(t, 1);
    const int conCaja = ventaConLineas(t, 2);
    const int sinTipo = ventaConLineas(t, 3);
    ASSERT_EQ(contabilizar(t, "V", "V"), 1);
    const auto registro = [&](int factura) {
        return conta(QStringLiteral("SELECT L.IDLIBROIVA_LIVA, L.CONTADOR_LIVA, L.TOTALFACTURA_LIVA, "
                                    "COUNT(B.IDBASESLIBROIVA_BIVA), SUM(B.BASEIMPONIBLE_BIVA) FROM LIBROIVA L "
                                    "LEFT JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) "
                                    "WHERE L.IDDOCUMENTO_LIVA = %1 GROUP BY 1, 2, 3").arg(factura));
    };
    // 1: a wrong total and no bases; 2: held by the cash book; 3: its base's VAT type now maps
    // to no accounting type, so a rewrite would write no base.
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = 999 WHERE IDDOCUMENTO_LIVA = %1").arg(reescrita));
    ejecutarConta(QStringLiteral("DELETE FROM BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = (SELECT IDLIBROIVA_LIVA "
                                 "FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1)").arg(reescrita));
    ejecutarConta(QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_LIBROIVA_LCAJA) SELECT 1, "
                                 "IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1").arg(conCaja));
    test::TipoIvaData sinCodigo;
    sinCodigo.codigo = QStringLiteral("X");
    sinCodigo.codigoContaVenta = QStringLiteral("99");
    const int tipo = fx->tipoIva(sinCodigo);
    fx->ejecutar(QStringLiteral("UPDATE BASESFACTURAVENTA SET IVA = :TIPO WHERE FACTURA = :FACTURA"),
                 {{QStringLiteral("TIPO"), tipo}, {QStringLiteral("FACTURA"), sinTipo}});
    // The "before" snapshots of both skipped records are taken after all the damage is done, so
    // any change during the run shows up.
    const QStringList antesConCaja = registro(conCaja);
    const QStringList antesSinTipo = registro(sinTipo);
    const QString contadorViejo = registro(reescrita).value(0).section(QLatin1Char('|'), 1, 1);

    // The check's own repair questions are declined; the verification runs from its window.
    m_guion->ventana(QStringLiteral("FormDialogoMensaje")).pulsar(QStringLiteral("BotonNo")).veces(3);
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
    QString comentarioConCaja;
    // When the check window opens, SpeedButton1 runs the verification. The comment in column 8 of
    // grid row 1 belongs to the second invoice, the one the cash book holds.
    m_guion->ventana(QStringLiteral("FormChequeoGestionContabilidad"))
        .alMostrar([&](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
            const QAbstractItemModel* m = d.findChild<QTableView*>(QStringLiteral("vxDBGridChequeo"))->model();
            comentarioConCaja = copia(m->index(1, 8).data().toString());
        })
        .pulsar(QStringLiteral("vxBotonCerrar"));
    ASSERT_EQ(contabilizar(0, QStringLiteral("V"), QStringLiteral("V"), 5), 1);

    const QStringList nuevo = registro(reescrita);
    ASSERT_EQ(nuevo.size(), 1);
    // The rewritten record has total 121 and one base of 100, against the 999 and no bases it had
    // before.
    EXPECT_EQ(nuevo[0].section(QLatin1Char('|'), 2), QStringLiteral("121.00|1|100.00"));
    EXPECT_NE(nuevo[0].section(QLatin1Char('|'), 1, 1), contadorViejo);
    EXPECT_EQ(registro(conCaja), antesConCaja);
    EXPECT_TRUE(comentarioConCaja.endsWith(QStringLiteral("El registro del Libro de I.V.A. tiene cobros o pagos en el "
                                                          "Libro de Caja: no se ha vuelto a generar.")))
        << comentarioConCaja.toStdString();
    EXPECT_EQ(registro(sinTipo), antesSinTipo);
}

} // namespace
