#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Asentra {

// The documents a run refused before writing their entries (no date, a date outside the year
// or in a blocked period), gathered by cause so that a cause many documents share is told once,
// when the run ends: a cause of one document by that document's own notice, one of several
// counted, with the first five named.
class RechazosDocumento {
public:
    // How a cause is told of several documents: its heading ("%1" for how many; the list of
    // documents follows it) and what follows the list (may be empty).
    struct Causa {
        QString Varios;
        QString Cierre;
    };
    // `documento` (as notices name it) refused for `causa` (told by the text of its heading),
    // `aviso` being its notice alone.
    void Anotar(const Causa& causa, const QString& documento, const QString& aviso);
    // One notice per cause, in the order the causes were first met.
    QStringList Avisos() const;

private:
    struct Rechazo {
        Causa causa;
        QStringList documentos;
        QString avisoDeUno;
    };
    std::vector<Rechazo> m_rechazos;
};

} // namespace Asentra
