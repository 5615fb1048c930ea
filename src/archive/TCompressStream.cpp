#include "archive/TCompressStream.h"

#include "archive/ArcCrc.h"
#include "archive/EArcError.h"

namespace archive {

int TCompressStream::ZlibLevel(int levelIndex)
{
    static const int levels[] = {0, 1, Z_DEFAULT_COMPRESSION, 9};
    return levelIndex >= 0 && levelIndex < 4 ? levels[levelIndex] : Z_DEFAULT_COMPRESSION;
}

TCompressStream::TCompressStream(TStream32 &target, int levelIndex, int windowBits, const TMemberStreamRec &member)
    : TCustomStream(target, member)
{
    InitCompress(ZlibLevel(levelIndex), windowBits);
}

void TCompressStream::InitCompress(int level, int windowBits)
{
    if (deflateInit2(&zs_, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EArcError("Out of memory while expanding memory stream");
    zs_.next_out = buffer_.data();
    zs_.avail_out = BufferSize;
}

TCompressStream::~TCompressStream()
{
    try {
        FinishCompress();
    } catch (...) {
        // A failure here was already visible to whoever wrote; the member is discarded.
    }
    deflateEnd(&zs_);
}

void TCompressStream::FlushOutput(std::size_t count)
{
    if (count == 0)
        return;
    if (member_.Encrypted && member_.Keys)
        ZipCryptEncodeBuffer(*member_.Keys, buffer_.data(), count);
    wrapped_.WriteBuffer(buffer_.data(), static_cast<std::int32_t>(count));
    RememberWrappedPosition();
    zs_.next_out = buffer_.data();
    zs_.avail_out = BufferSize;
}

void TCompressStream::CompressBuffer(int flush)
{
    for (;;) {
        if (MemberCancelled())
            return;
        const Bytef *before = zs_.next_in;
        CountDown(zs_.avail_in);
        const int rc = deflate(&zs_, flush);
        CountDown(-static_cast<std::int64_t>(zs_.avail_in));
        if (!member_.Encrypted && zs_.next_in != before)
            member_.Crc = ArcUpdateCRC32(member_.Crc, before, static_cast<std::size_t>(zs_.next_in - before));
        if (rc == Z_STREAM_ERROR)
            throw EArcError("Stream write error");
        if (zs_.avail_out == 0)
            FlushOutput(BufferSize);
        Notify();
        if (flush == Z_FINISH) {
            if (rc == Z_STREAM_END)
                return;
        } else if (zs_.avail_in == 0 && zs_.avail_out != 0) {
            return;
        }
    }
}

std::int32_t TCompressStream::Write(const void *buffer, std::int32_t count)
{
    if (finished_ || count <= 0)
        return 0;
    RestoreWrappedPosition();
    zs_.next_in = static_cast<Bytef *>(const_cast<void *>(buffer));
    zs_.avail_in = static_cast<uInt>(count);
    CompressBuffer(Z_NO_FLUSH);
    zs_.avail_in = 0;
    return count;
}

void TCompressStream::FinishCompress()
{
    if (finished_)
        return;
    finished_ = true;
    RestoreWrappedPosition();
    zs_.next_in = nullptr;
    zs_.avail_in = 0;
    CompressBuffer(Z_FINISH);
    if (!MemberCancelled())
        FlushOutput(BufferSize - zs_.avail_out);
}

std::int64_t TCompressStream::Seek(std::int64_t offset, int origin)
{
    return offset == 0 && origin == 1 ? static_cast<std::int64_t>(zs_.total_in) : -1;
}

std::int32_t TCompressStream::Seek32(std::int32_t offset, int origin)
{
    return static_cast<std::int32_t>(Seek(offset, origin));
}

} // namespace archive
