#include "archive/ZipRecords.h"
#include "archive/ArcHeaderSignatures.h"

#include <gtest/gtest.h>

using namespace archive;

namespace {

std::uint32_t At32(const std::string &s, std::size_t at)
{
    return Le32(reinterpret_cast<const std::uint8_t *>(s.data()) + at);
}
std::uint16_t At16(const std::string &s, std::size_t at)
{
    return Le16(reinterpret_cast<const std::uint8_t *>(s.data()) + at);
}
std::uint64_t At64(const std::string &s, std::size_t at)
{
    return Le64(reinterpret_cast<const std::uint8_t *>(s.data()) + at);
}

TZipBase::Member MemberOf(const std::string &name, std::uint64_t size, std::uint64_t packed,
                          std::uint64_t offset)
{
    TZipBase::Member m;
    m.Name = name;
    m.Size = size;
    m.CompressedSize = packed;
    m.Offset = offset;
    m.Crc = 0x12345678;
    m.DosTime = 0x5A21734B;
    m.Method = 8;
    return m;
}

// The end records switch to ZIP64 exactly where a count, size or offset no longer fits.
TEST(ZipRecords, EndRecordTakesZip64OnlyWhereAValueDoesNotFit)
{
    struct Case {
        const char *What;
        std::uint64_t Count, CdSize, CdOffset;
        bool Zip64;
    };
    const Case cases[] = {
        {"small", 3, 100, 200, false},
        {"last plain count", 0xFFFE, 100, 200, false},
        {"count 0xFFFF", 0xFFFF, 100, 200, true},
        {"last plain offset", 3, 100, 0xFFFFFFFEu, false},
        {"offset 0xFFFFFFFF", 3, 100, 0xFFFFFFFFu, true},
        {"directory of 4 GiB", 3, 0x100000000ull, 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const std::string tail = TZipBase::EndRecordBytes(c.Count, c.CdSize, c.CdOffset, 0, 0, "hi");
        const std::size_t end = c.Zip64 ? 56 + 20 : 0;
        ASSERT_EQ(tail.size(), end + 22 + 2);
        EXPECT_EQ(At32(tail, end), kSigEnd);
        EXPECT_EQ(At16(tail, end + 10), c.Count >= 0xFFFF ? 0xFFFF : c.Count);
        EXPECT_EQ(At32(tail, end + 12), c.CdSize >= 0xFFFFFFFFu ? 0xFFFFFFFFu : c.CdSize);
        EXPECT_EQ(At32(tail, end + 16), c.CdOffset >= 0xFFFFFFFFu ? 0xFFFFFFFFu : c.CdOffset);
        EXPECT_EQ(At16(tail, end + 20), 2);
        EXPECT_EQ(tail.substr(end + 22), "hi");
        if (c.Zip64) {
            EXPECT_EQ(At32(tail, 0), kSigZip64End);
            EXPECT_EQ(At64(tail, 32), c.Count);
            EXPECT_EQ(At64(tail, 40), c.CdSize);
            EXPECT_EQ(At64(tail, 48), c.CdOffset);
            EXPECT_EQ(At32(tail, 56), kSigZip64Locator);
            EXPECT_EQ(At64(tail, 64), c.CdOffset + c.CdSize); // where the ZIP64 end record starts
        }
    }
}

// The central records carry in a ZIP64 extra just the values that do not fit, keep a member's
// own extra after it, leave replaced members out, and read back as they were written.
TEST(ZipRecords, CentralDirectoryCarriesBigValuesInZip64AndReadsBack)
{
    std::vector<TZipBase::Member> members = {
        MemberOf("small.txt", 1000, 400, 0),
        MemberOf("big.bin", 0x123456789ull, 0x100000000ull, 500),
        MemberOf("far.txt", 10, 10, 0x1FFFFFFF0ull),
        MemberOf("gone.txt", 10, 10, 600),
    };
    members[0].CentralExtra = std::string("\x55\x54\x05\x00\x01\x02\x03\x04\x05", 9);
    members[3].Replaced = true;
    std::uint64_t count = 0;
    const std::string cd = TZipBase::CentralDirectoryBytes(members, count);
    EXPECT_EQ(count, 3u);

    // small.txt: plain sizes and offset, version as given, its own extra.
    EXPECT_EQ(At32(cd, 0), kSigCentral);
    EXPECT_EQ(At16(cd, 4), 20);
    EXPECT_EQ(At32(cd, 20), 400u);
    EXPECT_EQ(At16(cd, 30), 9);
    const std::size_t second = 46 + 9 + 9;
    // big.bin: both sizes in the extra (16 bytes), the offset plain; version 45.
    EXPECT_EQ(At16(cd, second + 4), 45);
    EXPECT_EQ(At32(cd, second + 20), 0xFFFFFFFFu);
    EXPECT_EQ(At32(cd, second + 24), 0xFFFFFFFFu);
    EXPECT_EQ(At16(cd, second + 30), 4 + 16);
    EXPECT_EQ(At32(cd, second + 42), 500u);
    const std::size_t third = second + 46 + 7 + 20;
    // far.txt: only the offset in the extra (8 bytes).
    EXPECT_EQ(At32(cd, third + 20), 10u);
    EXPECT_EQ(At16(cd, third + 30), 4 + 8);
    EXPECT_EQ(At32(cd, third + 42), 0xFFFFFFFFu);
    EXPECT_EQ(cd.size(), third + 46 + 7 + 12);

    std::vector<TZipBase::Member> read;
    ASSERT_TRUE(ParseZipCentralDirectory(cd, count, 100, read));
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read[i].Name);
        EXPECT_EQ(read[i].Name, members[i].Name);
        EXPECT_EQ(read[i].Size, members[i].Size);
        EXPECT_EQ(read[i].CompressedSize, members[i].CompressedSize);
        EXPECT_EQ(read[i].Offset, members[i].Offset + 100); // moved by the bias
        EXPECT_EQ(read[i].Crc, members[i].Crc);
        EXPECT_EQ(read[i].DosTime, members[i].DosTime);
    }
    std::vector<TZipBase::Member> cut;
    EXPECT_FALSE(ParseZipCentralDirectory(cd.substr(0, cd.size() - 1), count, 0, cut));
}

TEST(ZipRecords, LocalHeaderAndItsZip64Extra)
{
    TZipBase::Member m = MemberOf("a.txt", 1000, 400, 0);
    std::string h = ZipLocalHeader(m);
    ASSERT_EQ(h.size(), 30u + 5);
    EXPECT_EQ(At32(h, 0), kSigLocal);
    EXPECT_EQ(At16(h, 8), 8);
    EXPECT_EQ(At32(h, 14), 0x12345678u);
    EXPECT_EQ(At32(h, 18), 400u);
    EXPECT_EQ(At32(h, 22), 1000u);
    EXPECT_EQ(At16(h, 26), 5);
    EXPECT_EQ(At16(h, 28), 0);
    EXPECT_EQ(h.substr(30), "a.txt");

    m.LocalExtra = Zip64LocalExtra(0x123456789ull, 0x100000000ull);
    ASSERT_EQ(m.LocalExtra.size(), 20u);
    EXPECT_EQ(At16(m.LocalExtra, 0), 1);
    EXPECT_EQ(At16(m.LocalExtra, 2), 16);
    EXPECT_EQ(At64(m.LocalExtra, 4), 0x123456789ull);
    EXPECT_EQ(At64(m.LocalExtra, 12), 0x100000000ull);
    h = ZipLocalHeader(m);
    ASSERT_EQ(h.size(), 30u + 5 + 20);
    EXPECT_EQ(At32(h, 18), 0xFFFFFFFFu);
    EXPECT_EQ(At32(h, 22), 0xFFFFFFFFu);
    EXPECT_EQ(At16(h, 28), 20);
    EXPECT_EQ(h.substr(35), m.LocalExtra);
}

} // namespace
