#include "archive/THandleStream32.h"

#include "archive/EArcError.h"

#include <cerrno>
#include <unistd.h>

namespace archive {

THandleStream32::~THandleStream32() { Close(); }

bool THandleStream32::Close()
{
    bool ok = true;
    if (handle_ >= 0 && ::close(handle_) != 0) {
        lastError_ = errno;
        ok = false;
    }
    handle_ = -1;
    return ok;
}

std::int32_t THandleStream32::Read(void *buffer, std::int32_t count)
{
    if (handle_ < 0 || count <= 0)
        return 0;
    auto *p = static_cast<char *>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(handle_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            lastError_ = errno;
            return 0;
        }
        if (n == 0)
            break;
        done += static_cast<std::int32_t>(n);
    }
    if (done > 0 && OnReadProgress) {
        if (ReadRemaining)
            *ReadRemaining -= done;
        OnReadProgress();
    }
    return done;
}

std::int32_t THandleStream32::Write(const void *buffer, std::int32_t count)
{
    if (handle_ < 0 || count <= 0)
        return 0;
    const auto *p = static_cast<const char *>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(handle_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lastError_ = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::int32_t>(n);
    }
    return done;
}

std::int64_t THandleStream32::Seek(std::int64_t offset, int origin)
{
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t r = ::lseek(handle_, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

std::int32_t THandleStream32::Seek32(std::int32_t offset, int origin)
{
    const std::int64_t r = Seek(offset, origin);
    if (r > INT32_MAX)
        throw EArcError("Range check error");
    return static_cast<std::int32_t>(r);
}

void THandleStream32::SetSize(std::int64_t newSize)
{
    if (handle_ < 0 || ::ftruncate(handle_, static_cast<off_t>(newSize)) != 0)
        throw EArcError("Stream write error");
    if (Seek(0, 1) > newSize)
        Seek(newSize, 0);
}

bool THandleStream32::Flush() { return handle_ >= 0 && ::fsync(handle_) == 0; }

} // namespace archive
