#include "mainwindow/flash/FlashInfoRows.h"

namespace {

constexpr size_t kFirstHistoryLine = 13;

std::string LineAt(const std::vector<std::string> &lines, size_t index)
{
    return index < lines.size() ? lines[index] : std::string();
}

} // namespace

FlashInfoRows FlashInfoRows::From(const std::vector<std::string> &flashLines)
{
    FlashInfoRows rows;
    for (size_t i = 0; i < rows.System.size(); ++i)
        rows.System[i] = LineAt(flashLines, i);
    // Only whole entries are listed; an entry cut short by the end of the lines is left out.
    for (size_t first = kFirstHistoryLine; first + 3 <= flashLines.size(); first += 3)
        rows.History.push_back({flashLines[first], flashLines[first + 1], flashLines[first + 2]});
    if (rows.History.empty())
        rows.History.emplace_back();
    return rows;
}
