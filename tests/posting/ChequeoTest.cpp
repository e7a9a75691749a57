/*
 * A test fixture built on the posting fixture runs the posting library's check of management
 * invoices against the accounting journal and VAT book. It does so through mode 5, reading the
 * rows of the result window as text, and answers repair questions through the dialog script. Every
 * window answer is registered on `m_guion` before the call to `contabilizar` that shows the
 * window. The single test posts five sales invoices and makes a sixth without an entry. It then
 * alters the accounting tables so that each invoice shows one kind of difference, and checks the
 * rows, the questions asked and the repairs that were made.
 */
#include "PostingFixture.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

namespace {

// A copy of a text of the library's windows: its literals live in the library, which is
// unloaded when the call returns.
QString copia(const QString& texto) { return QString(texto.constData(), texto.size()); }

class Chequeo : public PostingFixture {
protected:
    // Runs the check of `origen` through the export (mode 5): the selection accepted as it
    // opens, the result window read and closed. Returns the result rows as "document|entry|
    // journal|VAT|withholding|posted|comment".
    QStringList chequear(const QString& origen)
    {
        QStringList filas;
        // The selection window opens first and is accepted as it stands, so the check runs on
        // whatever selection the window proposes for `origen`.
        m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
        m_guion->ventana(QStringLiteral("FormChequeoGestionContabilidad"))
            .alMostrar([&](QDialog& d) {
                // The grid is read while the window is still shown. Once `vxBotonCerrar` is
                // pressed, its model is gone.
                const QAbstractItemModel* m = d.findChild<QTableView*>(QStringLiteral("vxDBGridChequeo"))->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList valores;
                    // Starts at column 2, so the first two model columns are left out of each row.
                    for (int c = 2; c < m->columnCount(); ++c)
                        valores << copia(m->index(r, c).data().toString());
                    filas << valores.join(QLatin1Char('|'));
                }
            })
            .pulsar(QStringLiteral("vxBotonCerrar"));
        // Transfer 0 with `origen` as both origin and kind. The 5 goes in the `variosAsientos`
        // argument and selects the check rather than a posting.
        EXPECT_EQ(contabilizar(0, origen, origen, 5), 1);
        return filas;
    }

    // Answers the next repair question with `boton`, recording its texts.
    void responder(const QString& boton, QStringList& textos)
    {
        // Each answer records two texts, the short label and the long memo. Two questions
        // therefore leave four entries in `textos`.
        m_guion->ventana(QStringLiteral("FormDialogoMensaje"))
            .alMostrar([&textos](QDialog& d) {
                textos << copia(d.findChild<QLabel*>(QStringLiteral("LabelMensajeCorto"))->text())
                       << copia(d.findChild<QTextEdit*>(QStringLiteral("MemoMensajeLargo"))->toPlainText());
            })
            .pulsar(boton);
    }

    int asiento(int factura)
    {
        // The lowest entry number holding the document's journal lines. For the invoice posted
        // twice, this is its first entry, not the copy numbered 500, as the expected row "(%1,
        // 500)" requires.
        return conta(QStringLiteral("SELECT MIN(NUMASIENTOREORDENADO_DIA) FROM DIARIO WHERE IDDOCUMENTO_DIA = %1")
                         .arg(factura))
            .value(0)
            .toInt();
    }
};

TEST_F(Chequeo, SalesInvoicesAreComparedWithJournalAndVatBookAndTheAgreedDifferencesRepaired)
{
    // All six posted invoices share one transfer. Number 4 is left out here and made below without
    // transfer lines, so it never gets an entry.
    const int t = fx->traspaso();
    std::vector<int> f;
    for (int numero : {1, 2, 3, 5, 6, 7})
        f.push_back(ventaConLineas(t, numero));
    ASSERT_EQ(contabilizar(t, "V", "V"), 1);
    test::FacturaData sinAsiento;
    sinAsiento.numero = 4;
    fx->facturaVenta(sinAsiento);
    // The subquery gives the VAT book record id of a document. Several of the updates below use it
    // to reach that record's bases and cash book rows.
    const QString libro = QStringLiteral("(SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1)");
    // 2: a total 0.10 off; 3: an unbalanced entry; 5: a base at another rate; 6: a base lost,
    // on a record the cash book already holds; 7: posted twice.
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = 121.1 WHERE IDDOCUMENTO_LIVA = %1").arg(f[1]));
    // Lowering the credit on 7000000 from 100 to 90 leaves invoice 3's entry at 121 debit against
    // 90 + 21 = 111 credit.
    ejecutarConta(QStringLiteral("UPDATE DIARIO SET IMPORTEHABER_DIA = 90 WHERE IDDOCUMENTO_DIA = %1 "
                                 "AND CUENTA_DIA = '7000000'").arg(f[2]));
    // Management still says 21 % for invoice 5, so the check reports the rate and repairs the base
    // to 21 %.
    ejecutarConta(QStringLiteral("UPDATE BASESLIBROIVA SET PORCENTAJEIVA_BIVA = 10 WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[3]));
    // With invoice 6's base deleted and a cash book row pointing at its record, the check finds
    // base 0 against 100 and refuses to repair it.
    ejecutarConta(QStringLiteral("DELETE FROM BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[4]));
    ejecutarConta(QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_LIBROIVA_LCAJA) VALUES (1, ")
                  + libro.arg(f[4]) + QStringLiteral(")"));
    // Invoice 7's journal lines are copied with ids raised by 1000 into entry 500. The VAT book
    // record is copied with its counter raised by 100, so the invoice appears posted twice.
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

    QStringList preguntas;
    // Two yes answers: the first goes to the total difference of invoice 2 and the second to the
    // base difference of invoice 5. Invoice 6's bases are not put to a question.
    responder(QStringLiteral("BotonSi"), preguntas);
    responder(QStringLiteral("BotonSi"), preguntas);
    const QStringList filas = chequear(QStringLiteral("V"));

    const QString a2 = QString::number(asiento(f[1]));
    const QString a3 = QString::number(asiento(f[2]));
    const QString a5 = QString::number(asiento(f[3]));
    const QString a6 = QString::number(asiento(f[4]));
    const QString a7 = QString::number(asiento(f[5]));
    // Each row reads document|entry|journal|VAT|withholding|posted|comment, with 1 for a match.
    // Invoice 2's total is repaired during the check, so its row has no comment.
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
    // Two questions, each with a label and a memo, give 4 texts. Index 0 and index 2 are the short
    // labels.
    ASSERT_EQ(preguntas.size(), 4);
    EXPECT_EQ(preguntas[0], QStringLiteral("Descuadre en Totales de Factura."));
    // The management total is 100 + 21 = 121, and the altered book holds 121.1, shown with a
    // decimal comma.
    EXPECT_TRUE(preguntas[1].endsWith(QStringLiteral("Total Factura en Gestión: 121\t\n\t\nTotal Factura en "
                                                     "Contabilidad: 121,1\t\n\t\n    ¿ Reparar el Descuadre ?")))
        << preguntas[1].toStdString();
    EXPECT_EQ(preguntas[2], QStringLiteral("Descuadre en Bases Imponibles"));

    // The repairs: the total, and the base rewritten from the management invoice.
    EXPECT_EQ(conta(QStringLiteral("SELECT TOTALFACTURA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1").arg(f[1])),
              QStringList{"121.00"});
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

} // namespace
