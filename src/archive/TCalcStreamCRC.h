#pragma once

#include "archive/TCustomStream.h"

namespace archive {

// Only computes a checksum (kind 16 or 32) of what is written to it, counting progress.
class TCalcStreamCRC : public TCustomStream {
public:
    TCalcStreamCRC(TStream32 &source, const TMemberStreamRec &member, int crcKind);

    std::int32_t Read(void *, std::int32_t) override { return -1; }
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int32_t Seek32(std::int32_t, int) override { return -1; }
    std::int64_t Seek(std::int64_t, int) override { return -1; }

private:
    int crcKind_;
};

} // namespace archive
