#pragma once

#include "TempFolder.h"

#include "fb/Database.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace test {

// Column values for any column a builder does not set itself (or to override what it sets):
// {"COLUMNA", valor}. Applied last, so they win over the defaults.
using Columnas = std::vector<std::pair<QString, QVariant>>;

// A management database built from db/gestion.sql in `folder` (detached); returns its path.
QString createManagementDatabase(const TempFolder& folder,
                                 const QString& fileName = QStringLiteral("gestion.fdb"));
// The same in any existing folder.
QString createManagementDatabase(const QString& folder,
                                 const QString& fileName = QStringLiteral("gestion.fdb"));

// ---------------------------------------------------------------------------------------------
// What the builders insert. Every field has a default that gives a coherent row; ids left at 0
// are taken from the company made by GestionFixtures::empresa() (or made on the fly).

struct EmpresaData {
    QString nombre = QStringLiteral("DISTRIBUCIONES DEMO S.L.");
    QString codigo = QStringLiteral("001");
    QString programaContable = QStringLiteral("Tevla5 SQL");
    QString programaContableOtros; // "Ls-Conta" or "Zorun" with "Otros"
    QString contaPlusVersion = QStringLiteral("2017");
    QString rutaEnlaceContable; // link folder; empty: none
    QString maquinaCentralT5 = QStringLiteral("C:\\");
    QString nombreEjercicioT5 = QStringLiteral("EMPRESA DEMO");
    QString ejercicioT5 = QStringLiteral("2022");
    QString codigoEmpresaContable = QStringLiteral("00001");
    int digitosCuentas = 7;
    QString usuario = QStringLiteral("ADMIN"); // management user made with the company
    Columnas extra;
};

// Ids of a company and what it was made with.
struct EmpresaIds {
    int empresa = 0;
    int grupo = 0;
    int moneda = 0;
    int usuario = 0;
};

struct SerieData {
    QString codigo = QStringLiteral("FV");
    QString nombre = QStringLiteral("FACTURAS DE VENTA");
    bool ventas = true;
    bool compras = false;
    bool tickets = false; // TPV_FACTURATICKETS_SN
    Columnas extra;
};

struct TipoIvaData {
    QString codigo = QStringLiteral("G");
    QString nombre = QStringLiteral("GENERAL 21%");
    double porcentajeIva = 21.0;
    double porcentajeRecargo = 5.2;
    int claseIva = 1;
    QString codigoContaVenta = QStringLiteral("01");  // CODIGO_IVA_CONTA_VENTA
    QString codigoContaCompra = QStringLiteral("01"); // CODIGO_IVA_CONTA_COMPRA
    Columnas extra;
};

struct RegimenIvaData {
    QString codigo = QStringLiteral("GEN");
    QString nombre = QStringLiteral("REGIMEN GENERAL");
    int tipoRegimenIva = 1; // 3 intra-community, 5 reverse charge ...
    bool aplicarIvaImportacion = false;
    bool aplicarRecargo = false;
    Columnas extra;
};

struct CarteraData {
    QString codigo = QStringLiteral("TR");
    QString nombre = QStringLiteral("TRANSFERENCIA");
    QString cuentaContable;
    Columnas extra;
};

struct BancoData {
    QString codigo = QStringLiteral("01");
    QString nombre = QStringLiteral("BANCO DEMO");
    QString cuentaContable = QStringLiteral("5720001");
    QString numeroCuenta = QStringLiteral("0049");
    Columnas extra;
};

// A customer or a supplier (same columns in CLIENTES and PROVEEDORES).
struct TerceroData {
    QString codigo = QStringLiteral("0000001");
    QString nombre = QStringLiteral("CLIENTE DEMO");
    QString razonSocial = QStringLiteral("CLIENTE DEMO S.A.");
    QString nif = QStringLiteral("A12345678");
    QString cuentaContable; // empty: null (prefix + code is used)
    QString direccion = QStringLiteral("CALLE MAYOR 1");
    QString localidad = QStringLiteral("MADRID");
    QString provincia = QStringLiteral("MADRID");
    QString codigoPostal = QStringLiteral("28001");
    int regimenIva = 0; // 0: the fixtures' general regime
    Columnas extra;
};

struct BaseIvaData {
    int tipoIva = 0; // 0: the fixtures' 21 % type
    double baseImponible = 100.0;
    double porcentajeIva = 21.0;
    double porcentajeRecargo = 0.0;
    std::optional<double> importeIva; // unset: base × % rounded to cents
    std::optional<double> importeRecargo;
    int claseIva = 1;
    Columnas extra;
};

// Revenue (sales) or purchase base of one account.
struct BaseCuentaData {
    QString cuentaContable = QStringLiteral("7000000");
    QString nombreCuentaContable = QStringLiteral("VENTAS DE MERCADERIAS");
    double importeNeto = 100.0;
    double importeDescuento = 0.0;
    double importeFinanciacion = 0.0;
    QString origenCuentaContable;
};

struct VencimientoData {
    int numero = 1;
    QDate fecha = QDate(2022, 2, 28);
    std::optional<double> importe; // unset: the invoice total
    int cartera = 0;               // 0: the invoice's
    int banco = 0;                 // 0: none
    QString estado; // empty: "I" pending; sales "X" collected, purchases "P" paid
    Columnas extra;
};

struct FacturaData {
    int empresa = 0;
    int serie = 0;   // 0: the company's sales or purchase series
    int tercero = 0; // customer or supplier; 0: one is made
    int cartera = 0;
    int regimenIva = 0;
    int numero = 1;
    QDateTime fecha = QDateTime(QDate(2022, 1, 31), QTime(0, 0));
    std::vector<BaseIvaData> bases = {BaseIvaData{}};
    std::vector<BaseCuentaData> basesCuenta; // empty: one base on the default account
    std::vector<VencimientoData> vencimientos = {VencimientoData{}};
    double porcentajeRetencion = 0.0;
    double importeRetencion = 0.0;
    std::optional<double> totalFactura; // unset: bases + VAT + surcharge − withholding
    int contabilizado = 0;
    QString numeroFacturaProveedor; // purchases; empty: "P-" + number
    Columnas extra;
};

struct DocumentoCobroData {
    int empresa = 0;
    int serie = 0;
    int numero = 1;
    int cliente = 0;
    int cartera = 0;
    int banco = 0; // BANCOREMESA
    double importe = 121.0;
    QDateTime fechaVto = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    QString facturaVto = QStringLiteral("FV/1-1");
    QString estado = QStringLiteral("X");
    int remesa = 0; // 0: null
    int contabilizado = 0;
    Columnas extra;
};

struct MovimientoCobroData {
    int empresa = 0;
    int documentoOrigen = 0; // 0: null (an advance)
    int numero = 1;
    QDateTime fecha = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    double importe = 121.0;
    int cliente = 0;
    int banco = 0;
    int parteCobro = 0;    // 0: null
    QString estado;        // advances "AL", "AA", "AP" ...
    QString contabilizado; // empty: null; "C" posted
    Columnas extra;
};

struct RemesaData {
    int empresa = 0;
    int numero = 1;
    QDateTime fecha = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    std::optional<QDateTime> fechaContabilizacion = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    int banco = 0;
    int cartera = 0;
    double total = 121.0;
    int traspasada = 0;
    Columnas extra;
};

struct ParteCobroData {
    int empresa = 0;
    QDateTime fechaCobro = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    double total = 121.0;
    int banco = 0;
    QString cuentaContable = QStringLiteral("5720001");
    int traspasada = 0;
    Columnas extra;
};

struct DocumentoPagoData {
    int empresa = 0;
    int serie = 0;
    int numero = 1;
    int proveedor = 0;
    int cartera = 0;
    int banco = 0;
    double importe = 121.0;
    QDateTime fecha = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    QString facturaVto = QStringLiteral("FC/1-1");
    QString estado = QStringLiteral("C");
    int remesa = 0; // REMESASPAGO id; 0: null
    int contabilizado = 0;
    std::vector<int> previsiones; // forecasts this document pays (marked "P")
    Columnas extra;
};

struct RemesaPagoData {
    int empresa = 0;
    int numero = 1;
    QDateTime fecha = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    std::optional<QDateTime> fechaConfirmacion = QDateTime(QDate(2022, 2, 28), QTime(0, 0));
    std::optional<QDateTime> fechaContabilizacion;
    int banco = 0;
    int cartera = 0;
    double total = 121.0;
    int traspasada = 0;
    Columnas extra;
};

struct FacturaGastosData {
    int empresa = 0;
    int proveedor = 0; // the shipment's carrier or agent
    int serie = 0;
    int cartera = 0;
    int regimenIva = 0;
    int numero = 1;
    QDateTime fecha = QDateTime(QDate(2022, 1, 31), QTime(0, 0));
    QString facturaProveedor = QStringLiteral("G-1");
    QString referencia = QStringLiteral("EXP-0001");
    // Freight with VAT only; the other categories go through `extra`.
    int tipoIvaFletes = 0; // 0: the fixtures' 21 % type
    double baseFletes = 100.0;
    double porcentajeFletes = 21.0;
    QString cuentaGastosFletes = QStringLiteral("6240000");
    QString cuentaIvaFletes = QStringLiteral("4720000");
    int contabilizado = 0;
    Columnas extra;
};

// A transfer run (TRASPASOCONTABLE) as the transfer windows write it.
struct TraspasoData {
    QString tipoTraspaso = QStringLiteral("Ventas-Factura");
    QDateTime fecha = QDateTime(QDate(2022, 2, 1), QTime(10, 0));
    QString nombreFichero = QStringLiteral("VENTAS.TXT");
    QString programaEnlace; // empty: the company's PROGRAMACONTABLE
    QString notas = QStringLiteral("Traspaso a Fichero");
    std::optional<int> contador; // unset: highest CONTADOR + 1
    int remesaInicio = 0;        // 0: null
    Columnas extra;
};

// One journal line of a transfer (LINEASTRASPASOCONTABLE).
struct LineaTraspasoData {
    int traspaso = 0;               // required
    std::optional<int> numeroLinea; // unset: lines of the transfer + 1
    QString cuentaContable = QStringLiteral("4300001");
    QString nombreCuentaContable = QStringLiteral("CLIENTE DEMO");
    int debeHaber = 0; // 0 debit, 1 credit
    double importe = 121.0;
    QString origenDatos = QStringLiteral("V");
    int idDocumento = 0;   // 0: null
    int facturaVenta = 0;  // 0: null
    int facturaCompra = 0; // 0: null
    int documento = 1;     // document number
    QDateTime fecha = QDateTime(QDate(2022, 1, 31), QTime(0, 0));
    QString serie = QStringLiteral("FV");
    QString codigoConcepto = QStringLiteral("1");
    QString nombreConcepto = QStringLiteral("Venta");
    QString ampliacion;
    QString contrapartida;
    QString soportadoRepercutido; // "R" output, "S" input VAT line; empty: null
    int status = 0;
    Columnas extra;
};

// Ids of an invoice and of what it was made with.
struct FacturaIds {
    int factura = 0;
    std::vector<int> bases;
    std::vector<int> vencimientos; // LINEASGIROSFACTURAVENTA or PREVISIONESPAGO
};

// ---------------------------------------------------------------------------------------------
// Inserts coherent fixture rows into an attached management database, every value through a
// statement parameter. Each public call runs in one transaction and commits its rows when it
// returns (a call made inside another joins its transaction); a call that throws (fb::Error)
// rolls its rows back. Ids come from the tables' generators. The database must outlive it.
class GestionFixtures {
public:
    explicit GestionFixtures(fb::Database& db);
    GestionFixtures(const GestionFixtures&) = delete;
    GestionFixtures& operator=(const GestionFixtures&) = delete;

    // The company with its transfer template, its group, currency (EUR), user, a sales and a
    // purchase series, the general VAT type and regime, a portfolio and a bank. Later builders
    // use these when their ids are left at 0.
    EmpresaIds empresa(const EmpresaData& data = {});
    const EmpresaIds& ids() const { return m_empresa; }

    int usuario(const QString& nombre, int grupoUsuarios = 1);
    int moneda(const QString& codigo, const QString& simbolo, int decimales);
    int cambioDivisa(int monedaInicio, int monedaFin, double cambioVentas, double cambioCompras);
    int serie(const SerieData& data = {});
    int tipoIva(const TipoIvaData& data = {});
    int regimenIva(const RegimenIvaData& data = {});
    int cartera(const CarteraData& data = {});
    int banco(const BancoData& data = {});
    int cliente(const TerceroData& data = {});
    int proveedor(const TerceroData& data = {});

    FacturaIds facturaVenta(const FacturaData& data = {});
    FacturaIds facturaCompra(const FacturaData& data = {});
    // An intra-community purchase (`data`'s own bases: clear them for a real one) with one
    // self-assessed VAT base in BASESFACTURACOMPRAINTRACOM, `baseImponible` at 21 % (class 3),
    // stored after one of second-hand goods (999.00), which the transfers leave out. Returns the
    // invoice's id.
    int compraIntracomunitaria(const FacturaData& data, double baseImponible, int tipoIva = 0);
    int facturaGastos(const FacturaGastosData& data = {});

    int documentoCobro(const DocumentoCobroData& data = {});
    int movimientoCobro(const MovimientoCobroData& data = {});
    int remesa(const RemesaData& data = {});
    // Remittance 5 of two collections of `cliente`, 100 and 50.50 (due "125-1"), total 150.50.
    int remesaDeDosCobros(int cliente);
    int parteCobro(const ParteCobroData& data = {});
    int documentoPago(const DocumentoPagoData& data = {});
    // A payment of 100 of a purchase invoice of 100, both numbered `numero`; returns the payment.
    int pagoDeFactura(int numero);
    int remesaPago(const RemesaPagoData& data = {});

    // Side data of invoices.
    // A collection address (bank domiciliation) of a customer.
    int domicilioCobro(int cliente, const QString& codigoBanco, const QString& nombreBanco);
    // A cost-centre row of a sales invoice (discounts, freight and expenses by account).
    int centroCoste(int facturaVenta, const QString& cuentaContable, double importe,
                    const QString& centroCoste);
    // The invoice `rectificada` corrected by `rectificativa`; tipoFactura "V" or "C".
    int rectificada(int rectificativa, int rectificada, const QString& tipoFactura,
                    const QString& tipoRectificada = QStringLiteral("I"));
    // A delivery note of the invoice with one line per article family name (each line its own
    // article of that family); an empty name gives a line of an article with a TIPOARTICULO
    // (a text line, left out of the operation description).
    int albaranVenta(int facturaVenta, const QDateTime& fecha, const QStringList& familias);
    int albaranCompra(int facturaCompra, const QDateTime& fecha, const QStringList& familias);

    // A transfer header of the company's group, made by the company's user; returns its id.
    int traspaso(const TraspasoData& data = {});
    int lineaTraspaso(const LineaTraspasoData& data);

    // Links the due dates of a sales invoice to the collection document that collects them
    // (LINEASGIROSFACTURAVENTA.DOCUMENTOCOBRO, state "X").
    void cobrarVencimientos(const std::vector<int>& vencimientos, int documentoCobro);

    // Plain insert of `values` into `table`, its key `keyColumn` taken from `generator`;
    // returns the new id. For rows no builder covers.
    int insertar(const QString& table, const QString& keyColumn, const QString& generator,
                 const Columnas& values);
    // Runs one statement with parameters in its own committed transaction.
    void ejecutar(const QString& sql, const Columnas& params = {});
    // First column of the first row of a query (null when there is none).
    QVariant valor(const QString& sql, const Columnas& params = {});

private:
    class Lote;
    // `values` with `extra` merged over them, inserted into `table` with the key ID<table> from
    // the generator GENID<table>; returns the new id.
    int alta(const QString& table, Columnas values, const Columnas& extra);
    // The same inside one batch, the columns built in it (their defaults may add rows).
    int altaEnLote(const QString& table, const Columnas& extra, const std::function<Columnas()>& values);

    int asegurarEmpresa();
    int asegurarCliente();
    int asegurarProveedor();
    int serieDe(bool ventas);
    int albaran(bool ventas, int factura, const QDateTime& fecha, const QStringList& familias);

    fb::Database& m_db;
    fb::Transaction m_tr;
    int m_profundidad = 0; // nesting of the calls sharing m_tr
    EmpresaIds m_empresa;
    int m_serieVentas = 0;
    int m_serieCompras = 0;
    int m_tipoIva = 0;
    int m_regimenIva = 0;
    int m_cartera = 0;
    int m_banco = 0;
    int m_cliente = 0;
    int m_proveedor = 0;
};

} // namespace test
