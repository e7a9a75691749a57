#include "SeleccionFacturasCompras.h"

#include "ConsultaTraspaso.h"
#include "CodigoComparable.h"
#include "run/SeleccionConsulta.h"

#include "db/IBQuery.h"
#include "fb/Timestamp.h"
#include "db/MemoryData.h"

#include <QStringList>

namespace {

// What tells the two tabs apart: the source of the rows and their column names.
struct Fuente {
    const char* columnas;  // select list, with the common aliases below
    const char* tablas;
    const char* empresa;   // the company column
    const char* numero;
    const char* fecha;
    const char* contabilizado;
    const char* id;        // id column of the source and field of the selection
    const char* campoId;
};

// Neither joins EMPRESAS: the company's id is a condition on the invoices (or on their
// shipments), and joined to that table the engine would start from it and sort the whole year
// before the selection's first row.
const Fuente Compras{
    "S.CODIGO, S.NOMBRE, F.NUMERO, F.IDFACTURASCOMPRA AS IDFACTURA, F.FECHAALTAFACTURA AS FECHA,\n"
    "  P.NOMBRE AS NOMBREPROVEEDOR, P.CODIGO AS CODIGOPROVEEDOR, F.CONTABILIZADO,\n"
    "  F.TOTALFACTURA, F.NUMEROFACTURAPROVEEDOR",
    "SERIESFACTURAS S\n"
    "INNER JOIN FACTURASCOMPRA F ON F.SERIEFACTURA = S.IDSERIESFACTURAS\n"
    "INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES",
    "F.EMPRESA", "F.NUMERO", "F.FECHAALTAFACTURA", "F.CONTABILIZADO", "F.IDFACTURASCOMPRA",
    "IdFacturasCompra"};

const Fuente Gastos{
    "S.CODIGO, S.NOMBRE, G.NUMERO, G.IDFACTURASGASTOS AS IDFACTURA, G.FECHA,\n"
    "  P.NOMBRE AS NOMBREPROVEEDOR, P.CODIGO AS CODIGOPROVEEDOR, G.CONTABILIZADO,\n"
    "  G.TOTALIMPORTEFACTURA AS TOTALFACTURA, G.FACTURAPROVEEDOR, G.REGIMENIVA,\n"
    "  R.TIPOREGIMENIVA, R.APLICARIVAIMPORTACION, G.CLASEIVA",
    "FACTURASGASTOS G\n"
    "INNER JOIN EXPEDICIONES X ON G.EXPEDICIONES = X.IDEXPEDICIONES\n"
    "INNER JOIN PROVEEDORES P ON X.PROVEEDOR = P.IDPROVEEDORES\n"
    "INNER JOIN SERIESFACTURAS S ON G.SERIE = S.IDSERIESFACTURAS\n"
    "INNER JOIN REGIMENESIVA R ON G.REGIMENIVA = R.IDREGIMENESIVA\n"
    "INNER JOIN CARTERAS C ON G.CARTERA = C.IDCARTERAS\n"
    "LEFT OUTER JOIN BANCOS B ON G.BANCOREMESA = B.IDBANCOS",
    "X.EMPRESA", "G.NUMERO", "G.FECHA", "G.CONTABILIZADO", "G.IDFACTURASGASTOS",
    "IdFacturasGastos"};

const Fuente& FuenteDe(TipoFacturasCompras Tipo)
{
    return Tipo == TipoFacturasCompras::Compras ? Compras : Gastos;
}

struct Condiciones {
    bool rango = true;      // the invoice range
    bool seleccion = true;  // dates and suppliers
};

// What a query reads of the rows it keeps, in which order: the source's whole select list by
// series and number (the pickers) or as the selection shows it, or only the range end's series
// and id from one side of the series and number order.
enum class Lectura { Candidatas, Seleccion, PrimeraDelRango, UltimaDelRango };

// The selection's order: by day (the selection keeps the date without its time), series
// without regard to case as the system's in-memory sorting compares texts (folded to lower
// case, so that "_" still comes before the letters) and number; codes that differ only in
// case, and whole ties, keep a fixed order. The engine reads the rows by date through the
// index on it (with the posting state), so that the first screen reads a screen of rows and
// not the whole year; the invoices of one day are put in order as they are read.
const OrdenEmpates EmpatesSeleccion = EmpatesPorSerieYNumero("FECHA", true, "IDFACTURA");

QString SqlConsulta(const Fuente& F, const RangoFacturasCompras& R, Condiciones Con, Lectura L)
{
    QStringList Donde{QStringLiteral("%1 = :ParEmpresa").arg(QLatin1String(F.empresa))};
    const QString intervalo =
        Con.rango ? CondicionIntervalo(R.Facturas, QStringLiteral("S.CODIGO"), QLatin1String(F.numero))
                  : QString();
    if (!intervalo.isEmpty())
        Donde << intervalo;
    if (R.Estado != 2)
        Donde << QStringLiteral("%1 = :Contabilizado").arg(QLatin1String(F.contabilizado));
    if (Con.seleccion && R.Fechas)
        Donde << QStringLiteral("%1 BETWEEN :FechaDesde AND :FechaHasta")
                     .arg(QLatin1String(F.fecha));
    if (Con.seleccion && R.Proveedores)
        Donde << CondicionRangoCodigos(QStringLiteral("P.CODIGO"), QStringLiteral("ProveedorDesde"),
                                       QStringLiteral("ProveedorHasta"));
    const bool todas = L == Lectura::Candidatas || L == Lectura::Seleccion;
    const QString columnas =
        todas ? QLatin1String(F.columnas)
              : QStringLiteral("FIRST 1 S.CODIGO, %1 AS IDFACTURA").arg(QLatin1String(F.id));
    const QString orden = L == Lectura::Seleccion ? QLatin1String(F.fecha)
                          : L == Lectura::UltimaDelRango
                              ? QStringLiteral("S.CODIGO DESC, %1 DESC").arg(QLatin1String(F.numero))
                              : QStringLiteral("S.CODIGO, %1").arg(QLatin1String(F.numero));
    return QStringLiteral("SELECT %1\nFROM %2\nWHERE %3\nORDER BY %4")
        .arg(columnas, QLatin1String(F.tablas), Donde.join(QStringLiteral("\n  AND ")), orden);
}

// The values of the parameters SqlConsulta names.
template <class Q>
void AsignarParametros(Q& q, const RangoFacturasCompras& R, int IdEmpresa, Condiciones Con)
{
    q.ParamByName(QStringLiteral("ParEmpresa")).SetAsInteger(IdEmpresa);
    if (Con.rango)
        AsignarIntervalo(q, R.Facturas);
    if (R.Estado != 2)
        q.ParamByName(QStringLiteral("Contabilizado")).SetAsInteger(R.Estado);
    if (Con.seleccion && R.Fechas) {
        // From the start of the first day to the last instant of the last one the engine keeps.
        q.ParamByName(QStringLiteral("FechaDesde"))
            .SetValue(fb::Timestamp::startOfDay(R.Fechas->first).toVariant());
        q.ParamByName(QStringLiteral("FechaHasta"))
            .SetValue(fb::Timestamp::endOfDay(R.Fechas->second).toVariant());
    }
    if (Con.seleccion && R.Proveedores) {
        q.ParamByName(QStringLiteral("ProveedorDesde"))
            .SetAsString(ValorCodigoComparable(R.Proveedores->first));
        q.ParamByName(QStringLiteral("ProveedorHasta"))
            .SetAsString(ValorCodigoComparable(R.Proveedores->second));
    }
}

std::unique_ptr<db::IBQuery> Consulta(const QString& Nombre, const Fuente& F,
                                      const RangoFacturasCompras& R, int IdEmpresa,
                                      Condiciones Con, Lectura L = Lectura::Candidatas)
{
    auto q = ConsultaGestion(Nombre, SqlConsulta(F, R, Con, L));
    AsignarParametros(*q, R, IdEmpresa, Con);
    q->Open();
    return q;
}

} // namespace

std::unique_ptr<db::IBQuery> ConsultaFacturasCandidatas(TipoFacturasCompras Tipo,
                                                        const RangoFacturasCompras& Rango,
                                                        int IdEmpresa)
{
    const Fuente& F = FuenteDe(Tipo);
    return Consulta(Tipo == TipoFacturasCompras::Compras ? QStringLiteral("qFacturasCompras")
                                                         : QStringLiteral("qFacturasGastos"),
                    F, Rango, IdEmpresa, {true, true});
}

// One row from each end of the order: reading every invoice of the range to reach its last
// one held them all in the query's buffer (a whole year's, at the start of every run).
ExtremosRangoFacturas ExtremosRango(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                                    int IdEmpresa)
{
    const bool compras = Tipo == TipoFacturasCompras::Compras;
    ExtremosRangoFacturas e;
    for (const Lectura l : {Lectura::PrimeraDelRango, Lectura::UltimaDelRango}) {
        const bool inicio = l == Lectura::PrimeraDelRango;
        const QString nombre = compras ? (inicio ? QStringLiteral("qFacturaInicio") : QStringLiteral("qFacturaFin"))
                                       : (inicio ? QStringLiteral("qFacturaGastosInicio")
                                                 : QStringLiteral("qFacturaGastosFin"));
        const auto q = Consulta(nombre, FuenteDe(Tipo), Rango, IdEmpresa, {true, false}, l);
        if (q->Eof())
            return {};
        (inicio ? e.Inicio : e.Fin) = q->FieldByName(QStringLiteral("IDFACTURA")).Value();
        (inicio ? e.SerieInicio : e.SerieFin) = q->FieldByName(QStringLiteral("CODIGO")).Value();
    }
    return e;
}

QString CampoIdSeleccion(TipoFacturasCompras Tipo)
{
    return QLatin1String(FuenteDe(Tipo).campoId);
}

void CrearCamposSeleccionFacturas(db::DataSet& Seleccion, TipoFacturasCompras Tipo)
{
    using T = db::FieldType;
    Seleccion.AddField(QStringLiteral("Codigo"), T::String, 4);
    Seleccion.AddField(QStringLiteral("Numero"), T::Integer).SetDisplayLabel(QStringLiteral("Número"));
    Seleccion.AddField(QStringLiteral("NombreProveedor"), T::String, 35)
        .SetDisplayLabel(QStringLiteral("Proveedor"));
    Seleccion.AddField(QStringLiteral("TotalFactura"), T::Float)
        .SetDisplayLabel(QStringLiteral("Total Factura"));
    Seleccion.AddField(QStringLiteral("FechaAltaFactura"), T::Date)
        .SetDisplayLabel(QStringLiteral("Fecha Factura"));
    Seleccion.AddField(QStringLiteral("Contabilizado"), T::SmallInt);
    Seleccion.AddField(QStringLiteral("CodigoProveedor"), T::String, 7);
    Seleccion.AddField(QStringLiteral("Nombre"), T::String, 35);
    Seleccion.AddField(CampoIdSeleccion(Tipo), T::Integer);
}

namespace {

ConsultaSeleccion SeleccionDe(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                              int IdEmpresa)
{
    const Condiciones todas{true, true};
    return {Tipo == TipoFacturasCompras::Compras ? QStringLiteral("qFacturasCompras")
                                                 : QStringLiteral("qFacturasGastos"),
            SqlConsulta(FuenteDe(Tipo), Rango, todas, Lectura::Seleccion),
            [Rango, IdEmpresa, todas](db::IBQuery& q) { AsignarParametros(q, Rango, IdEmpresa, todas); },
            {{QStringLiteral("Codigo"), "CODIGO"},
             {QStringLiteral("Nombre"), "NOMBRE"},
             {QStringLiteral("Numero"), "NUMERO"},
             {CampoIdSeleccion(Tipo), "IDFACTURA"},
             {QStringLiteral("FechaAltaFactura"), "FECHA"},
             {QStringLiteral("TotalFactura"), "TOTALFACTURA"},
             {QStringLiteral("CodigoProveedor"), "CODIGOPROVEEDOR"},
             {QStringLiteral("NombreProveedor"), "NOMBREPROVEEDOR"},
             {QStringLiteral("Contabilizado"), "CONTABILIZADO"}},
            EmpatesSeleccion};
}

} // namespace

void AbrirSeleccionFacturas(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                            int IdEmpresa, SeleccionDiferida& Seleccion)
{
    AbrirSobreConsulta(Seleccion, SeleccionDe(Tipo, Rango, IdEmpresa));
}

void CargarSeleccionFacturas(TipoFacturasCompras Tipo, const RangoFacturasCompras& Rango,
                             int IdEmpresa, db::MemoryData& Seleccion)
{
    CargarDesdeConsulta(Seleccion, SeleccionDe(Tipo, Rango, IdEmpresa));
}

std::optional<TipoFacturasCompras> PestanaDeTraspasoGuardado(int IdTraspaso)
{
    const auto q = AbrirConsultaGestion(QStringLiteral("qOrigenTraspaso"),
                                        QStringLiteral("select distinct ORIGENDATOS from LINEASTRASPASOCONTABLE\n"
                                                       "where TRASPASOCONTABLE = :ID and ORIGENDATOS in ('C', 'I')"),
                                        QStringLiteral("ID"), IdTraspaso);
    std::optional<TipoFacturasCompras> pestana;
    for (q->First(); !q->Eof(); q->Next()) {
        if (pestana)
            return std::nullopt;
        pestana = q->Fields(0).AsString() == QLatin1String("I") ? TipoFacturasCompras::Gastos
                                                                 : TipoFacturasCompras::Compras;
    }
    return pestana;
}

QString ConsultaProveedorFactura(TipoFacturasCompras Tipo)
{
    return Tipo == TipoFacturasCompras::Compras
               ? QStringLiteral("select P.NOMBRE from FACTURASCOMPRA F\n"
                                "inner join PROVEEDORES P on P.IDPROVEEDORES = F.PROVEEDOR\n"
                                "where F.IDFACTURASCOMPRA = :ID")
               : QStringLiteral("select P.NOMBRE from FACTURASGASTOS G\n"
                                "inner join EXPEDICIONES X on X.IDEXPEDICIONES = G.EXPEDICIONES\n"
                                "inner join PROVEEDORES P on P.IDPROVEEDORES = X.PROVEEDOR\n"
                                "where G.IDFACTURASGASTOS = :ID");
}
