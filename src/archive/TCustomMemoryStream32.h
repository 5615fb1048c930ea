#pragma once

#include "archive/TStream32.h"

#include <vector>

namespace archive {

// A stream over a block of memory with 32-bit size and position; reading stops at the size.
class TCustomMemoryStream32 : public TStream32 {
public:
    std::int32_t Read(void *buffer, std::int32_t count) override;
    std::int32_t Seek32(std::int32_t offset, int origin) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;

    const std::uint8_t *Memory() const { return memory_.data(); }
    std::int32_t Size() const { return size_; }

protected:
    std::vector<std::uint8_t> memory_; // its size is the capacity
    std::int32_t size_ = 0;
    std::int32_t position_ = 0;
};

} // namespace archive
