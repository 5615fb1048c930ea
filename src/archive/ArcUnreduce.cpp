#include "archive/ArcUnreduce.h"

#include <vector>

namespace archive {

int ArcFollowerBits(int n)
{
    int bits = 1;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

bool ArcUnreduce(ArcDecoderContext &ctx, int factor)
{
    if (factor < 1 || factor > 4)
        return ctx.Fail(25116);
    try {
        ctx.ResetInput();
        std::uint8_t sets[256][32];
        int counts[256];
        for (int j = 255; j >= 0; --j) {
            std::uint32_t n;
            if (!ctx.GetBits(6, n))
                return false;
            if (n > 32)
                return ctx.Fail(25116);
            counts[j] = static_cast<int>(n);
            for (std::uint32_t k = 0; k < n; ++k) {
                std::uint32_t v;
                if (!ctx.GetBits(8, v))
                    return false;
                sets[j][k] = static_cast<std::uint8_t>(v);
            }
        }
        const std::uint32_t lengthMask = (1u << (8 - factor)) - 1;
        const std::uint32_t size = 32768, mask = size - 1;
        std::vector<std::uint8_t> window(size, 0);
        std::uint32_t pos = 0;
        std::uint64_t left = ctx.UncompressedSize;
        auto put = [&](std::uint8_t b) {
            window[pos++] = b;
            --left;
            if (pos == size) {
                pos = 0;
                if (!ctx.FlushWindow(window.data(), size) || ctx.Cancelled())
                    return false;
            }
            return true;
        };
        int last = 0, state = 0;
        std::uint32_t v = 0, len = 0;
        while (left > 0) {
            std::uint32_t c;
            const int n = counts[last];
            if (n == 0) {
                if (!ctx.GetBits(8, c))
                    return false;
            } else {
                std::uint32_t bit;
                if (!ctx.GetBits(1, bit))
                    return false;
                if (bit) {
                    if (!ctx.GetBits(8, c))
                        return false;
                } else {
                    std::uint32_t index;
                    if (!ctx.GetBits(ArcFollowerBits(n), index))
                        return false;
                    if (index >= static_cast<std::uint32_t>(n))
                        return ctx.Fail(25116);
                    c = sets[last][index];
                }
            }
            last = static_cast<int>(c);
            switch (state) {
            case 0:
                if (c != 0x90) {
                    if (!put(static_cast<std::uint8_t>(c)))
                        return false;
                } else {
                    state = 1;
                }
                break;
            case 1:
                if (c != 0) {
                    v = c;
                    len = v & lengthMask;
                    state = len == lengthMask ? 2 : 3;
                } else {
                    if (!put(0x90))
                        return false;
                    state = 0;
                }
                break;
            case 2:
                len += c;
                state = 3;
                break;
            default: {
                const std::uint32_t distance = (v >> (8 - factor)) * 256 + c + 1;
                std::uint32_t from = (pos - distance) & mask;
                for (std::uint32_t k = 0; k < len + 3 && left > 0; ++k) {
                    if (!put(window[from]))
                        return false;
                    from = (from + 1) & mask;
                }
                state = 0;
            }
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
