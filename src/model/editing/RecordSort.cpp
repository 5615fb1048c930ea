#include "model/editing/RecordSort.h"

#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace RecordSort {

std::int64_t NumberKey(std::string_view cell, bool hex)
{
    size_t from = cell.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return 0;
    size_t to = cell.find_last_not_of(' ') + 1;
    bool negative = false;
    if (!hex && (cell[from] == '-' || cell[from] == '+')) {
        negative = cell[from] == '-';
        ++from;
    }
    if (from >= to)
        return 0;
    std::uint64_t value = 0;
    const std::uint64_t base = hex ? 16 : 10;
    for (size_t i = from; i < to; ++i) {
        const char c = cell[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return 0;
        if (value > (UINT64_MAX - static_cast<std::uint64_t>(digit)) / base)
            return 0; // out of range: not a number
        value = value * base + static_cast<std::uint64_t>(digit);
    }
    if (!hex && value > static_cast<std::uint64_t>(INT64_MAX))
        return 0;
    return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

std::vector<std::int64_t> KeyRanks(const TSoubor &file, int keyColumn)
{
    const int n = file.RowCount();
    std::vector<std::int64_t> keys(static_cast<size_t>(n));
    const TSloupec *column = file.GetColumn(keyColumn);
    if (column == nullptr || column->Type != TSloupec::TypeText) {
        const bool hex = column != nullptr && column->Type == TSloupec::TypeHex;
        for (int i = 0; i < n; ++i)
            keys[static_cast<size_t>(i)] = NumberKey(file.Row(i).CellView(keyColumn), hex);
        return keys;
    }
    // Ranks from one sort of the stripped texts by the collator; a sort key would be quicker
    // to compare, but in the C locale Qt's sort keys do not honour the case setting.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        texts.push_back(platform::ToQ(StripControlChars(file.Row(i).GetCell(keyColumn))));
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    auto compare = [&](int a, int b) { return collator.compare(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)]); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::int64_t rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) < 0)
            ++rank;
        keys[static_cast<size_t>(order[k])] = rank;
    }
    return keys;
}

void SortByColumn(TSoubor &file, int keyColumn, const std::function<void(int, int)> &progress)
{
    const int n = file.RowCount();
    if (n < 2)
        return;
    std::vector<std::int64_t> keys = KeyRanks(file, keyColumn);
    // Leaf p of the tree holds position p; an inner node the position of the leftmost
    // smallest key below it.
    size_t size = 1;
    while (size < static_cast<size_t>(n))
        size *= 2;
    std::vector<int> tree(2 * size, -1);
    auto better = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return keys[static_cast<size_t>(b)] < keys[static_cast<size_t>(a)] ? b : a; // a lies left of b
    };
    for (int i = 0; i < n; ++i)
        tree[size + static_cast<size_t>(i)] = i;
    for (size_t node = size - 1; node >= 1; --node)
        tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    auto update = [&](size_t position, int value) {
        size_t node = size + position;
        tree[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    auto &rows = file.Rows();
    for (int i = 0; i + 1 < n; ++i) {
        const int j = tree[1];
        if (j != i) {
            std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
            std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
            update(static_cast<size_t>(j), j);
        }
        update(static_cast<size_t>(i), -1); // place i is settled
        if (progress)
            progress(i + 1, n);
    }
    file.Renumber();
}

void Sort(TSoubor &file, const std::function<void(int, int)> &progress)
{
    if (file.KeyColumn < 0)
        return;
    SortByColumn(file, file.KeyColumn, progress);
}

} // namespace RecordSort
