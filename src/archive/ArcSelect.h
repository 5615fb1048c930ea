#pragma once

#include <string>
#include <vector>

namespace archive {

// Member selection by name. IsMemberSelected: the first FileSpec mask that matches selects
// (a mask holding a dot also takes a name without one); any ExcludeSpec match deselects.
bool IsMemberSelected(const std::string &name, const std::vector<std::string> &fileSpec,
                      const std::vector<std::string> &excludeSpec);
// Selection of a stored ZIP name ("/" or "\" separators). An entry equal to the whole name
// selects it outright. Otherwise the folders must be equal; with recurse an entry without a
// folder takes members of any folder (matched by their file name), an entry with a folder
// takes members in that folder or below it. An entry without a dot is written back with one
// when only that form matched. ExcludeSpec is tested against the name as matched.
bool IsPathSelected(const std::string &name, std::vector<std::string> &fileSpec,
                    const std::vector<std::string> &excludeSpec, bool recurse);

} // namespace archive
