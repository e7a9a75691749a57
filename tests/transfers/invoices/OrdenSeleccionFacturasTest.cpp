// The invoice selections come in the order the bookkeeper reads them: by date, series without
// regard to case, number; the same order the system's in-memory sorting gives the same rows.

#include "invoices/SeleccionFacturasCompras.h"
#include "invoices/SeleccionVentas.h"
#include "run/SeleccionDiferida.h"

#include "DatosPrueba.h"

#include "db/MemoryData.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Timestamp.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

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
        for (const Factura& f : kFacturas) {
            const QString codigo = QString::fromUtf8(f.serie);
            // The invoice without a date is stored with one, then loses it.
            const QDateTime fecha = f.fecha.isValid() ? f.fecha : QDateTime(Dia, QTime(0, 0));
            const auto [venta, compra, gasto] = Insertar(codigo, f.numero, fecha);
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

    // A sales, a purchase and an expense invoice of one series, number and date; their ids.
    std::tuple<int, int, int> Insertar(const QString& codigo, int numero, const QDateTime& fecha)
    {
        if (!m_series.count(codigo)) {
            test::SerieData s;
            s.codigo = codigo;
            s.compras = true;
            m_series[codigo] = m_fx->serie(s);
        }
        test::FacturaData d;
        d.serie = m_series[codigo];
        d.numero = numero;
        d.fecha = fecha;
        const int venta = m_fx->facturaVenta(d).factura;
        const int compra = m_fx->facturaCompra(d).factura;
        test::FacturaGastosData g;
        g.serie = d.serie;
        g.numero = numero;
        g.fecha = fecha;
        return {venta, compra, m_fx->facturaGastos(g)};
    }

    std::map<QString, int> m_series;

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

// The engine hands the rows over by date only; the invoices of one date are put in order as
// they are read, all of them before the first is handed on: a day of many invoices stored in
// the reverse order comes out by series and number from its first row, between the days
// around it, within a date range.
TEST_F(OrdenSeleccion, UnDiaDeMuchasFacturasSaleEnOrdenDesdeSuPrimeraFila)
{
    const QDate dia = Dia.addDays(10);
    Insertar(QStringLiteral("A"), 99, QDateTime(dia.addDays(1), QTime(8, 0)));
    for (int numero = 12; numero >= 1; --numero)
        for (const char* serie : {"b", "A"})
            Insertar(QString::fromLatin1(serie), numero, QDateTime(dia, QTime(10, 0)));
    Insertar(QStringLiteral("b"), 50, QDateTime(dia.addDays(-1), QTime(23, 0)));
    QStringList esperadas{"b/50"};
    for (const char* serie : {"A", "b"})
        for (int numero = 1; numero <= 12; ++numero)
            esperadas << QStringLiteral("%1/%2").arg(QLatin1String(serie)).arg(numero);
    esperadas << "A/99";

    const auto leer = [](db::DataSet& s) {
        QStringList filas;
        for (s.First(); !s.Eof(); s.Next())
            filas << s.FieldByName("Codigo").AsString() + "/" + s.FieldByName("Numero").AsString();
        return filas;
    };
    {
        SeleccionDiferida ventas;
        DeclararSeleccionVentas(ventas);
        FiltroVentas filtro;
        filtro.IdEmpresa = m_empresa.empresa;
        filtro.FechasTodas = false;
        filtro.FechaInicial = dia.addDays(-1);
        filtro.FechaFinal = dia.addDays(1);
        AbrirSeleccionVentas(filtro, ventas);
        EXPECT_EQ(leer(ventas), esperadas);
    }
    for (const T tipo : {T::Compras, T::Gastos}) {
        SCOPED_TRACE(tipo == T::Compras ? "compras" : "gastos");
        SeleccionDiferida compras;
        CrearCamposSeleccionFacturas(compras, tipo);
        RangoFacturasCompras rango;
        rango.Fechas = std::pair(dia.addDays(-1), dia.addDays(1));
        AbrirSeleccionFacturas(tipo, rango, m_empresa.empresa, compras);
        EXPECT_EQ(leer(compras), esperadas);
    }
}

} // namespace

namespace {

// The rows of the engine's own order of one day's invoices: "Serie/Número" by `Orden`.
QStringList OrdenDelMotor(fb::Database& Base, int Empresa, const QString& Tablas, const QString& Fecha,
                          const QString& Orden, const QDate& Dia)
{
    fb::Transaction tr(Base);
    tr.start();
    fb::Statement q(Base, tr,
                    QStringLiteral("SELECT S.CODIGO, F.NUMERO FROM %1 WHERE F.EMPRESA = :Empresa AND "
                                   "%2 >= :Desde AND %2 < :Hasta ORDER BY %3")
                        .arg(Tablas, Fecha, Orden));
    q.setParameter(QStringLiteral("Empresa"), Empresa);
    q.setParameter(QStringLiteral("Desde"), fb::Timestamp::startOfDay(Dia).toVariant());
    q.setParameter(QStringLiteral("Hasta"), fb::Timestamp::startOfDay(Dia.addDays(1)).toVariant());
    q.execute(tr);
    QStringList filas;
    while (q.fetch())
        filas << q.value(0).toString() + "/" + q.value(1).toString();
    return filas;
}

} // namespace

// Ties and their order are the engine's: invoices a tenth of a millisecond apart are not a tie,
// and series codes compare without their trailing blanks, a code that begins another coming
// first (a tab sorts below a blank). The selections give the order of the engine's ORDER BY
// on the same rows: sales by the exact stamp, purchases by day.
TEST_F(OrdenSeleccion, LosEmpatesSonLosDelMotor)
{
    const QDate dia = Dia.addDays(20);
    constexpr qint32 Diez = 10 * 36'000'000;   // 10:00 in tenths of a millisecond
    const struct {
        const char* serie;
        int numero;
        qint32 decimas;
    } facturas[] = {
        {"A\t", 1, Diez},     {"A", 1, Diez},       {"A ", 2, Diez},      {"a\t", 1, Diez},
        {"A\tB", 1, Diez},    {"A!", 1, Diez},      {"AB", 1, Diez},      {"a", 3, Diez},
        {"A\x1f", 1, Diez},   {"B", 1, Diez + 3},   {"A", 5, Diez + 3},   {"A\t", 5, Diez + 3},
        {"A", 6, Diez + 7},   {"AB", 2, Diez + 7},  {"A\t", 7, Diez + 10}, {"A ", 8, Diez + 10},
        {"B", 9, fb::Timestamp::TicksPerDay - 5},   {"A", 9, fb::Timestamp::TicksPerDay - 1},
    };
    for (const auto& f : facturas) {
        [[maybe_unused]] const auto [venta, compra, gasto] =
            Insertar(QString::fromLatin1(f.serie), f.numero, QDateTime(dia, QTime(0, 0)));
        const QVariant fecha = fb::Timestamp(dia, f.decimas).toVariant();
        m_fx->ejecutar(QStringLiteral("update FACTURASVENTA set FECHAALTAFACTURA = :F where IDFACTURASVENTA = :Id"),
                       {{QStringLiteral("F"), fecha}, {QStringLiteral("Id"), venta}});
        m_fx->ejecutar(QStringLiteral("update FACTURASCOMPRA set FECHAALTAFACTURA = :F where IDFACTURASCOMPRA = :Id"),
                       {{QStringLiteral("F"), fecha}, {QStringLiteral("Id"), compra}});
    }
    const auto leer = [](db::DataSet& s) {
        QStringList filas;
        for (s.First(); !s.Eof(); s.Next())
            filas << s.FieldByName("Codigo").AsString() + "/" + s.FieldByName("Numero").AsString();
        return filas;
    };

    const QStringList ventasMotor = OrdenDelMotor(
        m_db, m_empresa.empresa,
        QStringLiteral("FACTURASVENTA F JOIN SERIESFACTURAS S ON F.SERIEFACTURA = S.IDSERIESFACTURAS"),
        QStringLiteral("F.FECHAALTAFACTURA"),
        QStringLiteral("F.FECHAALTAFACTURA, LOWER(S.CODIGO), F.NUMERO, S.CODIGO, F.IDFACTURASVENTA"), dia);
    ASSERT_EQ(ventasMotor.size(), static_cast<qsizetype>(std::size(facturas)));
    SeleccionDiferida ventas;
    DeclararSeleccionVentas(ventas);
    FiltroVentas filtro;
    filtro.IdEmpresa = m_empresa.empresa;
    filtro.FechasTodas = false;
    filtro.FechaInicial = dia;
    filtro.FechaFinal = dia;
    AbrirSeleccionVentas(filtro, ventas);
    EXPECT_EQ(leer(ventas), ventasMotor);

    const QStringList comprasMotor = OrdenDelMotor(
        m_db, m_empresa.empresa,
        QStringLiteral("FACTURASCOMPRA F JOIN SERIESFACTURAS S ON F.SERIEFACTURA = S.IDSERIESFACTURAS"),
        QStringLiteral("F.FECHAALTAFACTURA"),
        QStringLiteral("LOWER(S.CODIGO), F.NUMERO, S.CODIGO, F.IDFACTURASCOMPRA"), dia);
    ASSERT_EQ(comprasMotor.size(), static_cast<qsizetype>(std::size(facturas)));
    SeleccionDiferida compras;
    CrearCamposSeleccionFacturas(compras, T::Compras);
    RangoFacturasCompras rango;
    rango.Fechas = std::pair(dia, dia);
    AbrirSeleccionFacturas(T::Compras, rango, m_empresa.empresa, compras);
    EXPECT_EQ(leer(compras), comprasMotor);
}
