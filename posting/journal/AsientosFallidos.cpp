/*
 * Collects the entries a run could not write, grouped under the motive of their failure, and turns
 * each group into one notice. Anotar adds an entry's documents to the group whose motive key
 * matches, or opens a new group at the end. Avisos therefore gives the notices in the order the
 * motives were first met, and Documentos counts every document of every entry.
 */
#include "AsientosFallidos.h"

#include "ListaDocumentos.h"

#include <algorithm>

namespace Asentra {

namespace {

QString avisoDeUno(const QStringList& documentos)
{
    return QStringLiteral("No se ha podido grabar ")
           + (documentos.size() == 1 ? QStringLiteral("el Asiento del documento ")
                                     : QStringLiteral("el Asiento de los documentos "))
           + documentos.join(QStringLiteral(", ")) + QStringLiteral(" en el Diario y no será Importado.");
}

QString avisoDeVarios(const QStringList& documentos)
{
    return QStringLiteral("No se han podido grabar en el Diario los Asientos de estos %1 documentos, y no serán "
                          "Importados:\r\n\r\n")
               .arg(documentos.size())
           + ListaDocumentosNombrados(documentos, QStringLiteral("\r\n"));
}

} // namespace

void AsientosFallidos::Anotar(const QStringList& documentos, const Motivo& motivo)
{
    const auto clave = [](const Motivo& m) {
        // The key is the text, then the group, or the detail only when the group is empty. Two
        // motives with equal text and group therefore merge even if their details differ.
        return m.texto + QLatin1Char('\n') + (m.grupo.isEmpty() ? m.detalle : m.grupo);
    };
    const auto mismo = std::find_if(m_fallos.begin(), m_fallos.end(),
                                    [&](const Fallo& f) { return clave(f.motivo) == clave(motivo); });
    if (mismo != m_fallos.end())
        mismo->asientos.push_back(documentos);
    else
        m_fallos.push_back({motivo, {documentos}});
}

QStringList AsientosFallidos::Avisos() const
{
    QStringList avisos;
    for (const Fallo& f : m_fallos) {
        QStringList documentos;
        for (const QStringList& asiento : f.asientos)
            documentos << asiento;
        // The wording is chosen by the number of entries, not documents: a single entry holding
        // documents A and B still gets the single-entry wording.
        const QString aviso = f.asientos.size() == 1 ? avisoDeUno(documentos) : avisoDeVarios(documentos);
        avisos << ConMotivo(aviso, f.motivo);
    }
    return avisos;
}

qsizetype AsientosFallidos::Documentos() const
{
    qsizetype n = 0;
    for (const Fallo& f : m_fallos)
        for (const QStringList& asiento : f.asientos)
            n += asiento.size();
    return n;
}

} // namespace Asentra
