#pragma once

#include "archive/TCustomStream.h"

namespace archive {

// Copies what is written to it unchanged into the target, updating the CRC (kind 16 or 32,
// unless encrypted) and encrypting in place when the member is encrypted. The register starts
// at 0 (CRC-16), 0xFFFFFFFF (CRC-32) or, for an encrypted member, at the CRC given.
class TStoreStream : public TCustomStream {
public:
    TStoreStream(TStream32 &target, const TMemberStreamRec &member, int crcKind);

    std::int32_t Read(void *, std::int32_t) override { return -1; }
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int32_t Seek32(std::int32_t, int) override { return -1; }
    std::int64_t Seek(std::int64_t, int) override { return -1; }

protected:
    std::int32_t CopyChunkSize() const override { return 102400; }

private:
    int crcKind_;
};

} // namespace archive
