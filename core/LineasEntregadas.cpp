#include "LineasEntregadas.h"

#include <algorithm>

LineasEntregadas LineasEntregadas::Pendientes()
{
    LineasEntregadas l;
    l.m_todas = true;
    return l;
}

void LineasEntregadas::Anadir(int IdLinea) { m_ids.push_back(IdLinea); }

// Takes `ids` by value to sort it. For example {5, 3, 4, 4, 9} is sorted and deduplicated to {3,
// 4, 5, 9}, giving [3, 5] and [9, 9].
std::vector<std::pair<int, int>> TramosConsecutivos(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::pair<int, int>> tramos;
    for (const int id : ids) {
        if (!tramos.empty() && tramos.back().second + 1 == id)
            tramos.back().second = id;
        else
            tramos.emplace_back(id, id);
    }
    return tramos;
}

std::vector<std::pair<int, int>> LineasEntregadas::Tramos() const
{
    return TramosConsecutivos(m_ids);
}
