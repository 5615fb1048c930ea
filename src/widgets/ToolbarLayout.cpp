#include "widgets/ToolbarLayout.h"

#include <algorithm>

namespace widgets {

std::vector<ToolPlace> ToolbarLayout(const std::vector<int> &widths, const std::vector<ToolKind> &kinds,
                                     int start)
{
    constexpr int kBevelGap = 3;
    constexpr int kGroupGap = 10;
    constexpr int kControlGap = 6;

    std::vector<ToolPlace> places;
    places.reserve(kinds.size());
    int x = start;
    bool placedAny = false;
    bool groupStarts = false;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int width = std::max(0, i < widths.size() ? widths[i] : 0);
        ToolPlace place;
        switch (kinds[i]) {
        case ToolKind::Hidden:
            place = {x, 0};
            break;
        case ToolKind::GroupGap:
            place = {x, 0};
            groupStarts = placedAny;
            break;
        case ToolKind::Bevel:
            place = {x + kBevelGap, width};
            x = place.left + width + kBevelGap;
            placedAny = true;
            groupStarts = false;
            break;
        case ToolKind::Button:
            if (groupStarts)
                x += kGroupGap;
            place = {x, ToolButtonWidth(width)};
            x += place.width;
            placedAny = true;
            groupStarts = false;
            break;
        case ToolKind::Label:
        case ToolKind::Combo:
        case ToolKind::Panel:
            if (groupStarts)
                x += kGroupGap;
            else if (placedAny)
                x += kControlGap;
            place = {x, width};
            x += width;
            placedAny = true;
            groupStarts = false;
            break;
        }
        places.push_back(place);
    }
    return places;
}

} // namespace widgets
