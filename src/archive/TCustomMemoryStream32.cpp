#include "archive/TCustomMemoryStream32.h"

#include "archive/EArcError.h"

#include <climits>
#include <cstring>

namespace archive {

std::int32_t TCustomMemoryStream32::Read(void *buffer, std::int32_t count)
{
    if (count <= 0 || position_ >= size_)
        return 0;
    const std::int32_t n = size_ - position_ < count ? size_ - position_ : count;
    std::memcpy(buffer, memory_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int32_t TCustomMemoryStream32::Seek32(std::int32_t offset, int origin)
{
    const std::int64_t base = origin == 0 ? 0 : origin == 1 ? position_ : size_;
    const std::int64_t pos = base + offset;
    if (pos < 0 || pos > INT32_MAX)
        throw EArcError("Range check error");
    position_ = static_cast<std::int32_t>(pos);
    return position_;
}

std::int64_t TCustomMemoryStream32::Seek(std::int64_t offset, int origin)
{
    return TStream32::Seek(offset, origin);
}

} // namespace archive
