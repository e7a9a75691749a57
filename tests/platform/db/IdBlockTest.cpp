/*
 * Tests db::IdBlock through add, ids, low, high, contains and clear. A table of cases offers ids
 * in order and stops at the first add that returns false, then compares the kept ids and both
 * bounds. A second test checks that membership follows the added ids, and that clear lets a far id
 * start a new block.
 */
#include "db/IdBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ids offered in order until the first that does not fit: the block holds those before it.
TEST(IdBlock, TakesIdsWhileTheirRangeStaysDense)
{
    // Each case gives the capacity for the constructor, the ids offered, and the ids and bounds
    // expected once the loop stops.
    struct Caso {
        const char* nombre;
        std::size_t capacidad;
        std::vector<int> ofrecidos;
        std::vector<int> tomados;
        int desde;
        int hasta;
    };
    const Caso casos[] = {
        {"ascending run up to the capacity", 3, {5, 6, 7, 8}, {5, 6, 7}, 5, 7},
        {"descending and unordered ids", 10, {9, 7, 8, 6}, {9, 7, 8, 6}, 6, 9},
        {"a repeated id counts once", 2, {4, 4, 5, 6}, {4, 5}, 4, 5},
        {"gaps up to twice the ids", 10, {1, 3, 6, 8, 20}, {1, 3, 6, 8}, 1, 8},
        {"a far id ends the block", 10, {100, 101, 5000, 102}, {100, 101}, 100, 101},
        {"capacity zero takes one", 0, {3, 4}, {3}, 3, 3},
        {"extreme ids do not overflow", 10, {2147483647, -2147483647 - 1}, {2147483647}, 2147483647,
         2147483647},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db::IdBlock bloque(c.capacidad);
        // The loop stops at the first rejected id, so later ids are never offered. In the far-id
        // case, 102 would fit next to 101 but is never tried once 5000 is refused.
        for (const int id : c.ofrecidos)
            if (!bloque.add(id))
                break;
        EXPECT_EQ(bloque.ids(), c.tomados);
        EXPECT_EQ(bloque.low(), c.desde);
        EXPECT_EQ(bloque.high(), c.hasta);
    }
}

TEST(IdBlock, ContainsOnlyItsIdsNotTheHolesOfItsRange)
{
    db::IdBlock bloque(10);
    EXPECT_FALSE(bloque.contains(0));
    for (const int id : {10, 12, 14})
        ASSERT_TRUE(bloque.add(id));
    EXPECT_TRUE(bloque.contains(12));
    // 11 lies between low 10 and high 14 but was never added, so contains must look at the ids
    // themselves and not at the range.
    EXPECT_FALSE(bloque.contains(11));
    EXPECT_FALSE(bloque.contains(15));
    bloque.clear();
    EXPECT_FALSE(bloque.contains(12));
    EXPECT_TRUE(bloque.add(1000));
    EXPECT_EQ(bloque.low(), 1000);
}

} // namespace
