#pragma once
// Shared body of the decoder fuzz targets. Input: byte 0 = flags (explode) or factor bits
// (unreduce) or window (inflate: bit 0 = 64 KB), bytes 1-2 = declared size / 4 (little
// endian), the rest = the member's compressed bytes. Every decode must end (success or a
// reported failure), never write past the declared size and never read past the member.
#include "archive/ArcDecoderContext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace arcfuzz {

template <typename Run> void DecodeInput(const std::uint8_t *data, std::size_t size, Run run)
{
    if (size < 3)
        return;
    archive::ArcDecoderContext ctx;
    const std::uint8_t mode = data[0];
    ctx.UncompressedSize = (static_cast<std::uint64_t>(data[1]) | static_cast<std::uint64_t>(data[2]) << 8) * 4;
    const std::uint8_t *member = data + 3;
    const std::size_t memberSize = size - 3;
    ctx.CompressedSize = memberSize;
    ctx.Flags = mode;
    std::size_t at = 0;
    std::uint64_t written = 0;
    ctx.Read = [&](std::uint8_t *buf, std::int32_t n) {
        const std::size_t k = static_cast<std::size_t>(n) < memberSize - at ? static_cast<std::size_t>(n) : memberSize - at;
        std::memcpy(buf, member + at, k);
        at += k;
        return static_cast<std::int32_t>(k);
    };
    ctx.Write = [&](const std::uint8_t *, std::size_t n) {
        written += n;
        return true;
    };
    const bool ok = run(ctx, mode);
    if (written > ctx.UncompressedSize || at > memberSize || (ok && ctx.Error != 0) || (!ok && ctx.Error == 0))
        std::abort();
}

} // namespace arcfuzz
