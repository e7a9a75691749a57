/*
 * Tests that expense invoices become journal lines. Each invoice is stored through the fixtures,
 * read back with LeerFacturaGastos and passed to ApuntesFacturaGastos. The resulting lines are
 * reduced to Apunte values (side, account, amount, account name) and compared with the expected
 * ones. SetUp loads the company's purchase settings and the lowest VAT-type id, which every case
 * uses. Further tests check the fixed columns of a line, the refusals that keep an entry from
 * being unbalanced, and the error raised when a table lacks a column.
 */
#include "invoices/ApuntesGastos.h"
#include "invoices/FacturaGastosTraspaso.h"

#include "ConsultaTraspaso.h"
#include "DatosPrueba.h"

#include "db/Error.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using test::Columnas;
using test::FacturaGastosData;

// One journal line reduced to what the cases compare; debeHaber is 0 for debit and 1 for credit.
struct Apunte {
    int debeHaber = 0;
    QString cuenta;
    double importe = 0;
    QString nombre;
    bool operator==(const Apunte& o) const
    {
        // Amounts are compared in rounded cents, so a computed 2.0999999 (209.99999 cents, rounded
        // to 210) equals the expected 2.1.
        return debeHaber == o.debeHaber && cuenta == o.cuenta
               && qRound64(importe * 100) == qRound64(o.importe * 100) && nombre == o.nombre;
    }
};

// Found by gtest through argument lookup, so a failing comparison prints lines such as "H
// 4000000001 121 PROVEEDOR DEMO".
void PrintTo(const Apunte& a, std::ostream* os)
{
    *os << (a.debeHaber ? "H " : "D ") << a.cuenta.toStdString() << " " << a.importe << " "
        << a.nombre.toStdString();
}

const QString Proveedor = QStringLiteral("4000000001");
const QString Referencia = QStringLiteral("EXP-0001");

// D and H build the expected debit and credit lines, keeping the case tables short.
Apunte D(const QString& cuenta, double importe, const QString& nombre)
{
    return {0, cuenta, importe, nombre};
}
Apunte H(const QString& cuenta, double importe, const QString& nombre)
{
    return {1, cuenta, importe, nombre};
}

// The columns of one category filled: base, VAT and the whole amount, its accounts and type.
Columnas Categoria(const char* sufijo, int tipoIva, double base, double iva, const char* gastos,
                   const char* cuentaIva)
{
    // For example, sufijo "ARANCEL" with base 20 and VAT 4.2 gives BASEARANCEL 20, IMPIVAARANCEL
    // 4.2 and IMPORTEARANCEL 24.2.
    const QString s = QLatin1String(sufijo);
    return {{"TIPOIVA" + s, tipoIva},        {"BASE" + s, base},
            {"IMPIVA" + s, iva},             {"IMPORTE" + s, base + iva},
            {"CUENTAGASTOS" + s, QLatin1String(gastos)}, {"CUENTAIVA" + s, QLatin1String(cuentaIva)}};
}

class ApuntesGastos : public test::ConDatos {
public:
    test::GestionFixtures& fx() { return *m_fx; }
    int m_tipo = 0; // the fixtures' 21 % VAT type

protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_ajustes = AjustesComprasDeEmpresa(m_datos->TEmpresas);
        // Every case reads this value, so it must be set before any invoice is built.
        m_tipo = Valor("select min(IDTABLAIVA) from TABLAIVA").toInt();
    }

    // Builds the lines with no fixed date; the destination defaults to Traspaso.
    AsientoFactura Asiento(const FacturaGastosData& datos,
                           DestinoApuntes destino = DestinoApuntes::Traspaso)
    {
        const auto f = LeerFacturaGastos(m_consultas, m_fx->facturaGastos(datos));
        EXPECT_TRUE(f.has_value());
        return ApuntesFacturaGastos(*f, m_ajustes, std::nullopt, destino);
    }

    static std::vector<Apunte> Lineas(const AsientoFactura& a)
    {
        std::vector<Apunte> r;
        for (const ApunteFactura& l : a.Apuntes) {
            QString nombre;
            // The name stays empty when the line has no NOMBRECUENTACONTABLE column.
            for (const auto& [columna, valor] : l.Columnas)
                if (columna == QLatin1String("NOMBRECUENTACONTABLE"))
                    nombre = valor.toString();
            r.push_back({l.DebeHaber, l.CuentaContable, l.ImporteApunte, nombre});
            // Every line except the supplier's own must name the supplier as its counterpart.
            if (l.Clase != ClaseApunte::Tercero) {
                EXPECT_EQ(l.Contrapartida, Proveedor);
            }
        }
        return r;
    }

    AjustesTraspasoCompras m_ajustes;
    ConsultasPreparadas m_consultas;
};

TEST_F(ApuntesGastos, CadaFacturaDeGastosDaSusApuntes)
{
    struct Caso {
        const char* nombre;
        std::function<FacturaGastosData(ApuntesGastos&)> factura;
        std::vector<Apunte> esperados;
    };
    // Each case pairs a name for the trace, a builder that may use the fixture, and the lines it
    // must give in order.
    const std::vector<Caso> casos = {
        {"fletes con IVA separado",
         [](ApuntesGastos&) { return FacturaGastosData{}; },
         {H(Proveedor, 121, "PROVEEDOR DEMO"), D("4720000", 21, "Iva Soportado"),
          D("6240000", 100, Referencia)}},
        {"marca 0: cada grupo de fletes en una sola línea",
         [](ApuntesGastos& t) {
             FacturaGastosData f;
             // With IVASNFLETES at 0 no separate 21 VAT line is expected. The 121 goes to 6240000
             // and the category's 50 to its account 6290000, which together make the 171 credited
             // to the supplier.
             f.extra = Categoria("FLETESSINIVA", t.m_tipo, 50, 0, "6240001", "6290000");
             f.extra.insert(f.extra.end(), {{"IVASNFLETES", 0}, {"TOTALIMPORTEFACTURA", 171.0}});
             return f;
         },
         {H(Proveedor, 171, "PROVEEDOR DEMO"), D("6290000", 50, "Iva Soportado"),
          D("6240000", 121, Referencia)}},
        {"las seis categorías con su IVA aparte",
         [](ApuntesGastos& t) {
             FacturaGastosData f;
             Columnas c;
             for (const auto& g : {Categoria("FLETESSINIVA", t.m_tipo, 10, 2.1, "6240001", "4720011"),
                                   Categoria("ARANCEL", t.m_tipo, 20, 4.2, "6000001", "4720012"),
                                   Categoria("IVAIMP", t.m_tipo, 30, 6.3, "6000002", "4720013"),
                                   Categoria("VARIO1", t.m_tipo, 40, 8.4, "6290001", "4720014"),
                                   Categoria("VARIO2", t.m_tipo, 50, 10.5, "6290002", "4720015")})
                 c.insert(c.end(), g.begin(), g.end());
             // The total is 302.5, from the default 121 plus the five bases (150) plus their VAT
             // (31.5); the expected lines keep each category's base and VAT apart.
             c.insert(c.end(), {{"IVASNARANCELIVAIMP", 1}, {"IVASNVARIO", 1},
                                {"TOTALIMPORTEFACTURA", 302.5}});
             f.extra = c;
             return f;
         },
         {H(Proveedor, 302.5, "PROVEEDOR DEMO"), D("4720000", 21, "Iva Soportado"),
          D("4720011", 2.1, "Iva Soportado"), D("4720012", 4.2, "Iva Soportado"),
          D("4720013", 6.3, "Iva Soportado"), D("4720014", 8.4, "Iva Soportado"),
          D("4720015", 10.5, "Iva Soportado"), D("6240000", 100, Referencia),
          D("6240001", 10, Referencia), D("6000001", 20, Referencia), D("6000002", 30, Referencia),
          D("6290001", 40, Referencia), D("6290002", 50, Referencia)}},
        {"importación: IVA autoliquidado",
         [](ApuntesGastos& t) {
             test::RegimenIvaData r;
             r.codigo = QStringLiteral("IMP");
             // Under this regime the 21 of VAT is both debited to 4720000 and credited to 4770000,
             // so the supplier's credit stays at 100.
             r.tipoRegimenIva = 5;
             r.aplicarIvaImportacion = true;
             FacturaGastosData f;
             f.regimenIva = t.fx().regimenIva(r);
             f.extra = {{"TOTALIMPORTEFACTURA", 100.0}};
             return f;
         },
         {H(Proveedor, 100, "PROVEEDOR DEMO"), D("4720000", 21, "Iva Soportado"),
          H("4770000", 21, "Iva Repercutido"), D("6240000", 100, Referencia)}},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FacturaGastosData datos = c.factura(*this);
        // Each case gets its own invoice number: 1, 2, 3 and 4.
        datos.numero = ++numero;
        const AsientoFactura a = Asiento(datos);
        EXPECT_EQ(a.Rechazo, QString());
        EXPECT_EQ(Lineas(a), c.esperados);
    }
}

// An expense-invoice table one column behind the program: the invoice is refused for the column
// it lacks, named with its table.
TEST_F(ApuntesGastos, UnaTablaSinUnaColumnaSeNombraConSuTabla)
{
    // The invoice is stored before the column goes. The data module is dropped before the ALTER
    // and the connection reopened after it, so the read meets the altered table.
    const int factura = m_fx->facturaGastos(FacturaGastosData{});
    m_datos.reset();
    m_db.executeImmediate(QStringLiteral("ALTER TABLE FACTURASGASTOS DROP REFERENCIA"));
    Conectar();
    try {
        LeerFacturaGastos(m_consultas, factura);
        // Reaching this line means the read did not throw.
        ADD_FAILURE() << "read";
    } catch (const db::FieldNotFound& e) {
        EXPECT_EQ(e.fieldName(), QStringLiteral("REFERENCIA"));
        EXPECT_EQ(e.table(), QStringLiteral("FACTURASGASTOS"));
    }
}

TEST_F(ApuntesGastos, ParteFijaDeLosApuntes)
{
    FacturaGastosData datos;
    datos.numero = 9;
    const auto f = LeerFacturaGastos(m_consultas, m_fx->facturaGastos(datos));
    ASSERT_TRUE(f);
    // A fixed date replaces nullopt; FECHAFACTURA must carry it unchanged.
    const QDateTime fija(QDate(2022, 3, 15), QTime(0, 0));
    const AsientoFactura a = ApuntesFacturaGastos(*f, m_ajustes, fija, DestinoApuntes::Traspaso);
    // The default invoice gives three lines: the supplier's credit, the VAT and the expense. Index
    // 2 is the expense line.
    ASSERT_EQ(a.Apuntes.size(), 3u);
    QVariantMap v;
    for (const auto& [columna, valor] : a.Apuntes[2].Columnas)
        v[columna] = valor;
    EXPECT_EQ(v["ORIGENDATOS"].toString(), "I");
    EXPECT_EQ(v["IDDOCUMENTO"].toInt(), f->IdFacturasGastos);
    EXPECT_EQ(v["FACTURACOMPRA"].toInt(), f->IdFacturasGastos);
    EXPECT_EQ(v["FECHAFACTURA"].toDateTime(), fija);
    // The expected values show the supplier's name "PROVEEDOR DEMO" split between the concept and
    // AMPLIACION.
    EXPECT_EQ(v["NOMBRECONCEPTO"].toString(), "CompraG-1 PROVEEDOR ");
    EXPECT_EQ(v["AMPLIACION"].toString(), "DEMO");
    EXPECT_EQ(v["COMUNITARIA"].toInt(), 0);
    EXPECT_EQ(v["ORIGENCUENTACONTABLE"].toString(), Referencia);
    EXPECT_EQ(v["CODIGOSERIEFACTURA"].toString(), "FC");
}

TEST_F(ApuntesGastos, RechazosQueEvitanUnAsientoDescuadrado)
{
    test::RegimenIvaData r;
    r.codigo = QStringLiteral("IMP");
    // This regime type is 3, where the import case of the first test used 5.
    r.tipoRegimenIva = 3;
    r.aplicarIvaImportacion = true;
    const int importacion = m_fx->regimenIva(r);
    struct Caso {
        const char* nombre;
        std::function<FacturaGastosData()> factura;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"categoría con importes y sin tipo de IVA",
         [] {
             FacturaGastosData f;
             // A base of 30 with no TIPOIVA column; the total of 151 is the default 121 plus 30.
             f.extra = {{"BASEARANCEL", 30.0}, {"IMPORTEARANCEL", 30.0},
                        {"TOTALIMPORTEFACTURA", 151.0}};
             return f;
         },
         "Arancel"},
        {"importación con la marca del par a 0",
         [this, importacion] {
             FacturaGastosData f;
             f.regimenIva = importacion;
             f.extra = Categoria("IVAIMP", m_tipo, 30, 6.3, "6000002", "4720013");
             f.extra.insert(f.extra.end(), {{"IVASNARANCELIVAIMP", 0}, {"TOTALIMPORTEFACTURA", 136.3}});
             return f;
         },
         "IVA de importación"},
        {"cuenta de IVA vacía",
         [this] {
             FacturaGastosData f;
             f.cuentaIvaFletes = QString();
             (void)this;
             return f;
         },
         "Cuenta de IVA de Fletes con IVA"},
    };
    // Numbers start at 51, and each appears in the expected document name, for example "Factura
    // FC/51 (PROVEEDOR DEMO)".
    int numero = 50;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FacturaGastosData datos = c.factura();
        datos.numero = ++numero;
        const AsientoFactura a = Asiento(datos);
        EXPECT_TRUE(a.Rechazado());
        // Only a substring of the reason is required; the full refusal is printed when it is
        // missing.
        EXPECT_TRUE(a.Rechazo.contains(QString::fromUtf8(c.motivo))) << a.Rechazo.toStdString();
        EXPECT_EQ(a.Documento, QStringLiteral("Factura FC/%1 (PROVEEDOR DEMO)").arg(numero));
    }
}

} // namespace
