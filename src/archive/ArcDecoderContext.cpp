#include "archive/ArcDecoderContext.h"

#include "archive/ArcCrc.h"

namespace archive {

ArcDecoderContext::ArcDecoderContext() : inBuf_(InputBufferSize) {}

void ArcDecoderContext::ResetInput()
{
    inPos_ = inCount_ = 0;
    bitBuf_ = 0;
    bitCount_ = 0;
    bytesRead_ = 0;
    padGiven_ = 0;
}

bool ArcDecoderContext::FillInput()
{
    inPos_ = 0;
    inCount_ = 0;
    const std::uint64_t left = CompressedSize > bytesRead_ ? CompressedSize - bytesRead_ : 0;
    if (left > 0 && Read) {
        const auto want = static_cast<std::int32_t>(left < InputBufferSize ? left : InputBufferSize);
        const std::int32_t got = Read(inBuf_.data(), want);
        if (got > 0) {
            if (Keys)
                ZipCryptDecodeBuffer(*Keys, inBuf_.data(), static_cast<std::size_t>(got));
            bytesRead_ += static_cast<std::uint64_t>(got);
            inCount_ = static_cast<std::size_t>(got);
            return true;
        }
    }
    // The member's bytes are used up (or the archive ended early): a decoder may look at most
    // two bytes past the end, as zeros.
    if (padGiven_ >= 2)
        return Fail(25116);
    inBuf_[0] = 0;
    inCount_ = 1;
    ++padGiven_;
    return true;
}

bool ArcDecoderContext::FlushWindow(const std::uint8_t *window, std::size_t n)
{
    bool overrun = false;
    if (n > OutputLeft()) {
        n = static_cast<std::size_t>(OutputLeft());
        overrun = true;
    }
    if (n > 0) {
        Crc = ArcUpdateCRC32(Crc, window, n);
        if (Write && !Write(window, n))
            return Fail(25136);
        OutputCount += n;
        if (Progress)
            Progress();
    }
    return overrun ? Fail(25116) : true;
}

} // namespace archive
