#include "MarcadoLineas.h"

#include "db/IBSQL.h"

namespace {

void Preparar(db::IBSQL& q, db::IBDatabase& base, db::IBTransaction& transaccion, const QString& sql)
{
    q.SetDatabase(&base);
    q.SetTransaction(&transaccion);
    q.SQL().SetText(sql);
}

} // namespace

int MarcarLineasEntregadas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                            const LineasEntregadas& Lineas)
{
    std::vector<std::pair<int, int>> tramos = Lineas.Tramos();
    if (Lineas.TodasPendientes()) {
        db::IBSQL extremos;
        Preparar(extremos, Base, Transaccion,
                 QStringLiteral("select min(IDLINEASTRASPASOCONTABLE), max(IDLINEASTRASPASOCONTABLE)\n"
                                "from LINEASTRASPASOCONTABLE\n"
                                "where (STATUS = 0) and (TRASPASOCONTABLE = :IdTraspaso)"));
        extremos.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        extremos.ExecQuery();
        const bool ninguna = extremos.Fields(0).IsNull();
        if (!ninguna)
            tramos = {{extremos.Fields(0).AsInteger(), extremos.Fields(1).AsInteger()}};
        extremos.Close();
        if (ninguna)
            return 0;
    }
    // The lines are found by the range of their key; the transfer is only checked ("+ 0"):
    // through its index, whose one value every line of a run shares, the update grew much
    // faster than the run (ten times the lines took sixty times as long).
    db::IBSQL q;
    Preparar(q, Base, Transaccion,
             QStringLiteral("update LINEASTRASPASOCONTABLE set STATUS = 1\n"
                            "where (IDLINEASTRASPASOCONTABLE between :Desde and :Hasta)\n"
                            "and (TRASPASOCONTABLE + 0 = :IdTraspaso) and (STATUS = 0)"));
    int marcadas = 0;
    for (const auto& [desde, hasta] : tramos) {
        q.ParamByName(QStringLiteral("Desde")).SetAsInteger(desde);
        q.ParamByName(QStringLiteral("Hasta")).SetAsInteger(hasta);
        q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
        q.ExecQuery();
        marcadas += static_cast<int>(q.RowsAffected());
    }
    return marcadas;
}

bool TraspasoMarcado(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso)
{
    db::IBSQL q;
    Preparar(q, Base, Transaccion,
             QStringLiteral("select count(*), count(nullif(STATUS, 1))\n"
                            "from LINEASTRASPASOCONTABLE\n"
                            "where (TRASPASOCONTABLE = :IdTraspaso)"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(IdTraspaso);
    q.ExecQuery();
    const bool marcado = q.Fields(0).AsInteger() > 0 && q.Fields(1).AsInteger() == 0;
    q.Close();
    return marcado;
}
