#pragma once

#include "archive/ZipCrypt.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace archive {

// Everything one call of a member decoder (ArcInflate, ArcExplode, ArcUnshrink, ArcUnreduce)
// works with: the compressed input (read callback, optional decryption, a 32768-byte buffer and
// the bit buffer, LSB first), the output (write callback fed through FlushWindow, which also
// keeps the CRC-32 register, counts down the declared size and notifies progress) and the
// cancel flag. Nothing of it is shared between calls. The decoders never read more than the
// member's compressed size (plus two zero pad bytes) and never write more than its declared
// uncompressed size.
class ArcDecoderContext {
public:
    static constexpr std::size_t InputBufferSize = 32768;

    // Reads up to count raw bytes; returns the bytes read (0 at the end or on failure).
    std::function<std::int32_t(std::uint8_t *, std::int32_t)> Read;
    // Writes count output bytes; false on failure (disk full ...).
    std::function<bool(const std::uint8_t *, std::size_t)> Write;
    std::function<void()> Progress;
    bool *Cancel = nullptr;
    ZipCryptKeys *Keys = nullptr; // decrypts the input when set

    std::uint64_t CompressedSize = 0;
    std::uint64_t UncompressedSize = 0;
    std::uint16_t Flags = 0; // general-purpose flags of the member

    // Results.
    std::uint32_t Crc = 0xFFFFFFFFu; // register over the output (member CRC = Crc ^ 0xFFFFFFFF)
    std::uint64_t OutputCount = 0;
    int Error = 0; // message id of the failure (25116 bad data, 25305, 25136), 0 when none

    ArcDecoderContext();
    void ResetInput();

    // Refills the input buffer from the member; after the member's bytes are used up it
    // gives at most two zero pad bytes in all, then fails with 25116.
    bool FillInput();
    // Makes sure the bit buffer holds at least n (<= 32) bits.
    bool NeedBits(int n)
    {
        while (bitCount_ < n) {
            if (inPos_ == inCount_ && !FillInput())
                return false;
            bitBuf_ |= static_cast<std::uint64_t>(inBuf_[inPos_++]) << bitCount_;
            bitCount_ += 8;
        }
        return true;
    }
    void DumpBits(int n)
    {
        bitBuf_ >>= n;
        bitCount_ -= n;
    }
    std::uint32_t PeekBits(int n) const { return static_cast<std::uint32_t>(bitBuf_ & ((1ull << n) - 1)); }
    // Reads n bits (n <= 32) into value; false when the input failed.
    bool GetBits(int n, std::uint32_t &value)
    {
        if (!NeedBits(n))
            return false;
        value = PeekBits(n);
        DumpBits(n);
        return true;
    }
    int BitCount() const { return bitCount_; }
    // Drops the bits up to the next byte boundary.
    void AlignToByte() { DumpBits(bitCount_ & 7); }

    // Writes n bytes of the window: output, CRC, declared size, progress. False when the
    // write failed or the output would pass the declared size (the excess is not written).
    bool FlushWindow(const std::uint8_t *window, std::size_t n);
    std::uint64_t OutputLeft() const { return UncompressedSize - OutputCount; }
    // True when bits of the zero pad bytes after the member's end were used as data: the
    // member was cut short.
    bool UsedPadding() const { return padGiven_ * 8 > bitCount_ + static_cast<int>((inCount_ - inPos_) * 8) && padGiven_ > 0; }
    bool Cancelled() const { return Cancel && *Cancel; }
    bool Fail(int id)
    {
        if (Error == 0)
            Error = id;
        return false;
    }

private:
    std::vector<std::uint8_t> inBuf_;
    std::size_t inPos_ = 0;
    std::size_t inCount_ = 0;
    std::uint64_t bitBuf_ = 0;
    int bitCount_ = 0;
    std::uint64_t bytesRead_ = 0;
    int padGiven_ = 0;
};

} // namespace archive
