#include "MarcadoCaja.h"

#include "LineasEntregadas.h"
#include "ModuloDatos.h"

#include "db/IBSQL.h"
#include "db/IBTransaction.h"

#include <optional>

namespace MarcadoCaja {

namespace {

// Runs Sql (parameters :Desde and :Hasta) once per run of consecutive ids of Ids, on one
// prepared statement: every id of a run is one of Ids, so the ranges mark exactly those.
void PorTramos(db::IBTransaction& Transaccion, const char* Sql, std::vector<int> Ids)
{
    if (Ids.empty())
        return;
    db::IBSQL q;
    q.SetDatabase(&Datos->IBDatabase);
    q.SetTransaction(&Transaccion);
    q.SQL().SetText(QString::fromLatin1(Sql));
    db::Param& desde = q.ParamByName(QStringLiteral("Desde"));
    db::Param& hasta = q.ParamByName(QStringLiteral("Hasta"));
    for (const auto& [primero, ultimo] : TramosConsecutivos(std::move(Ids))) {
        desde.SetAsInteger(primero);
        hasta.SetAsInteger(ultimo);
        q.ExecQuery();
    }
}

// The ids of the sources of one origin, or of all of them.
std::vector<int> Ids(const std::vector<DocumentoTraspasado>& Documentos,
                     std::optional<int> Procedencia = std::nullopt)
{
    std::vector<int> ids;
    ids.reserve(Documentos.size());
    for (const DocumentoTraspasado& d : Documentos)
        if (!Procedencia || d.Procedencia == *Procedencia)
            ids.push_back(d.IdDocumento);
    return ids;
}

} // namespace

void MarcarPagos(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion)
{
    PorTramos(Transaccion, "UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 "
              "WHERE IDDOCUMENTOSPAGO BETWEEN :Desde AND :Hasta",
              Ids(Documentos));
}

void MarcarCobros(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion)
{
    const std::vector<int> documentos = Ids(Documentos, 0);
    PorTramos(Transaccion, "UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 "
              "WHERE IDDOCUMENTOSCOBRO BETWEEN :Desde AND :Hasta",
              documentos);
    PorTramos(Transaccion, "UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
              "WHERE DOCUMENTOORIGENCOBRO BETWEEN :Desde AND :Hasta",
              documentos);
    PorTramos(Transaccion, "UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
              "WHERE IDMOVIMIENTOSCOBRO BETWEEN :Desde AND :Hasta",
              Ids(Documentos, 1));
}

FuenteReclamo LecturaPago(const DocumentoTraspasado& Documento)
{
    return {QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO "
                           "WHERE IDDOCUMENTOSPAGO = :Id"),
            Documento.IdDocumento};
}

FuenteReclamo LecturaCobro(const DocumentoTraspasado& Documento)
{
    if (Documento.Procedencia == 0)
        return {QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO "
                               "WHERE IDDOCUMENTOSCOBRO = :Id"),
                Documento.IdDocumento};
    return {QStringLiteral("SELECT IIF(CONTABILIZADO = 'C', 1, 0) FROM MOVIMIENTOSCOBRO "
                           "WHERE IDMOVIMIENTOSCOBRO = :Id"),
            Documento.IdDocumento};
}

namespace {

FuenteReclamo ConBloqueo(FuenteReclamo Lectura)
{
    Lectura.Sql += QStringLiteral(" WITH LOCK");
    return Lectura;
}

} // namespace

FuenteReclamo ReclamoPago(const DocumentoTraspasado& Documento)
{
    return ConBloqueo(LecturaPago(Documento));
}

FuenteReclamo ReclamoCobro(const DocumentoTraspasado& Documento)
{
    return ConBloqueo(LecturaCobro(Documento));
}

} // namespace MarcadoCaja
