/*
 * Times a three-key sort of an in-memory table of 10,000 and 100,000 rows, filled once before
 * timing. Each timed pass sorts the same table again in the opposite direction.
 */
#include "db/MemoryData.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A selection table as the listings fill it: series text (mixed case), number and date.
void fill(db::MemoryData& table, int rows)
{
    table.AddField(QStringLiteral("SERIE"), db::FieldType::String, 10);
    table.AddField(QStringLiteral("NUMERO"), db::FieldType::Integer);
    table.AddField(QStringLiteral("FECHA"), db::FieldType::Date);
    table.Open();
    // A fixed seed, so that every run sorts the same data.
    std::mt19937 random(20240101);
    for (int i = 0; i < rows; ++i) {
        const auto serie = static_cast<int>(random() % 200);
        table.Append();
        // The "a"/"A" suffix gives series that differ only in case.
        table.Fields(0).SetAsString(QStringLiteral("S%1%2").arg(serie).arg(random() % 2 ? "a" : "A"));
        table.Fields(1).SetAsInteger(static_cast<int>(random() % 1000));
        table.Fields(2).SetAsDate(QDate(2020, 1, 1).addDays(static_cast<qint64>(random() % 1500)));
        table.Post();
    }
}

void SortOnThreeKeys(benchmark::State& state)
{
    db::MemoryData table;
    fill(table, static_cast<int>(state.range(0)));
    bool descending = false;
    for (auto _ : state) {
        table.SortOnFields(QStringLiteral("SERIE;NUMERO;FECHA"), true, descending);
        // Alternating the direction means every pass starts from a table sorted the other way.
        descending = !descending;
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// Complexity() with no argument lets the library fit the growth curve itself.
BENCHMARK(SortOnThreeKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
