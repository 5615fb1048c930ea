#pragma once

#include <functional>
#include <string>

class TPort;

// One burst of a barcode reader: what it sent since the last look, read byte by byte until
// the line is quiet for the port's time-out. Control characters (CR, LF, ...) are dropped.
namespace BarcodeBurst {

// At most this many bytes are read in one burst, so that a reader that never pauses cannot
// keep the window busy: the rest comes with the next burst.
constexpr int MaxBytes = 256;

// nextByte reads one byte into its argument; false when none came.
std::string Read(const std::function<bool(char &)> &nextByte);
// From the reader's port (count 1 per read, the port kind's time-out). Port errors pass on
// as EPortError.
std::string Read(TPort &port);

// The code without its leading '0' characters ("0001234" -> "1234", "000" -> "").
std::string StripLeadingZeros(const std::string &code);

} // namespace BarcodeBurst
