#include "archive/ArcHuffman.h"

#include <new>

namespace archive {

namespace {

std::uint32_t Reverse(std::uint32_t code, int bits)
{
    std::uint32_t r = 0;
    for (int i = 0; i < bits; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

} // namespace

int ArcBuildHuffman(const std::uint8_t *lengths, int count, int simpleCount, const std::uint16_t *baseValues,
                    const std::uint8_t *extraBits, ArcHuffman &t, int &lookupBits)
{
    try {
        t = ArcHuffman{};
        for (int i = 0; i < count; ++i) {
            if (lengths[i] > 16)
                return 2;
            ++t.Count[lengths[i]];
            if (lengths[i] > t.MaxBits)
                t.MaxBits = lengths[i];
        }
        t.Count[0] = 0;
        int left = 1;
        for (int len = 1; len <= 16; ++len) {
            left <<= 1;
            left -= t.Count[len];
            if (left < 0)
                return 2;
        }
        const int result = left > 0 && t.MaxBits > 0 ? 1 : 0;

        t.Values.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            ArcHuffman::Entry &e = t.Values[static_cast<std::size_t>(i)];
            e.Bits = lengths[i];
            if (i < simpleCount) {
                e.Op = i == 256 && simpleCount == 256 + 1 ? 1 : 0;
                e.Value = static_cast<std::uint16_t>(i);
            } else if (baseValues) {
                e.Op = 2;
                e.Value = baseValues[i - simpleCount];
                e.Extra = extraBits ? extraBits[i - simpleCount] : 0;
            } else {
                e.Op = 0;
                e.Value = static_cast<std::uint16_t>(i);
            }
        }
        // Canonical order: by length, then by symbol.
        std::uint16_t offs[18] = {};
        for (int len = 1; len <= 16; ++len)
            offs[len + 1] = static_cast<std::uint16_t>(offs[len] + t.Count[len]);
        t.Symbols.resize(static_cast<std::size_t>(offs[17]));
        for (int i = 0; i < count; ++i)
            if (lengths[i] != 0)
                t.Symbols[offs[lengths[i]]++] = static_cast<std::uint16_t>(i);

        if (lookupBits > t.MaxBits)
            lookupBits = t.MaxBits > 0 ? t.MaxBits : 1;
        t.LookupBits = lookupBits;
        t.Table.assign(static_cast<std::size_t>(1) << lookupBits, ArcHuffman::Entry{});
        std::uint32_t code = 0;
        std::size_t k = 0;
        for (int len = 1; len <= 16; ++len) {
            for (int n = 0; n < t.Count[len]; ++n, ++code, ++k) {
                if (len > lookupBits)
                    continue;
                ArcHuffman::Entry e = t.Values[t.Symbols[k]];
                e.Bits = static_cast<std::uint8_t>(len);
                const std::uint32_t rev = Reverse(code, len);
                for (std::uint32_t fill = rev; fill < t.Table.size(); fill += 1u << len)
                    t.Table[fill] = e;
            }
            code <<= 1;
        }
        return result;
    } catch (const std::bad_alloc &) {
        return 3;
    }
}

void FreeHuftList(ArcHuffman &table) { table = ArcHuffman{}; }

bool ArcHuffman::Decode(ArcDecoderContext &ctx, const Entry *&out, bool invert) const
{
    if (MaxBits == 0)
        return ctx.Fail(25116);
    if (!ctx.NeedBits(LookupBits))
        return false;
    std::uint32_t bits = ctx.PeekBits(LookupBits);
    if (invert)
        bits ^= (1u << LookupBits) - 1;
    const Entry &e = Table[bits];
    if (e.Bits != 0) {
        ctx.DumpBits(e.Bits);
        out = &e;
        return true;
    }
    // A code longer than the table: walk the canonical code bit by bit.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= MaxBits; ++len) {
        std::uint32_t bit;
        if (!ctx.GetBits(1, bit))
            return false;
        code |= static_cast<int>(invert ? bit ^ 1 : bit);
        const int n = Count[len];
        if (code - first < n) {
            out = &Values[Symbols[static_cast<std::size_t>(index + code - first)]];
            return true;
        }
        index += n;
        first += n;
        first <<= 1;
        code <<= 1;
    }
    return ctx.Fail(25116);
}

} // namespace archive
