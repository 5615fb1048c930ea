#include "ArcTestUtil.h"

#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"
#include "archive/TArcTimer.h"
#include "archive/TZipCommon.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

using namespace archive;
using arctest::TempFolder;

namespace {

struct Detected {
    TArcType type;
    std::int64_t start;
    int flags;
    int bias;
};

Detected Detect(const std::string &path)
{
    TZipCommon c;
    c.SetArchiveFile(path);
    return {c.ArcType(), c.ArcStartOffset, c.EndRecordFlags, c.OffsetBias};
}

} // namespace

TEST(ArcDetection, TypesOfSmallCraftedFiles)
{
    TempFolder dir;
    const std::string pad(40, '\0');
    testing_env::WriteFile(dir / "a.txt", arctest::TextBytes(3000));
    // Archives made by the peers: Python's zipfile and Info-ZIP's zip, and a tar file.
    const std::string made = arctest::Python(
        "import zipfile, tarfile, os\n"
        "os.chdir('" + dir.Path() + "')\n"
        "with zipfile.ZipFile('py.zip', 'w', zipfile.ZIP_DEFLATED) as z: z.write('a.txt')\n"
        "zipfile.ZipFile('empty.zip', 'w').close()\n"
        "with zipfile.ZipFile('comment.zip', 'w') as z:\n"
        "    z.write('a.txt'); z.comment = b'x' * 40000\n"
        "with zipfile.ZipFile('trap.zip', 'w') as z:\n"
        "    z.write('a.txt'); z.comment = b'PK\\x05\\x06' + bytes(18) + b'tail'\n"
        "with tarfile.open('t.tar', 'w') as t: t.add('a.txt')\n"
        "print('ok')\n");
    ASSERT_EQ(made, "ok\n");
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(dir.Path()));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("iz.zip"), QStringLiteral("a.txt")});
    ASSERT_TRUE(zip.waitForFinished(30000) && zip.exitCode() == 0);
    const std::string iz = testing_env::ReadFile(dir / "iz.zip");
    testing_env::WriteFile(dir / "iz.jar", iz);
    testing_env::WriteFile(dir / "prefix.zip", std::string(1000, 'A') + iz);
    std::string stub = "MZ";
    stub += std::string("\x40\x00\x01\x00", 4); // 64 bytes in the last (only) page
    stub.resize(64, '\0');
    testing_env::WriteFile(dir / "sfx.exe", stub + iz);

    struct Case {
        const char *name;
        std::string bytes; // empty: the file exists already
        TArcType type;
        int flags = -1;    // -1: not checked
    } cases[] = {
        {"rar", "Rar!\x1a\x07" + pad, atRar},
        {"gz", "\x1f\x8b\x08" + pad, atGZip},
        {"arj", "\x60\xea" + pad, atArj},
        {"cab", std::string("MSCF\0\0\0\0", 8) + pad, atCab},
        {"uue", "begin 644 a.txt\nM86)C\n`\nend\n", atUUE},
        {"pkg4", "PKG4" + pad, atNA},
        {"nineteen", std::string(19, 'x'), atNA},
        {"letters", std::string(100000, 'A'), atNA},
        {"t.tar", "", atTar},
        {"py.zip", "", atZip, 7},
        {"iz.zip", "", atZip, 7},
        {"iz.jar", "", atJar, 7},
        {"prefix.zip", "", atZip, 6},
        {"sfx.exe", "", atZipExe},
        {"empty.zip", "", atZip},
        {"comment.zip", "", atZip, 7},
        {"trap.zip", "", atZip, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            testing_env::WriteFile(dir / c.name, c.bytes);
        const Detected d = Detect(dir / c.name);
        EXPECT_EQ(ArcTypeEnumName(d.type), ArcTypeEnumName(c.type));
        if (c.flags >= 0) {
            EXPECT_EQ(d.flags, c.flags);
            EXPECT_EQ(d.bias, 0);
        }
        if (IsKnownArcType(c.type)) {
            EXPECT_GE(d.start, 0);
        }
    }
    // The 22-byte empty archive is found at offset 0, and counts as verified.
    TZipCommon empty;
    empty.SetArchiveFile(dir / "empty.zip");
    EXPECT_EQ(empty.ArcFileSize, 22);
    EXPECT_EQ(empty.ArcStartOffset, 0);
    EXPECT_TRUE(empty.EndRecordFlags & TArcComponent::efCentralOk);
    // A fake end record inside the comment does not mislead the search.
    TZipCommon trap;
    trap.SetArchiveFile(dir / "trap.zip");
    EXPECT_EQ(trap.End.Entries, 1);
    EXPECT_EQ(trap.End.CommentLength, 26);
    EXPECT_EQ(trap.EndRecordEnd + 26, trap.ArcFileSize);
}

TEST(ArcDetection, MissingAndUnopenableFiles)
{
    TempFolder dir;
    TZipCommon c;
    c.SetArchiveFile(dir / "missing.zip");
    EXPECT_EQ(c.ArcType(), atNA);
    EXPECT_EQ(c.ArchiveFile(), "");

    testing_env::WriteFile(dir / "gone.zip", "PK\x05\x06" + std::string(18, '\0'));
    c.SetArchiveFile(dir / "gone.zip");
    EXPECT_EQ(c.ArcType(), atZip);
    std::filesystem::remove(dir / "gone.zip");
    try {
        c.SetArcType(atZip);
        FAIL() << "no exception";
    } catch (const EArcError &e) {
        EXPECT_EQ(e.MessageId, 25235);
        EXPECT_STREQ(e.what(), "Error opening file");
    }
    EXPECT_EQ(c.ArcType(), atNA);
}

TEST(ArcComponent, SmallRulesAsTables)
{
    TZipCommon c;
    for (auto [in, out] : {std::pair{100, 2000}, {2000, 2000}, {5000, 5000}, {32767, 32767}, {40000, 32767}}) {
        c.SetZipCmntBufSize(in);
        EXPECT_EQ(c.ZipCmntBufSize(), out) << in;
    }
    EXPECT_EQ(ArcOctalToInt("0000644 "), 420u);
    EXPECT_EQ(ArcOctalToInt("6x4"), 064u) << "other characters are skipped, not terminating";
    EXPECT_EQ(ArcOctalToInt(""), 0u);
    for (auto [year, leap] : {std::pair{2000, true}, {1900, false}, {2024, true}, {2023, false}, {2100, false}})
        EXPECT_EQ(ArcIsLeapYear(year), leap) << year;

    std::uint32_t now = 5000;
    TArcTimer timer([&] { return now; });
    timer.Start();
    now += 1500;
    timer.Pause();
    now += 10000; // paused time does not count
    timer.Resume();
    now += 500;
    timer.Stop();
    EXPECT_FLOAT_EQ(timer.Elapsed(), 2.0f);

    EXPECT_EQ(ArcMessages::Text(25117), "Unsafe member name");
    EXPECT_EQ(ArcMessages::Text(26517), "Invalid password");
    EXPECT_EQ(ArcMessages::Text(12345), "Error 12345");

    bool enc = false;
    EXPECT_EQ(ClassifyHeaderSignature(kSigLocalL, hkLocal, enc), hkLocal);
    EXPECT_TRUE(enc);
    EXPECT_EQ(ClassifyHeaderSignature(kSigEndExt, hkEnd, enc), hkEnd);
    EXPECT_EQ(ClassifyHeaderSignature(kSigCentral, hkLocal, enc), hkNone);
    EXPECT_TRUE(IsLocalOrCentralSig(kSigCentralL));
    EXPECT_FALSE(IsLocalOrCentralSig(kSigEnd));

    // Header encryption needs keys from the host: none in the program, injected here.
    std::uint8_t header[46] = {0x50, 0x4b, 0x01, 0x02};
    for (int i = 4; i < 46; ++i)
        header[i] = static_cast<std::uint8_t>(i);
    EXPECT_FALSE(EncryptHeader(header, hkCentral));
    SetHeaderKeySource([](std::uint32_t &a, std::uint32_t &b, std::uint32_t &k) {
        a = 0x11111111;
        b = 0x22222222;
        k = 0x33333333;
        return true;
    });
    ASSERT_TRUE(EncryptHeader(header, hkCentral));
    EXPECT_NE(header[10], 10);
    ASSERT_TRUE(DecryptHeader(header, hkCentral));
    for (int i = 4; i < 46; ++i)
        EXPECT_EQ(header[i], i);
    SetHeaderKeySource({});
}

TEST(ArcComponent, OutputNamesStayInsideTheExtractionFolder)
{
    TempFolder dir;
    TZipCommon c;
    c.SetExtractDir(dir / "out");
    const std::string root = std::filesystem::weakly_canonical(dir / "out").string();
    struct Case {
        const char *stored;
        bool storedDirs;
        const char *result; // relative to the folder; nullptr = refused with 25117
    } cases[] = {
        {"a.txt", true, "a.txt"},
        {"dir/sub/a.txt", true, "dir/sub/a.txt"},
        {"dir\\sub\\a.txt", true, "dir/sub/a.txt"},
        {"dir/sub/a.txt", false, "a.txt"},
        {"./a//b.txt", true, "a/b.txt"},
        {"/etc/passwd", true, "etc/passwd"},
        {"C:\\dir\\a.txt", true, "dir/a.txt"},
        {"\\\\server\\share\\a.txt", true, "a.txt"},
        {"../x", true, nullptr},
        {"a/../../x", true, nullptr},
        {"C:\\..\\x", true, nullptr},
        {"..\\..\\x", true, nullptr},
        {"../x", false, "x"},
        {"dir/", true, "dir/"},
        {"dir/", false, nullptr},
        {"..", false, nullptr},
        {"", true, nullptr},
    };
    for (const Case &k : cases) {
        c.UseStoredDirs = k.storedDirs;
        std::string out;
        int error = 0;
        const bool ok = c.BuildOutputName(k.stored, out, error);
        if (k.result) {
            EXPECT_TRUE(ok) << k.stored;
            EXPECT_EQ(out, root + "/" + k.result) << k.stored;
        } else {
            EXPECT_FALSE(ok) << k.stored << " -> " << out;
            EXPECT_EQ(error, 25117) << k.stored;
        }
    }
}

TEST(ArcComponent, StoredDirNamesMethodNamesAndVolumeNames)
{
    TZipCommon c;
    c.DefaultDir = "/home/shop/";
    struct Stored {
        TStoredDirNames mode;
        const char *result;
    } stored[] = {{sdNone, "a.bin"},
                  {sdAbsolute, "/home/shop/data/a.bin"},
                  {sdAbsoluteNoDrv, "/home/shop/data/a.bin"},
                  {sdAbsoluteNoRoot, "home/shop/data/a.bin"},
                  {sdRelative, "a.bin"},
                  {sdRelativeStoreStart, "data/a.bin"},
                  {sdExplorer_Auto, "data/a.bin"},
                  {sdExplorer_CustomDefaultDir, "data/a.bin"}};
    for (const Stored &s : stored) {
        c.StoredDirNames = s.mode;
        EXPECT_EQ(c.ApplyStoredDirNames("/home/shop/data/a.bin", "/home/shop/data"), s.result) << s.mode;
    }
    c.StoredDirNames = sdRelative;
    EXPECT_EQ(c.ApplyStoredDirNames("/other/a.bin", "/home/shop/data"), "/other/a.bin");

    struct Method {
        int method;
        std::uint16_t flags;
        const char *name;
    } methods[] = {{0, 0, "Stored"}, {1, 0, "Shrunk"}, {3, 0, "Reduce-2"}, {6, 0, "Imploded"}, {8, 0, "DeflateN"},
                   {8, 2, "DeflateX"}, {8, 4, "DeflateF"}, {8, 6, "DeflateS"}, {9, 0, "Def-64N"}, {10, 0, "DCL-implode"},
                   {12, 0, "Unsupported"}};
    for (const Method &m : methods)
        EXPECT_EQ(c.MethodName(m.method, m.flags), m.name) << m.method;
    EXPECT_EQ(c.MethodName(8, 0, true), "<Dir>");

    EXPECT_EQ(c.GetNextVolumeName("/b/backup.zip", 1), "/b/backup.z01");
    EXPECT_EQ(c.GetNextVolumeName("/b/backup.zip", 99), "/b/backup.z99");
    EXPECT_EQ(c.GetNextVolumeName("/b/backup.zip", 100), "/b/backup.z100");
}

// Slow (a 4.5 GiB archive is written): runs only with VITM_SLOW_TESTS=1, outside the normal run.
TEST(ArcDetectionSlow, Zip64RecordsOfAnInfoZipArchiveOver4GiB)
{
    if (qEnvironmentVariableIntValue("VITM_SLOW_TESTS") != 1)
        GTEST_SKIP() << "set VITM_SLOW_TESTS=1";
    TempFolder dir;
    std::filesystem::resize_file([&] {
        testing_env::WriteFile(dir / "big.bin", "");
        return dir / "big.bin";
    }(), 4608ull * 1024 * 1024);
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(dir.Path()));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q0"), QStringLiteral("big.zip"), QStringLiteral("big.bin")});
    ASSERT_TRUE(zip.waitForFinished(-1));
    ASSERT_EQ(zip.exitCode(), 0);
    std::filesystem::remove(dir / "big.bin");
    const Detected d = Detect(dir / "big.zip");
    EXPECT_EQ(d.type, atZip);
    EXPECT_EQ(d.flags & 0x1E, 2 | 4 | 8 | 16) << "central ok, end, ZIP64 locator and ZIP64 end record";
}
