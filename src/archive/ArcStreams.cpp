#include "archive/ArcStreams.h"

#include "archive/TCalcStreamCRC.h"
#include "archive/TCompressStream.h"

namespace archive {

bool DeflateStream(TStream32 &source, TStream32 &target, TMemberStreamRec &member, std::uint32_t &crc,
                   std::uint8_t levelIndex, const TArcProgress &progress, std::int8_t windowBits,
                   const std::function<void()> &pump)
{
    TCompressStream compress(target, levelIndex, windowBits, member);
    compress.OnProgress = progress;
    compress.Pump = pump;
    compress.CopyFrom(source, 0);
    if (compress.Cancelled())
        return false;
    compress.FinishCompress();
    if (compress.Cancelled())
        return false;
    if (!member.Encrypted)
        crc = compress.CrcRegister() ^ 0xFFFFFFFFu;
    member.Crc = compress.CrcRegister();
    return true;
}

std::uint32_t CalcStreamCRC(TStream32 &source, TMemberStreamRec &member, const TArcProgress &progress,
                            std::int64_t count, const std::function<void()> &pump)
{
    TCalcStreamCRC calc(source, member, TCustomStream::Crc32);
    calc.OnProgress = progress;
    calc.Pump = pump;
    calc.CopyFrom(source, count);
    source.SetPosition(0);
    member.Crc = calc.CrcRegister();
    return calc.CrcRegister();
}

} // namespace archive
