/*
 * Puts a claim's source rows into one order that does not depend on the run, then walks them to
 * decide each document's state. FilasReclamo numbers every distinct statement text and replaces
 * that number with the text's sorted rank. It then sorts the rows by statement rank, id and
 * document. RecorridoReclamo keeps its position in m_siguiente across Explorar, Avanzar and
 * DejarEnUso, and Reiniciar resets it. Rows found held are marked, with a count per document, so
 * m_retenidos counts the documents that have a marked row at or ahead of the walk.
 */
#include "RecorridoReclamo.h"

#include <algorithm>
#include <map>
#include <tuple>

FilasReclamo::FilasReclamo(std::size_t Cantidad,
                           const std::function<DocumentoReclamado(std::size_t)>& Documento)
{
    // Each text numbered as first met, then renumbered by its rank: the order may not depend
    // on the order of this run's documents.
    std::map<QString, std::uint32_t> textos;
    for (std::size_t d = 0; d < Cantidad; ++d)
        for (const FuenteReclamo& fuente : Documento(d).Fuentes) {
            // try_emplace keeps the first number a text was given: texts met as B, A, B are
            // numbered 0, 1, 0.
            const auto texto = textos.try_emplace(fuente.Sql, std::uint32_t(textos.size())).first;
            m_filas.push_back({std::uint32_t(d), texto->second, fuente.Id});
        }
    std::vector<std::uint32_t> rango(textos.size());
    // The map iterates in text order, so with B=0 and A=1 it yields A first: rango[1]=0,
    // rango[0]=1, and m_sentencias becomes {A, B}.
    for (const auto& [texto, numero] : textos) {
        rango[numero] = std::uint32_t(m_sentencias.size());
        m_sentencias.push_back(texto);
    }
    for (FilaReclamo& fila : m_filas)
        fila.Sentencia = rango[fila.Sentencia];
    // The document comes last, so it only orders two documents that name the same row of the same
    // statement.
    std::sort(m_filas.begin(), m_filas.end(), [](const FilaReclamo& a, const FilaReclamo& b) {
        return std::tie(a.Sentencia, a.Id, a.Documento) < std::tie(b.Sentencia, b.Id, b.Documento);
    });
}

RecorridoReclamo::RecorridoReclamo(const FilasReclamo& Filas, std::vector<EstadoReclamo>& Estados,
                                   Intento Intentar)
    : m_filas(Filas.Filas()), m_estados(Estados), m_intentar(std::move(Intentar))
{
}

bool RecorridoReclamo::recorrer(const std::function<bool(std::size_t Fila)>& AlRetenida)
{
    for (; m_siguiente < m_filas.size(); ++m_siguiente) {
        // The row is unmarked before it is tried again, and it is marked anew only if it is still
        // held.
        pasar(m_siguiente);
        const FilaReclamo& fila = m_filas[m_siguiente];
        EstadoReclamo& estado = m_estados[fila.Documento];
        // A document already decided by an earlier row skips its later rows, which are never
        // tried.
        if (estado != EstadoReclamo::Reclamado)
            continue;
        // A found state decides the document. For a held row, AlRetenida decides whether the walk
        // goes on. On false, m_siguiente stays at that row, so the next walk tries it first.
        if (const auto encontrado = m_intentar(fila))
            estado = *encontrado;
        else if (!AlRetenida(m_siguiente))
            return false;
    }
    return true;
}

bool RecorridoReclamo::Explorar()
{
    return recorrer([this](std::size_t Fila) {
               anotar(Fila);
               return true;
           })
           && m_retenidos == 0;
}

void RecorridoReclamo::Reiniciar()
{
    m_siguiente = 0;
    // Only the states are reset: marks from earlier walks stay counted until the walk passes their
    // rows again.
    std::fill(m_estados.begin(), m_estados.end(), EstadoReclamo::Reclamado);
}

bool RecorridoReclamo::Avanzar()
{
    return recorrer([this](std::size_t Fila) {
        anotar(Fila);
        return false;
    });
}

void RecorridoReclamo::DejarEnUso()
{
    recorrer([this](std::size_t Fila) {
        // This sets the state without marking the row, so Retenidos is unchanged. The document's
        // later rows are then skipped by the check above.
        m_estados[m_filas[Fila].Documento] = EstadoReclamo::EnUso;
        return true;
    });
}

std::size_t RecorridoReclamo::Documento() const
{
    // at() throws std::out_of_range once the walk is past the last row.
    return m_filas.at(m_siguiente).Documento;
}

void RecorridoReclamo::anotar(std::size_t Fila)
{
    // Made at the first row held: most claims meet none.
    if (m_anotadas.empty()) {
        // The arrays are allocated only at the first held row.
        m_anotadas.assign(m_filas.size(), false);
        m_anotadasDe.assign(m_estados.size(), 0);
    }
    if (m_anotadas[Fila])
        return;
    m_anotadas[Fila] = true;
    // The post-increment counts a document once, at its first marked row: two held rows of one
    // document add one to m_retenidos.
    if (m_anotadasDe[m_filas[Fila].Documento]++ == 0)
        ++m_retenidos;
}

void RecorridoReclamo::pasar(std::size_t Fila)
{
    if (m_anotadas.empty() || !m_anotadas[Fila])
        return;
    m_anotadas[Fila] = false;
    // The document leaves the count only when its last marked row is passed.
    if (--m_anotadasDe[m_filas[Fila].Documento] == 0)
        --m_retenidos;
}
