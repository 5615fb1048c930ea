#include "ArcTestUtil.h"
#include "LegacyEncoders.h"

#include "archive/ArcCrc.h"
#include "archive/ArcExplode.h"
#include "archive/ArcHuffman.h"
#include "archive/ArcInflate.h"
#include "archive/ArcUnreduce.h"
#include "archive/ArcUnshrink.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <cstring>
#include <zlib.h>

using namespace archive;
using arctest::TempFolder;

namespace {

struct Decoded {
    bool ok = false;
    int error = 0;
    std::string out;
    std::uint32_t crc = 0;
};

// Runs the decoder of a ZIP method (1-6, 8, 9) over raw member data.
Decoded Decode(int method, std::uint16_t flags, const std::string &data, std::uint64_t size)
{
    ArcDecoderContext ctx;
    std::size_t at = 0;
    Decoded d;
    ctx.CompressedSize = data.size();
    ctx.UncompressedSize = size;
    ctx.Flags = flags;
    ctx.Read = [&](std::uint8_t *buf, std::int32_t n) {
        const std::size_t k = std::min(static_cast<std::size_t>(n), data.size() - at);
        std::memcpy(buf, data.data() + at, k);
        at += k;
        return static_cast<std::int32_t>(k);
    };
    ctx.Write = [&](const std::uint8_t *buf, std::size_t n) {
        d.out.append(reinterpret_cast<const char *>(buf), n);
        return true;
    };
    switch (method) {
    case 1:
        d.ok = ArcUnshrink(ctx);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        d.ok = ArcUnreduce(ctx, method - 1);
        break;
    case 6:
        d.ok = ArcExplode(ctx);
        break;
    default:
        d.ok = ArcInflate(ctx, method == 9);
    }
    d.error = ctx.Error;
    d.crc = ctx.Crc ^ 0xFFFFFFFFu;
    EXPECT_LE(d.out.size(), size) << "output beyond the declared size";
    return d;
}

std::uint32_t Crc32(const std::string &s)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(s.data()), static_cast<uInt>(s.size())));
}

std::string ZlibDeflate(const std::string &in, int level, int strategy)
{
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy);
    std::string out(deflateBound(&zs, in.size()) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string Mixed(std::size_t n, std::uint32_t seed)
{
    std::string s;
    int k = 0;
    while (s.size() < n) {
        switch (k++ % 3) {
        case 0:
            s += arctest::RandomBytes(3000, seed + static_cast<std::uint32_t>(k));
            break;
        case 1:
            s += arctest::TextBytes(7000);
            break;
        default:
            s += std::string(2000, static_cast<char>(k));
        }
    }
    s.resize(n);
    return s;
}

// unzip -t on a one-member archive; empty when it passes, else what unzip said.
std::string UnzipTest(const TempFolder &dir, const std::string &zip)
{
    const std::string path = dir / "t.zip";
    testing_env::WriteFile(path, zip);
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QString::fromStdString(path)});
    if (!p.waitForFinished(30000))
        return "unzip did not finish";
    if (p.exitCode() == 0)
        return {};
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

} // namespace

TEST(ArcInflate, MatchesZlibOnTwoHundredStreams)
{
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    int streams = 0;
    for (int kind = 0; kind < 4; ++kind) {
        const std::uint32_t seed = 100u + static_cast<std::uint32_t>(kind);
        const std::string input = kind == 0   ? arctest::RandomBytes(40000, seed)
                                  : kind == 1 ? arctest::TextBytes(90000)
                                  : kind == 2 ? std::string(70000, '\0')
                                              : Mixed(120000, seed);
        for (int level = 0; level <= 9; ++level) {
            for (int strategy : strategies) {
                const std::string packed = ZlibDeflate(input, level, strategy);
                const Decoded d = Decode(8, 0, packed, input.size());
                ASSERT_TRUE(d.ok && d.out == input) << "kind " << kind << " level " << level << " strategy " << strategy
                                                    << " error " << d.error;
                EXPECT_EQ(d.crc, Crc32(input));
                ++streams;
            }
        }
    }
    EXPECT_EQ(streams, 200);
}

TEST(ArcInflate, DamagedAndOddStreams)
{
    struct Case {
        const char *name;
        std::string data;
        std::uint64_t size;
        bool ok;
    } cases[] = {
        {"empty stored block", std::string("\x01\x00\x00\xFF\xFF", 5), 0, true},
        {"bad NLEN", std::string("\x01\x00\x00\x00\x00", 5), 0, false},
        {"block type 3", std::string("\x07\x00", 2), 0, false},
        {"fixed block, distance before the start", std::string("\x03\x02\x00", 3), 10, false},
        {"over-subscribed code-length code", std::string("\x05\xE0\xFF\xFF\xFF\xFF\xFF\xFF", 8), 10, false},
        {"no input at all", std::string(), 10, false},
    };
    for (const Case &c : cases) {
        const Decoded d = Decode(8, 0, c.data, c.size);
        EXPECT_EQ(d.ok, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(d.error, 25116) << c.name;
        }
    }
    // Every prefix of a valid stream fails, without a hang.
    const std::string text = arctest::TextBytes(5000);
    const std::string packed = ZlibDeflate(text, 6, Z_DEFAULT_STRATEGY);
    for (std::size_t n = 0; n < packed.size(); ++n) {
        const Decoded d = Decode(8, 0, packed.substr(0, n), text.size());
        ASSERT_FALSE(d.ok && d.out == text) << n;
        ASSERT_FALSE(d.ok) << "prefix " << n;
    }
    // A declared size smaller than the stream: no more output than declared, and failure.
    const Decoded shorter = Decode(8, 0, packed, 1000);
    EXPECT_FALSE(shorter.ok);
    EXPECT_EQ(shorter.out, text.substr(0, 1000));
}

TEST(ArcInflate, Deflate64MembersFrom7Zip)
{
    TempFolder dir;
    const std::string block = arctest::RandomBytes(40000, 77);
    std::string big;
    for (int i = 0; i < 5; ++i)
        big += block;
    testing_env::WriteFile(dir / "big.bin", big);
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir.Path()));
    p.start(QStringLiteral("7zz"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mm=Deflate64"),
                                     QStringLiteral("a.zip"), QStringLiteral("big.bin")});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << "7zz is needed (scripts/deps.sh)";
    const std::string zip = testing_env::ReadFile(dir / "a.zip");
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(zip[at]) | static_cast<std::uint8_t>(zip[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_EQ(u16(8), 9u) << "method";
    const std::size_t start = 30 + u16(26) + u16(28);
    const std::string member = zip.substr(start, u32(18));
    const Decoded d = Decode(9, 0, member, big.size());
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.out, big);
    EXPECT_EQ(d.crc, u32(14));
    EXPECT_FALSE(Decode(8, 0, member, big.size()).ok) << "distances beyond 32 KB need the 64 KB window";
}

TEST(ArcBuildHuffman, ResultsForCompleteIncompleteAndBadLengths)
{
    struct Case {
        std::vector<std::uint8_t> lengths;
        int result;
    } cases[] = {{{1, 1}, 0}, {{1}, 1}, {{2, 2, 2}, 1}, {{1, 1, 1}, 2}, {{1, 17}, 2}, {{3, 3, 3, 3, 3, 2, 4, 4}, 0}, {{0, 0}, 0}};
    for (const Case &c : cases) {
        ArcHuffman t;
        int bits = 9;
        EXPECT_EQ(ArcBuildHuffman(c.lengths.data(), static_cast<int>(c.lengths.size()), static_cast<int>(c.lengths.size()),
                                  nullptr, nullptr, t, bits),
                  c.result)
            << c.lengths.size();
    }
}

TEST(ArcExplode, FourVariantsPassUnzipAndDecodeIdentically)
{
    TempFolder dir;
    const std::string data = arctest::TextBytes(30000) + arctest::RandomBytes(3000, 5) + std::string(5000, 'z') +
                             arctest::TextBytes(20000);
    struct Case {
        std::uint16_t flags;
        bool matches;
    } cases[] = {{0, true}, {2, true}, {4, true}, {6, true}, {0, false}, {6, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + (c.matches ? " with matches" : " literals only"));
        const std::string member = legacy::Implode(data, c.flags, c.matches);
        EXPECT_EQ(UnzipTest(dir, legacy::ZipAround(member, 6, c.flags, Crc32(data), static_cast<std::uint32_t>(data.size()))), "");
        const Decoded d = Decode(6, c.flags, member, data.size());
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.out, data);
    }
    // A damaged tree: the count byte of the first tree claims too many bytes.
    std::string damaged = legacy::Implode(data, 0);
    damaged[0] = static_cast<char>(0xF0);
    const Decoded d = Decode(6, 0, damaged, data.size());
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, 25116);
    // Before the start of the output the dictionary holds zeros.
    const std::string zeros = std::string(100, '\0') + "abc";
    const Decoded z = Decode(6, 0, legacy::Implode(zeros, 0), zeros.size());
    EXPECT_TRUE(z.ok && z.out == zeros);
}

TEST(ArcUnshrink, PartialClearsPassUnzipAndDecodeIdentically)
{
    TempFolder dir;
    const std::string data = arctest::TextBytes(60000) + Mixed(150000, 3) + arctest::TextBytes(40000);
    struct Case {
        std::string data;
        int clearEvery;
    } cases[] = {{arctest::TextBytes(20000), 0}, {std::string(2000, 'a'), 0}, {"abababab", 0}, {arctest::RandomBytes(20000, 1), 0}, {arctest::TextBytes(20000), 500}, {data, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.data.size()) + " clear every " + std::to_string(c.clearEvery));
        const std::string &data = c.data;
        int clears = 0;
        const std::string member = legacy::Shrink(data, c.clearEvery, &clears);
        if (c.clearEvery != 0 || data.size() > 100000) {
            EXPECT_GT(clears, 0);
        }
        EXPECT_EQ(UnzipTest(dir, legacy::ZipAround(member, 1, 0, Crc32(data), static_cast<std::uint32_t>(data.size()))), "");
        const Decoded d = Decode(1, 0, member, data.size());
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.out, data);
    }
    // 256 followed by 3 is no control code: "Bad block". Codes: 'A', 256, 3 (9 bits each).
    std::string bad(4, '\0');
    const std::uint32_t bits = 'A' | (256u << 9) | (3u << 18);
    std::memcpy(bad.data(), &bits, 4);
    const Decoded d = Decode(1, 0, bad, 10);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, 25116);
    // A code not yet defined (and not the next free one) is bad too: 'A', 300.
    const std::uint32_t undefined = 'A' | (300u << 9);
    std::memcpy(bad.data(), &undefined, 4);
    EXPECT_EQ(Decode(1, 0, bad, 10).error, 25116);
}

TEST(ArcUnreduce, RoundTripsAndHandVectors)
{
    const std::string data = arctest::TextBytes(20000) + std::string(300, '\x90') + arctest::RandomBytes(2000, 9) +
                             arctest::TextBytes(5000);
    for (int factor = 1; factor <= 4; ++factor) {
        for (int followers : {0, 5, 32}) {
            SCOPED_TRACE("factor " + std::to_string(factor) + " followers " + std::to_string(followers));
            const Decoded d = Decode(1 + factor, 0, legacy::Reduce(data, factor, followers), data.size());
            ASSERT_TRUE(d.ok) << d.error;
            EXPECT_EQ(d.out, data);
        }
    }
    // Worked out by hand from the application note. With every follower set empty the
    // stream is 256 six-bit zeros (192 bytes) and then the first-stage bytes as 8 bits each.
    const std::string empty(192, '\0');
    struct Case {
        const char *name;
        int factor;
        std::string stage;
        std::string out;
    } cases[] = {
        {"literals", 1, "AB", "AB"},
        {"DLE 0 is a literal 0x90", 2, std::string("A\x90\x00" "B", 4), "A\x90" "B"},
        // Factor 1: V = 0x01 -> length 1 + 3, distance (0 * 256) + 3 + 1 = 4.
        {"factor 1 copy", 1, std::string("abcd\x90\x01\x03", 7), "abcdabcd"},
        // Factor 2: V = 0x42 -> upper 2 bits 1, length 2 + 3; distance 256 + 0 + 1 = 257:
        // before the start, so zeros.
        {"factor 2 copy from before the start", 2, std::string("xy\x90\x42\x00", 5), std::string("xy") + std::string(5, '\0')},
        // Factor 3: V = 0x1F (length field full: one more byte), 2 -> length 31 + 2 + 3 = 36, distance 1.
        {"factor 3 long copy", 3, std::string("q\x90\x1F\x02\x00", 5), std::string(37, 'q')},
        // Factor 4: V = 0x12 -> upper 4 bits 1, length 2 + 3; distance 256 + 255 + 1 = 512.
        {"factor 4 copy", 4, std::string(512, 'm') + std::string("\x90\x12\xFF", 3), std::string(517, 'm')},
    };
    for (const Case &c : cases) {
        const Decoded d = Decode(1 + c.factor, 0, empty + c.stage, c.out.size());
        EXPECT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.out, c.out) << c.name;
    }
    // One follower set: S(0) = {'A'} (stored last); then bit 0 + one index bit selects it.
    // Sets S(255)..S(1) are 255 zeros of 6 bits, S(0) = 1 then 'A'.
    EXPECT_EQ(ArcFollowerBits(1), 1);
    EXPECT_EQ(ArcFollowerBits(2), 1);
    EXPECT_EQ(ArcFollowerBits(3), 2);
    EXPECT_EQ(ArcFollowerBits(32), 5);
}

TEST(ArcDecoders, TruncatedInputEndsWithBadBlockAfterTwoPadBytes)
{
    const std::string data = arctest::TextBytes(20000);
    struct Case {
        int method;
        std::uint16_t flags;
        std::string member;
    } cases[] = {{1, 0, legacy::Shrink(data)},
                 {3, 0, legacy::Reduce(data, 2)},
                 {6, 6, legacy::Implode(data, 6)},
                 {8, 0, ZlibDeflate(data, 6, Z_DEFAULT_STRATEGY)}};
    for (const Case &c : cases) {
        for (std::size_t cut : {std::size_t{1}, c.member.size() / 2, c.member.size() - 3}) {
            const Decoded d = Decode(c.method, c.flags, c.member.substr(0, cut), data.size());
            EXPECT_FALSE(d.ok) << c.method << " cut " << cut;
            EXPECT_EQ(d.error, 25116) << c.method << " cut " << cut;
            EXPECT_LT(d.out.size(), data.size());
        }
    }
}
