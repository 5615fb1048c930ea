#pragma once

#include <QPixmap>

// The simple drawings of the link test: the computer's serial port, a modem, the network, and the line
// between the computer and the register in its states. Drawn at run time, no image files.
namespace LinkPictures {

QPixmap ComPort();
QPixmap Modem();
// A network socket with its cable, for a link over TCP/IP.
QPixmap Network();
// The line: 0 idle, 1..3 the probe on its way (a third, two thirds, at the register), 4 waiting
// for the register, 5 an error.
enum Line { Idle = 0, Probe1 = 1, Probe2 = 2, Probe3 = 3, Waiting = 4, Error = 5 };
QPixmap LinePicture(Line line);

} // namespace LinkPictures
