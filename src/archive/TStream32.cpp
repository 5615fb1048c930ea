#include "archive/TStream32.h"

#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"

#include <cerrno>
#include <climits>
#include <vector>

namespace archive {

void TStream32::SetSize(std::int64_t newSize)
{
    if (newSize < INT32_MIN || newSize > INT32_MAX)
        throw EArcError("Range check error");
}

std::int64_t TStream32::Seek(std::int64_t offset, int origin)
{
    if (offset < INT32_MIN || offset > INT32_MAX)
        throw EArcError("Range check error");
    return Seek32(static_cast<std::int32_t>(offset), origin);
}

std::int32_t TStream32::Seek32(std::int32_t, int) { throw EArcError("Seek not implemented"); }

std::int64_t TStream32::GetSize()
{
    const std::int64_t pos = Seek(0, 1);
    const std::int64_t size = Seek(0, 2);
    Seek(pos, 0);
    return size;
}

void TStream32::ReadBuffer(void *buffer, std::int32_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EArcError("Stream read error");
}

void TStream32::WriteBuffer(const void *buffer, std::int32_t count)
{
    if (count == 0)
        return;
    if (Write(buffer, count) != count) {
        const int id = WriteFailureMessage(LastSystemError());
        if (IsOutOfRoomMessage(id))
            throw EArcError(id, ArcMessages::Text(id));
        throw EArcError("Stream write error");
    }
}

std::int64_t TStream32::CopyFrom(TStream32 &source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    const std::int32_t chunk = CopyChunkSize();
    std::vector<char> buffer(static_cast<std::size_t>(count < chunk ? (count > 0 ? count : 1) : chunk));
    std::int64_t copied = 0;
    while (copied < count) {
        if (Pump)
            Pump();
        if (Cancelled())
            break;
        const std::int32_t n = static_cast<std::int32_t>(count - copied < chunk ? count - copied : chunk);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        copied += n;
    }
    return copied;
}

} // namespace archive
