#pragma once

#include <string>

namespace platform {

// Moves a file into the user's trash (freedesktop.org layout under $XDG_DATA_HOME), from where
// it can be restored. False when that is not possible; the file then stays where it was.
bool MoveToTrash(const std::string &path);

} // namespace platform
