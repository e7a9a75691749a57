#include "Marcado.h"

#include "ModuloDatos.h"
#include "Reintentos.h"

namespace Asentra {

namespace {

// Management statements of the marking, left for the caller to commit: the marks of one
// document stand or fall together. Another posting process may be marking the same rows.
void Marcar(TDatos& datos, const QString& sql, const Parametros& parametros)
{
    TrasEsperar([&] { datos.gestion(sql, parametros); });
}

} // namespace

void MarcarDocumentoContabilizado(TDatos& datos, const QString& origen, int idDocumento, int numero,
                                  const std::vector<int>& idsLineas)
{
    for (const int id : idsLineas)
        Marcar(datos,
               QStringLiteral("UPDATE LINEASTRASPASOCONTABLE SET STATUS = 1 "
                              "WHERE (IDLINEASTRASPASOCONTABLE = :ParIdLinea) AND (STATUS = 0)"),
               {{QStringLiteral("ParIdLinea"), id}});
    if (idDocumento == 0)
        return;
    // Pending lines of the same document in earlier transfers are posted now too. Each line
    // is matched on its own origin: a collections and advances transfer holds both.
    Marcar(datos,
           QStringLiteral("UPDATE LINEASTRASPASOCONTABLE SET STATUS = 1 "
                          "WHERE (STATUS = 0) AND (ORIGENDATOS = :ParOrigen) "
                          "AND (IDDOCUMENTO = :ParIdDocumento) AND (DOCUMENTO = :ParNumeroDocumento)"),
           {{QStringLiteral("ParOrigen"), origen},
            {QStringLiteral("ParIdDocumento"), idDocumento},
            {QStringLiteral("ParNumeroDocumento"), numero}});

    const Parametros id{{QStringLiteral("ParId"), idDocumento}};
    const QString& tipo = datos.Tipo_Traspaso;
    if (tipo == u"V") {
        Marcar(datos, QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = 1 WHERE (IDFACTURASVENTA = :ParId)"), id);
    } else if (tipo == u"C") {
        Marcar(datos, QStringLiteral("UPDATE FACTURASCOMPRA SET CONTABILIZADO = 1 WHERE (IDFACTURASCOMPRA = :ParId)"), id);
    } else if (tipo == u"GA") {
        Marcar(datos, QStringLiteral("UPDATE FACTURASGASTOS SET CONTABILIZADO = 1 WHERE (IDFACTURASGASTOS = :ParId)"), id);
    } else if (tipo == u"PA") {
        Marcar(datos, QStringLiteral("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 WHERE (IDDOCUMENTOSPAGO = :ParId)"), id);
    } else if (tipo == u"CO" || tipo == u"AN" || tipo == u"TO") {
        // The id names a collection movement when its number matches; else a collection document.
        db::IBSQL& q = datos.gestion(QStringLiteral("SELECT IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO "
                                                    "WHERE (IDMOVIMIENTOSCOBRO = :PARIDDOCUMENTO) "
                                                    "AND (NUMEROMOVIMIENTO = :PARNUMERO)"),
                                     {{QStringLiteral("PARIDDOCUMENTO"), idDocumento},
                                      {QStringLiteral("PARNUMERO"), numero}});
        const bool movimiento = !q.Eof();
        q.Close();
        if (movimiento) {
            Marcar(datos, QStringLiteral("UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
                                         "WHERE (IDMOVIMIENTOSCOBRO = :ParId)"), id);
            return;
        }
        // Advances also post the movements that come from the collected document.
        if (tipo != u"CO")
            Marcar(datos, QStringLiteral("UPDATE MOVIMIENTOSCOBRO SET CONTABILIZADO = 'C' "
                                         "WHERE (DOCUMENTOORIGENCOBRO = :ParId)"), id);
        Marcar(datos, QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 "
                                     "WHERE (IDDOCUMENTOSCOBRO = :ParId)"), id);
    }
}

void MarcarRemesaContabilizada(TDatos& datos)
{
    const QString& tipo = datos.Tipo_Traspaso;
    if (tipo != u"RC" && tipo != u"PC" && tipo != u"RP")
        return;
    db::IBSQL& q = datos.gestion(QStringLiteral("SELECT REMESAINICIO FROM TRASPASOCONTABLE "
                                                "WHERE (IDTRASPASOCONTABLE = :ParIdTraspaso)"),
                                 {{QStringLiteral("ParIdTraspaso"), datos.Id_Traspaso}});
    const int remesa = q.Eof() ? 0 : q.FieldByName(QStringLiteral("REMESAINICIO")).AsInteger();
    q.Close();
    if (remesa == 0)
        return;
    const Parametros id{{QStringLiteral("ParId"), remesa}};
    if (tipo == u"RC")
        Marcar(datos, QStringLiteral("UPDATE REMESAS SET TRASPASADACONTABILIDAD = 1 WHERE (IDREMESAS = :ParId)"), id);
    else if (tipo == u"RP")
        Marcar(datos, QStringLiteral("UPDATE REMESASPAGO SET TRASPASADACONTABILIDAD = 1 WHERE (IDREMESASPAGO = :ParId)"), id);
    else
        Marcar(datos, QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO (:ParId)"), id);
    datos.IBTGestion.CommitRetaining();
}

} // namespace Asentra
