#include "SeleccionVentas.h"

#include "ModuloDatos.h"
#include "IntervaloDocumentos.h"
#include "RangoNumerosFactura.h"
#include "run/SeleccionConsulta.h"

#include "db/IBQuery.h"
#include "db/IBSQL.h"
#include "db/DataSet.h"

#include <QDateTime>


namespace {

// Conditions shared by the candidates and the range ends; their parameters are set by
// AsignarParametros.
QString Condiciones(const FiltroVentas& f, bool fechas)
{
    QString w = QStringLiteral("where FV.EMPRESA = :ParEmpresa\n");
    const QString intervalo =
        CondicionIntervalo(IntervaloVentas(f), QStringLiteral("S.CODIGO"), QStringLiteral("FV.NUMERO"));
    if (!intervalo.isEmpty())
        w += QStringLiteral("and ") + intervalo + QLatin1Char('\n');
    if (f.Estado != 2)
        w += QStringLiteral("and FV.CONTABILIZADO = :ParContabilizado\n");
    // Whole days on both sides, whatever the time of the invoice.
    if (fechas && !f.FechasTodas)
        w += QStringLiteral(
            "and FV.FECHAALTAFACTURA >= :ParFechaInicio and FV.FECHAALTAFACTURA < :ParFechaFin\n");
    return w;
}

template <class Consulta>
void AsignarParametros(Consulta& q, const FiltroVentas& f, bool fechas)
{
    q.ParamByName(QStringLiteral("ParEmpresa")).SetAsInteger(f.IdEmpresa);
    AsignarIntervalo(q, IntervaloVentas(f));
    if (f.Estado != 2)
        q.ParamByName(QStringLiteral("ParContabilizado")).SetAsInteger(f.Estado);
    if (fechas && !f.FechasTodas) {
        q.ParamByName(QStringLiteral("ParFechaInicio")).SetAsDateTime(QDateTime(f.FechaInicial, QTime(0, 0)));
        q.ParamByName(QStringLiteral("ParFechaFin"))
            .SetAsDateTime(QDateTime(f.FechaFinal.addDays(1), QTime(0, 0)));
    }
}

const QString Tablas = QStringLiteral(
    "from SERIESFACTURAS S\n"
    "join FACTURASVENTA FV on FV.SERIEFACTURA = S.IDSERIESFACTURAS\n"
    "join CLIENTES C on FV.CLIENTE = C.IDCLIENTES\n");
const QString Desde = Tablas + QStringLiteral("join EMPRESAS E on FV.EMPRESA = E.IDEMPRESAS\n");

// The pickers list the candidates by series and number.
const QString PorSerieYNumero = QStringLiteral("order by S.CODIGO, FV.NUMERO");

// The selection shows them by date, series and number, the series compared without regard to
// case as the system's in-memory sorting compares texts (folded to lower case, so that "_"
// still comes before the letters); codes that differ only in case, and whole ties, keep a
// fixed order. The engine reads the rows by date through the company's index on it (with the
// posting state), so that the first screen reads a screen of rows and not the whole year; the
// invoices of one date are put in order as they are read. It does not join EMPRESAS: the
// company's id is a condition on the invoices, and joined to that table the engine would start
// from it and sort the whole year first.
const QString PorFecha = QStringLiteral("order by FV.FECHAALTAFACTURA");
const OrdenEmpates EmpatesPorFecha = EmpatesPorSerieYNumero("FECHAALTAFACTURA", false, "IDFACTURASVENTA");

QString SqlCandidatos(const FiltroVentas& Filtro, const QString& De, const QString& Orden)
{
    return QStringLiteral("select S.CODIGO, S.NOMBRE, FV.NUMERO, FV.IDFACTURASVENTA,\n"
                          "  FV.FECHAALTAFACTURA, FV.TOTALFACTURA, C.NOMBRE as NOMBRECLIENTE,\n"
                          "  C.CODIGO as CODIGOCLIENTE, FV.CONTABILIZADO\n")
           + De + Condiciones(Filtro, true) + Orden;
}

} // namespace

IntervaloDocumentos IntervaloVentas(const FiltroVentas& Filtro)
{
    const auto extremo = [&Filtro](const QString& Serie, const QString& Numero) {
        ExtremoIntervalo e;
        if (!Filtro.SeriesTodas)
            e.Serie = Serie.trimmed();
        if (!Filtro.FacturasTodas)
            e.Numero = NumeroFactura(Numero);
        return e;
    };
    return {extremo(Filtro.SerieDesde, Filtro.FacturaDesde), extremo(Filtro.SerieHasta, Filtro.FacturaHasta)};
}

void AbrirCandidatosVentas(db::IBQuery& Candidatos, const FiltroVentas& Filtro)
{
    Candidatos.Close();
    Candidatos.SetDatabase(&Datos->IBDatabase);
    Candidatos.SetTransaction(&Datos->Transaccion);
    Candidatos.SQL().SetText(SqlCandidatos(Filtro, Desde, PorSerieYNumero));
    AsignarParametros(Candidatos, Filtro, true);
    Candidatos.Open();
}

void DeclararSeleccionVentas(db::DataSet& Seleccion)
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

void AbrirSeleccionVentas(const FiltroVentas& Filtro, SeleccionDiferida& Seleccion)
{
    AbrirSobreConsulta(Seleccion, {QStringLiteral("qCandidatosVentas"), SqlCandidatos(Filtro, Tablas, PorFecha),
                                   [Filtro](db::IBQuery& q) { AsignarParametros(q, Filtro, true); },
                                   {{QStringLiteral("Codigo"), "CODIGO"},
                                    {QStringLiteral("Nombre"), "NOMBRE"},
                                    {QStringLiteral("Numero"), "NUMERO"},
                                    {QStringLiteral("IdFacturasVenta"), "IDFACTURASVENTA"},
                                    {QStringLiteral("FechaAltaFactura"), "FECHAALTAFACTURA"},
                                    {QStringLiteral("TotalFactura"), "TOTALFACTURA"},
                                    {QStringLiteral("CodigoCliente"), "CODIGOCLIENTE"},
                                    {QStringLiteral("NombreCliente"), "NOMBRECLIENTE"},
                                    {QStringLiteral("Contabilizado"), "CONTABILIZADO"}},
                                   EmpatesPorFecha});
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
                        + Condiciones(Filtro, false) + orden);
        AsignarParametros(q, Filtro, false);
        q.ExecQuery();
        (inicio ? e.Inicio : e.Fin) = q.Eof() ? 0 : q.Fields(0).AsInteger();
        q.Close();
    }
    return e;
}
