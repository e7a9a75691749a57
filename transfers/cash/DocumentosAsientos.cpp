/*
 * Indexes a run's source documents by entry with a counting sort. The constructor counts documents
 * per entry, turns the counts into start offsets and places each document's position in one flat
 * array, so documentosDe returns an entry's documents as a span in their original order. Nombre,
 * Fuentes and Dejado all read through that span, and Dejado also queries the database on the
 * connection of Datos for each claimed source.
 */
#include "DocumentosAsientos.h"

#include "ModuloDatos.h"

#include "db/IBSQL.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

// m_inicio gets Asientos + 2 slots: the unused entry 0, one per entry, and the end; a negative
// Asientos counts as 0.
DocumentosAsientos::DocumentosAsientos(const std::vector<DocumentoTraspasado>& Documentos, int Asientos)
    : m_documentos(Documentos), m_inicio(static_cast<std::size_t>(std::max(Asientos, 0)) + 2, 0)
{
    // The documents of each entry, in their order, one entry after another: how many each
    // entry holds, where each entry starts, then the positions.
    const std::size_t asientos = m_inicio.size() - 1;
    // A document whose entry is beyond Asientos, or negative (which casts to a huge size), is
    // skipped instead of being written out of range.
    for (const DocumentoTraspasado& documento : Documentos)
        if (const auto asiento = static_cast<std::size_t>(documento.Asiento); asiento < asientos)
            ++m_inicio[asiento + 1];
    // Prefix sums turn counts into starts. Example: entries 1, 1, 2 with Asientos 2 give counts
    // [0,0,2,1], then [0,0,2,3]: entry 1 spans positions 0 to 2, entry 2 spans 2 to 3.
    for (std::size_t a = 1; a < m_inicio.size(); ++a)
        m_inicio[a] += m_inicio[a - 1];
    m_posiciones.resize(m_inicio.back());
    // siguiente is each entry's next free slot; scanning the documents in order keeps each entry's
    // documents in their original order.
    std::vector<std::size_t> siguiente(m_inicio.begin(), m_inicio.end() - 1);
    for (std::size_t d = 0; d < Documentos.size(); ++d)
        if (const auto asiento = static_cast<std::size_t>(Documentos[d].Asiento); asiento < asientos)
            m_posiciones[siguiente[asiento]++] = d;
}

std::span<const std::size_t> DocumentosAsientos::documentosDe(int Asiento) const
{
    // Entry 0, negatives and entries past Asientos all give an empty span.
    if (Asiento < 1 || static_cast<std::size_t>(Asiento) + 1 >= m_inicio.size())
        return {};
    const auto asiento = static_cast<std::size_t>(Asiento);
    return std::span<const std::size_t>(m_posiciones).subspan(m_inicio[asiento],
                                                              m_inicio[asiento + 1] - m_inicio[asiento]);
}

QString DocumentosAsientos::Nombre(int Asiento) const
{
    const std::span<const std::size_t> documentos = documentosDe(Asiento);
    if (documentos.empty())
        return {};
    QString primero = m_documentos[documentos.front()].Nombre;
    // A single document names the entry as itself; with more, the first name is lowercased at its
    // first letter, e.g. "El documento A/5" becomes "el documento A/5" inside the longer text.
    if (documentos.size() == 1)
        return primero;
    if (!primero.isEmpty())
        primero[0] = primero[0].toLower();
    return QStringLiteral("El asiento de %1 documentos que empieza por %2").arg(documentos.size()).arg(primero);
}

std::vector<FuenteReclamo> DocumentosAsientos::Fuentes(int Asiento, const Lectura& Reclamar) const
{
    std::vector<FuenteReclamo> fuentes;
    for (const std::size_t d : documentosDe(Asiento))
        if (std::optional<FuenteReclamo> fuente = Reclamar(m_documentos[d]))
            fuentes.push_back(std::move(*fuente));
    return fuentes;
}

DejadoContabilizado DocumentosAsientos::Dejado(int Asiento, const Lectura& Leer) const
{
    DejadoContabilizado dejado;
    // With no Datos nothing is read and the result stays empty.
    if (!Datos)
        return dejado;
    // One prepared statement per kind of source.
    std::map<QString, std::unique_ptr<db::IBSQL>> lecturas;
    for (const std::size_t d : documentosDe(Asiento)) {
        const DocumentoTraspasado& documento = m_documentos[d];
        const std::optional<FuenteReclamo> fuente = Leer(documento);
        if (!fuente)
            continue;
        // Statements are keyed by their SQL text, so documents of the same kind reuse one
        // statement; operator[] creates the empty slot on first use.
        std::unique_ptr<db::IBSQL>& q = lecturas[fuente->Sql];
        if (!q) {
            q = std::make_unique<db::IBSQL>();
            q->SetDatabase(&Datos->IBDatabase);
            q->SetTransaction(&Datos->Transaccion);
            q->SQL().SetText(fuente->Sql);
        }
        q->ParamByName(QStringLiteral("Id")).SetAsInteger(fuente->Id);
        q->ExecQuery();
        // A source gone since it was chosen cannot be delivered either: told as gone.
        const bool borrado = q->Eof();
        // A row whose first field is nonzero counts as posted by another run.
        const bool contabilizado = !borrado && q->Fields(0).AsInteger() != 0;
        q->Close();
        // Each document falls into exactly one case: deleted, posted elsewhere, or counted for the
        // next run.
        if (borrado)
            dejado.Borrados << documento.Nombre;
        else if (contabilizado)
            dejado.Contabilizados << documento.Nombre;
        else
            ++dejado.ProximoTraspaso;
    }
    return dejado;
}
