#pragma once

#include "archive/TMemberStreamRec.h"
#include "archive/TStream32.h"

#include <functional>

namespace archive {

// The writer's one call to deflate a member: the whole of source (from position 0) into
// target through a TCompressStream. When the member is not encrypted, crc receives the
// member's CRC-32 (0 for an empty source). False when the cancel flag stopped it.
bool DeflateStream(TStream32 &source, TStream32 &target, TMemberStreamRec &member, std::uint32_t &crc,
                   std::uint8_t levelIndex, const TArcProgress &progress, std::int8_t windowBits,
                   const std::function<void()> &pump = {});

// Reads count bytes of source (0 = all from its start) and returns the CRC-32 register
// (not inverted: the member's CRC is the result xor 0xFFFFFFFF); source is left at 0.
std::uint32_t CalcStreamCRC(TStream32 &source, TMemberStreamRec &member, const TArcProgress &progress,
                            std::int64_t count, const std::function<void()> &pump = {});

} // namespace archive
