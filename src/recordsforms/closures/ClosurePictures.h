#pragma once

#include <QPixmap>

// The drawings of the closure progress window, made at run time (no image files): the
// animation of the reports travelling from the register to the computer, and the two marks
// before the step labels.
namespace ClosurePictures {

// Picture 0 rests (register and computer alone); 1..3 show a report on its way from the
// register (1) to the computer (3).
QPixmap Animation(int picture);
// The arrow before the step under way, and the tick before a finished one.
QPixmap CurrentMark();
QPixmap DoneMark();

} // namespace ClosurePictures
