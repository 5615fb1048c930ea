#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// Checksum registers as the archive component keeps them: CRC-32 (ZIP) without the final
// inversion (start 0xFFFFFFFF, the member's CRC is the register xor 0xFFFFFFFF), and CRC-16
// (CRC-16/ARC, reflected polynomial 0xA001, start 0).
std::uint32_t ArcUpdateCRC32(std::uint32_t reg, const void *data, std::size_t count);
std::uint32_t ArcCRC32Byte(std::uint32_t reg, std::uint8_t b);
std::uint16_t ArcUpdateCRC16(std::uint16_t reg, const void *data, std::size_t count);

} // namespace archive
