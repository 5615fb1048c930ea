// Sorting and searching the largest register table: 30000 PLU rows with random codes (many
// repeated) and names (many repeated, some with double-size marks). Each iteration sorts a fresh
// copy of the rows; find next walks every cell of the table without a match.
#include "model/editing/FindCursor.h"
#include "model/editing/RecordSort.h"
#include "model/files/TSoubor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kRows = 30000;

std::unique_ptr<TSoubor> MakePlu()
{
    auto file = std::make_unique<TSoubor>();
    file->Number = 3;
    file->MaxRows = kRows;
    file->AddColumn(TSloupec::TypeBinary, 2);
    file->AddColumn(TSloupec::TypeBcd, 7);
    file->AddColumn(TSloupec::TypeText, 18);
    file->AddColumn(TSloupec::TypeBcd, 4);
    const char *words[] = {"CAJ", "KAVA", "MLEKO", "ROHLIK", "CHLEB", "^SALAM", "SYR", "PIVO", "VODA", "^D^Z^U^S"};
    std::mt19937 random(3);
    for (int i = 0; i < kRows; ++i) {
        const std::string name = std::string(words[random() % 10]) + " " + std::to_string(random() % 500);
        file->AddRow(-1, std::to_string(i + 1) + "|" + std::to_string(random() % 20000) + "|" + name + "|100|");
    }
    return file;
}

void SortBy(benchmark::State &state, int column)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto file = MakePlu();
        state.ResumeTiming();
        RecordSort::SortByColumn(*file, column);
        benchmark::DoNotOptimize(file->Row(0).GetCell(column));
    }
}

void BM_SortPluByName(benchmark::State &state) { SortBy(state, 2); }
void BM_SortPluByCode(benchmark::State &state) { SortBy(state, 1); }

void BM_FindNextWithoutMatch(benchmark::State &state)
{
    auto file = MakePlu();
    for (auto _ : state) {
        FindCursor find;
        find.Start("NOTHERE", false, false, 1, 3);
        const bool found = find.Next([&](int row, int column) { return file->Row(row - 1).GetCell(column); },
                                     kRows, 1, 3);
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_SortPluByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPluByCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextWithoutMatch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
