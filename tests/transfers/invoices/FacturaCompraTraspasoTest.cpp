// Purchase invoices read a block at a time: each invoice gets its own rows, in their order.

#include "invoices/FacturaCompraTraspaso.h"

#include "DatosPrueba.h"

#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

using test::BaseCuentaData;
using test::BaseIvaData;
using test::FacturaData;

// What a test compares of an invoice read.
struct Leida {
    int numero = 0;
    std::vector<std::pair<double, double>> iva; // base, VAT amount
    QStringList cuentas;
    QStringList familias;
    bool operator==(const Leida&) const = default;
};

void PrintTo(const Leida& l, std::ostream* os)
{
    *os << "numero " << l.numero << ", iva";
    for (const auto& [base, iva] : l.iva)
        *os << " " << base << "/" << iva;
    *os << ", cuentas " << l.cuentas.join(',').toStdString() << ", familias "
        << l.familias.join(',').toStdString();
}

Leida Resumen(const FacturaCompraTraspaso& f)
{
    Leida l;
    l.numero = f.Numero;
    for (const BaseIvaCompra& b : f.BasesIva)
        l.iva.emplace_back(b.BaseImponible, b.ImporteIva);
    for (const BaseCompra& b : f.Bases)
        l.cuentas << b.CuentaContable;
    for (const QString& n : f.Familias)
        l.familias << n;
    return l;
}

class LectorCompras : public test::ConDatos {
protected:
    int Factura(int numero, std::vector<std::pair<double, double>> iva, QStringList cuentas)
    {
        FacturaData f;
        f.numero = numero;
        f.bases.clear();
        for (const auto& [base, porcentaje] : iva) {
            BaseIvaData b;
            b.baseImponible = base;
            b.porcentajeIva = porcentaje;
            f.bases.push_back(b);
        }
        for (const QString& c : cuentas) {
            BaseCuentaData b;
            b.cuentaContable = c;
            f.basesCuenta.push_back(b);
        }
        return m_fx->facturaCompra(f).factura;
    }
};

TEST_F(LectorCompras, CadaFacturaDelBloqueConSusFilas)
{
    const QDateTime fecha(QDate(2022, 1, 20), QTime(0, 0));
    // Stored 10 % first: the bases keep the order they were stored in.
    const int a = Factura(1, {{50, 10}, {100, 21}}, {"6000001", "6000002"});
    const int b = Factura(2, {{80, 4}}, {"6000003"});
    const int c = Factura(3, {}, {});
    const int d = Factura(4, {{10, 21}, {20, 21}, {30, 21}}, {"6000004"});
    m_fx->albaranCompra(a, fecha, {QStringLiteral("PINTURAS"), QStringLiteral("ADHESIVOS"), QString()});
    m_fx->albaranCompra(d, fecha, {QStringLiteral("TORNILLERIA")});
    const Leida esperadas[] = {
        {1, {{50, 5}, {100, 21}}, {"6000001", "6000002"}, {"ADHESIVOS", "PINTURAS"}},
        {2, {{80, 3.2}}, {"6000003"}, {}},
        {3, {}, {"6000000"}, {}}, // the fixtures' default purchase account
        {4, {{10, 2.1}, {20, 4.2}, {30, 6.3}}, {"6000004"}, {"TORNILLERIA"}},
    };
    // Announced in the run's order, b not among them (read alone though inside the block's
    // range), and an invoice that is not there.
    LectorFacturasCompra lector({d, a, c});
    const struct {
        int id;
        const Leida* esperada;
    } pedidas[] = {{d, &esperadas[3]}, {a, &esperadas[0]}, {b, &esperadas[1]},
                   {c, &esperadas[2]}, {a, &esperadas[0]}, {d + 1000, nullptr}};
    for (const auto& p : pedidas) {
        SCOPED_TRACE(p.id);
        const auto f = lector.Leer(p.id);
        ASSERT_EQ(f.has_value(), p.esperada != nullptr);
        if (f) {
            EXPECT_EQ(f->IdFacturasCompra, p.id);
            EXPECT_EQ(Resumen(*f), *p.esperada);
        }
    }
}

// A purchase table one column behind the program: the block's select fails, and each invoice of
// the block is refused for the column it lacks, named with its table, not only the first.
TEST_F(LectorCompras, UnaTablaSinUnaColumnaFallaParaCadaFacturaDelBloqueNombrandoLaTabla)
{
    const std::vector<int> ids{Factura(1, {{100, 21}}, {"6000001"}), Factura(2, {{80, 21}}, {"6000002"}),
                               Factura(3, {{60, 21}}, {"6000003"})};
    m_datos.reset();
    m_db.executeImmediate(QStringLiteral("ALTER TABLE FACTURASCOMPRA DROP TOTALPORTES"));
    Conectar();
    LectorFacturasCompra lector(ids);
    for (const int id : ids) {
        SCOPED_TRACE(id);
        try {
            lector.Leer(id);
            ADD_FAILURE() << "read";
        } catch (const db::FieldNotFound& e) {
            EXPECT_EQ(e.fieldName(), QStringLiteral("TOTALPORTES"));
            EXPECT_EQ(e.table(), QStringLiteral("FACTURASCOMPRA"));
        }
    }
}

// A VAT base whose VAT type is gone is left out of its invoice (the VAT types are joined in
// memory with the inner join's rule); the base beside it carries its type's code and accounts.
TEST_F(LectorCompras, UnaBaseSinSuTipoDeIvaQuedaFuera)
{
    FacturaData f;
    f.numero = 1;
    BaseIvaData conTipo;
    conTipo.baseImponible = 100;
    BaseIvaData sinTipo;
    sinTipo.baseImponible = 10;
    sinTipo.tipoIva = 999999;
    f.bases = {sinTipo, conTipo};
    const int id = m_fx->facturaCompra(f).factura;
    for (const bool enBloque : {false, true}) {
        SCOPED_TRACE(enBloque);
        LectorFacturasCompra lector(enBloque ? std::vector<int>{id, id + 1} : std::vector<int>{});
        const auto leida = lector.Leer(id);
        ASSERT_TRUE(leida.has_value());
        ASSERT_EQ(leida->BasesIva.size(), 1u);
        const BaseIvaCompra& b = leida->BasesIva.front();
        EXPECT_EQ(b.BaseImponible, 100);
        EXPECT_EQ(b.PorcentajeIvaTabla, 21);
        EXPECT_EQ(b.CodigoIva, QStringLiteral("G"));
        EXPECT_EQ(b.CuentaIvaSoportado, QStringLiteral("4720000"));
    }
}

// The invoice's portfolio, series, VAT regime and bank are joined in memory with the rules of
// the joins they stand for: an invoice lacking its portfolio, series or regime is not read, one
// whose bank is gone reads no bank, the others read their own rows' codes.
TEST_F(LectorCompras, CarteraSerieRegimenYBancoDeCadaFactura)
{
    test::BancoData datosBanco;
    datosBanco.codigo = QStringLiteral("07");
    datosBanco.cuentaContable = QStringLiteral("5720007");
    const int banco = m_fx->banco(datosBanco);
    FacturaData f;
    f.extra = {{QStringLiteral("BANCOREMESA"), banco}};
    const auto nueva = [&](int numero) {
        f.numero = numero;
        return m_fx->facturaCompra(f).factura;
    };
    const int completa = nueva(1);
    const int sinBanco = nueva(2);
    const int sinCartera = nueva(3);
    const int sinSerie = nueva(4);
    const int sinRegimen = nueva(5);
    const auto romper = [&](const char* columna, int id) {
        m_fx->ejecutar(QStringLiteral("update FACTURASCOMPRA set %1 = 999999 where IDFACTURASCOMPRA = :Id")
                           .arg(QLatin1String(columna)),
                       {{QStringLiteral("Id"), id}});
    };
    romper("BANCOREMESA", sinBanco);
    romper("CARTERA", sinCartera);
    romper("SERIEFACTURA", sinSerie);
    romper("REGIMENIVA", sinRegimen);
    for (const bool enBloque : {false, true}) {
        SCOPED_TRACE(enBloque);
        LectorFacturasCompra lector(enBloque ? std::vector<int>{completa, sinBanco, sinCartera,
                                                                sinSerie, sinRegimen}
                                             : std::vector<int>{});
        const auto a = lector.Leer(completa);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->CodigoBanco, QStringLiteral("07"));
        EXPECT_EQ(a->CuentaContableBanco, QStringLiteral("5720007"));
        EXPECT_FALSE(a->CodigoSerie.isEmpty());
        EXPECT_FALSE(a->CodigoCartera.isEmpty());
        EXPECT_EQ(a->TipoRegimenIva, 1);
        const auto b = lector.Leer(sinBanco);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->CodigoBanco, QString());
        EXPECT_EQ(b->CuentaContableBanco, QString());
        EXPECT_EQ(b->CodigoSerie, a->CodigoSerie);
        for (const int id : {sinCartera, sinSerie, sinRegimen})
            EXPECT_FALSE(lector.Leer(id).has_value()) << id;
    }
}

} // namespace
