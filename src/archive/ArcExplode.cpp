#include "archive/ArcExplode.h"

#include "archive/ArcHuffman.h"

#include <vector>

namespace archive {

namespace {

// Reads one stored Shannon-Fano tree of size values and builds its tables.
bool ReadTree(ArcDecoderContext &ctx, int size, int lookupBits, ArcHuffman &tree)
{
    std::uint32_t count;
    if (!ctx.GetBits(8, count))
        return false;
    std::vector<std::uint8_t> lengths;
    lengths.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t i = 0; i <= count; ++i) {
        std::uint32_t b;
        if (!ctx.GetBits(8, b))
            return false;
        const std::uint32_t repeat = (b >> 4) + 1;
        const auto length = static_cast<std::uint8_t>((b & 0x0F) + 1);
        if (lengths.size() + repeat > static_cast<std::size_t>(size))
            return ctx.Fail(25116);
        lengths.insert(lengths.end(), repeat, length);
    }
    if (lengths.size() != static_cast<std::size_t>(size))
        return ctx.Fail(25116);
    const int r = ArcBuildHuffman(lengths.data(), size, size, nullptr, nullptr, tree, lookupBits);
    if (r != 0 && !(r == 1 && tree.MaxBits == 1))
        return ctx.Fail(25116);
    return true;
}

} // namespace

bool ArcExplode(ArcDecoderContext &ctx)
{
    try {
        ctx.ResetInput();
        const bool bigDictionary = (ctx.Flags & 0x02) != 0;
        const bool literalTree = (ctx.Flags & 0x04) != 0;
        const int lowBits = bigDictionary ? 7 : 6;
        const std::uint32_t minMatch = literalTree ? 3 : 2;

        ArcHuffman lit, len, dist;
        if (literalTree && !ReadTree(ctx, 256, 9, lit))
            return false;
        if (!ReadTree(ctx, 64, 7, len))
            return false;
        if (!ReadTree(ctx, 64, ctx.CompressedSize > 200000 ? 8 : 7, dist))
            return false;

        const std::uint32_t size = 32768, mask = size - 1;
        std::vector<std::uint8_t> window(size, 0); // bytes before the start read as zeros
        std::uint32_t pos = 0;
        std::uint64_t left = ctx.UncompressedSize;
        auto put = [&](std::uint8_t b) {
            window[pos++] = b;
            --left;
            if (pos == size) {
                pos = 0;
                if (!ctx.FlushWindow(window.data(), size))
                    return false;
                if (ctx.Cancelled())
                    return false;
            }
            return true;
        };
        while (left > 0) {
            std::uint32_t flag;
            if (!ctx.GetBits(1, flag))
                return false;
            if (flag) {
                std::uint32_t literal;
                if (literalTree) {
                    const ArcHuffman::Entry *e;
                    if (!lit.Decode(ctx, e, true))
                        return false;
                    literal = e->Value;
                } else if (!ctx.GetBits(8, literal)) {
                    return false;
                }
                if (!put(static_cast<std::uint8_t>(literal)))
                    return false;
                continue;
            }
            std::uint32_t low;
            if (!ctx.GetBits(lowBits, low))
                return false;
            const ArcHuffman::Entry *d, *l;
            if (!dist.Decode(ctx, d, true) || !len.Decode(ctx, l, true))
                return false;
            const std::uint32_t distance = ((static_cast<std::uint32_t>(d->Value) << lowBits) | low) + 1;
            std::uint32_t length = l->Value + minMatch;
            if (l->Value == 63) {
                std::uint32_t extra;
                if (!ctx.GetBits(8, extra))
                    return false;
                length += extra;
            }
            std::uint32_t from = (pos - distance) & mask;
            while (length-- > 0 && left > 0) {
                if (!put(window[from]))
                    return false;
                from = (from + 1) & mask;
            }
        }
        if (ctx.UsedPadding())
            return ctx.Fail(25116);
        return ctx.FlushWindow(window.data(), pos);
    } catch (const std::bad_alloc &) {
        return ctx.Fail(25116);
    }
}

} // namespace archive
