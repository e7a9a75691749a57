#include "MarcadoLineas.h"

#include "db/IBSQL.h"

#include <optional>
#include <utility>

namespace {

void Preparar(db::IBSQL& q, db::IBDatabase& base, db::IBTransaction& transaccion, const QString& sql)
{
    q.SetDatabase(&base);
    q.SetTransaction(&transaccion);
    q.SQL().SetText(sql);
}

// The two integer columns of the one row a select over the lines of transfer IdTraspaso
// (its parameter :IdTraspaso) gives; a NULL column reads as nothing.
std::pair<std::optional<int>, std::optional<int>>
DosEnterosDeLasLineas(db::IBDatabase& base, db::IBTransaction& transaccion, int IdTraspaso, const QString& sql)
{
    db::IBSQL q;
    Preparar(q, base, transaccion, sql);
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    const auto valor = [&q](int columna) {
        const db::Param& campo = q.Fields(columna);
        return campo.IsNull() ? std::nullopt : std::optional<int>(campo.AsInteger());
    };
    std::pair<std::optional<int>, std::optional<int>> par{valor(0), valor(1)};
    q.Close();
    return par;
}

} // namespace

std::vector<std::pair<int, int>> TramosDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                                               const LineasEntregadas& Lineas)
{
    if (!Lineas.TodasPendientes())
        return Lineas.Tramos();
    const auto [desde, hasta] =
        DosEnterosDeLasLineas(Base, Transaccion, IdTraspaso,
                       QStringLiteral("select min(IDLINEASTRASPASOCONTABLE), max(IDLINEASTRASPASOCONTABLE)\n"
                                      "from LINEASTRASPASOCONTABLE\n"
                                      "where (STATUS = 0) and (TRASPASOCONTABLE = :IdTraspaso)"));
    if (!desde || !hasta)
        return {};
    return {{*desde, *hasta}};
}

int MarcarLineasEntregadas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                            const LineasEntregadas& Lineas)
{
    return MarcarTramosDeLineas(Base, Transaccion, IdTraspaso, TramosDeLineas(Base, Transaccion, IdTraspaso, Lineas));
}

int MarcarTramosDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                         const std::vector<std::pair<int, int>>& Tramos)
{
    if (Tramos.empty())
        return 0;
    // The lines are found by the range of their key; the transfer is only checked ("+ 0"):
    // through its index, whose one value every line of a run shares, the update grew much
    // faster than the run (ten times the lines took sixty times as long).
    db::IBSQL q;
    Preparar(q, Base, Transaccion,
             QStringLiteral("update LINEASTRASPASOCONTABLE set STATUS = 1\n"
                            "where (IDLINEASTRASPASOCONTABLE between :Desde and :Hasta)\n"
                            "and (TRASPASOCONTABLE + 0 = :IdTraspaso) and (STATUS = 0)"));
    return EjecutarPorTramos(q, Tramos, IdTraspaso);
}

int EjecutarPorTramos(db::IBSQL& Sentencia, const std::vector<std::pair<int, int>>& Tramos, int IdTraspaso)
{
    int filas = 0;
    for (const auto& [desde, hasta] : Tramos) {
        Sentencia.ParamByName(QStringLiteral("Desde")).SetAsInteger(desde);
        Sentencia.ParamByName(QStringLiteral("Hasta")).SetAsInteger(hasta);
        Sentencia.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        Sentencia.ExecQuery();
        filas += static_cast<int>(Sentencia.RowsAffected());
    }
    return filas;
}

bool TraspasoMarcado(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    const auto [lineas, pendientes] =
        DosEnterosDeLasLineas(Base, Transaccion, IdTraspaso,
                       QStringLiteral("select count(*), count(nullif(STATUS, 1))\n"
                                      "from LINEASTRASPASOCONTABLE\n"
                                      "where (TRASPASOCONTABLE = :IdTraspaso)"));
    return lineas.value_or(0) > 0 && pendientes.value_or(0) == 0;
}
