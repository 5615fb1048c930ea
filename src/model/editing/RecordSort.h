#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TSoubor;

// Sorts a file's rows ascending by a key column in exactly the order a selection sort
// leaves: for each place i the first of the smallest keys among rows i.. is swapped with row
// i. Keys are computed once (a text key without control characters and "^", compared
// without case by the locale; any other column as a 64-bit number, 0 when it is none) and a
// tournament tree finds the leftmost minimum, so the sort takes n log n steps.
namespace RecordSort {

// progress(i + 1, n) after each place; may be empty.
void SortByColumn(TSoubor &file, int keyColumn, const std::function<void(int, int)> &progress = {});
// The file's own key column; nothing happens without one.
void Sort(TSoubor &file, const std::function<void(int, int)> &progress = {});

// The keys of the rows as ranks: equal keys equal ranks. Exposed for the tests.
std::vector<std::int64_t> KeyRanks(const TSoubor &file, int keyColumn);
// Number value of a key cell: decimal, hex for a hex column; 0 when it is no number.
std::int64_t NumberKey(std::string_view cell, bool hex);

} // namespace RecordSort
