#include "run/AvisoDejados.h"

#include "ListaDocumentos.h"

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

QString parrafo(const QStringList& Documentos, const QString& Uno, const QString& Varios)
{
    return ParrafoDocumentos(Documentos, Uno, Varios, kFinLinea);
}

QString acompanantes(int Contabilizados, int ProximoTraspaso)
{
    const QString con = Contabilizados == 1 ? QStringLiteral("Con él") : QStringLiteral("Con ellos");
    if (ProximoTraspaso == 1)
        return con + QStringLiteral(" no se ha traspasado otro documento que iba en el mismo asiento; "
                                    "quedará para el próximo traspaso.");
    return con + QStringLiteral(" no se han traspasado otros %1 documentos que iban en el mismo asiento; "
                                "quedarán para el próximo traspaso.")
                     .arg(ProximoTraspaso);
}

} // namespace

QString AvisoDocumentosDejados(const QStringList& Contabilizados, const QStringList& EnUso,
                               int ProximoTraspaso, const QStringList& Borrados,
                               const QStringList& DelAnterior)
{
    QStringList partes;
    if (!DelAnterior.isEmpty())
        partes << parrafo(DelAnterior,
                          QStringLiteral("No se ha traspasado, porque ya lo entregó un traspaso anterior que no "
                                         "llegó a terminar; se ha marcado ahora como contabilizado, como parte de "
                                         "ese traspaso:"),
                          QStringLiteral("No se han traspasado estos %1 documentos, porque ya los entregó un "
                                         "traspaso anterior que no llegó a terminar; se han marcado ahora como "
                                         "contabilizados, como parte de ese traspaso:"));
    if (!Contabilizados.isEmpty())
        partes << parrafo(
            Contabilizados,
            QStringLiteral("No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:"),
            QStringLiteral("No se han traspasado estos %1 documentos, porque otro puesto los ha "
                           "contabilizado mientras tanto:"));
    if (!Borrados.isEmpty())
        partes << parrafo(Borrados,
                          QStringLiteral("No se ha traspasado, porque ya no está en la base de datos:"),
                          QStringLiteral("No se han traspasado estos %1 documentos, porque ya no están en la "
                                         "base de datos:"));
    // Those that went out with the posted or deleted ones follow both lists.
    const int salidos = int(Contabilizados.size() + Borrados.size());
    if (salidos > 0 && ProximoTraspaso > 0)
        partes.back() += kFinLinea + kFinLinea + acompanantes(salidos, ProximoTraspaso);
    if (!EnUso.isEmpty())
        partes << parrafo(EnUso,
                          QStringLiteral("No se ha traspasado, porque otro usuario lo tenía en uso; "
                                         "quedará para el próximo traspaso:"),
                          QStringLiteral("No se han traspasado estos %1 documentos, porque otro usuario "
                                         "los tenía en uso; quedarán para el próximo traspaso:"));
    return partes.join(kFinLinea + kFinLinea);
}
