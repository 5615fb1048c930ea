#include "archive/ArcInflate.h"

#include "archive/ArcHuffman.h"

#include <cstring>
#include <vector>

namespace archive {

namespace {

const std::uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0, 0};
const std::uint8_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0};
const std::uint16_t LengthBase64[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3, 0, 0};
const std::uint8_t LengthExtra64[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16, 0, 0};
const std::uint16_t DistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
const std::uint8_t DistExtra[32] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
const std::uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class Inflater {
public:
    Inflater(ArcDecoderContext &ctx, bool enhanced)
        : ctx_(ctx), enhanced_(enhanced), size_(enhanced ? 65536u : 32768u), window_(size_)
    {
    }

    bool Run()
    {
        ctx_.ResetInput();
        bool last = false;
        while (!last) {
            std::uint32_t header;
            if (!ctx_.GetBits(3, header))
                return false;
            last = (header & 1) != 0;
            bool ok;
            switch (header >> 1) {
            case 0:
                ok = Stored();
                break;
            case 1:
                ok = Fixed();
                break;
            case 2:
                ok = Dynamic();
                break;
            default:
                return ctx_.Fail(25116);
            }
            if (!ok)
                return false;
            if (ctx_.Cancelled())
                return false;
        }
        if (ctx_.UsedPadding())
            return ctx_.Fail(25116); // the stream needed bytes past the member's end
        return Flush();
    }

private:
    bool Flush()
    {
        const bool ok = ctx_.FlushWindow(window_.data(), pos_);
        pos_ = 0;
        return ok;
    }

    bool Put(std::uint8_t b)
    {
        window_[pos_++] = b;
        ++total_;
        return pos_ < size_ || Flush();
    }

    bool Stored()
    {
        ctx_.AlignToByte();
        std::uint32_t len, nlen;
        if (!ctx_.GetBits(16, len) || !ctx_.GetBits(16, nlen))
            return false;
        if ((len ^ 0xFFFF) != nlen)
            return ctx_.Fail(25116);
        while (len-- > 0) {
            std::uint32_t b;
            if (!ctx_.GetBits(8, b) || !Put(static_cast<std::uint8_t>(b)))
                return false;
        }
        return true;
    }

    bool Fixed()
    {
        if (fixedLit_.MaxBits == 0) {
            std::uint8_t lengths[320];
            int i = 0;
            for (; i < 144; ++i)
                lengths[i] = 8;
            for (; i < 256; ++i)
                lengths[i] = 9;
            for (; i < 280; ++i)
                lengths[i] = 7;
            for (; i < 288; ++i)
                lengths[i] = 8;
            int bits = 9;
            ArcBuildHuffman(lengths, 288, 257, enhanced_ ? LengthBase64 : LengthBase,
                            enhanced_ ? LengthExtra64 : LengthExtra, fixedLit_, bits);
            for (i = 0; i < 32; ++i)
                lengths[i] = 5;
            bits = 6;
            ArcBuildHuffman(lengths, 32, 0, DistBase, DistExtra, fixedDist_, bits);
        }
        return Codes(fixedLit_, fixedDist_);
    }

    bool Dynamic()
    {
        std::uint32_t hlit, hdist, hclen;
        if (!ctx_.GetBits(5, hlit) || !ctx_.GetBits(5, hdist) || !ctx_.GetBits(4, hclen))
            return false;
        hlit += 257;
        hdist += 1;
        hclen += 4;
        if (hlit > 286 && !enhanced_)
            return ctx_.Fail(25116);
        if (hlit > 288 || hdist > 32 || (!enhanced_ && hdist > 30))
            return ctx_.Fail(25116);
        std::uint8_t lengths[320] = {};
        for (std::uint32_t i = 0; i < hclen; ++i) {
            std::uint32_t v;
            if (!ctx_.GetBits(3, v))
                return false;
            lengths[CodeLengthOrder[i]] = static_cast<std::uint8_t>(v);
        }
        ArcHuffman codeLen;
        int bits = 7;
        if (ArcBuildHuffman(lengths, 19, 19, nullptr, nullptr, codeLen, bits) != 0)
            return ctx_.Fail(25116);
        std::memset(lengths, 0, sizeof lengths);
        std::uint32_t n = 0;
        while (n < hlit + hdist) {
            const ArcHuffman::Entry *e;
            if (!codeLen.Decode(ctx_, e))
                return false;
            const int sym = e->Value;
            if (sym < 16) {
                lengths[n++] = static_cast<std::uint8_t>(sym);
                continue;
            }
            std::uint32_t repeat;
            std::uint8_t value = 0;
            if (sym == 16) {
                if (n == 0)
                    return ctx_.Fail(25116);
                value = lengths[n - 1];
                if (!ctx_.GetBits(2, repeat))
                    return false;
                repeat += 3;
            } else if (sym == 17) {
                if (!ctx_.GetBits(3, repeat))
                    return false;
                repeat += 3;
            } else {
                if (!ctx_.GetBits(7, repeat))
                    return false;
                repeat += 11;
            }
            if (n + repeat > hlit + hdist)
                return ctx_.Fail(25116);
            while (repeat-- > 0)
                lengths[n++] = value;
        }
        if (lengths[256] == 0)
            return ctx_.Fail(25116); // no end-of-block code
        ArcHuffman lit, dist;
        bits = 11; // wider first-level tables than the classic 9 and 6: fewer codes take the slow walk
        const int r1 = ArcBuildHuffman(lengths, static_cast<int>(hlit), 257, enhanced_ ? LengthBase64 : LengthBase,
                                       enhanced_ ? LengthExtra64 : LengthExtra, lit, bits);
        if (r1 != 0 && !(r1 == 1 && lit.MaxBits == 1))
            return ctx_.Fail(25116);
        bits = 10;
        const int r2 = ArcBuildHuffman(lengths + hlit, static_cast<int>(hdist), 0, DistBase, DistExtra, dist, bits);
        if (r2 != 0 && !(r2 == 1 && dist.MaxBits == 1))
            return ctx_.Fail(25116);
        return Codes(lit, dist);
    }

    bool Codes(const ArcHuffman &lit, const ArcHuffman &dist)
    {
        const std::uint32_t mask = size_ - 1;
        for (;;) {
            const ArcHuffman::Entry *e;
            if (!lit.Decode(ctx_, e))
                return false;
            if (e->Op == 0) {
                if (!Put(static_cast<std::uint8_t>(e->Value)))
                    return false;
                continue;
            }
            if (e->Op == 1)
                return true;
            if (e->Op != 2)
                return ctx_.Fail(25116);
            std::uint32_t length = e->Value;
            if (length == 0)
                return ctx_.Fail(25116); // length codes 286 and 287 do not exist
            if (e->Extra) {
                std::uint32_t x;
                if (!ctx_.GetBits(e->Extra, x))
                    return false;
                length += x;
            }
            const ArcHuffman::Entry *d;
            if (!dist.Decode(ctx_, d))
                return false;
            if (d->Op != 2)
                return ctx_.Fail(25116);
            std::uint32_t distance = d->Value;
            if (d->Extra) {
                std::uint32_t x;
                if (!ctx_.GetBits(d->Extra, x))
                    return false;
                distance += x;
            }
            if (distance > size_ || distance > total_ || (!enhanced_ && distance > 32768))
                return ctx_.Fail(25116);
            std::uint32_t from = (pos_ - distance) & mask;
            while (length > 0) {
                // Copy in runs that neither wrap nor pass the window's end.
                std::uint32_t run = length;
                run = run < size_ - pos_ ? run : size_ - pos_;
                run = run < size_ - from ? run : size_ - from;
                std::uint8_t *dst = window_.data() + pos_;
                const std::uint8_t *src = window_.data() + from;
                if (from + run <= pos_ || pos_ + run <= from) {
                    std::memcpy(dst, src, run);
                } else {
                    for (std::uint32_t i = 0; i < run; ++i)
                        dst[i] = src[i];
                }
                pos_ += run;
                from = (from + run) & mask;
                total_ += run;
                length -= run;
                if (pos_ == size_ && !Flush())
                    return false;
            }
        }
    }

    ArcDecoderContext &ctx_;
    bool enhanced_;
    std::uint32_t size_;
    std::vector<std::uint8_t> window_;
    std::uint32_t pos_ = 0;
    std::uint64_t total_ = 0;
    ArcHuffman fixedLit_, fixedDist_;
};

} // namespace

bool ArcInflate(ArcDecoderContext &ctx, bool enhanced)
{
    try {
        Inflater inflater(ctx, enhanced);
        return inflater.Run();
    } catch (const std::bad_alloc &) {
        return ctx.Fail(25116);
    }
}

} // namespace archive
