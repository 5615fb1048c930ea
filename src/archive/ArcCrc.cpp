#include "archive/ArcCrc.h"

#include <array>
#include <zlib.h>

namespace archive {

std::uint32_t ArcUpdateCRC32(std::uint32_t reg, const void *data, std::size_t count)
{
    // zlib inverts on entry and exit; the register here stays uninverted.
    const auto *p = static_cast<const Bytef *>(data);
    uLong crc = ~reg & 0xFFFFFFFFu;
    while (count > 0) {
        const uInt chunk = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        crc = crc32(crc, p, chunk);
        p += chunk;
        count -= chunk;
    }
    return ~static_cast<std::uint32_t>(crc);
}

std::uint32_t ArcCRC32Byte(std::uint32_t reg, std::uint8_t b)
{
    static const z_crc_t *table = get_crc_table();
    return table[(reg ^ b) & 0xFF] ^ (reg >> 8);
}

std::uint16_t ArcUpdateCRC16(std::uint16_t reg, const void *data, std::size_t count)
{
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
            t[i] = static_cast<std::uint16_t>(c);
        }
        return t;
    }();
    const auto *p = static_cast<const std::uint8_t *>(data);
    for (std::size_t i = 0; i < count; ++i)
        reg = static_cast<std::uint16_t>(table[(reg ^ p[i]) & 0xFF] ^ (reg >> 8));
    return reg;
}

} // namespace archive
