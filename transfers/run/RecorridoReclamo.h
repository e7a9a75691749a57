#pragma once

#include "ReclamoDocumentos.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A source row of a claim: the document it belongs to (its position in the claim), its
// statement (by the rank of the statement's text among the claim's) and the row's id.
struct FilaReclamo {
    std::uint32_t Documento = 0;
    std::uint32_t Sentencia = 0;
    int Id = 0;
};

// The source rows of a claim's documents in the one order every run claims in, whatever the
// order of its documents: by statement text, then by id. Runs that never wait for a row while
// holding one later in this order never each hold what the other waits for. The documents are
// asked for one at a time and not kept: only their rows, twelve bytes each.
class FilasReclamo {
public:
    FilasReclamo(std::size_t Cantidad, const std::function<DocumentoReclamado(std::size_t)>& Documento);

    const std::vector<FilaReclamo>& Filas() const { return m_filas; }
    // The statements' texts, by rank.
    const std::vector<QString>& Sentencias() const { return m_sentencias; }

private:
    std::vector<FilaReclamo> m_filas;
    std::vector<QString> m_sentencias;
};

// A claim's walk over its rows, in order, deciding its documents' states (Estados, every one
// Reclamado to begin with: a document stays Reclamado until one of its rows decides otherwise,
// and its later rows are then not tried). `Intentar` tries one row without waiting: nothing
// while another transaction holds it. A walk tries each row once as it goes past it, and only
// the row it stands at again at each Avanzar: a claim of 100,000 documents stays linear however
// many are held.
// Filas and Estados must outlive the walk.
class RecorridoReclamo {
public:
    using Intento = std::function<std::optional<EstadoReclamo>(const FilaReclamo&)>;

    RecorridoReclamo(const FilasReclamo& Filas, std::vector<EstadoReclamo>& Estados, Intento Intentar);

    // Tries every row once, going on past those held, which it remembers; true when none was.
    bool Explorar();
    // Back to the first row, every document Reclamado again, remembering the rows found held:
    // for a claim that let go of what it took.
    void Reiniciar();
    // From where the walk stands, in order, stopping at the first row held (which it
    // remembers); true once every row was walked.
    bool Avanzar();
    // The rest, from where the walk stands: the document of each row held is EnUso.
    void DejarEnUso();

    // The document of the row the walk stands at.
    std::size_t Documento() const;
    // How many documents have a row found held ahead of the walk, that at which it stands
    // included.
    std::size_t Retenidos() const { return m_retenidos; }

private:
    // Calls `AlRetenida` with each row held met from where the walk stands; the walk stops
    // there when it answers false. True once every row was walked.
    bool recorrer(const std::function<bool(std::size_t Fila)>& AlRetenida);
    void anotar(std::size_t Fila);
    void pasar(std::size_t Fila);

    const std::vector<FilaReclamo>& m_filas;
    std::vector<EstadoReclamo>& m_estados;
    Intento m_intentar;
    std::size_t m_siguiente = 0;
    // The rows found held and not walked past since, and per document how many of its rows.
    std::vector<bool> m_anotadas;
    std::vector<std::uint32_t> m_anotadasDe;
    std::size_t m_retenidos = 0;
};
