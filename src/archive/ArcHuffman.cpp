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
        t.SubBits = t.MaxBits > lookupBits ? t.MaxBits - lookupBits : 0;
        std::uint32_t code = 0;
        std::size_t k = 0;
        for (int len = 1; len <= 16; ++len) {
            for (int n = 0; n < t.Count[len]; ++n, ++code, ++k) {
                ArcHuffman::Entry e = t.Values[t.Symbols[k]];
                e.Bits = static_cast<std::uint8_t>(len);
                const std::uint32_t rev = Reverse(code, len);
                if (len <= lookupBits) {
                    for (std::uint32_t fill = rev; fill < t.Table.size(); fill += 1u << len)
                        t.Table[fill] = e;
                    continue;
                }
                // Longer codes: the first lookupBits bits lead to a second-level table.
                ArcHuffman::Entry &link = t.Table[rev & ((1u << lookupBits) - 1)];
                if (link.Op != 4) {
                    link = ArcHuffman::Entry{};
                    link.Op = 4;
                    link.Value = static_cast<std::uint16_t>(t.Sub.size());
                    t.Sub.resize(t.Sub.size() + (static_cast<std::size_t>(1) << t.SubBits));
                }
                const std::uint32_t rest = rev >> lookupBits;
                for (std::uint32_t fill = rest; fill < (1u << t.SubBits); fill += 1u << (len - lookupBits))
                    t.Sub[link.Value + fill] = e;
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
    const Entry *e = &Table[bits];
    if (e->Op == 4) {
        const int all = LookupBits + SubBits;
        if (!ctx.NeedBits(all))
            return false;
        bits = ctx.PeekBits(all);
        if (invert)
            bits ^= (1u << all) - 1;
        e = &Sub[e->Value + (bits >> LookupBits)];
    }
    if (e->Bits == 0)
        return ctx.Fail(25116); // no code starts with these bits
    ctx.DumpBits(e->Bits);
    out = e;
    return true;
}

} // namespace archive
