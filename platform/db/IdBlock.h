#pragma once

#include <cstddef>
#include <vector>

namespace db {

// Document ids gathered for one select over the range "between low() and high()" instead of one
// select per document. An id joins while the range stays at most twice as wide as the ids it
// holds (and they are at most `capacity`), so the select reads little beyond them: ids that
// come mostly in ascending runs make long blocks, scattered ones short blocks (one id at worst).
class IdBlock {
public:
    explicit IdBlock(std::size_t capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    // False, leaving the block as it was, when `id` does not fit.
    bool add(int id);
    void clear() { m_ids.clear(); }

    bool empty() const { return m_ids.empty(); }
    bool contains(int id) const;
    const std::vector<int>& ids() const { return m_ids; }
    int low() const { return m_low; }
    int high() const { return m_high; }

private:
    std::size_t m_capacity;
    std::vector<int> m_ids;
    int m_low = 0;
    int m_high = 0;
};

} // namespace db
