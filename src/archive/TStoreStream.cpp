#include "archive/TStoreStream.h"

#include "archive/ArcCrc.h"

#include <vector>

namespace archive {

TStoreStream::TStoreStream(TStream32 &target, const TMemberStreamRec &member, int crcKind)
    : TCustomStream(target, member), crcKind_(crcKind)
{
    if (!member_.Encrypted)
        member_.Crc = crcKind == Crc16 ? 0 : 0xFFFFFFFFu;
}

std::int32_t TStoreStream::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    const auto n = static_cast<std::size_t>(count);
    if (!member_.Encrypted) {
        if (crcKind_ == Crc16)
            member_.Crc = ArcUpdateCRC16(static_cast<std::uint16_t>(member_.Crc), buffer, n);
        else if (crcKind_ == Crc32)
            member_.Crc = ArcUpdateCRC32(member_.Crc, buffer, n);
    }
    CountDown(count);
    if (member_.Encrypted && member_.Keys) {
        std::vector<std::uint8_t> copy(static_cast<const std::uint8_t *>(buffer),
                                       static_cast<const std::uint8_t *>(buffer) + n);
        ZipCryptEncodeBuffer(*member_.Keys, copy.data(), n);
        wrapped_.WriteBuffer(copy.data(), count);
    } else {
        wrapped_.WriteBuffer(buffer, count);
    }
    Notify();
    return count;
}

} // namespace archive
