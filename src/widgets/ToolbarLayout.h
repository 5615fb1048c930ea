#pragma once

#include <vector>

namespace widgets {

// What a control of a tool bar is, for the way it is placed.
enum class ToolKind {
    Button,   // captioned button: its caption width + 30; buttons follow edge to edge
    Bevel,    // separator: 3 pixels after the control before, the next control 3 pixels after it
    GroupGap, // no control: the next control starts 10 pixels after the one before
    Label,    // label, combo and panel stand 6 pixels apart
    Combo,
    Panel,
    Hidden, // a hidden control takes no room
};

struct ToolPlace {
    int left = 0;
    int width = 0;
    int row = 0; // the line of the bar, from 0
};

// Positions of a tool bar's controls from left to right, starting at start. widths holds the
// caption width of a button and the width of any other control. Computed afresh every time,
// so laying out twice gives the same result. With a right edge (above 0) a control that would
// end beyond it starts the next line at start, so a narrow window cuts nothing; a label moves
// on with the control after it, and a separator that would open a line takes no room.
std::vector<ToolPlace> ToolbarLayout(const std::vector<int> &widths, const std::vector<ToolKind> &kinds,
                                     int start = 4, int right = 0);

// The number of lines places take.
int ToolbarRows(const std::vector<ToolPlace> &places);

// The width of a captioned tool button whose caption is captionWidth pixels wide.
constexpr int ToolButtonWidth(int captionWidth)
{
    return captionWidth + 30;
}

} // namespace widgets
