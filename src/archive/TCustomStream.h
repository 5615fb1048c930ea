#pragma once

#include "archive/TMemberStreamRec.h"
#include "archive/TStream32.h"

#include <vector>
#include <zlib.h>

namespace archive {

// Base of the filter streams that carry one member: the wrapped stream (target when
// writing, source when reading), the wrapped stream's position after the last transfer, a
// fixed 131070-byte buffer, the zlib stream record and the member context.
class TCustomStream : public TStream32 {
public:
    static constexpr std::int32_t BufferSize = 0x1FFFE;
    enum CrcKind { CrcNone = 0, Crc16 = 16, Crc32 = 32 };

    TCustomStream(TStream32 &wrapped, const TMemberStreamRec &member);

    const TMemberStreamRec &Member() const { return member_; }
    std::uint32_t CrcRegister() const { return member_.Crc; }

protected:
    // Seeks the wrapped stream back when someone moved it since the last transfer.
    void RestoreWrappedPosition();
    void RememberWrappedPosition() { wrappedPos_ = wrapped_.GetPosition(); }
    void CountDown(std::int64_t n)
    {
        if (member_.Remaining)
            *member_.Remaining -= n;
    }
    bool MemberCancelled() const { return (member_.Cancel && *member_.Cancel) || Cancelled(); }

    TStream32 &wrapped_;
    std::int64_t wrappedPos_ = 0;
    std::vector<std::uint8_t> buffer_;
    z_stream zs_{};
    TMemberStreamRec member_;
};

} // namespace archive
