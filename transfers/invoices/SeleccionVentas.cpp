#include "SeleccionVentas.h"

#include "ModuloDatos.h"
#include "IntervaloDocumentos.h"
#include "RangoNumerosFactura.h"
#include "run/ConsultaAdelante.h"
#include "run/CopiaCampos.h"

#include "db/IBQuery.h"
#include "db/IBSQL.h"
#include "db/MemoryData.h"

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

const QString Desde = QStringLiteral(
    "from SERIESFACTURAS S\n"
    "join FACTURASVENTA FV on FV.SERIEFACTURA = S.IDSERIESFACTURAS\n"
    "join CLIENTES C on FV.CLIENTE = C.IDCLIENTES\n"
    "join EMPRESAS E on FV.EMPRESA = E.IDEMPRESAS\n");

QString SqlCandidatos(const FiltroVentas& Filtro)
{
    return QStringLiteral("select S.CODIGO, S.NOMBRE, FV.NUMERO, FV.IDFACTURASVENTA,\n"
                          "  FV.FECHAALTAFACTURA, FV.TOTALFACTURA, C.NOMBRE as NOMBRECLIENTE,\n"
                          "  C.CODIGO as CODIGOCLIENTE, FV.CONTABILIZADO\n")
           + Desde + Condiciones(Filtro, true) + QStringLiteral("order by S.CODIGO, FV.NUMERO");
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
    Candidatos.SQL().SetText(SqlCandidatos(Filtro));
    AsignarParametros(Candidatos, Filtro, true);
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

int CargarSeleccionVentas(const FiltroVentas& Filtro, db::MemoryData& Seleccion)
{
    if (!Seleccion.Active())
        Seleccion.Open();
    Seleccion.EmptyTable();
    ConsultaAdelante candidatos(QStringLiteral("qCandidatosVentas"));
    candidatos.SetDatabase(&Datos->IBDatabase);
    candidatos.SetTransaction(&Datos->Transaccion);
    candidatos.SQL().SetText(SqlCandidatos(Filtro));
    AsignarParametros(candidatos, Filtro, true);
    candidatos.Open();
    const CopiaCampos copiar(Seleccion, candidatos,
                             {{QStringLiteral("Codigo"), "CODIGO"},
                              {QStringLiteral("Nombre"), "NOMBRE"},
                              {QStringLiteral("Numero"), "NUMERO"},
                              {QStringLiteral("IdFacturasVenta"), "IDFACTURASVENTA"},
                              {QStringLiteral("FechaAltaFactura"), "FECHAALTAFACTURA"},
                              {QStringLiteral("TotalFactura"), "TOTALFACTURA"},
                              {QStringLiteral("CodigoCliente"), "CODIGOCLIENTE"},
                              {QStringLiteral("NombreCliente"), "NOMBRECLIENTE"},
                              {QStringLiteral("Contabilizado"), "CONTABILIZADO"}});
    int filas = 0;
    Seleccion.DisableControls();
    for (; !candidatos.Fin(); candidatos.Avanzar()) {
        Seleccion.Append();
        copiar();
        Seleccion.Post();
        ++filas;
    }
    candidatos.Close();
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
                        + Condiciones(Filtro, false) + orden);
        AsignarParametros(q, Filtro, false);
        q.ExecQuery();
        (inicio ? e.Inicio : e.Fin) = q.Eof() ? 0 : q.Fields(0).AsInteger();
        q.Close();
    }
    return e;
}
