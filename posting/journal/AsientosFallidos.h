#pragma once

#include "MotivoFallo.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Asentra {

// The entries of a run that could not be written, gathered by motive so that a failure many
// documents share is told once, when the run ends: one notice per motive, in the order the
// motives were first met. A motive of one entry names its documents as the run always did; one
// of several counts the documents and names the first few.
class AsientosFallidos {
public:
    // The entry of `documentos` could not be written for `motivo`; entries go together when
    // their motives' text and group (without a group: detail) are the same.
    void Anotar(const QStringList& documentos, const Motivo& motivo);
    QStringList Avisos() const;
    // How many documents were left unposted.
    qsizetype Documentos() const;

private:
    struct Fallo {
        Motivo motivo;
        std::vector<QStringList> asientos;
    };
    std::vector<Fallo> m_fallos;
};

} // namespace Asentra
