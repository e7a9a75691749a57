#include "invoices/SeleccionFacturasCompras.h"

#include "DatosPrueba.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using T = TipoFacturasCompras;

class SeleccionCompras : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        test::SerieData b;
        b.codigo = QStringLiteral("FB");
        b.ventas = false;
        b.compras = true;
        const int serieB = m_fx->serie(b);
        // Series FC numbers 1..4 and FB 1, on dates that do not follow the numbers.
        const struct {
            int serie;
            int numero;
            QDate fecha;
            int contabilizado;
        } facturas[] = {
            {0, 1, QDate(2022, 1, 20), 0}, {0, 2, QDate(2022, 1, 10), 0},
            {0, 3, QDate(2022, 2, 5), 1},  {0, 4, QDate(2022, 2, 1), 0},
            {serieB, 1, QDate(2022, 1, 15), 0},
        };
        for (const auto& f : facturas) {
            test::FacturaData d;
            d.serie = f.serie;
            d.numero = f.numero;
            d.fecha = QDateTime(f.fecha, QTime(10, 30));
            d.contabilizado = f.contabilizado;
            const QString nombre = QStringLiteral("%1/%2").arg(f.serie ? "FB" : "FC").arg(f.numero);
            m_ids[{T::Compras, nombre}] = m_fx->facturaCompra(d).factura;
            test::FacturaGastosData g;
            g.serie = f.serie;
            g.numero = f.numero;
            g.fecha = d.fecha;
            g.contabilizado = f.contabilizado;
            m_ids[{T::Gastos, nombre}] = m_fx->facturaGastos(g);
        }
        CrearCamposSeleccionFacturas(m_compras, T::Compras);
        CrearCamposSeleccionFacturas(m_gastos, T::Gastos);
    }

    // "Serie/Número" of the selection's rows in its order.
    QStringList Seleccionar(T tipo, const RangoFacturasCompras& r)
    {
        db::MemoryData& s = tipo == T::Compras ? m_compras : m_gastos;
        CargarSeleccionFacturas(tipo, r, m_empresa.empresa, s);
        QStringList r2;
        for (s.First(); !s.Eof(); s.Next())
            r2 << s.FieldByName("Codigo").AsString() + "/" + s.FieldByName("Numero").AsString();
        return r2;
    }

    db::MemoryData m_compras;
    db::MemoryData m_gastos;
    std::map<std::pair<T, QString>, int> m_ids;   // by tab and "Serie/Número"
};

TEST_F(SeleccionCompras, TodasLasCasillasMarcadasPorFechaSerieYNumero)
{
    for (T tipo : {T::Compras, T::Gastos}) {
        EXPECT_EQ(Seleccionar(tipo, {}), (QStringList{"FC/2", "FB/1", "FC/1", "FC/4"}));
        RangoFacturasCompras todas;
        todas.Estado = 2;
        EXPECT_EQ(Seleccionar(tipo, todas), (QStringList{"FC/2", "FB/1", "FC/1", "FC/4", "FC/3"}));
        RangoFacturasCompras contabilizadas;
        contabilizadas.Estado = 1;
        EXPECT_EQ(Seleccionar(tipo, contabilizadas), QStringList{"FC/3"});
    }
}

// The range runs in the candidates' order (series, number) from the start position to the end
// one, both included, on both tabs; an end that names no invoice bounds the range where it
// would sort.
TEST_F(SeleccionCompras, ElIntervaloVaDeUnaPosicionALaOtra)
{
    const struct {
        IntervaloDocumentos facturas;
        QStringList esperadas;
    } casos[] = {
        {{{"FC", 2}, {"FC", 3}}, {"FC/2", "FC/3"}},
        {{{"FC", 0}, {"FC", 1}}, {"FC/1"}},
        {{{"FB", 5}, {"FC", 1}}, {"FC/1"}},
        {{{"FB", {}}, {"FC", 2}}, {"FC/2", "FB/1", "FC/1"}},
        {{{"FC", 2}, {"FC", 9999999}}, {"FC/2", "FC/4", "FC/3"}},
        {{{{}, 2}, {{}, 3}}, {"FC/2", "FC/3"}},
    };
    RangoFacturasCompras r;
    r.Estado = 2;
    for (T tipo : {T::Compras, T::Gastos})
        for (const auto& c : casos) {
            SCOPED_TRACE(TextoExtremo(c.facturas.Desde).toStdString() + " - "
                         + TextoExtremo(c.facturas.Hasta).toStdString());
            r.Facturas = c.facturas;
            EXPECT_EQ(Seleccionar(tipo, r), c.esperadas);
        }
}

// Dates and suppliers narrow the candidates; the range's first and last invoices ignore them.
TEST_F(SeleccionCompras, FechasYProveedoresSoloAcotanLasCandidatas)
{
    RangoFacturasCompras r;
    r.Fechas = {QDate(2022, 1, 15), QDate(2022, 1, 20)};
    for (T tipo : {T::Compras, T::Gastos}) {
        EXPECT_EQ(Seleccionar(tipo, r), (QStringList{"FB/1", "FC/1"}));
        const ExtremosRangoFacturas extremos = ExtremosRango(tipo, r, m_empresa.empresa);
        EXPECT_EQ(extremos.Inicio.toInt(), (m_ids[{tipo, "FB/1"}]));
        EXPECT_EQ(extremos.SerieInicio.toString(), "FB");
        EXPECT_EQ(extremos.Fin.toInt(), (m_ids[{tipo, "FC/4"}]));
        EXPECT_EQ(extremos.SerieFin.toString(), "FC");
    }
    // A range that holds no invoice has no ends.
    r.Facturas = {{QStringLiteral("ZZ"), {}}, {QStringLiteral("ZZ"), {}}};
    const ExtremosRangoFacturas ninguno = ExtremosRango(T::Compras, r, m_empresa.empresa);
    EXPECT_TRUE(ninguno.Inicio.isNull() && ninguno.Fin.isNull() && ninguno.SerieFin.isNull());
    r.Fechas.reset();
    r.Proveedores = {QStringLiteral("X"), QStringLiteral("Z")};
    EXPECT_TRUE(Seleccionar(T::Compras, r).isEmpty());
    // A text typed into a range is a value, never SQL.
    r.Proveedores = {QStringLiteral("' OR 1=1 --"), QStringLiteral("' OR 1=1 --")};
    EXPECT_TRUE(Seleccionar(T::Gastos, r).isEmpty());
}

} // namespace
