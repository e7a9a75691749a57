#include "MarcadoCaja.h"

#include "ModuloDatos.h"

#include "db/IBQuery.h"

namespace MarcadoCaja {

namespace {

void Ejecutar(const char* Sql, int Id)
{
    db::IBQuery q(QStringLiteral("qActualizarContabilizado"));
    q.SetDatabase(&Datos->IBDatabase);
    q.SetTransaction(&Datos->Transaccion);
    q.SQL().SetText(QString::fromLatin1(Sql));
    q.ParamByName(QStringLiteral("ParDocumento")).SetAsInteger(Id);
    q.ExecSQL();
}

} // namespace

void MarcarPagos(const std::vector<DocumentoTraspasado>& Documentos)
{
    for (const DocumentoTraspasado& d : Documentos)
        Ejecutar("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSPAGO = :ParDocumento",
                 d.IdDocumento);
}

void MarcarCobros(const std::vector<DocumentoTraspasado>& Documentos)
{
    for (const DocumentoTraspasado& d : Documentos) {
        if (d.Procedencia == 0) {
            Ejecutar("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 "
                     "WHERE IDDOCUMENTOSCOBRO = :ParDocumento",
                     d.IdDocumento);
            Ejecutar("UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
                     "WHERE DOCUMENTOORIGENCOBRO = :ParDocumento",
                     d.IdDocumento);
        } else {
            Ejecutar("UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
                     "WHERE IDMOVIMIENTOSCOBRO = :ParDocumento",
                     d.IdDocumento);
        }
    }
}

} // namespace MarcadoCaja
