#pragma once

#include "archive/TCustomStream.h"

namespace archive {

// Inflates what is read from the source, decrypting the compressed bytes when the member is
// encrypted. Read returns the bytes produced: fewer than asked near the end, 0 once the
// stream ended, a negative zlib code on damaged data. EndInflate (also run by the
// destructor) leaves the source just after the compressed bytes consumed.
class TDecompressStream : public TCustomStream {
public:
    TDecompressStream(TStream32 &source, int windowBits, const TMemberStreamRec &member = {});
    ~TDecompressStream() override;

    std::int32_t Read(void *buffer, std::int32_t count) override;
    std::int32_t Write(const void *, std::int32_t) override { return -1; }
    // Seek(0, 0) starts over; forward seeks decompress and discard; others change nothing.
    // All return the output position.
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int32_t Seek32(std::int32_t offset, int origin) override;

    bool AtEnd() const { return end_; }
    std::int64_t TotalOut() const { return static_cast<std::int64_t>(zs_.total_out); }
    void ResetInflate();
    void EndInflate();

private:
    void InitInflate(int windowBits);

    bool end_ = false;
    bool ended_ = false;
    bool sourceDry_ = false;
};

} // namespace archive
