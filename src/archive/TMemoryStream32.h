#pragma once

#include "archive/TCustomMemoryStream32.h"

namespace archive {

// A growable memory stream. Capacity grows in 8192-byte steps: every positive capacity that
// differs from the current size is rounded up to a multiple of 8192; capacity 0 frees the
// block. Growth failure raises "Out of memory while expanding memory stream".
class TMemoryStream32 : public TCustomMemoryStream32 {
public:
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    void SetSize(std::int64_t newSize) override;
    void SetCapacity(std::int32_t newCapacity);
    std::int32_t Capacity() const { return capacity_; }
    void Clear();

protected:
    // Adjusts newCapacity to the step and (re)allocates; returns the block.
    virtual std::uint8_t *Realloc(std::int32_t &newCapacity);

private:
    std::int32_t capacity_ = 0;
};

} // namespace archive
