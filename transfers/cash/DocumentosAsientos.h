#pragma once

#include "ApunteCaja.h"

#include "run/AvisoDejados.h"
#include "run/ReclamoDocumentos.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The source documents of a cash run by entry, for the notices that name an entry: an entry
// of one document is named as that document, one that gathers many (one bank line per account
// and day, one fixed counterpart) by how many it holds and its first document.
class DocumentosAsientos {
public:
    // The row that says whether a source the run claims is posted, read without claiming it;
    // nothing for a source the run does not claim (a repetition the person asked for).
    using Lectura = std::function<std::optional<FuenteReclamo>(const DocumentoTraspasado&)>;

    // Documentos must outlive this object; their entries run from 1 to Asientos.
    DocumentosAsientos(const std::vector<DocumentoTraspasado>& Documentos, int Asientos);

    QString Nombre(int Asiento) const;
    // The rows the run claims for an entry, in the order of its documents: those `Reclamar`
    // gives (none for a source the run does not claim). Made when asked, so that a run keeps
    // none of them for its 100,000 entries.
    std::vector<FuenteReclamo> Fuentes(int Asiento, const Lectura& Reclamar) const;
    // Of an entry the claim found posted by another run or gone: its documents another run
    // posted and those deleted (as the database holds them now, on the management connection of
    // Datos) and how many of the others it claims go to the next run with them. Throws what the
    // reading throws.
    DejadoContabilizado Dejado(int Asiento, const Lectura& Leer) const;

private:
    // The positions in m_documentos of an entry's documents (none for an entry out of range).
    std::span<const std::size_t> documentosDe(int Asiento) const;

    const std::vector<DocumentoTraspasado>& m_documentos;
    // The entries' documents as two arrays, not one vector per entry (a run holds 100,000):
    // entry a's positions are m_posiciones[m_inicio[a]] up to m_posiciones[m_inicio[a + 1]].
    std::vector<std::size_t> m_inicio;
    std::vector<std::size_t> m_posiciones;
};
