/*
 * Places a tool bar's controls in one pass from left to right. x is the next free pixel of the
 * current line, placedAny tells whether the line holds a control yet, and groupStarts tells
 * whether a GroupGap waits for the next control. fits checks a control against right before it is
 * placed, and newLine resets all three. A second pass then empties separators left at the end of a
 * line.
 */
#include "widgets/ToolbarLayout.h"

#include <algorithm>

namespace widgets {

namespace {

constexpr int kBevelGap = 3;
constexpr int kGroupGap = 10;
constexpr int kControlGap = 6;

int WidthAt(const std::vector<int> &widths, size_t i)
{
    // Missing or negative widths count as 0, so widths may be shorter than kinds.
    return std::max(0, i < widths.size() ? widths[i] : 0);
}

} // namespace

std::vector<ToolPlace> ToolbarLayout(const std::vector<int> &widths, const std::vector<ToolKind> &kinds,
                                     int start, int right)
{
    std::vector<ToolPlace> places;
    places.reserve(kinds.size());
    int x = start;
    int row = 0;
    bool placedAny = false; // on this line
    bool groupStarts = false;
    // The room a control takes from x on (its gap before it included), and whether it stays on
    // the line; a label keeps to the control after it.
    const auto fits = [&](size_t i, int before) {
        // The first control of a line always stays, even when it is wider than right, so every
        // line takes at least one control.
        if (right <= 0 || !placedAny)
            return true;
        int end = x + before +
                  (kinds[i] == ToolKind::Button ? ToolButtonWidth(WidthAt(widths, i)) : WidthAt(widths, i));
        if (kinds[i] == ToolKind::Label)
            for (size_t j = i + 1; j < kinds.size(); ++j) {
                if (kinds[j] == ToolKind::Hidden)
                    continue;
                if (kinds[j] == ToolKind::Combo || kinds[j] == ToolKind::Panel)
                    end += kControlGap + WidthAt(widths, j);
                break;
            }
        return end <= right;
    };
    const auto newLine = [&] {
        x = start;
        ++row;
        placedAny = false;
        groupStarts = false;
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int width = WidthAt(widths, i);
        ToolPlace place;
        switch (kinds[i]) {
        case ToolKind::Hidden:
            place = {x, 0, row};
            break;
        case ToolKind::GroupGap:
            place = {x, 0, row};
            // A gap at the start of a line adds nothing, since placedAny is false there.
            groupStarts = placedAny;
            break;
        case ToolKind::Bevel:
            // A separator that would open a line, or end past right, takes no room and does not
            // wrap. With no right edge it is always placed.
            if (right > 0 && (!placedAny || x + 2 * kBevelGap + width > right)) {
                place = {x, 0, row};
                break;
            }
            place = {x + kBevelGap, width, row};
            x = place.left + width + kBevelGap;
            placedAny = true;
            groupStarts = false;
            break;
        case ToolKind::Button:
            if (!fits(i, groupStarts ? kGroupGap : 0))
                newLine();
            if (groupStarts)
                x += kGroupGap;
            place = {x, ToolButtonWidth(width), row};
            x += place.width;
            placedAny = true;
            groupStarts = false;
            break;
        case ToolKind::Label:
        case ToolKind::Combo:
        case ToolKind::Panel:
            if (!fits(i, groupStarts ? kGroupGap : (placedAny ? kControlGap : 0)))
                newLine();
            if (groupStarts)
                x += kGroupGap;
            else if (placedAny)
                x += kControlGap;
            place = {x, width, row};
            x += width;
            placedAny = true;
            groupStarts = false;
            break;
        }
        places.push_back(place);
    }
    // A separator that ends a line separates nothing.
    for (size_t i = 0; right > 0 && i < places.size(); ++i) {
        if (kinds[i] != ToolKind::Bevel || places[i].width == 0)
            continue;
        // Hidden controls and group gaps are skipped. A separator followed by nothing, or by a
        // control on a later row, loses its width.
        size_t next = i + 1;
        while (next < places.size() && (kinds[next] == ToolKind::Hidden || kinds[next] == ToolKind::GroupGap))
            ++next;
        if (next == places.size() || places[next].row > places[i].row)
            places[i].width = 0;
    }
    return places;
}

int ToolbarRows(const std::vector<ToolPlace> &places)
{
    // At least one line, even for no controls.
    int rows = 1;
    for (const ToolPlace &place : places)
        rows = std::max(rows, place.row + 1);
    return rows;
}

} // namespace widgets
