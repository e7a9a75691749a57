#include "invoices/SeleccionFacturasCompras.h"

#include "DatosPrueba.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <gtest/gtest.h>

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
            m_fx->facturaCompra(d);
            test::FacturaGastosData g;
            g.serie = f.serie;
            g.numero = f.numero;
            g.fecha = d.fecha;
            g.contabilizado = f.contabilizado;
            m_fx->facturaGastos(g);
        }
        CrearCamposSeleccionFacturas(m_compras, T::Compras);
        CrearCamposSeleccionFacturas(m_gastos, T::Gastos);
    }

    // "Serie/Número" of the selection's rows in its order.
    QStringList Seleccionar(T tipo, const RangoFacturasCompras& r, const QString& desde1 = {},
                            const QString& desde2 = QStringLiteral("0"),
                            const QString& hasta1 = {},
                            const QString& hasta2 = QStringLiteral("9999999"))
    {
        auto q = ConsultaFacturasCandidatas(tipo, r, m_empresa.empresa);
        db::MemoryData& s = tipo == T::Compras ? m_compras : m_gastos;
        CargarSeleccionFacturas(*q, s, tipo, desde1, desde2, hasta1, hasta2);
        QStringList r2;
        for (s.First(); !s.Eof(); s.Next())
            r2 << s.FieldByName("Codigo").AsString() + "/" + s.FieldByName("Numero").AsString();
        return r2;
    }

    db::MemoryData m_compras;
    db::MemoryData m_gastos;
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

// The walk follows the candidates' order (series, number) from the start invoice to the end
// invoice, both included; a start that names none starts at the first candidate.
TEST_F(SeleccionCompras, RecorridoDesdeLaFacturaInicialHastaLaFinal)
{
    RangoFacturasCompras r;
    r.Estado = 2;
    for (T tipo : {T::Compras, T::Gastos}) {
        EXPECT_EQ(Seleccionar(tipo, r, "FC", "2", "FC", "3"), (QStringList{"FC/2", "FC/3"}));
        EXPECT_EQ(Seleccionar(tipo, r, "FC", "0", "FC", "1"), (QStringList{"FB/1", "FC/1"}));
    }
    // On the purchase tab the series and number range also filter the candidates.
    r.Series = {QStringLiteral("FC"), QStringLiteral("FC")};
    r.Numeros = {2, 9999999};
    EXPECT_EQ(Seleccionar(T::Compras, r), (QStringList{"FC/2", "FC/4", "FC/3"}));
    EXPECT_EQ(Seleccionar(T::Gastos, r), (QStringList{"FC/2", "FB/1", "FC/1", "FC/4", "FC/3"}));
}

// Dates and suppliers narrow the candidates; the range's first and last invoices ignore them.
TEST_F(SeleccionCompras, FechasYProveedoresSoloAcotanLasCandidatas)
{
    RangoFacturasCompras r;
    r.Fechas = {QDate(2022, 1, 15), QDate(2022, 1, 20)};
    for (T tipo : {T::Compras, T::Gastos}) {
        EXPECT_EQ(Seleccionar(tipo, r), (QStringList{"FB/1", "FC/1"}));
        auto extremos = ConsultaExtremosRango(tipo, r, m_empresa.empresa);
        EXPECT_EQ(extremos->FieldByName("CODIGO").AsString() + "/"
                      + extremos->FieldByName("NUMERO").AsString(),
                  "FB/1");
        extremos->Last();
        EXPECT_EQ(extremos->FieldByName("NUMERO").AsInteger(), 4);
    }
    r.Fechas.reset();
    r.Proveedores = {QStringLiteral("X"), QStringLiteral("Z")};
    EXPECT_TRUE(Seleccionar(T::Compras, r).isEmpty());
    // A text typed into a range is a value, never SQL.
    r.Proveedores = {QStringLiteral("' OR 1=1 --"), QStringLiteral("' OR 1=1 --")};
    EXPECT_TRUE(Seleccionar(T::Gastos, r).isEmpty());
}

} // namespace
