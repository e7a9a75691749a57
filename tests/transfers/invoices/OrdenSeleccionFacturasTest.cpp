// The invoice selections come in the order the bookkeeper reads them: by date, series without
// regard to case, number; the same order the system's in-memory sorting gives the same rows.

#include "invoices/SeleccionFacturasCompras.h"
#include "invoices/SeleccionVentas.h"
#include "run/SeleccionDiferida.h"

#include "DatosPrueba.h"

#include "db/MemoryData.h"

#include <gtest/gtest.h>

namespace {

using T = TipoFacturasCompras;

const QDate Dia(2022, 3, 1);

// Series whose order differs by case, by upper or lower case folding ("_" lies between the
// capitals and the small letters) and by accents; one day's invoices at two times, and one
// without a date.
const struct Factura {
    const char* serie;
    int numero;
    QDateTime fecha;
} kFacturas[] = {
    {"b", 1, QDateTime(Dia, QTime(9, 0))},   {"A", 2, QDateTime(Dia, QTime(9, 0))},
    {"_Z", 3, QDateTime(Dia, QTime(9, 0))},  {"a", 1, QDateTime(Dia, QTime(9, 0))},
    {"A", 10, QDateTime(Dia, QTime(9, 0))},  {"A", 1, QDateTime(Dia, QTime(9, 0))},
    {"É", 1, QDateTime(Dia, QTime(9, 0))},   {"ß", 1, QDateTime(Dia, QTime(9, 0))},
    {"b", 7, QDateTime(Dia, QTime(8, 0))},   {"b", 9, QDateTime()},
    {"b", 4, QDateTime(Dia.addDays(-1), QTime(23, 0))},
};

class OrdenSeleccion : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        std::map<QString, int> series;
        for (const Factura& f : kFacturas) {
            const QString codigo = QString::fromUtf8(f.serie);
            if (!series.count(codigo)) {
                test::SerieData s;
                s.codigo = codigo;
                s.compras = true;
                series[codigo] = m_fx->serie(s);
            }
            // The invoice without a date is stored with one, then loses it.
            const QDateTime fecha = f.fecha.isValid() ? f.fecha : QDateTime(Dia, QTime(0, 0));
            test::FacturaData d;
            d.serie = series[codigo];
            d.numero = f.numero;
            d.fecha = fecha;
            const int venta = m_fx->facturaVenta(d).factura;
            const int compra = m_fx->facturaCompra(d).factura;
            test::FacturaGastosData g;
            g.serie = d.serie;
            g.numero = f.numero;
            g.fecha = fecha;
            const int gasto = m_fx->facturaGastos(g);
            if (f.fecha.isValid())
                continue;
            m_fx->ejecutar(QStringLiteral("update FACTURASVENTA set FECHAALTAFACTURA = null where IDFACTURASVENTA = :Id"),
                           {{QStringLiteral("Id"), venta}});
            m_fx->ejecutar(QStringLiteral("update FACTURASCOMPRA set FECHAALTAFACTURA = null where IDFACTURASCOMPRA = :Id"),
                           {{QStringLiteral("Id"), compra}});
            m_fx->ejecutar(QStringLiteral("update FACTURASGASTOS set FECHA = null where IDFACTURASGASTOS = :Id"),
                           {{QStringLiteral("Id"), gasto}});
        }
    }

    // "Serie/Número" of the rows in their order, and the same rows as the in-memory sorting
    // on date, series and number orders them.
    static std::pair<QStringList, QStringList> Filas(db::DataSet& s)
    {
        db::MemoryData ordenada;
        ordenada.CopyStructure(s);
        ordenada.Open();
        QStringList filas;
        for (s.First(); !s.Eof(); s.Next()) {
            filas << s.FieldByName("Codigo").AsString() + "/" + s.FieldByName("Numero").AsString();
            ordenada.Append();
            for (db::Field* campo : s.FieldList())
                ordenada.FieldByName(campo->FieldName()).SetValue(campo->Value());
            ordenada.Post();
        }
        ordenada.SortOnFields(QStringLiteral("FechaAltaFactura;Codigo;Numero"), true);
        QStringList enMemoria;
        for (ordenada.First(); !ordenada.Eof(); ordenada.Next())
            enMemoria << ordenada.FieldByName("Codigo").AsString() + "/"
                             + ordenada.FieldByName("Numero").AsString();
        return {filas, enMemoria};
    }
};

TEST_F(OrdenSeleccion, PorFechaSerieSinMayusculasYNumero)
{
    // Sales keep the invoice's time; within a day, series ignoring case, then number; codes
    // equal but for case by their code.
    {
        SeleccionDiferida ventas;
        DeclararSeleccionVentas(ventas);
        FiltroVentas filtro;
        filtro.IdEmpresa = m_empresa.empresa;
        AbrirSeleccionVentas(filtro, ventas);
        const auto [filas, enMemoria] = Filas(ventas);
        EXPECT_EQ(filas, (QStringList{"b/9", "b/4", "b/7", "_Z/3", "A/1", "a/1", "A/2", "A/10", "b/1",
                                      "ß/1", "É/1"}));
        EXPECT_EQ(filas, enMemoria);
    }
    // The purchase tabs keep the date without its time: a day's invoices by series.
    for (const T tipo : {T::Compras, T::Gastos}) {
        SCOPED_TRACE(tipo == T::Compras ? "compras" : "gastos");
        SeleccionDiferida compras;
        CrearCamposSeleccionFacturas(compras, tipo);
        AbrirSeleccionFacturas(tipo, {}, m_empresa.empresa, compras);
        const auto [filas, enMemoria] = Filas(compras);
        EXPECT_EQ(filas, (QStringList{"b/9", "b/4", "_Z/3", "A/1", "a/1", "A/2", "A/10", "b/1", "b/7",
                                      "ß/1", "É/1"}));
        EXPECT_EQ(filas, enMemoria);
    }
}

} // namespace
