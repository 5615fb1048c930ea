#pragma once

#include <cstdint>
#include <string>

namespace archive {

// One entry a scan found: a file (FileName set) or a folder (FileName empty). Directory is
// the folder path with a trailing "/". Attributes are the synthesised ones (see
// AttributesFromStat); DosTime is the last-write time in local time.
struct TFileObject {
    std::string FileName;
    std::string Directory;
    std::uint32_t SizeLow = 0;
    std::uint32_t SizeHigh = 0;
    std::uint32_t Attributes = 0;
    std::uint32_t DosTime = 0;

    std::uint64_t Size() const { return (static_cast<std::uint64_t>(SizeHigh) << 32) | SizeLow; }
    std::string Path() const { return Directory + FileName; }
};

} // namespace archive
