#include "ArcTestUtil.h"
#include "LegacyEncoders.h"

#include "archive/ArcSelect.h"
#include "archive/TUnZip.h"
#include "archive/TZip.h"
#include "archive/ZipCrypt.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <zlib.h>

using namespace archive;
using arctest::TempFolder;

namespace {

bool Peer(const QString &program, const QStringList &args, const std::string &cwd, int timeoutMs = 60000)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    p.start(program, args);
    return p.waitForFinished(timeoutMs) && p.exitCode() == 0;
}

std::uint32_t Crc(const std::string &s)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(s.data()), static_cast<uInt>(s.size())));
}

struct Result {
    int count;
    std::vector<int> errors;
};

Result Extract(const std::string &archive, const std::string &dir, std::function<void(TUnZip &)> setup = {})
{
    TUnZip unzip;
    Result r{0, {}};
    unzip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { r.errors.push_back(c); };
    unzip.SetArchiveFile(archive);
    unzip.SetExtractDir(dir);
    if (setup)
        setup(unzip);
    r.count = unzip.Extract();
    return r;
}

} // namespace

TEST(UnZip, ArchivesOfThePeersAndOfOldMethodsExtractIdentically)
{
    TempFolder dir;
    const std::string text = arctest::TextBytes(50000);
    const std::string random = arctest::RandomBytes(40000, 8);
    testing_env::WriteFile(dir / "text.txt", text);
    testing_env::WriteFile(dir / "rand.bin", random + random);
    const QString t = QStringLiteral("text.txt"), r = QStringLiteral("rand.bin");
    const std::string d = dir.Path();
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q0"), QStringLiteral("z0.zip"), t, r}, d));
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q6"), QStringLiteral("z6.zip"), t, r}, d));
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q9"), QStringLiteral("z9.zip"), t, r}, d));
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-qe"), QStringLiteral("-P"), QStringLiteral("pw"), QStringLiteral("ze.zip"), t, r}, d));
    ASSERT_TRUE(Peer(QStringLiteral("7zz"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mm=Deflate64"), QStringLiteral("s64.zip"), t, r}, d));
    ASSERT_TRUE(Peer(QStringLiteral("7zz"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mm=Copy"), QStringLiteral("-ppw"), QStringLiteral("-mem=ZipCrypto"), QStringLiteral("scp.zip"), t, r}, d));
    ASSERT_EQ(arctest::Python("import zipfile, os\nos.chdir('" + d + "')\n"
                              "for n, m in (('ps.zip', zipfile.ZIP_STORED), ('pd.zip', zipfile.ZIP_DEFLATED)):\n"
                              "    with zipfile.ZipFile(n, 'w', m) as z: z.write('text.txt'); z.write('rand.bin')\n"
                              "print('ok')\n"),
              "ok\n");
    testing_env::WriteFile(d + "shrunk.zip", legacy::ZipAround(legacy::Shrink(text), 1, 0, Crc(text), static_cast<std::uint32_t>(text.size())));
    testing_env::WriteFile(d + "imploded.zip", legacy::ZipAround(legacy::Implode(text, 6), 6, 6, Crc(text), static_cast<std::uint32_t>(text.size())));
    testing_env::WriteFile(d + "reduced.zip", legacy::ZipAround(legacy::Reduce(text, 3), 4, 0, Crc(text), static_cast<std::uint32_t>(text.size())));
    {
        TZip ours;
        ours.SetArchiveFile(d + "ours.zip");
        ours.FileSpec = {d + "text.txt", d + "rand.bin"};
        ours.Password = "pw";
        ASSERT_EQ(ours.Compress(), 2);
    }
    struct Case {
        const char *archive;
        int members;
    } cases[] = {{"z0.zip", 2}, {"z6.zip", 2}, {"z9.zip", 2}, {"ze.zip", 2}, {"s64.zip", 2}, {"scp.zip", 2},
                 {"ps.zip", 2}, {"pd.zip", 2}, {"shrunk.zip", 1}, {"imploded.zip", 1}, {"reduced.zip", 1}, {"ours.zip", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string out = dir / (std::string("out_") + c.archive);
        const Result res = Extract(d + c.archive, out, [](TUnZip &u) { u.Passwords = {"pw"}; });
        EXPECT_EQ(res.count, c.members);
        EXPECT_TRUE(res.errors.empty()) << res.errors.size();
        if (c.members == 2) {
            EXPECT_EQ(testing_env::ReadFile(out + "/text.txt"), text);
            EXPECT_EQ(testing_env::ReadFile(out + "/rand.bin"), random + random);
            struct stat a {}, b {};
            ::stat((out + "/text.txt").c_str(), &a);
            ::stat((d + "text.txt").c_str(), &b);
            EXPECT_LE(std::llabs(static_cast<long long>(a.st_mtime - b.st_mtime)), 2);
        } else {
            EXPECT_EQ(testing_env::ReadFile(out + "/member.bin"), text);
        }
    }
}

TEST(UnZip, DamagedForeignAndHostileArchivesNeverHarmGoodFiles)
{
    TempFolder dir;
    const std::string d = dir.Path();
    const std::string text = arctest::TextBytes(30000);
    testing_env::WriteFile(d + "a.txt", text);
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("good.zip"), QStringLiteral("a.txt")}, d));
    const std::string good = testing_env::ReadFile(d + "good.zip");
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q0"), QStringLiteral("stored.zip"), QStringLiteral("a.txt")}, d));
    std::string flipped = testing_env::ReadFile(d + "stored.zip");
    flipped[30 + 5 + 100] ^= 0x01; // a data byte of the stored member: only the CRC can tell
    testing_env::WriteFile(d + "flipped.zip", flipped);
    testing_env::WriteFile(d + "random.zip", arctest::RandomBytes(5000, 3));
    testing_env::WriteFile(d + "truncated.zip", good.substr(0, good.size() - 100));
    testing_env::WriteFile(d + "c.txt", "plain member");
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-Z"), QStringLiteral("bzip2"), QStringLiteral("bz.zip"), QStringLiteral("a.txt")}, d));
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("bz.zip"), QStringLiteral("c.txt")}, d));
    testing_env::WriteFile(d + "prefix.zip", std::string(1000, 'x') + good);
    // A bomb: the header says 1 KiB, the data inflates to far more.
    {
        const std::string big(200000, 'b');
        z_stream zs{};
        deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string packed(deflateBound(&zs, big.size()), '\0');
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(big.data()));
        zs.avail_in = static_cast<uInt>(big.size());
        zs.next_out = reinterpret_cast<Bytef *>(packed.data());
        zs.avail_out = static_cast<uInt>(packed.size());
        deflate(&zs, Z_FINISH);
        packed.resize(zs.total_out);
        deflateEnd(&zs);
        testing_env::WriteFile(d + "bomb.zip", legacy::ZipAround(packed, 8, 0, Crc(big.substr(0, 1024)), 1024));
    }
    struct Case {
        const char *archive;
        std::string target; // file whose old content must survive
        int count;
        std::vector<int> errors;
    } cases[] = {
        {"flipped.zip", "a.txt", 0, {25151}},
        {"random.zip", "a.txt", 0, {25244}},
        {"truncated.zip", "a.txt", 0, {25118}},
        {"bz.zip", "a.txt", 1, {25326}}, // the bzip2 member is refused, the other one extracted
        {"prefix.zip", "", 1, {}},
        {"bomb.zip", "member.bin", 0, {25119}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string out = dir / (std::string("out_") + c.archive);
        std::filesystem::create_directories(out);
        if (!c.target.empty())
            testing_env::WriteFile(out + "/" + c.target, "the old, good file");
        const Result r = Extract(d + c.archive, out);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.errors, c.errors);
        if (!c.target.empty()) {
            EXPECT_EQ(testing_env::ReadFile(out + "/" + c.target), "the old, good file");
        }
        EXPECT_EQ(arctest::CountArcTemps(out), 0);
    }

    // Traversal names made with Python: nothing outside the folder, one 25117 per member.
    ASSERT_EQ(arctest::Python("import zipfile\n"
                              "with zipfile.ZipFile('" + d + "evil.zip', 'w') as z:\n"
                              "    for n in ['../x', 'a/../../x', 'C:\\\\..\\\\x', '..\\\\..\\\\x', 'safe.txt', '/etc/x']:\n"
                              "        i = zipfile.ZipInfo(n); z.writestr(i, b'data')\n"
                              "print('ok')\n"),
              "ok\n");
    const std::string out = dir / "deep/out";
    std::filesystem::create_directories(out);
    const Result r = Extract(d + "evil.zip", out);
    EXPECT_EQ(r.errors, (std::vector<int>{25117, 25117, 25117, 25117}));
    EXPECT_EQ(r.count, 2);
    EXPECT_TRUE(std::filesystem::exists(out + "/safe.txt"));
    EXPECT_TRUE(std::filesystem::exists(out + "/etc/x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "deep/x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

namespace {

// Wrong passwords that fail the one-byte header check of every encrypted member of the archive.
// The zip tool writes random encryption headers, so about one wrong password in 256 passes the
// check and ends in a data error instead; a test of the wrong-password path takes these.
std::vector<std::string> PasswordsFailingTheCheck(const std::string &archive, size_t count)
{
    const std::string dump = arctest::Python("import struct, zipfile\n"
                                             "path = '" + archive + "'\n"
                                             "data = open(path, 'rb').read()\n"
                                             "for i in zipfile.ZipFile(path).infolist():\n"
                                             "    if i.flag_bits & 1:\n"
                                             "        o = i.header_offset\n"
                                             "        t, d = struct.unpack('<HH', data[o + 10:o + 14])\n"
                                             "        n, e = struct.unpack('<HH', data[o + 26:o + 30])\n"
                                             "        head = data[o + 30 + n + e:o + 42 + n + e]\n"
                                             "        print(i.flag_bits, i.CRC, t | (d << 16), head.hex())\n");
    struct Member {
        std::uint16_t flags;
        std::uint32_t crc, dosTime;
        std::vector<std::uint8_t> head;
    };
    std::vector<Member> members;
    std::istringstream lines(dump);
    std::uint32_t flags = 0, crc = 0, dosTime = 0;
    std::string hex;
    while (lines >> flags >> crc >> dosTime >> hex) {
        Member m{static_cast<std::uint16_t>(flags), crc, dosTime, {}};
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            m.head.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        members.push_back(std::move(m));
    }
    std::vector<std::string> passwords;
    for (int n = 1; passwords.size() < count && n < 10000; ++n) {
        const std::string candidate = "bad" + std::to_string(n);
        bool failsAll = !members.empty();
        for (const Member &m : members) {
            std::uint8_t buffer[24] = {};
            std::copy(m.head.begin(), m.head.end(), buffer + 12);
            ZipCryptKeys keys;
            if (m.head.size() != 12 || ZipCryptCheckHeader(keys, buffer, m.flags, m.crc, candidate, m.dosTime))
                failsAll = false;
        }
        if (failsAll)
            passwords.push_back(candidate);
    }
    return passwords;
}

} // namespace

TEST(UnZip, PasswordsFromTheListTheHandlerOrNone)
{
    TempFolder dir;
    const std::string d = dir.Path();
    testing_env::WriteFile(d + "s.txt", "secret text");
    testing_env::WriteFile(d + "p.txt", "plain text");
    testing_env::WriteFile(d + "t.txt", "second secret");
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-qe"), QStringLiteral("-P"), QStringLiteral("pw"), QStringLiteral("m.zip"), QStringLiteral("s.txt")}, d));
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("m.zip"), QStringLiteral("p.txt")}, d));
    // A later encrypted member: once no password checked, it is skipped without asking again.
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-qe"), QStringLiteral("-P"), QStringLiteral("pw"), QStringLiteral("m.zip"), QStringLiteral("t.txt")}, d));
    {
        const Result r = Extract(d + "m.zip", dir / "none");
        EXPECT_EQ(r.count, 1) << "the plain member";
        EXPECT_EQ(r.errors, std::vector<int>{25270});
    }
    {
        const std::vector<std::string> wrong = PasswordsFailingTheCheck(d + "m.zip", 3);
        ASSERT_EQ(wrong.size(), 3u);
        size_t asked = 0;
        const Result r = Extract(d + "m.zip", dir / "wrong", [&](TUnZip &u) {
            u.OnGetPassword = [&](const std::string &, std::string &pw, bool &) {
                pw = wrong[asked % wrong.size()];
                ++asked;
            };
        });
        EXPECT_EQ(asked, 3u);
        EXPECT_EQ(r.errors, (std::vector<int>{26517, 26517, 26517}));
        EXPECT_FALSE(std::filesystem::exists(dir / "wrong/s.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir / "wrong/t.txt"));
    }
    {
        const Result r = Extract(d + "m.zip", dir / "ok", [](TUnZip &u) {
            u.OnGetPassword = [](const std::string &, std::string &pw, bool &) { pw = "pw"; };
        });
        EXPECT_EQ(r.count, 3);
        EXPECT_EQ(testing_env::ReadFile(dir / "ok/s.txt"), "secret text");
        EXPECT_EQ(testing_env::ReadFile(dir / "ok/t.txt"), "second secret");
    }
}

TEST(UnZip, RestoreProfileSelectionAndOverwriteRules)
{
    TempFolder dir;
    const std::string src = dir / "src/";
    std::filesystem::create_directories(src + "x");
    for (const char *n : {"Uctenky_1.bin", "Uctenky_2.bin", "notes.txt", "x/Uctenky_3.bin"})
        testing_env::WriteFile(src + n, std::string("data of ") + n);
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-qr"), QString::fromStdString(dir / "r.zip"), QStringLiteral(".")}, src));
    const std::string archive = dir / "r.zip";
    // Flat restore by a mask: two files without recursion, three with it; an existing file is replaced.
    for (const bool recurse : {false, true}) {
        const std::string out = dir / (recurse ? "rec" : "flat");
        std::filesystem::create_directories(out);
        testing_env::WriteFile(out + "/Uctenky_1.bin", "old");
        const Result r = Extract(archive, out, [&](TUnZip &u) {
            u.FileSpec = {"Uctenky_*.bin"};
            u.UseStoredDirs = false;
            u.RecurseDirs = recurse;
        });
        EXPECT_EQ(r.count, recurse ? 3 : 2);
        EXPECT_TRUE(r.errors.empty());
        EXPECT_EQ(testing_env::ReadFile(out + "/Uctenky_1.bin"), "data of Uctenky_1.bin");
        EXPECT_EQ(std::filesystem::exists(out + "/Uctenky_3.bin"), recurse);
        EXPECT_FALSE(std::filesystem::exists(out + "/notes.txt"));
    }

    // IsPathSelected as a table: name, spec, exclude, recurse -> selected.
    struct Sel {
        const char *name, *spec, *exclude;
        bool recurse, selected;
    } sels[] = {{"x/Uctenky_3.bin", "x/Uctenky_3.bin", "*.bin", false, true}, // whole name: no exclusion test
                {"x/Uctenky_3.bin", "Uctenky_*.bin", "", false, false},
                {"x/Uctenky_3.bin", "Uctenky_*.bin", "", true, true},
                {"x/Uctenky_3.bin", "X\\*.BIN", "", false, true},
                {"x/y/Uctenky_3.bin", "x/*.bin", "", true, true},
                {"y/Uctenky_3.bin", "x/*.bin", "", true, false},
                {"notes.txt", "*.*", "", false, true},
                {"README", "*.*", "", false, true},
                {"README", "README", "", false, true},
                {"notes.txt", "*", "*.txt", true, false},
                {"Uctenky_1.bin", "uctenky_1", "", false, false}};
    for (const Sel &s : sels) {
        SCOPED_TRACE(std::string(s.name) + " " + s.spec);
        std::vector<std::string> spec = {s.spec};
        std::vector<std::string> exclude;
        if (*s.exclude)
            exclude.push_back(s.exclude);
        EXPECT_EQ(IsPathSelected(s.name, spec, exclude, s.recurse), s.selected);
    }
    EXPECT_TRUE(IsMemberSelected("README", {"*.*"}, {}));
    EXPECT_FALSE(IsMemberSelected("a.txt", {"*.*"}, {"*.TXT"}));

    // Overwrite rules for an existing notes.txt: (confirm, handler answer, mode) -> content, errors.
    struct Case {
        bool confirm;
        int handler; // -1 none, 0 overwrite, 1 skip, 2 rename to "renamed.txt"
        TOverwriteMode mode;
        const char *content;
        std::vector<int> errors;
        bool renamed;
    } cases[] = {{false, -1, omOverwrite, "data of notes.txt", {}, false},
                 {false, -1, omSkip, "old", {}, false},
                 {true, -1, omOverwrite, "old", {25270}, false},
                 {true, 0, omSkip, "data of notes.txt", {}, false},
                 {true, 1, omOverwrite, "old", {}, false},
                 {true, 2, omOverwrite, "old", {}, true}};
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(i);
        const std::string out = dir / ("ow" + std::to_string(i++));
        std::filesystem::create_directories(out);
        testing_env::WriteFile(out + "/notes.txt", "old");
        int asked = 0;
        const Result r = Extract(archive, out, [&](TUnZip &u) {
            u.FileSpec = {"notes.txt"};
            u.ConfirmOverwrites = c.confirm;
            u.OverwriteMode = c.mode;
            if (c.handler >= 0)
                u.OnFileExists = [&, h = c.handler](const std::string &, std::string &n, TOverwriteMode &m) {
                    ++asked;
                    m = h == 1 ? omSkip : omOverwrite;
                    if (h == 2)
                        n = "renamed.txt";
                };
        });
        EXPECT_EQ(testing_env::ReadFile(out + "/notes.txt"), c.content);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(asked, c.handler >= 0 && c.confirm ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(out + "/renamed.txt"), c.renamed);
    }

    // OnRenameFile (with OnBegin) moves the output; OnBegin can refuse a member.
    const std::string out = dir / "ren";
    std::filesystem::create_directories(out);
    const Result r = Extract(archive, out, [&](TUnZip &u) {
        u.FileSpec = {"*.bin"};
        u.UseStoredDirs = false;
        u.RecurseDirs = false;
        u.OnRenameFile = [](const std::string &name, std::string &n) {
            if (name.find("_2") != std::string::npos)
                n = "sub/two.bin";
        };
        u.OnBegin = [](const std::string &name, int, bool &extract) { extract = name.find("_1") == std::string::npos; };
    });
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(testing_env::ReadFile(out + "/sub/two.bin"), "data of Uctenky_2.bin");
    EXPECT_FALSE(std::filesystem::exists(out + "/Uctenky_1.bin"));
}

TEST(UnZip, AttributesFoldersAndAMovedLocalOffset)
{
    TempFolder dir;
    // Attributes 0x21 and 0x20, a folder entry and a moved second local-header offset, written
    // with Python so the attributes are exactly these.
    const std::string archive = dir / "a.zip";
    arctest::Python("import zipfile\n"
                    "z = zipfile.ZipFile('" + archive + "', 'w')\n"
                    "for name, attr in (('ro.txt', 0x21), ('rw.txt', 0x20), ('folder/', 0x10)):\n"
                    "    i = zipfile.ZipInfo(name, (2020, 5, 6, 7, 8, 10))\n"
                    "    i.external_attr = attr\n"
                    "    z.writestr(i, b'' if name.endswith('/') else name.encode() * 10)\n"
                    "z.close()\n");
    struct Case {
        bool restore, stored;
        int create; // -1: the component's default (no folders for folder entries)
        bool roWritable, folder;
    } cases[] = {{true, true, 1, false, true},
                 {false, true, 0, true, false},
                 {true, false, 1, false, false},
                 {true, true, -1, false, false}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const std::string out = dir / ("o" + std::to_string(n++));
        std::filesystem::create_directories(out);
        const Result r = Extract(archive, out, [&](TUnZip &u) {
            u.RestoreFileAttr = c.restore;
            u.UseStoredDirs = c.stored;
            if (c.create >= 0)
                u.CreateStoredDirs = c.create == 1;
        });
        EXPECT_EQ(r.count, 2);
        EXPECT_TRUE(r.errors.empty());
        struct stat ro {}, rw {};
        ASSERT_EQ(::stat((out + "/ro.txt").c_str(), &ro), 0);
        ASSERT_EQ(::stat((out + "/rw.txt").c_str(), &rw), 0);
        EXPECT_EQ((ro.st_mode & 0222) != 0, c.roWritable);
        EXPECT_NE(rw.st_mode & S_IWUSR, 0u);
        EXPECT_EQ(std::filesystem::is_directory(out + "/folder"), c.folder);
        std::filesystem::permissions(out + "/ro.txt", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }

    // The second central record's local offset moved by 7: 25115 for that member only.
    arctest::Python("import struct\n"
                    "b = bytearray(open('" + archive + "', 'rb').read())\n"
                    "n, size, off = struct.unpack('<HII', b[-12:-2])\n"
                    "p = off\n"
                    "p += 46 + struct.unpack('<HHH', b[p+28:p+34])[0] + sum(struct.unpack('<HH', b[p+30:p+34]))\n"
                    "b[p+42:p+46] = struct.pack('<I', struct.unpack('<I', b[p+42:p+46])[0] + 7)\n"
                    "open('" + archive + "', 'wb').write(b)\n");
    const std::string out = dir / "moved";
    std::filesystem::create_directories(out);
    testing_env::WriteFile(out + "/rw.txt", "old");
    const Result r = Extract(archive, out);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.errors, std::vector<int>{25115});
    EXPECT_EQ(testing_env::ReadFile(out + "/rw.txt"), "old");
    std::filesystem::permissions(out + "/ro.txt", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST(UnZip, DeleteFileToTheTrashOrForGood)
{
    TempFolder dir;
    const std::string trash = dir / "xdg";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(trash));
    testing_env::WriteFile(dir / "a.txt", "a");
    testing_env::WriteFile(dir / "b.txt", "b");
    TUnZip unzip;
    EXPECT_TRUE(unzip.DeleteFileTo(dir / "a.txt", true));
    EXPECT_EQ(testing_env::ReadFile(trash + "/Trash/files/a.txt"), "a");
    EXPECT_NE(testing_env::ReadFile(trash + "/Trash/info/a.txt.trashinfo").find("Path=" + (dir / "a.txt")), std::string::npos);
    EXPECT_FALSE(unzip.DeleteFileTo(dir / "gone.txt", true));
    // A trash that cannot be made (its place is a file): false, the file stays.
    testing_env::WriteFile(dir / "blocked", "");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir / "blocked"));
    EXPECT_FALSE(unzip.DeleteFileTo(dir / "b.txt", true));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.txt"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(unzip.DeleteFileTo(dir / "b.txt", false));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.txt"));
    // Inside the extraction folder no link on the way is followed: the file behind it stays.
    std::filesystem::create_directories(dir / "outside");
    testing_env::WriteFile(dir / "outside/c.txt", "c");
    std::filesystem::create_directories(dir / "target");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "target/link");
    unzip.SetExtractDir(dir / "target");
    EXPECT_FALSE(unzip.DeleteFileTo(dir / "target/link/c.txt", false));
    EXPECT_EQ(testing_env::ReadFile(dir / "outside/c.txt"), "c");
}

// What a writer does once an archive passes 4 GiB, in a small archive: the second member's
// local-header offset and the directory's offset and size stand only in the ZIP64 records (the
// 32-bit fields hold 0xFFFFFFFF), with and without bytes before the archive. Python's zipfile
// judges that the archives are sound.
TEST(UnZip, Zip64OffsetsFromTheExtraFieldAndTheZip64EndRecord)
{
    TempFolder dir;
    const std::string built = arctest::Python(
        "import struct, zlib, zipfile\n"
        "def build(path, prefix):\n"
        "    files = [(b'a.txt', b'first member\\n' * 3), (b'b.txt', b'the member after a big one\\n' * 5)]\n"
        "    out = bytearray(prefix)\n"
        "    cd = bytearray()\n"
        "    for i, (name, data) in enumerate(files):\n"
        "        off = len(out) - len(prefix)\n"
        "        crc = zlib.crc32(data)\n"
        "        out += struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0, 0x5021, crc, len(data), len(data), len(name), 0) + name + data\n"
        "        extra = struct.pack('<HHQ', 1, 8, off) if i == 1 else b''\n"
        "        cd += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0x5021, crc, len(data), len(data),\n"
        "                          len(name), len(extra), 0, 0, 0, 0x20, 0xFFFFFFFF if i == 1 else off) + name + extra\n"
        "    cdoff = len(out) - len(prefix)\n"
        "    out += cd\n"
        "    z64 = len(out) - len(prefix)\n"
        "    out += struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, 2, 2, len(cd), cdoff)\n"
        "    out += struct.pack('<IIQI', 0x07064b50, 0, z64, 1)\n"
        "    out += struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)\n"
        "    open(path, 'wb').write(out)\n"
        "    with zipfile.ZipFile(path) as z:\n"
        "        assert z.testzip() is None and z.getinfo('b.txt').header_offset > 0\n"
        "build('" + dir.Path() + "plain.zip', b'')\n"
        "build('" + dir.Path() + "prefixed.zip', b'MZ' * 500)\n"
        "print('ok')\n");
    ASSERT_EQ(built, "ok\n");
    for (const char *archive : {"plain.zip", "prefixed.zip"}) {
        SCOPED_TRACE(archive);
        const std::string out = dir / (std::string("out_") + archive);
        std::filesystem::create_directories(out);
        const Result r = Extract(dir / archive, out);
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        EXPECT_EQ(r.count, 2);
        std::string second;
        for (int i = 0; i < 5; ++i)
            second += "the member after a big one\n";
        EXPECT_EQ(testing_env::ReadFile(out + "/b.txt"), second);
        // Only the small member, as a restore of one file picks it.
        const std::string one = out + "/one";
        std::filesystem::create_directories(one);
        const Result picked = Extract(dir / archive, one, [](TUnZip &u) { u.FileSpec = {"b.txt"}; });
        EXPECT_EQ(picked.count, 1);
        EXPECT_TRUE(picked.errors.empty());
        EXPECT_EQ(testing_env::ReadFile(one + "/b.txt"), second);
    }
}

// Slow (a 4.5 GiB member): runs only with VITM_SLOW_TESTS=1, outside the normal run.
TEST(UnZipSlow, AZip64MemberOver4GiBExtractsWithTheSameBytes)
{
    if (qEnvironmentVariableIntValue("VITM_SLOW_TESTS") != 1)
        GTEST_SKIP() << "set VITM_SLOW_TESTS=1";
    TempFolder dir;
    const std::uint64_t big = 4608ull * 1024 * 1024;
    std::filesystem::create_directories(dir / "src");
    testing_env::WriteFile(dir / "src/sparse.bin", "head");
    std::filesystem::resize_file(dir / "src/sparse.bin", big);
    {
        std::FILE *f = std::fopen((dir / "src/sparse.bin").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, static_cast<long>(big - 4), SEEK_SET);
        std::fwrite("tail", 1, 4, f);
        std::fclose(f);
    }
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q1"), QStringLiteral("../z.zip"), QStringLiteral("sparse.bin")}, dir / "src"));
    std::filesystem::create_directories(dir / "out");
    const Result r = Extract(dir / "z.zip", dir / "out");
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(std::filesystem::file_size(dir / "out/sparse.bin"), big);
    const std::string sums = arctest::Python(
        "import hashlib\n"
        "def h(p):\n"
        "    d = hashlib.sha256()\n"
        "    with open(p, 'rb') as f:\n"
        "        for b in iter(lambda: f.read(1 << 22), b''):\n"
        "            d.update(b)\n"
        "    return d.hexdigest()\n"
        "print(h('" + (dir / "src/sparse.bin") + "') == h('" + (dir / "out/sparse.bin") + "'))\n");
    EXPECT_EQ(sums, "True\n");
}

// Slow (a 4.5 GiB sparse member first): the small member after it lies beyond 4 GiB, its offset
// in the ZIP64 extra field, in our own stored archive and in Info-ZIP's.
TEST(UnZipSlow, TheSmallMemberAfterA4GiBMemberExtracts)
{
    if (qEnvironmentVariableIntValue("VITM_SLOW_TESTS") != 1)
        GTEST_SKIP() << "set VITM_SLOW_TESTS=1";
    TempFolder dir;
    std::filesystem::create_directories(dir / "src");
    testing_env::WriteFile(dir / "src/big.bin", "");
    std::filesystem::resize_file(dir / "src/big.bin", 4608ull * 1024 * 1024);
    testing_env::WriteFile(dir / "src/small.txt", "ten bytes!");
    {
        TZip ours;
        ours.SetArchiveFile(dir / "ours.zip");
        ours.CompressMethod = cmStore;
        ours.FileSpec = {dir / "src/big.bin", dir / "src/small.txt"};
        ASSERT_EQ(ours.Compress(), 2);
    }
    ASSERT_TRUE(Peer(QStringLiteral("zip"), {QStringLiteral("-q0"), QStringLiteral("../infozip.zip"), QStringLiteral("big.bin"), QStringLiteral("small.txt")}, dir / "src", 1200000));
    for (const char *archive : {"ours.zip", "infozip.zip"}) {
        SCOPED_TRACE(archive);
        const std::string out = dir / (std::string("out_") + archive);
        std::filesystem::create_directories(out);
        const Result r = Extract(dir / archive, out, [](TUnZip &u) { u.FileSpec = {"small.txt"}; });
        EXPECT_EQ(r.count, 1);
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        EXPECT_EQ(testing_env::ReadFile(out + "/small.txt"), "ten bytes!");
    }
}
