#pragma once

class QAbstractScrollArea;

namespace widgets {

// Draws a frame in the highlight colour around area while it holds the focus, and a plain
// frame of the same width otherwise, so that a keyboard user sees where the keys go when an
// area with nothing else to show the focus has it (the start page, the print viewer's page).
// The area keeps its object name; one without a name is given one.
void ShowFocusFrame(QAbstractScrollArea &area);

} // namespace widgets
