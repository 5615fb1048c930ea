#include "model/editing/RowCommands.h"

#include "model/files/TSoubor.h"

#include <algorithm>

namespace RowCommands {

bool Insert(TSoubor &file, int gridRow)
{
    if (file.RowCount() >= file.MaxRows)
        return false;
    const int index = std::clamp(gridRow, 0, file.RowCount());
    file.AddRow(index, std::string());
    file.Renumber();
    ++file.GridRow;
    return true;
}

bool MoveUp(TSoubor &file, int gridRow)
{
    if (gridRow < 2 || gridRow > file.RowCount())
        return false;
    std::swap(file.Rows()[static_cast<size_t>(gridRow - 1)], file.Rows()[static_cast<size_t>(gridRow - 2)]);
    file.Renumber();
    --file.GridRow;
    return true;
}

bool MoveDown(TSoubor &file, int gridRow)
{
    if (gridRow < 1 || gridRow >= file.RowCount())
        return false;
    std::swap(file.Rows()[static_cast<size_t>(gridRow - 1)], file.Rows()[static_cast<size_t>(gridRow)]);
    file.Renumber();
    ++file.GridRow;
    return true;
}

bool Remove(TSoubor &file, int top, int bottom)
{
    top = std::max(top, 1);
    bottom = std::min(bottom, file.RowCount());
    if (top > bottom)
        return false;
    for (int row = bottom; row >= top; --row)
        file.DeleteRow(row - 1);
    file.Renumber();
    return true;
}

bool EnsureRecord(TSoubor &file, int gridRow)
{
    bool room = true;
    while (room && file.RowCount() < gridRow) {
        room = file.RowCount() < file.MaxRows;
        if (room)
            file.AddRow(-1, std::string());
    }
    file.Renumber();
    return room;
}

int GeneratePlu(TSoubor &file, int from, int to, const std::function<void(int, int)> &progress)
{
    int added = 0;
    const int total = to >= from ? to - from + 1 : 0;
    for (int n = from; n <= to; ++n) {
        if (file.RowCount() >= file.MaxRows)
            break;
        if (n <= file.MaxRows) {
            file.AddRow(-1, "|" + std::to_string(n) + "|");
            ++added;
        }
        if (progress)
            progress(n - from + 1, total);
    }
    file.Renumber();
    return added;
}

} // namespace RowCommands

namespace BoldMarks {

Result Apply(std::string &text, int start, int &length, int maxLength)
{
    if (length <= 0 || start < 0 || static_cast<size_t>(start) >= text.size())
        return Result::NoSelection;
    const size_t from = static_cast<size_t>(start);
    const size_t count = std::min(static_cast<size_t>(length), text.size() - from);
    std::string marked;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] == '^')
            continue;
        marked += '^';
        marked += text[i];
    }
    std::string result = text.substr(0, from) + marked + text.substr(from + count);
    if (maxLength > 0 && result.size() > static_cast<size_t>(maxLength))
        return Result::TooLong;
    text = std::move(result);
    length = static_cast<int>(marked.size());
    return Result::Done;
}

} // namespace BoldMarks
