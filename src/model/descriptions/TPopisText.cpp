#include "model/descriptions/TPopisText.h"

#include "model/descriptions/DescriptionLine.h"
#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"

#include <algorithm>

TPopisText TPopisText::FromLine(const std::string &line, const TPopisText *previous)
{
    TPopisText text;
    const std::string marker = DescriptionField(line, 1);
    const std::string caption = DescriptionField(line, 2);
    text.Caption = marker.empty() ? ResolveLngCaption(caption) : caption;
    int length = 0;
    if (StrToIntOrZero(TrimRightCz(TrimLeftCz(DescriptionField(line, 3))), length, false) && length > 0)
        text.Length = length;
    text.Kind = DescriptionField(line, 4);
    if (previous) {
        text.Row = previous->Row;
        text.Position = previous->Position + previous->Length;
        while (text.Position > LineLength) {
            text.Position -= LineLength;
            ++text.Row;
        }
    }
    return text;
}

std::string TPopisText::GetText(const TSoubor &file) const
{
    std::string result;
    int row = Row;
    int position = Position;
    while (static_cast<int>(result.size()) < Length && row < file.RowCount()) {
        const std::string cell = PadRightTo(file.Row(row).GetCell(1), LineLength);
        const int count = std::min(Length - static_cast<int>(result.size()), LineLength - position + 1);
        if (count > 0)
            result += cell.substr(static_cast<size_t>(position - 1), static_cast<size_t>(count));
        ++row;
        position = 1;
    }
    return TrimRightCz(result);
}

void TPopisText::SetText(TSoubor &file, const std::string &text) const
{
    if (Length <= 0 || Row < 0 || Position < 1 || Position > LineLength)
        return;
    const std::string value = PadRightTo(text, static_cast<size_t>(Length));
    const int lastRow = Row + (Position - 1 + Length - 1) / LineLength;
    while (file.RowCount() <= lastRow) {
        TRadek &added = file.AddRow(-1, "");
        added.SetCell(0, std::to_string(file.RowCount()));
    }
    size_t used = 0;
    int row = Row;
    int position = Position;
    while (used < value.size()) {
        std::string cell = file.Row(row).GetCell(1);
        const size_t count = std::min(value.size() - used, static_cast<size_t>(LineLength - position + 1));
        const size_t reach = static_cast<size_t>(position - 1) + count;
        if (cell.size() < reach)
            cell.resize(reach, ' ');
        cell.replace(static_cast<size_t>(position - 1), count, value, used, count);
        file.Row(row).SetCell(1, cell);
        used += count;
        ++row;
        position = 1;
    }
}
