#include "archive/TMemoryStream32.h"

#include "archive/EArcError.h"

#include <climits>
#include <cstring>
#include <new>

namespace archive {

std::uint8_t *TMemoryStream32::Realloc(std::int32_t &newCapacity)
{
    if (newCapacity > 0 && newCapacity != size_) {
        const std::int64_t rounded = (static_cast<std::int64_t>(newCapacity) + 8191) / 8192 * 8192;
        if (rounded > INT32_MAX)
            throw EArcError("Out of memory while expanding memory stream");
        newCapacity = static_cast<std::int32_t>(rounded);
    }
    if (newCapacity == capacity_)
        return memory_.data();
    if (newCapacity <= 0) {
        std::vector<std::uint8_t>().swap(memory_);
        return nullptr;
    }
    try {
        // The vector keeps its own geometric growth underneath, so a stream written in many
        // chunks is not copied over and over.
        memory_.resize(static_cast<std::size_t>(newCapacity));
    } catch (const std::bad_alloc &) {
        throw EArcError("Out of memory while expanding memory stream");
    } catch (const std::length_error &) {
        throw EArcError("Out of memory while expanding memory stream");
    }
    return memory_.data();
}

void TMemoryStream32::SetCapacity(std::int32_t newCapacity)
{
    Realloc(newCapacity);
    capacity_ = newCapacity < 0 ? 0 : newCapacity;
}

void TMemoryStream32::SetSize(std::int64_t newSize)
{
    TStream32::SetSize(newSize);
    const auto n = static_cast<std::int32_t>(newSize < 0 ? 0 : newSize);
    SetCapacity(n);
    size_ = n;
    if (position_ > n)
        position_ = n;
}

void TMemoryStream32::Clear()
{
    SetCapacity(0);
    size_ = 0;
    position_ = 0;
}

std::int32_t TMemoryStream32::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    const std::int64_t end = static_cast<std::int64_t>(position_) + count;
    if (end > INT32_MAX)
        throw EArcError("Out of memory while expanding memory stream");
    if (end > size_) {
        if (end > capacity_)
            SetCapacity(static_cast<std::int32_t>(end));
        size_ = static_cast<std::int32_t>(end);
    }
    std::memcpy(memory_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ = static_cast<std::int32_t>(end);
    return count;
}

} // namespace archive
