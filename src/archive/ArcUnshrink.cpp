#include "archive/ArcUnshrink.h"

#include <vector>

namespace archive {

namespace {

constexpr int MaxCode = 8191;
constexpr int FirstFree = 257;
constexpr std::size_t StackSize = 16384;

struct ShrinkTable {
    std::vector<std::int32_t> Parent = std::vector<std::int32_t>(MaxCode + 1, -1);
    std::vector<std::uint8_t> Char = std::vector<std::uint8_t>(MaxCode + 1, 0);
    std::vector<std::uint8_t> Used = std::vector<std::uint8_t>(MaxCode + 1, 0);
    int NextFree = FirstFree;

    ShrinkTable()
    {
        for (int c = 0; c < 256; ++c) {
            Char[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            Used[static_cast<std::size_t>(c)] = 1;
        }
    }
    void AdvanceFree()
    {
        while (NextFree <= MaxCode && Used[static_cast<std::size_t>(NextFree)])
            ++NextFree;
    }
    void PartialClear()
    {
        std::vector<std::uint8_t> isParent(MaxCode + 1, 0);
        for (int c = FirstFree; c <= MaxCode; ++c)
            if (Used[static_cast<std::size_t>(c)] && Parent[static_cast<std::size_t>(c)] >= FirstFree)
                isParent[static_cast<std::size_t>(Parent[static_cast<std::size_t>(c)])] = 1;
        for (int c = FirstFree; c <= MaxCode; ++c)
            if (Used[static_cast<std::size_t>(c)] && !isParent[static_cast<std::size_t>(c)])
                Used[static_cast<std::size_t>(c)] = 0;
        NextFree = FirstFree;
        AdvanceFree();
    }
};

} // namespace

bool ArcUnshrink(ArcDecoderContext &ctx)
{
    try {
        ctx.ResetInput();
        ShrinkTable t;
        std::vector<std::uint8_t> stack(StackSize);
        std::vector<std::uint8_t> out(32768);
        std::size_t outPos = 0;
        std::uint64_t left = ctx.UncompressedSize;
        int codeSize = 9;
        int prev = -1;
        std::uint8_t prevFirst = 0;
        auto flush = [&] {
            const bool ok = ctx.FlushWindow(out.data(), outPos);
            outPos = 0;
            return ok;
        };
        while (left > 0) {
            std::uint32_t code;
            if (!ctx.GetBits(codeSize, code))
                return false;
            if (code == 256) {
                std::uint32_t control;
                if (!ctx.GetBits(codeSize, control))
                    return false;
                if (control == 1) {
                    if (codeSize < 13)
                        ++codeSize;
                } else if (control == 2) {
                    t.PartialClear();
                } else {
                    return ctx.Fail(25116);
                }
                continue;
            }
            // Expand the code onto the stack (last character first).
            std::size_t depth = 0;
            int c = static_cast<int>(code);
            if (!t.Used[static_cast<std::size_t>(c)]) {
                if (c != t.NextFree || prev < 0)
                    return ctx.Fail(25116);
                // the code being defined now: previous string + its first character
                stack[depth++] = prevFirst;
                c = prev;
            }
            for (;;) {
                if (depth == StackSize)
                    return ctx.Fail(25305);
                stack[depth++] = t.Char[static_cast<std::size_t>(c)];
                if (c < 256)
                    break;
                c = t.Parent[static_cast<std::size_t>(c)];
                if (c < 0)
                    return ctx.Fail(25116);
            }
            const std::uint8_t first = stack[depth - 1];
            while (depth > 0 && left > 0) {
                out[outPos++] = stack[--depth];
                --left;
                if (outPos == out.size()) {
                    if (!flush())
                        return false;
                    if (ctx.Cancelled())
                        return false;
                }
            }
            if (prev >= 0 && t.NextFree <= MaxCode) {
                const auto slot = static_cast<std::size_t>(t.NextFree);
                t.Parent[slot] = prev;
                t.Char[slot] = first;
                t.Used[slot] = 1;
                t.AdvanceFree();
            }
            prev = static_cast<int>(code);
            prevFirst = first;
        }
        if (ctx.UsedPadding())
            return ctx.Fail(25116);
        return flush();
    } catch (const std::bad_alloc &) {
        return ctx.Fail(25116);
    }
}

} // namespace archive
