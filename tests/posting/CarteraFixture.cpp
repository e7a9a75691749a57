/*
 * Fixture for posting tests that need portfolio rows. SetUp switches on both portfolio flags of
 * the company. factura creates an invoice through fx with its bases and due entries. It then
 * writes the customer or supplier, retention, sales or purchase, and IVA lines into one or more
 * transfers, and posts the transfer itself only when it created it. The collection and payment
 * helpers create a document and post its bank and customer or supplier lines in a new transfer.
 * vencimientos reads the portfolio due rows back in a fixed order. ejercicioAnteriorConFactura
 * creates a separate fiscal-year database holding one IVA book entry.
 */
#include "CarteraFixture.h"

#include "AccountingDatabases.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <cmath>

namespace {

// Rounds to cents; for example 10.125 becomes round(1012.5) / 100 = 10.13.
double centimos(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

void CarteraFixture::SetUp()
{
    // The base fixture must set up the databases before the company row can be updated.
    PostingFixture::SetUp();
    ejecutarConta(QStringLiteral("UPDATE EMPRESAS SET GESTIONARCARTERA_EMP = 1, GESTIONARCARTERAPAGOS_EMP = 1"));
}

int CarteraFixture::tipoReducido()
{
    // The reduced type is created on first use and cached for the rest of the test, with 0 meaning
    // not yet created.
    if (m_tipoReducido == 0) {
        test::TipoIvaData t;
        t.codigo = QStringLiteral("R");
        t.nombre = QStringLiteral("REDUCIDO 10%");
        t.porcentajeIva = 10.0;
        t.porcentajeRecargo = 1.4;
        t.codigoContaVenta = QStringLiteral("02");
        t.codigoContaCompra = QStringLiteral("02");
        m_tipoReducido = fx->tipoIva(t);
    }
    return m_tipoReducido;
}

test::FacturaIds CarteraFixture::factura(bool venta, int numero, const Bases& bases,
                                         const std::vector<double>& vencimientos, const QDate& fecha,
                                         std::vector<int> traspasos)
{
    test::FacturaData f;
    f.numero = numero;
    if (venta)
        f.serie = serieVentas;
    f.fecha = QDateTime(fecha, QTime(0, 0));
    f.bases.clear();
    double total = 0.0;
    double cuota = 0.0;
    double neto = 0.0;
    for (const auto& [base, porcentaje] : bases) {
        test::BaseIvaData b;
        b.baseImponible = base;
        b.porcentajeIva = porcentaje;
        // Only a 10% base is tied to the reduced type; any other rate gets type 0.
        b.tipoIva = porcentaje == 10.0 ? tipoReducido() : 0;
        f.bases.push_back(b);
        neto += base;
        // The quota is rounded per base before summing. For bases {100, 21%} and {50, 10%}, neto
        // is 150, cuota is 21 + 5 = 26 and total is 176.
        cuota += centimos(base * porcentaje / 100.0);
    }
    total = centimos(neto + cuota);
    // retencion and criterioCaja are fixture members read here. With retencion 15 and neto 150,
    // retenido is 22.5, and the invoice records retention only when that amount is non-zero.
    const double retenido = centimos(neto * retencion / 100.0);
    if (retenido != 0.0) {
        f.porcentajeRetencion = retencion;
        f.importeRetencion = retenido;
    }
    f.vencimientos.clear();
    int n = 0;
    for (const double importe : vencimientos) {
        test::VencimientoData v;
        v.numero = ++n;
        // Due entries are numbered from 1, and entry n falls n months after the invoice date.
        v.fecha = fecha.addMonths(n);
        v.importe = importe;
        f.vencimientos.push_back(v);
    }
    f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), criterioCaja ? 1 : 0}};
    const test::FacturaIds ids = venta ? fx->facturaVenta(f) : fx->facturaCompra(f);

    // With no transfers given, the invoice gets a new transfer and is posted below. Transfers
    // passed in by the caller are only filled, and posting them is left to the caller.
    const bool propio = traspasos.empty();
    if (propio)
        traspasos.push_back(fx->traspaso());
    for (const int t : traspasos) {
        test::LineaTraspasoData l;
        l.traspaso = t;
        l.origenDatos = venta ? QStringLiteral("V") : QStringLiteral("C");
        l.idDocumento = ids.factura;
        (venta ? l.facturaVenta : l.facturaCompra) = ids.factura;
        l.documento = numero;
        l.serie = venta ? codigoSerieVentas : QStringLiteral("FC");
        l.fecha = QDateTime(fecha, QTime(0, 0));
        l.cuentaContable = venta ? QStringLiteral("4300001") : QStringLiteral("4000001");
        l.nombreCuentaContable = venta ? QStringLiteral("CLIENTE DEMO") : QStringLiteral("PROVEEDOR DEMO");
        l.debeHaber = venta ? 0 : 1;
        // The customer or supplier line carries the total less retention. Together with the
        // retention line it equals neto + cuota, so both sides balance (153.5 + 22.5 = 150 + 26).
        l.importe = centimos(total - retenido);
        l.soportadoRepercutido = venta ? QStringLiteral("R") : QStringLiteral("S");
        l.extra = {{QStringLiteral("COBROSPAGOS"), venta ? QStringLiteral("C") : QStringLiteral("P")},
                   {QStringLiteral("TIPOCARTERA"), QStringLiteral("TR")},
                   {QStringLiteral("CUENTACONTABLEBANCO"), QStringLiteral("5720001")},
                   {QStringLiteral("NUMEROFACTURAIVA"), numero}};
        fx->lineaTraspaso(l);
        // Clearing these keeps the portfolio fields and the soportado/repercutido mark on the
        // first line only.
        l.extra.clear();
        l.soportadoRepercutido.clear();
        if (retenido != 0.0) {
            l.cuentaContable = venta ? QStringLiteral("4730000") : QStringLiteral("4751000");
            l.nombreCuentaContable = QStringLiteral("RETENCIONES");
            l.importe = retenido;
            fx->lineaTraspaso(l);
        }
        // The sales or purchase line and the IVA line go on the opposite side from the customer or
        // supplier line.
        l.debeHaber = venta ? 1 : 0;
        l.cuentaContable = venta ? QStringLiteral("7000000") : QStringLiteral("6000000");
        l.nombreCuentaContable = venta ? QStringLiteral("VENTAS") : QStringLiteral("COMPRAS");
        l.importe = neto;
        fx->lineaTraspaso(l);
        l.cuentaContable = venta ? QStringLiteral("4770000") : QStringLiteral("4720000");
        l.nombreCuentaContable = QStringLiteral("IVA");
        l.importe = cuota;
        fx->lineaTraspaso(l);
    }
    const QString origen = venta ? QStringLiteral("V") : QStringLiteral("C");
    if (propio) {
        // The posting must report exactly one processed transfer.
        EXPECT_EQ(contabilizar(traspasos.front(), origen, origen), 1);
    }
    return ids;
}

test::FacturaIds CarteraFixture::ventaEnTraspaso(int traspaso, int numero, const Bases& bases,
                                                 const std::vector<double>& vencimientos, const QDate& fecha)
{
    return factura(true, numero, bases, vencimientos, fecha, {traspaso});
}

test::FacturaIds CarteraFixture::ventaEnTraspasos(const std::vector<int>& traspasos, int numero, const Bases& bases,
                                                  const std::vector<double>& vencimientos, const QDate& fecha)
{
    return factura(true, numero, bases, vencimientos, fecha, traspasos);
}

test::FacturaIds CarteraFixture::ventaContabilizada(int numero, const Bases& bases,
                                                    const std::vector<double>& vencimientos, const QDate& fecha)
{
    return factura(true, numero, bases, vencimientos, fecha);
}

test::FacturaIds CarteraFixture::compraContabilizada(int numero, const Bases& bases,
                                                     const std::vector<double>& vencimientos, const QDate& fecha)
{
    return factura(false, numero, bases, vencimientos, fecha);
}

int CarteraFixture::cobroContabilizado(int numero, double importe, const std::vector<int>& vencimientos,
                                       int criterioCaja, const QDate& fecha)
{
    test::DocumentoCobroData d;
    d.numero = numero;
    d.importe = importe;
    d.fechaVto = QDateTime(fecha, QTime(0, 0));
    const int documento = fx->documentoCobro(d);
    // Marks the given due entries as collected by this document before posting it.
    fx->cobrarVencimientos(vencimientos, documento);
    EXPECT_EQ(contabilizarCobro(documento, numero, importe, criterioCaja, fecha), 1);
    return documento;
}

int CarteraFixture::contabilizarCobro(int documento, int numero, double importe, int criterioCaja,
                                      const QDate& fecha, const QString& origen)
{
    const int t = fx->traspaso();
    lineasCobro(t, documento, numero, importe, criterioCaja, fecha, origen);
    return contabilizar(t, origen, origen);
}

void CarteraFixture::lineasCobro(int traspaso, int documento, int numero, double importe, int criterioCaja,
                                 const QDate& fecha, const QString& origen, bool bancoPrimero, const QString& serie)
{
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.origenDatos = origen;
    l.idDocumento = documento;
    l.documento = numero;
    l.serie = serie;
    l.fecha = QDateTime(fecha, QTime(0, 0));
    l.nombreConcepto = QStringLiteral("Cobro ");
    l.ampliacion = QStringLiteral("Doc ") + QString::number(numero);
    l.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), criterioCaja}};
    l.importe = importe;
    // Both lambdas change the one shared line record, so each overwrites only the account, name
    // and side before inserting. The amount and the other fields stay as set above.
    const auto cliente = [&] {
        l.cuentaContable = QStringLiteral("4300001");
        l.nombreCuentaContable = QStringLiteral("CLIENTE DEMO");
        l.debeHaber = 1;
        fx->lineaTraspaso(l);
    };
    const auto banco = [&] {
        l.cuentaContable = QStringLiteral("5720001");
        l.nombreCuentaContable = QStringLiteral("BANCO");
        l.debeHaber = 0;
        fx->lineaTraspaso(l);
    };
    // bancoPrimero changes only the insertion order. The customer line is always a credit (1) and
    // the bank line a debit (0), for the same amount.
    if (bancoPrimero)
        banco();
    cliente();
    if (!bancoPrimero)
        banco();
}

int CarteraFixture::pagoContabilizado(int numero, double importe, const std::vector<int>& previsiones,
                                      int criterioCaja, const QDate& fecha)
{
    test::DocumentoPagoData d;
    d.numero = numero;
    d.importe = importe;
    d.fecha = QDateTime(fecha, QTime(0, 0));
    // The payment document is linked to the given forecast ids before its transfer is posted with
    // origin "PA".
    d.previsiones = previsiones;
    const int documento = fx->documentoPago(d);
    const int t = fx->traspaso();
    lineasPago(t, documento, numero, importe, criterioCaja, fecha);
    EXPECT_EQ(contabilizar(t, QStringLiteral("PA"), QStringLiteral("PA")), 1);
    return documento;
}

void CarteraFixture::lineasPago(int traspaso, int documento, int numero, double importe, int criterioCaja,
                                const QDate& fecha, bool bancoPrimero)
{
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.origenDatos = QStringLiteral("PA");
    l.idDocumento = documento;
    l.documento = numero;
    l.serie = QString();
    l.fecha = QDateTime(fecha, QTime(0, 0));
    l.nombreConcepto = QStringLiteral("Pago ");
    l.ampliacion = QStringLiteral("Doc ") + QString::number(numero);
    l.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), criterioCaja}};
    l.importe = importe;
    // These mirror the collection lines, with the supplier on side 0 and the bank on side 1.
    const auto proveedor = [&] {
        l.cuentaContable = QStringLiteral("4000001");
        l.nombreCuentaContable = QStringLiteral("PROVEEDOR DEMO");
        l.debeHaber = 0;
        fx->lineaTraspaso(l);
    };
    const auto banco = [&] {
        l.cuentaContable = QStringLiteral("5720001");
        l.nombreCuentaContable = QStringLiteral("BANCO");
        l.debeHaber = 1;
        fx->lineaTraspaso(l);
    };
    if (bancoPrimero)
        banco();
    proveedor();
    if (!bancoPrimero)
        banco();
}

QStringList CarteraFixture::vencimientos()
{
    // Ordering by portfolio, due number and promissory number keeps the returned rows stable for
    // exact comparisons.
    return conta(QStringLiteral("SELECT C.DOCUMENTO_CAR, V.PAGARENUMERO_VTO, V.IMPORTEVTO_VTO, V.ESTADO_VTO "
                                "FROM VTOSCARTERA V JOIN CARTERA C ON C.IDCARTERA_CAR = V.ID_CARTERA_VTO "
                                "ORDER BY C.CARTERA_CAR, C.NUMEROVTO_CAR, V.PAGARENUMERO_VTO"));
}

QString CarteraFixture::ejercicioAnteriorConFactura(int idFactura)
{
    test::FiscalYearOptions opciones;
    opciones.year = 2021;
    // The database is created inside the fixture's folder with 7-digit accounts.
    opciones.accountDigits = 7;
    const QString ruta = test::createFiscalYearDatabase(m_carpeta.path(), opciones);
    fb::Database anterior = fb::Database::attach(ruta, test::embeddedParams());
    const QString id = QString::number(idFactura);
    // Adds a book entry with id 7 that points at the given invoice id as 'R', plus one base of 100
    // at 21% with 21 of tax.
    for (const QString& sql :
         {QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, IDDOCUMENTO_LIVA, SOPOR_REPER_LIVA, "
                         "FECHAFACTURA_LIVA) VALUES (7, ") + id + QStringLiteral(", 'R', '2021-12-01')"),
          QStringLiteral("INSERT INTO BASESLIBROIVA (ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, "
                         "IMPORTEIVA_BIVA) VALUES (7, 100, 21, 21)")}) {
        // Each statement runs and commits in its own transaction, so the base row is inserted
        // after its book entry is committed.
        fb::Transaction tr(anterior);
        tr.start();
        fb::Statement s(anterior, tr, sql);
        s.execute(tr);
        tr.commit();
    }
    return ruta;
}
