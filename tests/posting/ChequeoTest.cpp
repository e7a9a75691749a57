#include "PostingFixture.h"

#include "ActualizacionAuxiliar.h"
#include "AccountingDatabases.h"
#include "Conexion.h"
#include "ModuloDatos.h"

#include <QAbstractItemModel>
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
    QStringList chequear(const QString& origen, const std::function<void(QDialog&)>& seleccion = {})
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
    EXPECT_EQ(chequear(QStringLiteral("AN"),
                       [&](QDialog& d) { seriesVisibles = !d.findChild<QWidget*>(QStringLiteral("GroupBoxSeries"))->isHidden(); }),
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

TEST_F(Chequeo, ACancelledSelectionEndsTheCheckWithoutItsWindow)
{
    m_guion->ventana(QStringLiteral("FormSeleccionDatos")).pulsar(QStringLiteral("BotonCancelar"));
    EXPECT_EQ(contabilizar(0, QStringLiteral("V"), QStringLiteral("V"), 5), 1);
    EXPECT_TRUE(m_guion->fallos().isEmpty());
}

} // namespace
