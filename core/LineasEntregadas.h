#pragma once

#include <utility>
#include <vector>

// `ids` as runs of consecutive ids [first, last], ascending and disjoint (repeats count once).
std::vector<std::pair<int, int>> TramosConsecutivos(std::vector<int> ids);

// The journal lines of a run that a delivery handed over to the accounting program, so that the
// marking sets as posted exactly those: every pending line of the run (a direct posting, a
// companion program, a writer that reads them all) or the lines a writer actually wrote, by id.
class LineasEntregadas {
public:
    // No line yet; a writer adds the ones it wrote.
    LineasEntregadas() = default;
    // Every pending line of the run.
    static LineasEntregadas Pendientes();

    void Anadir(int IdLinea);

    bool TodasPendientes() const { return m_todas; }
    // The ids added, as runs of consecutive ids [first, last], ascending and disjoint.
    std::vector<std::pair<int, int>> Tramos() const;
    int Cantidad() const { return static_cast<int>(m_ids.size()); }

private:
    bool m_todas = false;
    std::vector<int> m_ids;
};
