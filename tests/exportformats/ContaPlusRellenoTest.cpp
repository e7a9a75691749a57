/*
 * Tests RellenoContaPlus, which reads the lines of one transfer through ConsultasContaPlus and
 * writes them as journal rows and subaccount rows in the Conta Plus layout of a chosen version.
 * The fixture builds invoices, VAT types and transfer lines through m_fx, always attaching lines
 * to the current transfer in m_traspaso. rellenar makes fresh copies of the version's templates,
 * opens both tables empty, runs the fill, closes the tables and reads every row back into m_diario
 * and m_subcta, returning the line ids that Rellenar reports. The tests then check entry
 * numbering, which tax base each VAT line takes, currency fields, surcharge and SII 2017 fields,
 * and that only pending lines are exported unless the run is a repetition.
 */
#include "ContaPlusConsultas.h"
#include "ContaPlusCopias.h"
#include "ContaPlusRelleno.h"
#include "ContaPlusTabla.h"
#include "ContaPlusVariante.h"
#include "GestionPrueba.h"
#include "ProveedorFilas.h"
#include "VariantesExportacion.h"

#include "db/DbfTable.h"

#include <QVariantMap>

namespace {

using V = VersionContaPlus;
using test::Columnas;
using test::LineaTraspasoData;

// Every row of a dBase table, field name → value.
std::vector<QVariantMap> filas(const QString& ruta)
{
    // Opened as a separate table after the writer has closed the file; keys are the stored field
    // names, so tests look them up in upper case.
    db::DbfTable t(QStringLiteral("lectura"));
    t.SetTableName(ruta);
    t.Open();
    std::vector<QVariantMap> resultado;
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantMap fila;
        for (const db::Field* f : t.FieldList())
            fila.insert(f->FieldName(), f->Value());
        resultado.push_back(fila);
    }
    return resultado;
}

// A tax base of the given VAT type, amount and rates; the surcharge rate defaults to 0.
test::BaseIvaData base(int tipoIva, double importe, double porcentaje, double recargo = 0)
{
    test::BaseIvaData b;
    b.tipoIva = tipoIva;
    b.baseImponible = importe;
    b.porcentajeIva = porcentaje;
    b.porcentajeRecargo = recargo;
    return b;
}

class ContaPlusRelleno : public GestionPrueba {
protected:
    void SetUp() override
    {
        GestionPrueba::SetUp();
        // Each test starts with a new transfer; tests with several cases create another per case
        // so earlier lines are not exported again.
        m_traspaso = m_fx->traspaso();
    }

    int linea(LineaTraspasoData d)
    {
        // Every line belongs to the current transfer; the returned id is what Rellenar reports for
        // exported lines.
        d.traspaso = m_traspaso;
        return m_fx->lineaTraspaso(d);
    }

    int tipoIva(double porcentaje, const QString& cuenta, const QString& cuentaRecargo = {})
    {
        test::TipoIvaData t;
        // The code is the rate as text, e.g. "10.5"; the same account is used for output and input
        // VAT, and likewise for the surcharge accounts.
        t.codigo = QString::number(porcentaje);
        t.porcentajeIva = porcentaje;
        t.extra = {{"CUENTAIVAREPERCUTIDO", cuenta},
                   {"CUENTAIVASOPORTADO", cuenta},
                   {"CONTAPLUS_CTAIVARECARGOREPER", cuentaRecargo},
                   {"CONTAPLUS_CTAIVARECARGOSOPOR", cuentaRecargo}};
        return m_fx->tipoIva(t);
    }

    std::vector<int> rellenar(TipoVentanaTraspaso ventana, V version, OpcionesContaPlus op = {})
    {
        // Replacing m_copias destroys the previous copies, so a test can call rellenar several
        // times and each run starts from empty tables.
        m_copias = std::make_unique<CopiasContaPlus>(m_carpeta.file(QStringLiteral("Datos")), version);
        TablaContaPlus diario(m_copias->Diario(), m_copias->PlantillaDiario());
        TablaContaPlus subcta(m_copias->SubCta(), m_copias->PlantillaSubCta());
        diario.AbrirVacia();
        subcta.AbrirVacia();
        ProveedorFilas proveedor(m_database, m_transaction);
        ConsultasContaPlus consultas(proveedor);
        RellenoContaPlus relleno(Variante(ventana).ContaPlus, version, op, consultas, diario,
                                 subcta);
        auto ids = relleno.Rellenar(m_traspaso, {});
        // Both tables are closed before filas opens the files again to read them.
        diario.Cerrar();
        subcta.Cerrar();
        m_diario = filas(m_copias->Diario());
        m_subcta = filas(m_copias->SubCta());
        return ids;
    }

    // A null value reads as 0, so a column of zeros may also mean empty fields.
    std::vector<int> columna(const std::vector<QVariantMap>& tabla, const char* campo) const
    {
        std::vector<int> v;
        for (const QVariantMap& f : tabla)
            v.push_back(f.value(QLatin1String(campo)).toInt());
        return v;
    }

    int m_traspaso = 0;
    std::unique_ptr<CopiasContaPlus> m_copias;
    std::vector<QVariantMap> m_diario;
    std::vector<QVariantMap> m_subcta;
};

TEST_F(ContaPlusRelleno, VentasAsientosIvaYTerceroPorLinea)
{
    const int iva21 = tipoIva(21, "4770021");
    const int iva10 = tipoIva(10, "4770010");
    test::FacturaData a;
    a.numero = 7;
    a.bases = {base(iva21, 100, 21), base(iva10, 50, 10)};
    const int facturaA = m_fx->facturaVenta(a).factura;
    test::FacturaData b;
    b.numero = 7;
    test::SerieData otra;
    otra.codigo = "FB";
    b.serie = m_fx->serie(otra);
    b.bases = {base(iva21, 200, 21)};
    const int facturaB = m_fx->facturaVenta(b).factura;

    auto l = [&](int factura, const char* cuenta, int debeHaber, double importe) {
        LineaTraspasoData d;
        d.facturaVenta = factura;
        d.documento = 7;
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        d.importe = importe;
        d.nombreConcepto = "Venta de mercaderías";
        d.ampliacion = "FV/7 de cliente demo";
        return linea(d);
    };
    // Lines of invoice A: customer 176 = 150 + 5 + 21, sales 150, and one VAT line per base.
    const int primera = l(facturaA, "4300001", 0, 176);
    l(facturaA, "7000000", 1, 150);
    l(facturaA, "4770010", 1, 5);
    l(facturaA, "4770021", 1, 21);
    l(facturaB, "4300001", 0, 242);
    // 4770099 belongs to no base of invoice B, so this line takes that invoice's first base, 200.
    l(facturaB, "4770099", 1, 42);
    l(999999, "4300009", 0, 1);   // an invoice that is not there

    const auto ids = rellenar(TipoVentanaTraspaso::Ventas, V::Anterior2007);
    ASSERT_EQ(ids.size(), 7u);
    // The ids follow the lines in the order they were written, starting with the first.
    EXPECT_EQ(ids.front(), primera);
    // Two invoices with the same number in two series are two entries.
    EXPECT_EQ(columna(m_diario, "ASIEN"), (std::vector<int>{1, 1, 1, 1, 2, 2, 3}));

    const QVariantMap& cliente = m_diario[0];
    EXPECT_EQ(cliente["SUBCTA"].toString(), "4300001");
    EXPECT_DOUBLE_EQ(cliente["EURODEBE"].toDouble(), 176);
    EXPECT_TRUE(cliente["EUROHABER"].isNull());
    // The extension follows the concept with no space between, and the stored text stops after
    // FV/7.
    EXPECT_EQ(cliente["CONCEPTO"].toString(), QStringLiteral("Venta de mercaderíasFV/7"));
    EXPECT_EQ(cliente["SERIE"].toString(), "F");
    EXPECT_EQ(cliente["DOCUMENTO"].toString(), "7");
    EXPECT_EQ(cliente["FACTURA"].toInt(), 7);
    EXPECT_TRUE(cliente["CAMBIO"].isNull());
    EXPECT_TRUE(cliente["IVA"].isNull());
    // Lines on a VAT account that no VAT step built (they are not named as VAT lines) take the
    // base of their account; an account of no base, the first base.
    EXPECT_DOUBLE_EQ(m_diario[2]["IVA"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(m_diario[2]["BASEEURO"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(m_diario[3]["IVA"].toDouble(), 21);
    EXPECT_DOUBLE_EQ(m_diario[3]["BASEEURO"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(m_diario[5]["BASEEURO"].toDouble(), 200);

    // One subaccount row per journal line: 4300001 appears twice and the missing invoice's account
    // is row 6.
    ASSERT_EQ(m_subcta.size(), 7u);
    EXPECT_EQ(m_subcta[0]["COD"].toString(), "4300001");
    EXPECT_EQ(m_subcta[0]["NIF"].toString(), "A12345678");
    EXPECT_EQ(m_subcta[0]["POBLACION"].toString(), "MADRID");
    // Sales parties are stored with VAT type G; the purchase test below expects O.
    EXPECT_EQ(m_subcta[0]["TIPOIVA"].toString(), "G");
    EXPECT_TRUE(m_subcta[1]["NIF"].toString().isEmpty());
    // A party that is not found leaves the fields empty, not the previous party's.
    EXPECT_EQ(m_subcta[6]["COD"].toString(), "4300009");
    EXPECT_TRUE(m_subcta[6]["NIF"].toString().isEmpty());
}

TEST_F(ContaPlusRelleno, DivisaYRecargoSegunLaVersion)
{
    const int iva = tipoIva(21, "4770021", "4770052");
    test::FacturaData f;
    // A negative base makes this a credit note.
    f.bases = {base(iva, -100, 21, 5.2)};
    const int factura = m_fx->facturaVenta(f).factura;
    const int dolar = m_fx->moneda("USD", "$", 2);
    LineaTraspasoData d;
    d.facturaVenta = factura;
    d.cuentaContable = "4300001";
    d.importe = 100;
    d.extra = {{"MONEDAFACTURA", dolar}, {"CAMBIODIVISA", 1.1}};
    linea(d);
    // The second line reuses d with new extras, so it carries no currency and keeps the amount
    // 100.
    d.cuentaContable = "4770052";
    d.nombreCuentaContable = "Recargo Equivalencia";
    d.debeHaber = 1;
    d.extra = {{"APLICARRECARGOSN", 1}};
    linea(d);

    OpcionesContaPlus op;
    op.AbonosEnPositivo = true;
    rellenar(TipoVentanaTraspaso::Ventas, V::Anterior2007, op);
    EXPECT_DOUBLE_EQ(m_diario[0]["CAMBIO"].toDouble(), 1.1);
    // The foreign amount is the euro amount times the rate: 100 × 1.1 = 110.
    EXPECT_DOUBLE_EQ(m_diario[0]["DEBEME"].toDouble(), 110);
    EXPECT_DOUBLE_EQ(m_diario[0]["EURODEBE"].toDouble(), 100);
    // The surcharge line finds its base by the surcharge account; a credit note's base is
    // positive with the company setting.
    EXPECT_DOUBLE_EQ(m_diario[1]["RECEQUIV"].toDouble(), 5.2);
    EXPECT_DOUBLE_EQ(m_diario[1]["BASEEURO"].toDouble(), 100);

    // Later layouts leave the surcharge line without VAT data.
    rellenar(TipoVentanaTraspaso::Ventas, V::V2008, op);
    EXPECT_TRUE(m_diario[1]["IVA"].isNull());
    EXPECT_TRUE(m_diario[1]["BASEEURO"].isNull());
}

TEST_F(ContaPlusRelleno, VentasSii2017)
{
    test::RegimenIvaData r;
    r.tipoRegimenIva = 1;
    test::FacturaData f;
    f.regimenIva = m_fx->regimenIva(r);
    f.fecha = QDateTime(QDate(2017, 7, 1), QTime(10, 0));
    // The party has a foreign identification: key 2, country FR and number 123, which are joined
    // into TERNIF as FR123.
    f.extra = {{"NIF_CLAVE_IDENT_PAIS_RESI", 2},
               {"NIF_CODIGOPAIS", "FR"},
               {"NIF_NUM_IDENT_PAIS_RESI", "123"}};
    const int factura = m_fx->facturaVenta(f).factura;
    auto l = [&](const char* cuenta, int debeHaber, double importe) {
        LineaTraspasoData d;
        d.facturaVenta = factura;
        d.documento = 45;
        d.fecha = f.fecha;
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        d.importe = importe;
        linea(d);
    };
    l("4300001", 0, 106);
    l("4770000", 1, 21);
    l("4751000", 0, 15);

    rellenar(TipoVentanaTraspaso::Ventas, V::V2017);
    ASSERT_EQ(m_diario.size(), 3u);
    const QVariantMap& iva = m_diario[1];
    EXPECT_EQ(iva["TERIDNIF"].toInt(), 2);
    // Numeric document 45 is stored as FV/00045 on every line, as the loop below checks.
    EXPECT_EQ(iva["TERNIF"].toString(), "FR123");
    EXPECT_EQ(iva["TERNOM"].toString(), "CLIENTE DEMO S.A.");
    // Tax keys expected for a sales invoice under VAT regime type 1 after 30 June 2017.
    EXPECT_EQ(iva["TIPOCLAVE"].toInt(), 1);
    EXPECT_EQ(iva["TIPOCLAVE1"].toInt(), 0);
    EXPECT_EQ(iva["TIPOEXENCI"].toInt(), 1);
    EXPECT_EQ(iva["TIPONOSUJE"].toInt(), 2);
    EXPECT_EQ(iva["NTIPOIG"].toInt(), 1);
    EXPECT_EQ(iva["TIPOOPE"].toString(), "");
    EXPECT_FALSE(iva["METAL"].toBool());
    for (const QVariantMap& d : m_diario) {
        EXPECT_EQ(d["DOCUMENTO"].toString(), "FV/00045");
        EXPECT_EQ(d["TIPOFACT"].toInt(), 1);
        EXPECT_EQ(d["TIPORECTIF"].toInt(), 1);
        EXPECT_EQ(d["TIPOFAC"].toString(), "R");
        EXPECT_TRUE(d["L340"].toBool());
        EXPECT_EQ(d["NENTRPREST"].toInt(), 1);
        EXPECT_EQ(d["FECREGCON"].toDate(), QDate(2017, 7, 1));
    }
    // Only the VAT line carries the party's identification.
    EXPECT_TRUE(m_diario[0]["TERNIF"].toString().isEmpty());
    EXPECT_DOUBLE_EQ(m_subcta[1]["TPC"].toDouble(), 21);
    EXPECT_FALSE(m_subcta[1]["LESIRPF"].toBool());
    // The withholding account 4751000 is marked as a withholding subaccount with rate 15 and, for
    // sales, key 1.
    EXPECT_TRUE(m_subcta[2]["LESIRPF"].toBool());
    EXPECT_DOUBLE_EQ(m_subcta[2]["NIRPF"].toDouble(), 15);
    EXPECT_EQ(m_subcta[2]["NCLAVEIRPF"].toInt(), 1);
}

TEST_F(ContaPlusRelleno, ComprasCadaLineaDeIvaConSuBase)
{
    const int iva21 = tipoIva(21, "4720021");
    const int iva10 = tipoIva(10.5, "4720010");
    test::FacturaData f;
    // Invoice number 1000007 must come out as entry 7 on every line.
    f.numero = 1000007;
    f.fecha = QDateTime(QDate(2017, 6, 30), QTime(10, 0));
    f.bases = {base(iva21, 100, 21), base(iva10, 50, 10.5)};
    const int factura = m_fx->facturaCompra(f).factura;
    auto l = [&](const char* cuenta, int debeHaber, double importe) {
        LineaTraspasoData d;
        d.facturaCompra = factura;
        d.facturaVenta = 0;
        d.documento = 1000007;
        d.fecha = f.fecha;
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        d.importe = importe;
        d.origenDatos = "C";
        linea(d);
    };
    l("4000001", 1, 126.25);
    // 5.25 is 10.5 % of the 50 base, so this line takes that base and rate.
    l("4720010", 0, 5.25);
    l("4720021", 0, 21);
    l("4751000", 1, 15);

    rellenar(TipoVentanaTraspaso::Compras, V::V2017);
    ASSERT_EQ(m_diario.size(), 4u);
    EXPECT_EQ(columna(m_diario, "ASIEN"), (std::vector<int>{7, 7, 7, 7}));
    EXPECT_DOUBLE_EQ(m_diario[1]["IVA"].toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(m_diario[1]["BASEEURO"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(m_diario[2]["IVA"].toDouble(), 21);
    EXPECT_DOUBLE_EQ(m_diario[2]["BASEEURO"].toDouble(), 100);
    // 30 June 2017 at 10:00 is still in the transition period.
    EXPECT_EQ(m_diario[1]["TIPOCLAVE"].toInt(), 12);
    EXPECT_EQ(m_diario[1]["NTIPOIG"].toInt(), 7);
    // Purchase withholdings take key 6, where sales took 1.
    EXPECT_EQ(m_diario[3]["NCLAVEIRPF"].toInt(), 6);
    EXPECT_EQ(m_diario[0]["TIPOFAC"].toString(), "E");
    // The NIF comes from the purchase invoice record itself.
    EXPECT_EQ(m_subcta[0]["NIF"],
              m_fx->valor("SELECT NIFPROVEEDOR FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = :ID",
                          {{"ID", factura}}));
    EXPECT_EQ(m_subcta[0]["TIPOIVA"].toString(), "O");
    EXPECT_DOUBLE_EQ(m_subcta[1]["TPC"].toDouble(), 10.5);
}

// Two VAT rates on one VAT account, each with its surcharge, stored as the invoice transfers
// store them: per base in id order, its VAT line and then its surcharge line. Each of them
// takes the base it was built from; in the 2017 layout the surcharge line keeps no VAT data but
// its exemption key comes from its base's rate (not exempt).
TEST_F(ContaPlusRelleno, CadaLineaDeIvaTomaLaBaseDeLaQueSalio)
{
    struct Caso {
        TipoVentanaTraspaso ventana;
        V version;
        const char* nombreIva;
        const char* cuentaIva;
    };
    const Caso casos[] = {
        {TipoVentanaTraspaso::Ventas, V::Anterior2007, "Iva Repercutido", "4770000"},
        {TipoVentanaTraspaso::Ventas, V::V2017, "Iva Repercutido", "4770000"},
        {TipoVentanaTraspaso::Compras, V::V2008, "Iva Soportado", "4720000"},
        {TipoVentanaTraspaso::Compras, V::V2017, "Iva Soportado", "4720000"},
    };
    const int iva21 = tipoIva(21, "4770000", "4770000");
    const int iva10 = tipoIva(10, "4770000", "4770000");
    for (const Caso& c : casos) {
        const bool ventas = c.ventana == TipoVentanaTraspaso::Ventas;
        SCOPED_TRACE(std::string(c.nombreIva) + " " + std::to_string(static_cast<int>(c.version)));
        m_traspaso = m_fx->traspaso();
        test::FacturaData f;
        // Each case gets its own invoice number, 1 to 4, taken from the case's position in the
        // array.
        f.numero = static_cast<int>(&c - casos) + 1;
        // Worked amounts for the lines below: 260 × 21 % = 54.6 and 260 × 5.2 % = 13.52; 65 × 10 %
        // = 6.5 and 65 × 1.4 % = 0.91.
        f.bases = {base(iva21, 260, 21, 5.2), base(iva10, 65, 10, 1.4)};
        const int factura = ventas ? m_fx->facturaVenta(f).factura : m_fx->facturaCompra(f).factura;
        auto l = [&](const char* cuenta, const char* nombre, double importe) {
            LineaTraspasoData d;
            (ventas ? d.facturaVenta : d.facturaCompra) = factura;
            d.origenDatos = ventas ? "V" : "C";
            d.cuentaContable = cuenta;
            d.nombreCuentaContable = nombre;
            d.importe = importe;
            d.extra = {{"APLICARRECARGOSN", 1}};
            linea(d);
        };
        // VAT and surcharge share one account, so only the order of the lines tells which base
        // each belongs to.
        l(ventas ? "4300001" : "4000001", "CLIENTE DEMO", 405.17);
        l(c.cuentaIva, c.nombreIva, 54.6);
        l(c.cuentaIva, "Recargo Equivalencia", 13.52);
        l(c.cuentaIva, c.nombreIva, 6.5);
        l(c.cuentaIva, "Recargo Equivalencia", 0.91);

        rellenar(c.ventana, c.version);
        ASSERT_EQ(m_diario.size(), 5u);
        // Only sales in a layout newer than Anterior2007 leave the surcharge line without VAT
        // data; purchases keep it in every case here.
        const bool recargoSinIva = ventas && c.version != V::Anterior2007;
        const struct {
            std::size_t fila;
            double iva, recargo, base;
            bool esRecargo;
        } esperados[] = {{1, 21, 5.2, 260, false}, {2, 21, 5.2, 260, true},
                         {3, 10, 1.4, 65, false},  {4, 10, 1.4, 65, true}};
        // Row 0 is the party line and is not checked.
        for (const auto& e : esperados) {
            SCOPED_TRACE(e.fila);
            const QVariantMap& d = m_diario[e.fila];
            if (e.esRecargo && recargoSinIva) {
                EXPECT_TRUE(d["IVA"].isNull());
                EXPECT_TRUE(d["BASEEURO"].isNull());
            } else {
                EXPECT_DOUBLE_EQ(d["IVA"].toDouble(), e.iva);
                EXPECT_DOUBLE_EQ(d["RECEQUIV"].toDouble(), e.recargo);
                EXPECT_DOUBLE_EQ(d["BASEEURO"].toDouble(), e.base);
            }
            if (c.version == V::V2017) {
                EXPECT_EQ(d["TIPOEXENCI"].toInt(), 1);
            }
        }
    }
}

// A self-assessed purchase stores, per base, its input VAT line and then its output VAT twin,
// both of the VAT computed at the VAT type's rate. Both lines carry that rate and the base: an
// intra-community purchase its intra-community bases (not its own, nor a second-hand goods one),
// a reverse-charge one its base at 0 % of a class-5 type at 21 %, which is not exempt.
TEST_F(ContaPlusRelleno, ComprasAutoliquidadasConElTipoYLaBaseEnSusDosLineas)
{
    struct Caso {
        const char* nombre;
        bool intracomunitaria;
        V version;
    };
    const Caso casos[] = {
        {"intracomunitaria", true, V::V2008},
        {"intracomunitaria", true, V::V2017},
        {"inversión del sujeto pasivo", false, V::Anterior2007},
        {"inversión del sujeto pasivo", false, V::V2017},
    };
    test::TipoIvaData isp;
    isp.codigo = QStringLiteral("ISP");
    isp.porcentajeIva = 21;
    isp.porcentajeRecargo = 0;
    isp.claseIva = 5;
    const int tipoIsp = m_fx->tipoIva(isp);
    // A national base the intra-community invoice must not take.
    const int iva10 = tipoIva(10, "4720010");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(static_cast<int>(c.version)));
        m_traspaso = m_fx->traspaso();
        test::FacturaData f;
        f.numero = static_cast<int>(&c - casos) + 1;
        // The reverse-charge base is entered at 0 % but its type is class 5 at 21 %, which is the
        // rate the lines must show.
        test::BaseIvaData inversion = base(tipoIsp, 3000, 0);
        inversion.claseIva = 5;
        f.bases = c.intracomunitaria ? std::vector{base(iva10, 50, 10)} : std::vector{inversion};
        // The intra-community invoice gets a 3000 intra-community base of the ISP type beside its
        // national base.
        const int factura = c.intracomunitaria ? m_fx->compraIntracomunitaria(f, 3000, tipoIsp)
                                               : m_fx->facturaCompra(f).factura;
        auto l = [&](const char* cuenta, const char* nombre, int debeHaber, double importe) {
            LineaTraspasoData d;
            d.facturaCompra = factura;
            d.origenDatos = "C";
            d.cuentaContable = cuenta;
            d.nombreCuentaContable = nombre;
            d.debeHaber = debeHaber;
            d.importe = importe;
            d.extra = {{"COMUNITARIA", c.intracomunitaria ? 1 : 0}};
            linea(d);
        };
        // 630 = 3000 × 21 %, booked once as input VAT and once as its output twin.
        l("4000001", "PROVEEDOR", 1, 3000);
        l("4720003", "Iva Soportado", 0, 630);
        l("4770003", "Iva Repercutido", 1, 630);
        l("6000000", "COMPRAS", 0, 3000);

        rellenar(TipoVentanaTraspaso::Compras, c.version);
        ASSERT_EQ(m_diario.size(), 4u);
        for (std::size_t i : {1u, 2u}) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(m_diario[i]["IVA"].toDouble(), 21);
            EXPECT_DOUBLE_EQ(m_diario[i]["BASEEURO"].toDouble(), 3000);
        }
        // The supplier and purchases lines carry no VAT data.
        for (std::size_t i : {0u, 3u}) {
            EXPECT_TRUE(m_diario[i]["IVA"].isNull());
            EXPECT_TRUE(m_diario[i]["BASEEURO"].isNull());
        }
        if (c.version == V::V2017) {
            EXPECT_EQ(m_diario[1]["TIPOEXENCI"].toInt(), 1);
            EXPECT_DOUBLE_EQ(m_subcta[1]["TPC"].toDouble(), 21);
        }
    }
}

// Payments store no company currency on their lines (they are in it), and an advance has no
// invoice number: neither becomes a foreign amount at rate 0 nor invoice 0.
TEST_F(ContaPlusRelleno, SinMonedaDeEmpresaNiFacturaLosCamposQuedanVacios)
{
    for (TipoVentanaTraspaso ventana : {TipoVentanaTraspaso::Pagos, TipoVentanaTraspaso::CobrosDirectos}) {
        SCOPED_TRACE(static_cast<int>(ventana));
        m_traspaso = m_fx->traspaso();
        LineaTraspasoData d;
        d.origenDatos = ventana == TipoVentanaTraspaso::Pagos ? "PA" : "AN";
        d.cuentaContable = "5720001";
        // The company currency and rate are stored as null, as on payments.
        d.extra = {{"MONEDAEMPRESA", QVariant()}, {"CAMBIODIVISA", QVariant()}};
        linea(d);
        d.debeHaber = 1;
        // The second line also has a null invoice number, as an advance has.
        d.extra.push_back({"NUMEROFACTURA", QVariant()});
        linea(d);

        rellenar(ventana, V::V2007);
        ASSERT_EQ(m_diario.size(), 2u);
        for (const QVariantMap& r : m_diario)
            for (const char* campo : {"CAMBIO", "DEBEME", "HABERME"})
                EXPECT_TRUE(r[campo].isNull()) << campo;
        // 121 and invoice 1 come from the default line data of the fixture.
        EXPECT_DOUBLE_EQ(m_diario[0]["EURODEBE"].toDouble(), 121);
        EXPECT_DOUBLE_EQ(m_diario[1]["EUROHABER"].toDouble(), 121);
        EXPECT_EQ(m_diario[0]["FACTURA"].toInt(), 1);
        EXPECT_TRUE(m_diario[1]["FACTURA"].isNull());
    }
}

TEST_F(ContaPlusRelleno, CobrosNumeranDesdeUnoOTomanLaPrimeraFactura)
{
    // With one counterpart per entry, entries are counted from 1 and a new one starts when the
    // document changes: 0,0,5,5,6 gives 1,1,2,2,3.
    for (int documento : {0, 0, 5, 5, 6}) {
        LineaTraspasoData d;
        d.documento = documento;
        d.origenDatos = "CO";
        d.ampliacion = "Cobro";
        linea(d);
    }
    rellenar(TipoVentanaTraspaso::CobrosDirectos, V::V2007);
    EXPECT_EQ(columna(m_diario, "ASIEN"), (std::vector<int>{1, 1, 2, 2, 3}));
    // For a collection the concept is Venta followed by the extension, with a space between.
    EXPECT_EQ(m_diario[0]["CONCEPTO"].toString(), "Venta Cobro");

    OpcionesContaPlus op;
    op.UnaSolaContrapartida = false;
    rellenar(TipoVentanaTraspaso::CobrosDirectos, V::V2007, op);
    // Without a single counterpart no entry number is set.
    EXPECT_EQ(columna(m_diario, "ASIEN"), (std::vector<int>{0, 0, 0, 0, 0}));

    // Remittances take the remittance number as the entry of every line; op still has
    // UnaSolaContrapartida false here.
    op.NumeroRemesa = 31;
    rellenar(TipoVentanaTraspaso::Remesas, V::V2017, op);
    EXPECT_EQ(columna(m_diario, "ASIEN"), (std::vector<int>{31, 31, 31, 31, 31}));
    EXPECT_TRUE(m_diario[0]["TIPOFAC"].toString().isEmpty());
}

TEST_F(ContaPlusRelleno, CajaNumeraLosAsientosQueMarcoLaVentana)
{
    const struct {
        TipoVentanaTraspaso ventana;
        bool marcas;
        std::vector<int> asientos;
    } casos[] = {
        // Each entry whole, by the document of its first line or counted; every entry balances.
        {TipoVentanaTraspaso::Pagos, true, {27, 27, 27, 40, 40}},
        {TipoVentanaTraspaso::CobrosDirectos, true, {1, 1, 1, 2, 2}},
        // A transfer stored without marks keeps a number per document.
        {TipoVentanaTraspaso::Pagos, false, {27, 27, 31, 40, 40}},
        {TipoVentanaTraspaso::CobrosDirectos, false, {1, 1, 2, 3, 3}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ventana) << (c.marcas ? " con marcas" : ""));
        // DosAsientosDeCaja builds a transfer whose invoice column is 27,27,31,40,40, with or
        // without marks that split it into two entries.
        m_traspaso = DosAsientosDeCaja(c.ventana == TipoVentanaTraspaso::Pagos ? "PA" : "CO", c.marcas);
        rellenar(c.ventana, V::V2007);
        EXPECT_EQ(columna(m_diario, "ASIEN"), c.asientos);
        EXPECT_EQ(columna(m_diario, "FACTURA"), (std::vector<int>{27, 27, 31, 40, 40}));
    }
}

TEST_F(ContaPlusRelleno, SoloLasLineasPendientesSalvoEnUnaRepeticion)
{
    LineaTraspasoData d;
    d.status = 1;
    // A line with status 1 is skipped on a normal run; only the status 0 line is exported.
    linea(d);
    d.status = 0;
    const int pendiente = linea(d);
    EXPECT_EQ(rellenar(TipoVentanaTraspaso::Ventas, V::V2007), (std::vector<int>{pendiente}));
    OpcionesContaPlus op;
    // A repetition exports both lines, whatever their status.
    op.Repeticion = true;
    EXPECT_EQ(rellenar(TipoVentanaTraspaso::Ventas, V::V2007, op).size(), 2u);
}

} // namespace
