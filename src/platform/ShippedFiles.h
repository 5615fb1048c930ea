#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the files that come with the program (help pages, the users file of a new
// installation) are found. An installed program keeps them in <prefix>/share/vit-manager/,
// its executable in <prefix>/bin/; a build folder has the same shape (build/bin/ and
// build/share/vit-manager/). Files the user put beside the program come first, so a shop can
// still lay its own pages over the shipped ones.
class ShippedFiles {
public:
    // <executable folder>/../share/vit-manager/, always ending in '/'.
    static std::string DataFolder();
    // The program folder, the executable's folder and DataFolder(), each once, in this order.
    static std::vector<std::string> Folders();
    // Full path of the first regular file folder + relativePath among Folders(); empty when none.
    static std::string Find(const std::string &relativePath);
    // The same over given folders (each ending in '/').
    static std::string Find(const std::string &relativePath, const std::vector<std::string> &folders);

    // Tests keep the build's own data folder out of their start-ups; empty restores the real one.
    static void SetDataFolderForTesting(const std::string &folder);

    static constexpr const char *DataFolderBelowPrefix = "share/vit-manager";
};

} // namespace platform
