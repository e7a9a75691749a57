#include "PostingFixture.h"

#include "ActualizacionAuxiliar.h"
#include "Comprobacion.h"
#include "AccountingDatabases.h"
#include "Conexion.h"
#include "ModuloDatos.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable QString and QStringList in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral("\n")).toStdString(); }
QT_END_NAMESPACE

namespace {

// A copy of a text of the library's windows: its literals live in the library, which is
// unloaded when the call returns.
QString copia(const QString& texto) { return QString(texto.constData(), texto.size()); }

class Chequeo : public PostingFixture {
protected:
    // Runs the check of `origen` through the export (mode 5): the selection accepted as it
    // opens, the result window read and closed. Returns the result rows as "document|entry|
    // journal|VAT|withholding|posted|comment".
    QStringList chequear(const QString& origen, const std::function<void(QDialog&)>& seleccion = {},
                         const std::function<void(QDialog&)>& resultado = {})
    {
        QStringList filas;
        m_guion->ventana(QStringLiteral("FormSeleccionDatos"))
            .alMostrar([seleccion](QDialog& d) {
                if (seleccion)
                    seleccion(d);
            })
            .pulsar(QStringLiteral("BotonAceptar"));
        m_guion->ventana(QStringLiteral("FormChequeoGestionContabilidad"))
            .alMostrar([&](QDialog& d) {
                if (resultado)
                    resultado(d);
                const QAbstractItemModel* m = d.findChild<QTableView*>(QStringLiteral("vxDBGridChequeo"))->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList valores;
                    for (int c = 2; c < m->columnCount(); ++c)
                        valores << copia(m->index(r, c).data().toString());
                    filas << valores.join(QLatin1Char('|'));
                }
            })
            .pulsar(QStringLiteral("vxBotonCerrar"));
        EXPECT_EQ(contabilizar(0, origen, origen, 5), 1);
        return filas;
    }

    // Answers the next repair question with `boton`, recording its texts.
    void responder(const QString& boton, QStringList& textos)
    {
        m_guion->ventana(QStringLiteral("FormDialogoMensaje"))
            .alMostrar([&textos](QDialog& d) {
                textos << copia(d.findChild<QLabel*>(QStringLiteral("LabelMensajeCorto"))->text())
                       << copia(d.findChild<QTextEdit*>(QStringLiteral("MemoMensajeLargo"))->toPlainText());
            })
            .pulsar(boton);
    }

    // A journal row of a document.
    void apunte(int id, int asiento, int linea, const char* cuenta, double debe, double haber, const QString& origen,
                int documento, const QDate& fecha = QDate(2022, 2, 28))
    {
        ejecutarConta(QStringLiteral("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, "
                                     "LINEAIVA_DIA, FECHAASIENTO_DIA, CUENTA_DIA, IMPORTEDEBE_DIA, IMPORTEHABER_DIA, "
                                     "ORIGEN_DIA, IDDOCUMENTO_DIA, TIPOX_DIA) VALUES (%1, %2, %3, 1, '%4', '%5', %6, "
                                     "%7, '%8', %9, 0)")
                          .arg(id)
                          .arg(asiento)
                          .arg(linea)
                          .arg(fecha.toString(QStringLiteral("yyyy-MM-dd")), QString::fromLatin1(cuenta))
                          .arg(debe)
                          .arg(haber)
                          .arg(origen)
                          .arg(documento));
    }

    int asiento(int factura)
    {
        return conta(QStringLiteral("SELECT MIN(NUMASIENTOREORDENADO_DIA) FROM DIARIO WHERE IDDOCUMENTO_DIA = %1")
                         .arg(factura))
            .value(0)
            .toInt();
    }
};

TEST_F(Chequeo, SalesInvoicesAreComparedWithJournalAndVatBookAndTheAgreedDifferencesRepaired)
{
    const int t = fx->traspaso();
    std::vector<int> f;
    for (int numero : {1, 2, 3, 5, 6, 7})
        f.push_back(ventaConLineas(t, numero));
    ASSERT_EQ(contabilizar(t, "V", "V"), 1);
    test::FacturaData sinAsiento;
    sinAsiento.numero = 4;
    fx->facturaVenta(sinAsiento);
    const QString libro = QStringLiteral("(SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = %1)");
    // 2: a total 0.10 off; 3: an unbalanced entry; 5: a base at another rate; 6: a base lost,
    // on a record the cash book already holds; 7: posted twice.
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = 121.1 WHERE IDDOCUMENTO_LIVA = %1").arg(f[1]));
    ejecutarConta(QStringLiteral("UPDATE DIARIO SET IMPORTEHABER_DIA = 90 WHERE IDDOCUMENTO_DIA = %1 "
                                 "AND CUENTA_DIA = '7000000'").arg(f[2]));
    ejecutarConta(QStringLiteral("UPDATE BASESLIBROIVA SET PORCENTAJEIVA_BIVA = 10 WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[3]));
    ejecutarConta(QStringLiteral("DELETE FROM BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = ") + libro.arg(f[4]));
    ejecutarConta(QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_LIBROIVA_LCAJA) VALUES (1, ")
                  + libro.arg(f[4]) + QStringLiteral(")"));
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
    responder(QStringLiteral("BotonSi"), preguntas);
    responder(QStringLiteral("BotonSi"), preguntas);
    const QStringList filas = chequear(QStringLiteral("V"));

    const QString a2 = QString::number(asiento(f[1]));
    const QString a3 = QString::number(asiento(f[2]));
    const QString a5 = QString::number(asiento(f[3]));
    const QString a6 = QString::number(asiento(f[4]));
    const QString a7 = QString::number(asiento(f[5]));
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
    total(0, 121.1);
    total(1, 121.05);
    total(2, 126);
    total(3, 121.1);
    base(4, "BASEIMPONIBLE_BIVA", 100.1);
    base(5, "PORCENTAJEIVA_BIVA", 10);

    QStringList preguntas;
    responder(QStringLiteral("BotonSiATodo"), preguntas);   // total of 1; 2 follows without asking
    responder(QStringLiteral("BotonNo"), preguntas);        // total of 3: 5.00 off, asked again
    responder(QStringLiteral("BotonSi"), preguntas);        // total of 4: asked after the "No"
    responder(QStringLiteral("BotonSiATodo"), preguntas);   // base of 5
    responder(QStringLiteral("BotonSi"), preguntas);        // base of 6: 11 points off, asked again
    chequear(QStringLiteral("V"));

    ASSERT_EQ(preguntas.size(), 10);
    for (int i : {0, 2, 4})
        EXPECT_EQ(preguntas[i], QStringLiteral("Descuadre en Totales de Factura."));
    for (int i : {6, 8})
        EXPECT_EQ(preguntas[i], QStringLiteral("Descuadre en Bases Imponibles"));
    EXPECT_EQ(conta("SELECT L.TOTALFACTURA_LIVA, B.BASEIMPONIBLE_BIVA, B.PORCENTAJEIVA_BIVA FROM LIBROIVA L "
                    "INNER JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) ORDER BY L.IDDOCUMENTO_LIVA"),
              (QStringList{"121.00|100.00|21.00", "121.00|100.00|21.00", "126.00|100.00|21.00",
                           "121.00|100.00|21.00", "121.00|100.00|21.00", "121.00|100.00|21.00"}));
}

TEST_F(Chequeo, AnIntraCommunityPurchaseIsComparedWithAndRepairedFromItsOwnBases)
{
    ejecutarConta("INSERT INTO TABLAIVA (CODIGO_IVA, SOPOR_REPER_IVA, PORCENTAJEIVA_IVA, CLASEIVA_IVA) "
                  "VALUES ('I21', 'S', 21, 6)");
    test::TipoIvaData tipo;
    tipo.codigo = "IN";
    tipo.claseIva = 6;
    tipo.extra = {{"CODIGO_IVA_CONTA_INTRA", "I21"}};
    const int tipoIntra = fx->tipoIva(tipo);
    test::FacturaData datos;
    datos.bases = {};
    const int factura = fx->facturaCompra(datos).factura;
    fx->insertar("BASESFACTURACOMPRAINTRACOM", "IDBASESFACTURACOMPRAINTRA", "GENIDBASESFACTURACOMPRAINTRACOM",
                 {{"FACTURA", factura}, {"IVA", tipoIntra}, {"CLASEIVA", 6}, {"BASEIMPONIBLE", 100.0},
                  {"PORCENTAJEIVA", 21.0}, {"IMPORTEIVA", 21.0}});
    const int t = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "C";
    l.idDocumento = factura;
    l.cuentaContable = "4000001";
    l.debeHaber = 1;
    l.importe = 100.0;
    l.soportadoRepercutido = "S";
    fx->lineaTraspaso(l);
    l.cuentaContable = "6000000";
    l.debeHaber = 0;
    l.soportadoRepercutido.clear();
    fx->lineaTraspaso(l);
    ASSERT_EQ(contabilizar(t, "C", "C"), 1);
    const QString total = gestion(QStringLiteral("SELECT TOTALFACTURA FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = %1")
                                      .arg(factura))
                              .value(0);
    ejecutarConta(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = %1 WHERE SOPOR_REPER_LIVA = 'S'").arg(total));
    ejecutarConta("UPDATE BASESLIBROIVA SET BASEIMPONIBLE_BIVA = 90 WHERE ID_LIBROIVA_BIVA = "
                  "(SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE SOPOR_REPER_LIVA = 'S')");

    QStringList preguntas;
    responder(QStringLiteral("BotonSi"), preguntas);
    const QStringList filas = chequear(QStringLiteral("C"));

    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("Base Imponible en Gestión: 100 Base Imponible en Contabilidad: 90 - "
                                                 "( SOLUCIONADO )")))
        << filas[0].toStdString();
    EXPECT_FALSE(filas[0].contains(QStringLiteral("Duplicada")));
    EXPECT_EQ(conta("SELECT L.SOPOR_REPER_LIVA, B.BASEIMPONIBLE_BIVA, L.SUMBASEIMPONIBLE_LIVA FROM LIBROIVA L "
                    "INNER JOIN BASESLIBROIVA B ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) ORDER BY 1 DESC"),
              (QStringList{"S|100.00|100.00", "R|100.00|100.00"}));
}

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
    const QStringList antesConCaja = registro(conCaja);
    const QStringList antesSinTipo = registro(sinTipo);
    const QString contadorViejo = registro(reescrita).value(0).section(QLatin1Char('|'), 1, 1);

    // The check's own repair questions are declined; the verification runs from its window.
    m_guion->ventana(QStringLiteral("FormDialogoMensaje")).pulsar(QStringLiteral("BotonNo")).veces(3);
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
    QString comentarioConCaja;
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
    EXPECT_EQ(nuevo[0].section(QLatin1Char('|'), 2), QStringLiteral("121.00|1|100.00"));
    EXPECT_NE(nuevo[0].section(QLatin1Char('|'), 1, 1), contadorViejo);
    EXPECT_EQ(registro(conCaja), antesConCaja);
    EXPECT_TRUE(comentarioConCaja.endsWith(QStringLiteral("El registro del Libro de I.V.A. tiene cobros o pagos en el "
                                                          "Libro de Caja: no se ha vuelto a generar.")))
        << comentarioConCaja.toStdString();
    EXPECT_EQ(registro(sinTipo), antesSinTipo);
}

TEST_F(Chequeo, AdvancesGiveOneRowEachWithoutVatAndTheirCharacterMarkFiltersAsPosted)
{
    const auto movimiento = [&](int numero, const QString& contabilizado) {
        test::MovimientoCobroData m;
        m.numero = numero;
        m.estado = QStringLiteral("AL");
        m.contabilizado = contabilizado;
        return fx->movimientoCobro(m);
    };
    const int correcto = movimiento(1, QStringLiteral("C"));
    const int descuadrado = movimiento(2, {});
    const int dosAsientos = movimiento(3, {});
    movimiento(4, {});
    apunte(1, 10, 1, "5720001", 121, 0, QStringLiteral("AN"), correcto);
    apunte(2, 10, 2, "4380001", 0, 121, QStringLiteral("AN"), correcto);
    apunte(3, 11, 1, "5720001", 121, 0, QStringLiteral("AN"), descuadrado);
    apunte(4, 11, 2, "4380001", 0, 100, QStringLiteral("AN"), descuadrado);
    apunte(5, 12, 1, "5720001", 121, 0, QStringLiteral("AN"), dosAsientos);
    apunte(6, 13, 1, "4380001", 0, 121, QStringLiteral("AN"), dosAsientos, QDate(2022, 3, 1));

    bool seriesVisibles = true;
    // The report of the faulty ones opens in the preview.
    m_guion->ventana(QStringLiteral("QRStandardPreview")).rechazar();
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
                           const auto botones = d.findChild<QWidget*>(QStringLiteral("RadioGroupTipoDocumentos"))
                                                    ->findChildren<QRadioButton*>();
                           botones.at(1)->click();
                       }),
              QStringList{QStringLiteral("1|10|1|||1|")});
}

TEST_F(Chequeo, TheAuxiliaryUpdateRenamesExistingAccountsAsNewOnesAndSkipsCodesOfOtherLengths)
{
    fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET T5_RAZONSOCIALCOMONOMBRESN = 1"));
    const QString largo = QString(60, QLatin1Char('N'));
    test::TerceroData existente;
    existente.codigo = QStringLiteral("0001");
    existente.nombre = QStringLiteral("NOMBRE NUEVO");
    existente.razonSocial = largo;
    fx->cliente(existente);
    test::TerceroData nuevo;
    nuevo.codigo = QStringLiteral("0002");
    nuevo.nombre = QStringLiteral("CLIENTE NUEVO");
    nuevo.razonSocial.clear();
    fx->cliente(nuevo);
    test::TerceroData otro;
    otro.codigo = QStringLiteral("12345");
    fx->cliente(otro);
    test::addAuxiliaryAccount(*m_conta, QStringLiteral("4300001"), QStringLiteral("NOMBRE VIEJO"));

    {
        Asentra::TDatos datos;
        Asentra::Conectar(datos.IBDGestion, datos.IBTGestion, m_rutaGestion, QStringLiteral("SYSDBA"),
                          QStringLiteral("masterkey"));
        Asentra::Conectar(datos.IBDContabilidad, datos.IBTContabilidad, m_rutaConta, QStringLiteral("SYSDBA"),
                          QStringLiteral("masterkey"));
        datos.LeerEmpresas(fx->ids().empresa);
        Asentra::ActualizarDatosAuxiliares(datos, QStringLiteral("430"), {}, {}, true);
        datos.IBTContabilidad.Commit();
    }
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
    apunte(3, 20, 3, "5720001", 0, 171, QStringLiteral("PA"), 0);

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
        fx->movimientoCobro(m);   // a second movement: still one row
        return id;
    };
    cobro(1, QDate(2022, 2, 1), 0, 1);
    cobro(2, QDate(2022, 3, 15), 0, 0);
    cobro(3, QDate(2022, 3, 31), otroCliente, 0);

    Asentra::TDatos datos;
    Asentra::Conectar(datos.IBDGestion, datos.IBTGestion, m_rutaGestion, QStringLiteral("SYSDBA"),
                      QStringLiteral("masterkey"));
    Asentra::Conectar(datos.IBDContabilidad, datos.IBTContabilidad, m_rutaConta, QStringLiteral("SYSDBA"),
                      QStringLiteral("masterkey"));
    datos.LeerEmpresas(fx->ids().empresa);
    datos.OrigenDeDatos = QStringLiteral("CO");
    const auto numeros = [&](const Asentra::CriteriosChequeo& criterios) {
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
    marzo.FechaDesde = QDateTime(QDate(2022, 3, 1), QTime(12, 0));
    marzo.FechaHasta = QDateTime(QDate(2022, 3, 31), QTime(0, 0));
    Asentra::CriteriosChequeo cliente = todo;
    cliente.ClientesTodos_SN = false;
    cliente.ClienteDesde = QStringLiteral("0002");
    Asentra::CriteriosChequeo porCliente = todo;
    porCliente.Ordenacion = 1;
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
                 {"sin contabilizar por cliente", porCliente, {"FV/2", "FV/3"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(numeros(c.criterios), c.esperado);
    }
}

TEST_F(Chequeo, AFailingCheckIsANoticeInsideTheLibrary)
{
    // A management database whose collections table lacks a column the check reads.
    fx->ejecutar(QStringLiteral("ALTER TABLE DOCUMENTOSCOBRO ALTER COLUMN FECHAVTOREAL TO FECHAVENCIDA"));
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonAceptar"));
    EXPECT_EQ(contabilizar(0, QStringLiteral("CO"), QStringLiteral("CO"), 5), 1);
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos()[0].startsWith(QStringLiteral("Error en el chequeo entre Dravena5 SQL y Tevla5 SQL.")));
    EXPECT_TRUE(avisos()[0].contains(QStringLiteral("FECHAVTOREAL"))) << avisos()[0].toStdString();
}

TEST_F(Chequeo, ACancelledSelectionEndsTheCheckWithoutItsWindow)
{
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonCancelar"));
    EXPECT_EQ(contabilizar(0, QStringLiteral("V"), QStringLiteral("V"), 5), 1);
    EXPECT_TRUE(m_guion->fallos().isEmpty());
}

} // namespace
