/*
 * Groups refused documents by the heading text of their cause and turns each group into one
 * notice, in first-seen order. A lone document keeps its own notice.
 */
#include "RechazosDocumento.h"

#include "ListaDocumentos.h"

#include <algorithm>

namespace Asentra {

void RechazosDocumento::Anotar(const Causa& causa, const QString& documento, const QString& aviso)
{
    // Causes match on heading alone. For a later cause with the same heading, only its document is
    // added: its Cierre and its lone notice are dropped.
    const auto misma = std::find_if(m_rechazos.begin(), m_rechazos.end(),
                                    [&](const Rechazo& r) { return r.causa.Varios == causa.Varios; });
    if (misma != m_rechazos.end())
        misma->documentos << documento;
    else
        m_rechazos.push_back({causa, {documento}, aviso});
}

QStringList RechazosDocumento::Avisos() const
{
    const QString salto = QStringLiteral("\r\n");
    QStringList avisos;
    for (const Rechazo& r : m_rechazos) {
        if (r.documentos.size() == 1) {
            avisos << r.avisoDeUno;
            continue;
        }
        QString aviso = ParrafoDocumentos(r.documentos, QString(), r.causa.Varios, salto);
        if (!r.causa.Cierre.isEmpty())
            aviso += salto + salto + r.causa.Cierre;
        avisos << aviso;
    }
    return avisos;
}

} // namespace Asentra
