/*
 * Inserts test rows into the management database: each insert draws its key from the table's
 * generator, binds the columns as named parameters and returns that key. All statements share one
 * transaction bound to the database, plus the ids of the company that empresa creates. Series, VAT
 * types, portfolios, banks, clients and suppliers take that company's group or id, and
 * asegurarEmpresa makes a default company the first time a caller needs one. Each public method
 * opens a Lote and calls terminar() before returning, and these calls nest: empresa opens one and
 * then calls insertar, moneda and serie, which open their own.
 */
#include "GestionFixtures.h"

#include "GestionFixturesDetalle.h"
#include "TestDatabases.h"

#include "fb/Statement.h"

#include <QDir>

namespace test {

using detalle::idONulo;
using detalle::mezclar;
using detalle::textoONulo;

// Overload for a TempFolder, taking its path.
QString createManagementDatabase(const TempFolder& folder, const QString& fileName)
{
    return createManagementDatabase(folder.path(), fileName);
}

QString createManagementDatabase(const QString& folder, const QString& fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    // The database returned by createFromScripts is detached at once, so only the file path is
    // handed back and the caller attaches its own connection, as crearEmpresaDemo does.
    createFromScripts(path, {QStringLiteral("gestion.sql")}).detach();
    return path;
}

// m_tr is a transaction on db that every statement in these methods runs in.
GestionFixtures::GestionFixtures(fb::Database& db) : m_db(db), m_tr(db)
{
}

// values is called only after the Lote is open. A column list that itself inserts rows, such as
// serie's call to asegurarEmpresa, therefore does so inside this Lote and before this row's key is
// drawn.
int GestionFixtures::altaEnLote(const QString& table, const Columnas& extra,
                                const std::function<Columnas()>& values)
{
    Lote lote(*this);
    const int id = alta(table, values(), extra);
    // Reached only when values() and alta returned without throwing.
    lote.terminar();
    return id;
}

// data.extra goes through mezclar into values before the insert. Key column and generator follow
// from the table name: "CLIENTES" gives column IDCLIENTES and generator GENIDCLIENTES.
int GestionFixtures::alta(const QString& table, Columnas values, const Columnas& extra)
{
    mezclar(values, extra);
    return insertar(table, QStringLiteral("ID") + table, QStringLiteral("GENID") + table, values);
}

int GestionFixtures::insertar(const QString& table, const QString& keyColumn,
                              const QString& generator, const Columnas& values)
{
    Lote lote(*this);
    fb::Transaction& tr = m_tr;
    int id = 0;
    {
        // The generator advances by 1 and its new value becomes the row's key. The enclosing block
        // ends this statement before the insert is prepared.
        fb::Statement gen(m_db, tr,
                          QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
        gen.execute(tr);
        gen.fetch();
        id = gen.value(0).toInt();
        gen.closeCursor();
    }
    // Column names are spliced into the SQL text while the values are bound as parameters. With
    // key IDT and values CODIGO and NOMBRE on table T, the text is "INSERT INTO T (IDT, CODIGO,
    // NOMBRE) VALUES (:P0, :P1, :P2)".
    QStringList columns{keyColumn};
    QStringList params{QStringLiteral(":P0")};
    for (std::size_t i = 0; i < values.size(); ++i) {
        columns << values[i].first;
        params << QStringLiteral(":P%1").arg(i + 1);
    }
    fb::Statement insert(
        m_db, tr,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    // P0 always takes the generated key, and values[i] binds to P(i+1), matching the numbering
    // built above.
    insert.setParameter(QStringLiteral("P0"), id);
    for (std::size_t i = 0; i < values.size(); ++i)
        insert.setParameter(QStringLiteral("P%1").arg(i + 1), values[i].second);
    insert.execute(tr);
    lote.terminar();
    // Returns the key drawn from the generator, not one read back from the row.
    return id;
}

// Runs a statement with named parameters; any cursor it opens is closed without being read.
void GestionFixtures::ejecutar(const QString& sql, const Columnas& params)
{
    Lote lote(*this);
    {
        fb::Statement st(m_db, m_tr, sql);
        for (const auto& [name, value] : params)
            st.setParameter(name, value);
        st.execute(m_tr);
        st.closeCursor();
    }
    lote.terminar();
}

QVariant GestionFixtures::valor(const QString& sql, const Columnas& params)
{
    Lote lote(*this);
    QVariant result;
    {
        fb::Statement st(m_db, m_tr, sql);
        for (const auto& [name, value] : params)
            st.setParameter(name, value);
        st.execute(m_tr);
        // With a cursor, only column 0 of the first row is taken; if no row comes back, result
        // stays an invalid QVariant, whose toInt() is 0.
        if (st.hasOpenCursor()) {
            if (st.fetch())
                result = st.value(0);
            st.closeCursor();
        } else if (!st.columns().empty()) {
            result = st.value(0);
        }
    }
    lote.terminar();
    return result;
}

// Adds a visible user in the given group whose login and display name are the same string.
int GestionFixtures::usuario(const QString& nombre, int grupoUsuarios)
{
    Lote lote(*this);
    const auto resultado = insertar(QStringLiteral("USUARIOS"), QStringLiteral("IDUSUARIOS"),
                                    QStringLiteral("GENIDUSUARIOS"),
                                    {{QStringLiteral("USUARIO"), nombre},
                                     {QStringLiteral("NOMBRE"), nombre},
                                     {QStringLiteral("GRUPOUSUARIOS"), grupoUsuarios},
                                     {QStringLiteral("VISIBLE"), 1}});
    lote.terminar();
    return resultado;
}

// The code doubles as the name, and the display and calculation decimals get the same value.
int GestionFixtures::moneda(const QString& codigo, const QString& simbolo, int decimales)
{
    Lote lote(*this);
    const auto resultado = insertar(QStringLiteral("MONEDAS"), QStringLiteral("IDMONEDAS"),
                                    QStringLiteral("GENIDMONEDAS"),
                                    {{QStringLiteral("CODIGO"), codigo},
                                     {QStringLiteral("NOMBRE"), codigo},
                                     {QStringLiteral("SIMBOLO"), simbolo},
                                     {QStringLiteral("DECIMALESVISUALIZAR"), decimales},
                                     {QStringLiteral("DECIMALESCALCULO"), decimales}});
    lote.terminar();
    return resultado;
}

// One rate row from monedaInicio to monedaFin, with separate rates for sales and purchases.
int GestionFixtures::cambioDivisa(int monedaInicio, int monedaFin, double cambioVentas,
                                  double cambioCompras)
{
    Lote lote(*this);
    const auto resultado =
        insertar(QStringLiteral("CAMBIODIVISAS"), QStringLiteral("IDCAMBIODIVISAS"),
                 QStringLiteral("GENIDCAMBIODIVISAS"),
                 {{QStringLiteral("MONEDAINICIO"), monedaInicio},
                  {QStringLiteral("MONEDAFIN"), monedaFin},
                  {QStringLiteral("CAMBIOVENTAS"), cambioVentas},
                  {QStringLiteral("CAMBIOCOMPRAS"), cambioCompras}});
    lote.terminar();
    return resultado;
}

EmpresaIds GestionFixtures::empresa(const EmpresaData& data)
{
    Lote lote(*this);
    EmpresaIds ids;
    // The group, the base currency and the user come first because the company row refers to their
    // keys.
    ids.grupo = insertar(QStringLiteral("GRUPOSEMPRESAS"), QStringLiteral("IDGRUPOSEMPRESAS"),
                         QStringLiteral("GENIDGRUPOSEMPRESAS"),
                         {{QStringLiteral("CODIGO"), QStringLiteral("01")},
                          {QStringLiteral("NOMBRE"), QStringLiteral("GRUPO DEMO")}});
    ids.moneda = moneda(QStringLiteral("EUR"), QStringLiteral("EUR"), 2);
    ids.usuario = usuario(data.usuario);

    Columnas values{
        {QStringLiteral("CODIGO"), data.codigo},
        {QStringLiteral("NOMBRE"), data.nombre},
        {QStringLiteral("RAZONSOCIAL"), data.nombre},
        {QStringLiteral("NIF"), QStringLiteral("B12345674")},
        {QStringLiteral("GRUPOEMPRESAS"), ids.grupo},
        {QStringLiteral("MONEDABASE"), ids.moneda},
        {QStringLiteral("DECIMALESPRECIO"), 2.0},
        {QStringLiteral("DECIMALESPORCENTAJE"), 2.0},
        {QStringLiteral("DECIMALESCANTIDAD"), 2.0},
        {QStringLiteral("PROGRAMACONTABLE"), data.programaContable},
        {QStringLiteral("PROGRAMACONTABLE_OTROS"), textoONulo(data.programaContableOtros)},
        {QStringLiteral("CONTAPLUS_VERSION"), data.contaPlusVersion},
        {QStringLiteral("RUTAENLACECONTABLE"), textoONulo(data.rutaEnlaceContable)},
        {QStringLiteral("FICHEROTRASPASOVENTAS"), QStringLiteral("VENTAS")},
        {QStringLiteral("FICHEROTRASPASOCOMPRAS"), QStringLiteral("COMPRAS")},
        {QStringLiteral("FICHEROTRASPASOCOBROS"), QStringLiteral("COBROS")},
        {QStringLiteral("FICHEROTRASPASOPAGOS"), QStringLiteral("PAGOS")},
        {QStringLiteral("NOMBRECORTOEMPRESAGOLDEN"), QStringLiteral("DEMO")},
        {QStringLiteral("GENERARASIENTOSDESDEFACTURAS"), 0},
        {QStringLiteral("TRASPASOCARTERAVENTAS"), QStringLiteral("1")},
        {QStringLiteral("TRASPASOCARTERACOMPRAS"), QStringLiteral("1")},
        {QStringLiteral("MAQUINACENTRALT5"), data.maquinaCentralT5},
        {QStringLiteral("NOMBREEJERCICIOT5"), data.nombreEjercicioT5},
        {QStringLiteral("EJERCICIOT5"), data.ejercicioT5},
        {QStringLiteral("CODIGO_EMPRESACONTABLE"), data.codigoEmpresaContable},
        {QStringLiteral("T5_RAZONSOCIALCOMONOMBRESN"), 0},
        {QStringLiteral("DIGITOS_CUENTAS_CONTABLES"), data.digitosCuentas},
        {QStringLiteral("PREFIJOCLIENTES"), QStringLiteral("430")},
        {QStringLiteral("PREFIJOPROVEEDORES"), QStringLiteral("400")},
        {QStringLiteral("PREFIJOBANCOS"), QStringLiteral("572")},
        {QStringLiteral("PREFIJOAGENTES"), QStringLiteral("410")},
        {QStringLiteral("PREFIJOANTICIPOS"), QStringLiteral("438")},
        {QStringLiteral("PREFIJO_CUENTA_ABONO"), QStringLiteral("708")},
        {QStringLiteral("CUENTAVENTAS"), QStringLiteral("7000000")},
        {QStringLiteral("CUENTACONTADOVENTAS"), QStringLiteral("5700000")},
        {QStringLiteral("CUENTACLIENTESVARIOSVENTA"), QStringLiteral("4300000")},
        {QStringLiteral("CUENTADTOPRONTOPAGOVENTAS"), QStringLiteral("7060000")},
        {QStringLiteral("CUENTAPORTESVENTAS"), QStringLiteral("7590000")},
        {QStringLiteral("CUENTAIRPFVENTAS"), QStringLiteral("4730000")},
        {QStringLiteral("CUENTAINCFINANCIEROVENTAS"), QStringLiteral("7690000")},
        {QStringLiteral("CUENTAGASTOSVENTAS"), QStringLiteral("7590001")},
        {QStringLiteral("CUENTACOMPRAS"), QStringLiteral("6000000")},
        {QStringLiteral("CUENTADTOPRONTOPAGOCOMPRA"), QStringLiteral("6060000")},
        {QStringLiteral("CUENTAPORTESCOMPRAS"), QStringLiteral("6240000")},
        {QStringLiteral("CUENTAIRPFCOMPRAS"), QStringLiteral("4751000")},
        {QStringLiteral("CUENTAINCFINANCIEROCOMPRAS"), QStringLiteral("6690000")},
        {QStringLiteral("CUENTAEXISTENCIASCOMPRAS"), QStringLiteral("3000000")},
        {QStringLiteral("CUENTAINTERESES"), QStringLiteral("6650000")},
        {QStringLiteral("CUENTACOMISIONES"), QStringLiteral("6260000")},
        {QStringLiteral("CONCEPTOVENTAS"), QStringLiteral("1")},
        {QStringLiteral("CONCEPTOCOMPRAS"), QStringLiteral("2")},
        {QStringLiteral("CONCEPTOCOBROS"), QStringLiteral("3")},
        {QStringLiteral("CONCEPTOPAGOS"), QStringLiteral("4")},
        {QStringLiteral("CONCEPTOANTICIPO"), QStringLiteral("5")},
        {QStringLiteral("NOMBRECONCEPTOVENTAS"), QStringLiteral("Venta")},
        {QStringLiteral("NOMBRECONCEPTOCOMPRAS"), QStringLiteral("Compra")},
        {QStringLiteral("NOMBRECONCEPTOCOBROS"), QStringLiteral("Cobro")},
        {QStringLiteral("NOMBRECONCEPTOPAGOS"), QStringLiteral("Pago")},
        {QStringLiteral("NOMBRECONCEPTOANTICIPO"), QStringLiteral("Anticipo")},
        {QStringLiteral("DIARIOTRASPASOVENTAS"), QStringLiteral("1")},
        {QStringLiteral("DIARIOTRASPASOCOMPRAS"), QStringLiteral("1")},
        {QStringLiteral("DIARIOTRASPASOCOBROS"), QStringLiteral("1")},
        {QStringLiteral("DIARIOTRASPASOPAGOS"), QStringLiteral("1")},
        {QStringLiteral("NOMBREDIARIOVENTAS"), QStringLiteral("DIARIO GENERAL")},
        {QStringLiteral("NOMBREDIARIOCOMPRAS"), QStringLiteral("DIARIO GENERAL")},
        {QStringLiteral("NOMBREDIARIOCOBROS"), QStringLiteral("DIARIO GENERAL")},
        {QStringLiteral("NOMBREDIARIOPAGOS"), QStringLiteral("DIARIO GENERAL")},
        {QStringLiteral("UNSOLOASIENTOVENTAS_SN"), 0},
        {QStringLiteral("UNSOLOASIENTOCOMPRAS_SN"), 0},
        {QStringLiteral("UNSOLOASIENTOCOBROS_SN"), 0},
        {QStringLiteral("UNSOLOASIENTOPAGOS_SN"), 0},
        {QStringLiteral("UNSOLOAPUNTEPORBANCOSN"), 0},
        {QStringLiteral("TRATARANTICIPOFACTURADO"), 0},
        {QStringLiteral("TRASPASOABONOSENPOSITIVO"), 0},
        {QStringLiteral("REGIMENCRITERIOCAJA_SN"), 0},
        {QStringLiteral("USUARIOALTA"), ids.usuario},
    };
    // data.extra is combined through mezclar with the default columns listed above.
    mezclar(values, data.extra);
    ids.empresa = insertar(QStringLiteral("EMPRESAS"), QStringLiteral("IDEMPRESAS"),
                           QStringLiteral("GENIDEMPRESAS"), values);
    // m_empresa is stored before the default rows below are made. serie calls asegurarEmpresa,
    // which would otherwise find no company and call empresa again, and tipoIva, cartera and banco
    // read m_empresa directly.
    m_empresa = ids;

    // The default sales series takes SerieData's own defaults; the purchase series is coded "FC"
    // and marked for purchases only.
    SerieData ventas;
    m_serieVentas = serie(ventas);
    SerieData compras;
    compras.codigo = QStringLiteral("FC");
    compras.nombre = QStringLiteral("FACTURAS DE COMPRA");
    compras.ventas = false;
    compras.compras = true;
    m_serieCompras = serie(compras);
    // Default VAT type, regime, portfolio and bank; cliente and proveedor later fill in
    // m_regimenIva and m_cartera from these.
    m_tipoIva = tipoIva();
    m_regimenIva = regimenIva();
    m_cartera = cartera();
    m_banco = banco();
    const auto resultado = ids;
    lote.terminar();
    return resultado;
}

// 0 in m_empresa.empresa means no company yet. The first call builds one from EmpresaData's
// defaults, and later calls return the stored id.
int GestionFixtures::asegurarEmpresa()
{
    if (m_empresa.empresa == 0)
        empresa();
    return m_empresa.empresa;
}

// Returns one of the two default series, making the company, and with it both series, first if
// needed.
int GestionFixtures::serieDe(bool ventas)
{
    asegurarEmpresa();
    return ventas ? m_serieVentas : m_serieCompras;
}

int GestionFixtures::serie(const SerieData& data)
{
    // The company id comes from asegurarEmpresa, so a series can be made before any explicit
    // empresa call.
    return altaEnLote(QStringLiteral("SERIESFACTURAS"), data.extra, [&] {
        return Columnas{{QStringLiteral("CODIGO"), data.codigo},
                        {QStringLiteral("NOMBRE"), data.nombre},
                        {QStringLiteral("FACTURAVENTA"), data.ventas ? 1 : 0},
                        {QStringLiteral("FACTURACOMPRA"), data.compras ? 1 : 0},
                        {QStringLiteral("TPV_FACTURATICKETS_SN"), data.tickets ? 1 : 0},
                        {QStringLiteral("PRIVADOSN"), 0},
                        {QStringLiteral("EMPRESA"), asegurarEmpresa()}};
    });
}

int GestionFixtures::tipoIva(const TipoIvaData& data)
{
    // Every VAT type gets the same fixed set of ledger accounts. The sales code fills both the VAT
    // and the surcharge sales codes, and the purchase code does the same for purchases. The group
    // is read from m_empresa without asegurarEmpresa, so the company must already exist.
    return altaEnLote(QStringLiteral("TABLAIVA"), data.extra, [&] {
        return Columnas{{QStringLiteral("CODIGO"), data.codigo},
                        {QStringLiteral("NOMBRE"), data.nombre},
                        {QStringLiteral("PORCENTAJEIVA"), data.porcentajeIva},
                        {QStringLiteral("PORCENTAJERECARGO"), data.porcentajeRecargo},
                        {QStringLiteral("CLASEIVA"), data.claseIva},
                        {QStringLiteral("CUENTAIVAREPERCUTIDO"), QStringLiteral("4770000")},
                        {QStringLiteral("CUENTAIVASOPORTADO"), QStringLiteral("4720000")},
                        {QStringLiteral("CUENTARECARGOREPERCUTIDO"), QStringLiteral("4770001")},
                        {QStringLiteral("CUENTARECARGOSOPORTADO"), QStringLiteral("4720001")},
                        {QStringLiteral("CUENTAIVA_REPER_ISP"), QStringLiteral("4770002")},
                        {QStringLiteral("CUENTAIVA_SOPOR_ISP"), QStringLiteral("4720002")},
                        {QStringLiteral("CUENTAIVA_REPER_INTRA"), QStringLiteral("4770003")},
                        {QStringLiteral("CUENTAIVA_SOPOR_INTRA"), QStringLiteral("4720003")},
                        {QStringLiteral("CONTAPLUS_CTAIVARECARGOREPER"), QStringLiteral("4770004")},
                        {QStringLiteral("CONTAPLUS_CTAIVARECARGOSOPOR"), QStringLiteral("4720004")},
                        {QStringLiteral("CODIGO_IVA_CONTA_VENTA"), data.codigoContaVenta},
                        {QStringLiteral("CODIGO_RECIVA_CONTA_VENTA"), data.codigoContaVenta},
                        {QStringLiteral("CODIGO_IVA_CONTA_COMPRA"), data.codigoContaCompra},
                        {QStringLiteral("CODIGO_RECIVA_CONTA_COMPRA"), data.codigoContaCompra},
                        {QStringLiteral("GRUPOEMPRESAS"), m_empresa.grupo}};
    });
}

int GestionFixtures::regimenIva(const RegimenIvaData& data)
{
    // Regimes are inserted with no group or company column.
    return altaEnLote(QStringLiteral("REGIMENESIVA"), data.extra, [&] {
        return Columnas{{QStringLiteral("CODIGO"), data.codigo},
                        {QStringLiteral("NOMBRE"), data.nombre},
                        {QStringLiteral("TIPOREGIMENIVA"), data.tipoRegimenIva},
                        {QStringLiteral("APLICARIVAIMPORTACION"), data.aplicarIvaImportacion ? 1 : 0},
                        {QStringLiteral("APLICARRECARGOSN"), data.aplicarRecargo ? 1 : 0}};
    });
}

int GestionFixtures::cartera(const CarteraData& data)
{
    // The account is passed through textoONulo, and the group is taken from m_empresa as it
    // stands, without creating the company.
    return altaEnLote(QStringLiteral("CARTERAS"), data.extra, [&] {
        return Columnas{{QStringLiteral("CODIGO"), data.codigo},
                        {QStringLiteral("NOMBRE"), data.nombre},
                        {QStringLiteral("CUENTACONTABLE"), textoONulo(data.cuentaContable)},
                        {QStringLiteral("GRUPOEMPRESAS"), m_empresa.grupo}};
    });
}

int GestionFixtures::banco(const BancoData& data)
{
    return altaEnLote(QStringLiteral("BANCOS"), data.extra, [&] {
        // Banks record both the group and the company from m_empresa; like tipoIva and cartera,
        // this does not create the company.
        return Columnas{{QStringLiteral("CODIGO"), data.codigo},
                        {QStringLiteral("NOMBRE"), data.nombre},
                        {QStringLiteral("CUENTACONTABLE"), textoONulo(data.cuentaContable)},
                        {QStringLiteral("NUMEROCUENTA"), data.numeroCuenta},
                        {QStringLiteral("GRUPOEMPRESAS"), m_empresa.grupo},
                        {QStringLiteral("EMPRESA"), m_empresa.empresa}};
    });
}

namespace {

Columnas columnasTercero(const TerceroData& data, int regimenIva, int grupo)
{
    // Columns shared by clients and suppliers. The phone and e-mail are fixed, and the party is
    // marked with country "ES", no foreign NIF, no reverse charge and no cash-basis VAT.
    // extranjero and crearTerceros pass columns of the same names through extra.
    return {{QStringLiteral("CODIGO"), data.codigo},
            {QStringLiteral("NOMBRE"), data.nombre},
            {QStringLiteral("RAZONSOCIAL"), data.razonSocial},
            {QStringLiteral("NIF"), data.nif},
            {QStringLiteral("CUENTACONTABLE"), textoONulo(data.cuentaContable)},
            {QStringLiteral("DIRECCION"), data.direccion},
            {QStringLiteral("LOCALIDAD"), data.localidad},
            {QStringLiteral("PROVINCIA"), data.provincia},
            {QStringLiteral("CODIGOPOSTAL"), data.codigoPostal},
            {QStringLiteral("TELEFONO1"), QStringLiteral("910000000")},
            {QStringLiteral("EMAIL1"), QStringLiteral("demo@example.com")},
            {QStringLiteral("NIF_EXTRANJERO"), 0},
            {QStringLiteral("NIF_CODIGOPAIS"), QStringLiteral("ES")},
            {QStringLiteral("REGIMENIVA"), regimenIva},
            {QStringLiteral("REGIMEN_INV_SUJETO_PASIVO_SN"), 0},
            {QStringLiteral("REGIMENCRITERIOCAJA_SN"), 0},
            {QStringLiteral("GRUPOEMPRESAS"), grupo}};
}

} // namespace

int GestionFixtures::cliente(const TerceroData& data)
{
    Lote lote(*this);
    // Runs first so that m_regimenIva, m_cartera and the group are set before they are read.
    asegurarEmpresa();
    // A regime of 0 on the party means the company's default regime.
    Columnas values =
        columnasTercero(data, data.regimenIva ? data.regimenIva : m_regimenIva, m_empresa.grupo);
    // Portfolio and currency are the company defaults, appended after the shared columns;
    // data.extra is combined in by alta.
    values.emplace_back(QStringLiteral("CARTERA"), m_cartera);
    values.emplace_back(QStringLiteral("MONEDA"), m_empresa.moneda);
    const auto resultado = alta(QStringLiteral("CLIENTES"), values, data.extra);
    lote.terminar();
    return resultado;
}

int GestionFixtures::proveedor(const TerceroData& data)
{
    Lote lote(*this);
    // Same steps as cliente, but the row goes into PROVEEDORES.
    asegurarEmpresa();
    Columnas values =
        columnasTercero(data, data.regimenIva ? data.regimenIva : m_regimenIva, m_empresa.grupo);
    values.emplace_back(QStringLiteral("CARTERA"), m_cartera);
    values.emplace_back(QStringLiteral("MONEDA"), m_empresa.moneda);
    const auto resultado = alta(QStringLiteral("PROVEEDORES"), values, data.extra);
    lote.terminar();
    return resultado;
}

} // namespace test
