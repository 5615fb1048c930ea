#pragma once

#include "archive/TCustomStream.h"

namespace archive {

// Deflates what is written to it into the target, updating the member's CRC-32 with every
// consumed byte (unless encrypted) and encrypting the output when the member is encrypted.
// FinishCompress ends the stream; the destructor finishes it when nobody did.
class TCompressStream : public TCustomStream {
public:
    // levelIndex: 0 dtDeflateS (level 0), 1 dtDeflateF (1), 2 dtDeflateN (6), 3 dtDeflateX (9).
    // windowBits -15 = raw deflate as in ZIP members.
    TCompressStream(TStream32 &target, int levelIndex, int windowBits, const TMemberStreamRec &member);
    ~TCompressStream() override;

    std::int32_t Read(void *, std::int32_t) override { return -1; }
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    // Seek(0, 1) = bytes consumed so far; every other seek -1.
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int32_t Seek32(std::int32_t offset, int origin) override;

    void FinishCompress();
    static int ZlibLevel(int levelIndex);

private:
    void InitCompress(int level, int windowBits);
    void CompressBuffer(int flush);
    void FlushOutput(std::size_t count);

    bool finished_ = false;
};

} // namespace archive
