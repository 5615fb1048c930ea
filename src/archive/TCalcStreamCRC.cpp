#include "archive/TCalcStreamCRC.h"

#include "archive/ArcCrc.h"

namespace archive {

TCalcStreamCRC::TCalcStreamCRC(TStream32 &source, const TMemberStreamRec &member, int crcKind)
    : TCustomStream(source, member), crcKind_(crcKind)
{
    member_.Crc = crcKind == Crc16 ? 0 : 0xFFFFFFFFu;
}

std::int32_t TCalcStreamCRC::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    if (crcKind_ == Crc16)
        member_.Crc = ArcUpdateCRC16(static_cast<std::uint16_t>(member_.Crc), buffer, static_cast<std::size_t>(count));
    else if (crcKind_ == Crc32)
        member_.Crc = ArcUpdateCRC32(member_.Crc, buffer, static_cast<std::size_t>(count));
    CountDown(count);
    Notify();
    return count;
}

} // namespace archive
