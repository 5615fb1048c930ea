#include "archive/TDecompressStream.h"

#include "archive/EArcError.h"

namespace archive {

TDecompressStream::TDecompressStream(TStream32 &source, int windowBits, const TMemberStreamRec &member)
    : TCustomStream(source, member)
{
    InitInflate(windowBits);
}

void TDecompressStream::InitInflate(int windowBits)
{
    if (inflateInit2(&zs_, windowBits) != Z_OK)
        throw EArcError("Out of memory while expanding memory stream");
}

TDecompressStream::~TDecompressStream()
{
    try {
        EndInflate();
    } catch (...) {
    }
}

void TDecompressStream::EndInflate()
{
    if (ended_)
        return;
    ended_ = true;
    if (zs_.avail_in > 0) {
        RestoreWrappedPosition();
        wrapped_.Seek(-static_cast<std::int64_t>(zs_.avail_in), 1);
        zs_.avail_in = 0;
    }
    inflateEnd(&zs_);
}

void TDecompressStream::ResetInflate()
{
    inflateReset(&zs_);
    zs_.avail_in = 0;
    end_ = false;
    sourceDry_ = false;
}

std::int32_t TDecompressStream::Read(void *buffer, std::int32_t count)
{
    if (ended_ || count <= 0 || end_)
        return 0;
    RestoreWrappedPosition();
    zs_.next_out = static_cast<Bytef *>(buffer);
    zs_.avail_out = static_cast<uInt>(count);
    while (zs_.avail_out > 0) {
        if (zs_.avail_in == 0) {
            if (sourceDry_)
                break;
            const std::int32_t want = count < BufferSize ? count : BufferSize;
            const std::int32_t got = wrapped_.Read(buffer_.data(), want);
            RememberWrappedPosition();
            if (got <= 0) {
                sourceDry_ = true;
                break;
            }
            if (member_.Encrypted && member_.Keys)
                ZipCryptDecodeBuffer(*member_.Keys, buffer_.data(), static_cast<std::size_t>(got));
            zs_.next_in = buffer_.data();
            zs_.avail_in = static_cast<uInt>(got);
            CountDown(got);
            Notify();
        }
        const int rc = inflate(&zs_, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            end_ = true;
            break;
        }
        if (rc == Z_NEED_DICT)
            return Z_DATA_ERROR;
        if (rc < 0 && rc != Z_BUF_ERROR)
            return rc;
    }
    const auto produced = static_cast<std::int32_t>(count - static_cast<std::int32_t>(zs_.avail_out));
    if (produced == 0 && !end_ && sourceDry_)
        return Z_BUF_ERROR; // the compressed data ended before the stream did
    return produced;
}

std::int64_t TDecompressStream::Seek(std::int64_t offset, int origin)
{
    const std::int64_t current = TotalOut();
    if (offset == 0 && origin == 0) {
        ResetInflate();
        wrapped_.SetPosition(0);
        RememberWrappedPosition();
        return TotalOut();
    }
    std::int64_t skip = 0;
    if (origin == 1 && offset > 0)
        skip = offset;
    else if (origin == 0 && offset > current)
        skip = offset - current;
    char scratch[4096];
    while (skip > 0) {
        const std::int32_t n = Read(scratch, static_cast<std::int32_t>(skip < 4096 ? skip : 4096));
        if (n <= 0)
            break;
        skip -= n;
    }
    return TotalOut();
}

std::int32_t TDecompressStream::Seek32(std::int32_t offset, int origin)
{
    return static_cast<std::int32_t>(Seek(offset, origin));
}

} // namespace archive
