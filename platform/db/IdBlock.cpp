/*
 * Collects distinct ids while their span from low to high stays at most twice their count and the
 * count stays within capacity; a refused id leaves the block unchanged.
 */
#include "db/IdBlock.h"

#include <algorithm>

namespace db {

bool IdBlock::add(int id)
{
    if (m_ids.empty()) {
        m_ids.push_back(id);
        m_low = m_high = id;
        return true;
    }
    if (contains(id))
        return true;
    if (m_ids.size() >= m_capacity)
        return false;
    const long long low = std::min(m_low, id);
    const long long high = std::max(m_high, id);
    // For example, with 10 and 12 held, adding 15 spans 6 against 2·3, so 15 joins.
    if (high - low + 1 > 2 * static_cast<long long>(m_ids.size() + 1))
        return false;
    m_ids.push_back(id);
    m_low = static_cast<int>(low);
    m_high = static_cast<int>(high);
    return true;
}

bool IdBlock::contains(int id) const
{
    return !m_ids.empty() && id >= m_low && id <= m_high
           && std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

} // namespace db
