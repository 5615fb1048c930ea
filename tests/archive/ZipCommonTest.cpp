/*
 * Tests the shared archive logic in TZipCommon, partly through TZip, with gtest. The cases cover
 * how errors are reported or thrown under cancel, and how failed output writes adjust FilesDone.
 * They also check that line-feed expansion and the running CRC both work on the bytes actually
 * written, that ZIP64 and tag-100 extra fields are parsed, and that temp and extract folders are
 * resolved. CopyArchive must replace an archive without losing the old one on failure, and
 * encrypted writes must round-trip through the reader's decrypt path. Each case builds its own
 * objects and TempFolder, so cases share no state.
 */
#include "ArcTestUtil.h"

#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/EArcError.h"
#include "archive/TFileStream32.h"
#include "archive/THeaderObj.h"
#include "archive/TMemoryStream32.h"
#include "archive/TZip.h"
#include "archive/TZipCommon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <zlib.h>

using namespace archive;
using arctest::TempFolder;

TEST(ZipCommon, ErrorsUnderCancelAndFromOutputWrites)
{
    TZipCommon c;
    std::vector<int> codes;
    c.OnError = [&](const std::string &, const std::string &, const std::string &, int code) { codes.push_back(code); };
    c.DoError("a.txt", 25136);
    c.SetCancel(true);
    c.DoError("a.txt", 25136);
    // SetCancel(true) reports 25443 by itself, which accounts for the middle entry; the later
    // DoError is remapped to that same code.
    EXPECT_EQ(codes, (std::vector<int>{25136, 25443, 25443})) << "cancel reports itself, then turns codes into 25443";
    c.RaiseError("a.txt", 25136); // cancelled: reported, not thrown
    c.SetCancel(false);
    codes.clear();

    // A full disk: FilesDone 0, 25160 raised.
    TFileStream32 full("/dev/full", TFileStream32::fmOpenWrite);
    c.Output = &full;
    c.FilesDone = 3;
    EXPECT_THROW(c.WriteToOutput("data", 4, 32), EArcError);
    EXPECT_EQ(c.FilesDone, 0);
    EXPECT_EQ(codes, std::vector<int>{25160});

    // A short write for another reason: 25136 and one file less.
    struct ShortStream : TMemoryStream32 {
        // Caps every write at two bytes, so a four-byte request comes back short without a
        // disk-full condition.
        std::int32_t Write(const void *b, std::int32_t n) override { return TMemoryStream32::Write(b, n > 2 ? 2 : n); }
    } shortStream;
    c.Output = &shortStream;
    c.FilesDone = 3;
    codes.clear();
    // WriteToOutput returns the count the stream actually took, here 2 of 4, and only lowers
    // FilesDone by one for this kind of failure.
    EXPECT_EQ(c.WriteToOutput("data", 4, 32), 2);
    EXPECT_EQ(c.FilesDone, 2);
    EXPECT_EQ(codes, std::vector<int>{25136});

    // Line feeds are expanded for the GZip types only; the CRC covers what was written.
    TZipCommon text;
    text.OutputMode = omMemory;
    text.TextConversion = true;
    text.WriteToOutput("a\nb\r\nc", 6, 32);
    EXPECT_EQ(text.MemoryOutput, "a\nb\r\nc") << "ZIP members are written as they are";
    TempFolder dir;
    // Only the header bytes matter here: they make SetArchiveFile detect the file as atGZip, which
    // is what enables text conversion.
    testing_env::WriteFile(dir / "x.gz", "\x1f\x8b\x08" + std::string(40, '\0'));
    text.SetArchiveFile(dir / "x.gz");
    ASSERT_EQ(text.ArcType(), atGZip);
    text.MemoryOutput.clear();
    // OutputCrc is kept in inverted form: seeded with all ones and XORed at the end, it must equal
    // zlib's crc32 of the expanded nine bytes, not the seven input bytes.
    text.OutputCrc = 0xFFFFFFFFu;
    text.WriteToOutput("a\nb\r\nc\n", 7, 32);
    EXPECT_EQ(text.MemoryOutput, "a\r\nb\r\nc\r\n");
    const std::string expanded = "a\r\nb\r\nc\r\n";
    EXPECT_EQ(text.OutputCrc ^ 0xFFFFFFFFu,
              static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(expanded.data()), 9)));
}

TEST(ZipCommon, ExtraFieldsFoldersAndLists)
{
    TZipCommon c;
    // ZIP64 block with both sizes and the offset, then tag 100, then an unknown block.
    std::string extra;
    auto u16 = [&](std::uint16_t v) { extra.push_back(static_cast<char>(v & 0xFF)); extra.push_back(static_cast<char>(v >> 8)); };
    auto u64 = [&](std::uint64_t v) { for (int i = 0; i < 8; ++i) extra.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    // Tag 1 with length 24 carries three 64-bit values in order: uncompressed size, compressed
    // size, local header offset.
    u16(1);
    u16(24);
    u64(5000000000ull);
    u64(4900000000ull);
    u64(4295000000ull);
    u16(100);
    u16(6);
    extra += "ABCDEF";
    u16(0x5455);
    u16(5);
    extra += "12345";
    TZipCommon::ExtraSizes central{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, {}};
    // In the central header all three fields are 0xFFFFFFFF, so each one is replaced by the next
    // value from the ZIP64 block.
    ASSERT_TRUE(c.ReadExtraFields(reinterpret_cast<const std::uint8_t *>(extra.data()), extra.size(), hkCentral, central));
    EXPECT_EQ(central.Uncompressed, 5000000000ull);
    EXPECT_EQ(central.Compressed, 4900000000ull);
    EXPECT_EQ(central.LocalOffset, 4295000000ull);
    EXPECT_EQ(central.Tag100, "ABCDEF");
    // Only fields set to 0xFFFFFFFF consume ZIP64 values, so the compressed size takes the first
    // one, 5000000000. For a local header the test expects the tag-100 data cut to four bytes.
    TZipCommon::ExtraSizes local{1000, 0xFFFFFFFFu, 0, {}}; // only the compressed size is in the block
    ASSERT_TRUE(c.ReadExtraFields(reinterpret_cast<const std::uint8_t *>(extra.data()), extra.size(), hkLocal, local));
    EXPECT_EQ(local.Uncompressed, 1000u);
    EXPECT_EQ(local.Compressed, 5000000000ull);
    EXPECT_EQ(local.Tag100, "ABCD");
    // Dropping one byte leaves the last block claiming five bytes with only four left, so parsing
    // fails.
    EXPECT_FALSE(c.ReadExtraFields(reinterpret_cast<const std::uint8_t *>(extra.data()), extra.size() - 1, hkLocal, local))
        << "a block running past the data";

    TempFolder dir;
    // An empty temp dir falls back to the system temp dir.
    c.SetTempDir("");
    EXPECT_EQ(c.TempDir(), GetTempDir());
    int asked = 0;
    c.Ui.AskYesNo = [&](const std::string &, const std::string &text) {
        ++asked;
        EXPECT_NE(text.find("Directory does not exist... Create?"), std::string::npos);
        // Only the first prompt is answered yes, so "new" is created and "refused" is not.
        return asked == 1;
    };
    c.SetTempDir(dir / "new");
    // The stored temp dir always gains a trailing slash.
    EXPECT_EQ(c.TempDir(), dir / "new/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new"));
    const std::string temp = c.MakeTempFileName();
    EXPECT_EQ(temp.substr(0, (dir / "new/vitm~arc").size()), dir / "new/vitm~arc");
    c.SetTempDir(dir / "refused");
    EXPECT_FALSE(std::filesystem::exists(dir / "refused"));
    EXPECT_EQ(asked, 2);

    c.SetExtractDir("relative/dir");
    // A relative extract dir is resolved against the current directory and given a trailing slash.
    EXPECT_EQ(c.ExtractDir(), std::filesystem::current_path().string() + "/relative/dir/");

    c.ExcludeSpec = {"*.tmp", "sub/*.bak"};
    EXPECT_TRUE(c.IsExcluded("/base/x.tmp", "/base"));
    EXPECT_TRUE(c.IsExcluded("/base/sub/x.bak", "/base"));
    EXPECT_FALSE(c.IsExcluded("/base/x.bak", "/base"));

    TCompHeaderObj comp;
    const char record[32] = "record";
    comp.Add(record, "a.txt", 3, 7, "xyz");
    comp.Add(record, "b.txt", 0, 8, nullptr);
    EXPECT_EQ(comp.Count(), 2);
    EXPECT_EQ(comp.Extra(0), "xyz");
    // A null extra pointer is stored as an empty string.
    EXPECT_EQ(comp.Extra(1), "");
    EXPECT_EQ(comp.FileName(1), "b.txt");
    EXPECT_EQ(comp.Value(0), 7);
    comp.Clear();
    EXPECT_EQ(comp.Count(), 0);
}

TEST(ZipCommon, CopyArchiveKeepsTheOldArchiveOnFailure)
{
    TempFolder dir;
    TZipCommon c;
    testing_env::WriteFile(dir / "old.zip", "old archive");
    testing_env::WriteFile(dir / "new.zip", "new archive");
    // The first argument is the target and the last the source; with false, the source file is
    // kept after its contents replace the target.
    c.CopyArchive(dir / "old.zip", false, dir / "new.zip");
    EXPECT_EQ(testing_env::ReadFile(dir / "old.zip"), "new archive");
    EXPECT_TRUE(std::filesystem::exists(dir / "new.zip"));

    testing_env::WriteFile(dir / "old.zip", "old archive");
    std::vector<int> codes;
    c.OnError = [&](const std::string &, const std::string &, const std::string &, int code) { codes.push_back(code); };
    EXPECT_THROW(c.CopyArchive(dir / "old.zip", false, dir / "missing.zip"), EArcError);
    EXPECT_THROW(c.CopyArchive(dir / "no/such/dir/x.zip", false, dir / "new.zip"), EArcError);
    // A missing source and an unreachable target both raise 25235, and neither changes the target.
    EXPECT_EQ(codes, (std::vector<int>{25235, 25235}));
    EXPECT_EQ(testing_env::ReadFile(dir / "old.zip"), "old archive");
    c.CopyArchive(dir / "old.zip", true, dir / "new.zip");
    EXPECT_EQ(testing_env::ReadFile(dir / "old.zip"), "new archive");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.zip"));
    // The replacement goes through temp files, and none may be left behind, whether the copy
    // succeeded or failed.
    EXPECT_EQ(arctest::CountArcTemps(dir.Path()), 0);
}

TEST(ZipCommon, EncryptedWritesAndDecryptedBuffersGoThroughTheCipher)
{
    TempFolder dir;
    const std::string plain = arctest::TextBytes(500);
    struct Case {
        bool zipType, encrypted;
        bool changed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.zipType) + std::to_string(c.encrypted));
        TZip w; // the writer's type is atZip for an archive about to be made
        TZipCommon other;
        TZipCommon &out = c.zipType ? static_cast<TZipCommon &>(w) : other;
        if (c.zipType)
            w.SetArchiveFile(dir / "w.zip");
        out.OutputMode = omMemory;
        ZipCryptInitKeys(out.Keys, "heslo");
        std::string buf = plain;
        EXPECT_EQ(out.WriteEncrypted(buf.data(), buf.size(), c.encrypted, 32), 500);
        // The cipher works on a copy, so the caller's buffer must stay plain.
        EXPECT_EQ(buf, plain) << "the caller's bytes stay";
        EXPECT_EQ(out.MemoryOutput != plain, c.changed);
        if (!c.changed)
            continue;
        // The reader's path gives the plain bytes back.
        TZip r;
        r.SetArchiveFile(dir / "r.zip");
        r.OutputMode = omMemory;
        ZipCryptInitKeys(r.Keys, "heslo");
        std::string cipher = out.MemoryOutput;
        EXPECT_EQ(r.WriteDecryptedBuffer(cipher.data(), cipher.size(), 32), 500);
        EXPECT_EQ(r.MemoryOutput, plain);
        // The reader's CRC covers the decrypted bytes, not the cipher text.
        EXPECT_EQ(r.OutputCrc ^ 0xFFFFFFFFu,
                  static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(plain.data()), 500)));
    }
}
