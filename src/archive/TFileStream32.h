#pragma once

#include "archive/THandleStream32.h"

#include <string>

namespace archive {

// Opens or creates a named file. The constructor never throws: when the file cannot be
// opened Handle() is negative and the caller reports 25235 / 25237.
class TFileStream32 : public THandleStream32 {
public:
    static constexpr std::uint16_t fmCreate = 0xFFFF;
    static constexpr std::uint16_t fmOpenRead = 0x0000;
    static constexpr std::uint16_t fmOpenWrite = 0x0001;
    static constexpr std::uint16_t fmOpenReadWrite = 0x0002;

    // Mode fmCreate creates (truncates) the file; other modes open it for reading, writing
    // or both by their two low bits (share bits are ignored here).
    TFileStream32(const std::string &fileName, std::uint16_t mode);

    const std::string &FileName() const { return fileName_; }

protected:
    TFileStream32() = default;
    std::string fileName_;
};

} // namespace archive
