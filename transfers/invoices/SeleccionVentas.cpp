#include "SeleccionVentas.h"

#include "ModuloDatos.h"
#include "CodigoComparable.h"

#include "db/IBQuery.h"
#include "db/IBSQL.h"
#include "db/MemoryData.h"

#include <QDateTime>

#include <limits>
#include <utility>

namespace {

// Conditions shared by the candidates and the range ends; their parameters are set by
// AsignarParametros.
QString Condiciones(const FiltroVentas& f, bool fechas, bool numeros)
{
    QString w = QStringLiteral("where FV.EMPRESA = :ParEmpresa\n");
    if (!f.SeriesTodas)
        w += QStringLiteral("and ")
             + CondicionRangoCodigos(QStringLiteral("S.CODIGO"), QStringLiteral("ParSerieDesde"),
                                     QStringLiteral("ParSerieHasta"))
             + QLatin1Char('\n');
    if (f.Estado != 2)
        w += QStringLiteral("and FV.CONTABILIZADO = :ParContabilizado\n");
    // Whole days on both sides, whatever the time of the invoice.
    if (fechas && !f.FechasTodas)
        w += QStringLiteral(
            "and FV.FECHAALTAFACTURA >= :ParFechaInicio and FV.FECHAALTAFACTURA < :ParFechaFin\n");
    if (numeros && !f.FacturasTodas)
        w += QStringLiteral("and FV.NUMERO between :ParNumeroDesde and :ParNumeroHasta\n");
    return w;
}

template <class Consulta>
void AsignarParametros(Consulta& q, const FiltroVentas& f, bool fechas, bool numeros)
{
    q.ParamByName(QStringLiteral("ParEmpresa")).SetAsInteger(f.IdEmpresa);
    if (!f.SeriesTodas) {
        q.ParamByName(QStringLiteral("ParSerieDesde")).SetAsString(ValorCodigoComparable(f.SerieDesde));
        q.ParamByName(QStringLiteral("ParSerieHasta")).SetAsString(ValorCodigoComparable(f.SerieHasta));
    }
    if (f.Estado != 2)
        q.ParamByName(QStringLiteral("ParContabilizado")).SetAsInteger(f.Estado);
    if (fechas && !f.FechasTodas) {
        q.ParamByName(QStringLiteral("ParFechaInicio")).SetAsDateTime(QDateTime(f.FechaInicial, QTime(0, 0)));
        q.ParamByName(QStringLiteral("ParFechaFin"))
            .SetAsDateTime(QDateTime(f.FechaFinal.addDays(1), QTime(0, 0)));
    }
    if (numeros && !f.FacturasTodas) {
        q.ParamByName(QStringLiteral("ParNumeroDesde")).SetAsInteger(NumeroFactura(f.FacturaDesde).value_or(0));
        q.ParamByName(QStringLiteral("ParNumeroHasta")).SetAsInteger(NumeroFactura(f.FacturaHasta).value_or(0));
    }
}

const QString Desde = QStringLiteral(
    "from SERIESFACTURAS S\n"
    "join FACTURASVENTA FV on FV.SERIEFACTURA = S.IDSERIESFACTURAS\n"
    "join CLIENTES C on FV.CLIENTE = C.IDCLIENTES\n"
    "join EMPRESAS E on FV.EMPRESA = E.IDEMPRESAS\n");

} // namespace

std::optional<int> NumeroFactura(const QString& Texto)
{
    bool ok = false;
    const qlonglong n = Texto.trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

void AbrirCandidatosVentas(db::IBQuery& Candidatos, const FiltroVentas& Filtro)
{
    Candidatos.Close();
    Candidatos.SetDatabase(&Datos->IBDatabase);
    Candidatos.SetTransaction(&Datos->Transaccion);
    Candidatos.SQL().SetText(
        QStringLiteral("select S.CODIGO, S.NOMBRE, FV.NUMERO, FV.IDFACTURASVENTA,\n"
                       "  FV.FECHAALTAFACTURA, FV.TOTALFACTURA, C.NOMBRE as NOMBRECLIENTE,\n"
                       "  C.CODIGO as CODIGOCLIENTE, FV.CONTABILIZADO\n")
        + Desde + Condiciones(Filtro, true, false) + QStringLiteral("order by S.CODIGO, FV.NUMERO"));
    AsignarParametros(Candidatos, Filtro, true, false);
    Candidatos.Open();
}

void DeclararSeleccionVentas(db::MemoryData& Seleccion)
{
    Seleccion.AddField(QStringLiteral("Codigo"), db::FieldType::String, 4);
    Seleccion.AddField(QStringLiteral("Numero"), db::FieldType::Integer);
    Seleccion.AddField(QStringLiteral("NombreCliente"), db::FieldType::String, 128);
    Seleccion.AddField(QStringLiteral("TotalFactura"), db::FieldType::Float);
    Seleccion.AddField(QStringLiteral("Contabilizado"), db::FieldType::SmallInt);
    Seleccion.AddField(QStringLiteral("FechaAltaFactura"), db::FieldType::DateTime);
    Seleccion.AddField(QStringLiteral("IdFacturasVenta"), db::FieldType::Integer);
    Seleccion.AddField(QStringLiteral("CodigoCliente"), db::FieldType::String, 7);
    Seleccion.AddField(QStringLiteral("Nombre"), db::FieldType::String, 35);
}

int CargarSeleccionVentas(db::DataSet& Candidatos, db::MemoryData& Seleccion,
                          const FiltroVentas& Filtro)
{
    if (!Seleccion.Active())
        Seleccion.Open();
    Seleccion.EmptyTable();
    const auto codigo = [&] { return Candidatos.FieldByName(QStringLiteral("CODIGO")).AsString(); };
    const auto numero = [&] { return Candidatos.FieldByName(QStringLiteral("NUMERO")).AsString(); };
    // The walk starts at the "from" invoice when the candidates hold it.
    bool desde = false;
    for (Candidatos.First(); !Candidatos.Eof(); Candidatos.Next())
        if (codigo() == Filtro.SerieDesde && numero() == Filtro.FacturaDesde) {
            desde = true;
            break;
        }
    if (!desde)
        Candidatos.First();
    // A typed range is a range of numbers in every series the page takes, whatever the walk's
    // ends: the ends match only a (series, number) pair the candidates hold.
    const std::optional<std::pair<int, int>> numeros =
        Filtro.FacturasTodas ? std::nullopt
                             : std::optional(std::pair(NumeroFactura(Filtro.FacturaDesde).value_or(0),
                                                       NumeroFactura(Filtro.FacturaHasta).value_or(0)));
    const auto enRango = [&] {
        const int n = Candidatos.FieldByName(QStringLiteral("NUMERO")).AsInteger();
        return !numeros || (n >= numeros->first && n <= numeros->second);
    };
    int filas = 0;
    Seleccion.DisableControls();
    for (; !Candidatos.Eof(); Candidatos.Next()) {
        if (!enRango())
            continue;
        Seleccion.Append();
        const struct {
            const char* destino;
            const char* origen;
        } campos[] = {{"Codigo", "CODIGO"},
                      {"Nombre", "NOMBRE"},
                      {"Numero", "NUMERO"},
                      {"IdFacturasVenta", "IDFACTURASVENTA"},
                      {"FechaAltaFactura", "FECHAALTAFACTURA"},
                      {"TotalFactura", "TOTALFACTURA"},
                      {"CodigoCliente", "CODIGOCLIENTE"},
                      {"NombreCliente", "NOMBRECLIENTE"},
                      {"Contabilizado", "CONTABILIZADO"}};
        for (const auto& c : campos)
            Seleccion.FieldByName(QLatin1String(c.destino))
                .SetValue(Candidatos.FieldByName(QLatin1String(c.origen)).Value());
        Seleccion.Post();
        ++filas;
        if (codigo() == Filtro.SerieHasta && numero() == Filtro.FacturaHasta)
            break;
    }
    Seleccion.EnableControls();
    Seleccion.SortOnFields(QStringLiteral("FechaAltaFactura;Codigo;Numero"));
    Seleccion.First();
    return filas;
}

ExtremosVentas ExtremosRangoVentas(const FiltroVentas& Filtro)
{
    ExtremosVentas e;
    for (const bool inicio : {true, false}) {
        db::IBSQL q;
        q.SetDatabase(&Datos->IBDatabase);
        q.SetTransaction(&Datos->Transaccion);
        const QString orden = inicio ? QStringLiteral("order by S.CODIGO, FV.NUMERO")
                                     : QStringLiteral("order by S.CODIGO desc, FV.NUMERO desc");
        q.SQL().SetText(QStringLiteral("select first 1 FV.IDFACTURASVENTA\n") + Desde
                        + Condiciones(Filtro, false, true) + orden);
        AsignarParametros(q, Filtro, false, true);
        q.ExecQuery();
        (inicio ? e.Inicio : e.Fin) = q.Eof() ? 0 : q.Fields(0).AsInteger();
        q.Close();
    }
    return e;
}
