#pragma once

#include <string>

namespace platform {

// The accounting package and the user's own copies name the exchange tables in any letter
// case (OZBOZI.DBF, ozbozi.dbf, Ozbozi.Dbf), while the file system here tells them apart.
// Returns the native path (UTF-8) of the plain file in folder whose name equals name without
// regard to ASCII letter case, or an empty string when there is none. When several match, the
// one spelled exactly as name wins, else the first in byte order of the names, so the same
// folder always gives the same file.
std::string FindFileNoCase(const std::string &folder, const std::string &name);

} // namespace platform
