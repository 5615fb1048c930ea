#include "ArcTestUtil.h"

#include "archive/TZip.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

using namespace archive;
using arctest::TempFolder;

namespace {

struct Fixture {
    TempFolder dir;
    std::string src;
    Fixture()
    {
        src = dir / "src/";
        std::filesystem::create_directories(src);
        testing_env::WriteFile(src + "a.txt", arctest::TextBytes(1000));
        testing_env::WriteFile(src + "e.bin", "");
        testing_env::WriteFile(src + "r.bin", arctest::RandomBytes(100, 4));
        testing_env::WriteFile(src + "d.ZIP", std::string(2000, 'z'));
    }
};

int RunPeer(const QString &program, const QStringList &args, const std::string &cwd = {})
{
    QProcess p;
    if (!cwd.empty())
        p.setWorkingDirectory(QString::fromStdString(cwd));
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitCode();
}

} // namespace

TEST(ZipWriter, LayoutAsWrittenCheckedWithPythonStruct)
{
    Fixture f;
    TZip zip;
    zip.SetArchiveFile(f.dir / "out.zip");
    zip.FileSpec = {f.src + "*"};
    ASSERT_EQ(zip.Compress(), 4);
    const std::string out = arctest::Python(
        "import struct, zlib, os\n"
        "b = open('" + (f.dir / "out.zip") + "', 'rb').read()\n"
        "sig, d1, d2, n1, n2, cds, cdo, cl = struct.unpack('<IHHHHIIH', b[-22:])\n"
        "print(n1, n2, cdo + cds + 22 == len(b))\n"
        "p = cdo\n"
        "for i in range(n2):\n"
        "    f = struct.unpack('<IHHHHHHIIIHHHHHII', b[p:p+46])\n"
        "    name = b[p+46:p+46+f[10]].decode()\n"
        "    data = open('" + f.src + "' + name, 'rb').read()\n"
        "    lh = struct.unpack('<IHHHHHIIIHH', b[f[16]:f[16]+30])\n"
        "    print(name, f[4], f[3], f[1], f[2], f[7] == zlib.crc32(data), f[14], f[15], f[11], lh[10], lh[1])\n"
        "    p += 46 + f[10] + f[11] + f[12]\n");
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "4 4 True");
    std::map<std::string, std::string> rows;
    while (std::getline(lines, line))
        rows[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    // method, flags, made-by, needed, CRC ok, internal, external, central extra, local extra, local version
    EXPECT_EQ(rows["a.txt"], "8 0 20 20 True 1 32 0 0 20");
    EXPECT_EQ(rows["e.bin"], "0 0 20 20 True 1 32 0 0 20");
    EXPECT_EQ(rows["r.bin"], "0 0 20 20 True 1 32 0 0 20") << "100 random bytes do not deflate smaller";
    EXPECT_EQ(rows["d.ZIP"], "0 0 20 20 True 1 32 0 0 20") << ".ZIP is stored";
}

TEST(ZipWriter, PeersReadEveryLevelAndEncryptedMembers)
{
    Fixture f;
    testing_env::WriteFile(f.src + "big.txt", arctest::TextBytes(300000));
    struct Case {
        const char *name;
        TDeflateType level;
        std::string password;
    } cases[] = {{"s.zip", dtDeflateS, ""}, {"f.zip", dtDeflateF, ""}, {"n.zip", dtDeflateN, ""},
                 {"x.zip", dtDeflateX, ""}, {"p.zip", dtDeflateN, "tajne heslo"}};
    std::string script;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TZip zip;
        zip.SetArchiveFile(f.dir / c.name);
        zip.FileSpec = {f.src + "*"};
        zip.DeflateType = c.level;
        zip.Password = c.password;
        ASSERT_EQ(zip.Compress(), 5);
        const QString path = QString::fromStdString(f.dir / c.name);
        if (c.password.empty()) {
            EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), path}), 0);
            EXPECT_EQ(RunPeer(QStringLiteral("zip"), {QStringLiteral("-T"), path}), 0);
            EXPECT_EQ(RunPeer(QStringLiteral("7zz"), {QStringLiteral("t"), path}), 0);
        } else {
            const QString pw = QString::fromStdString(c.password);
            EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), pw, path}), 0);
            EXPECT_EQ(RunPeer(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-p") + pw, path}), 0);
        }
        script += "check('" + (f.dir / c.name) + "', b'" + c.password + "')\n";
    }
    // Python, in one run: every member's bytes, and the date within 2 s of the file's time.
    const std::string py = arctest::Python(
        "import zipfile, os, time\n"
        "def check(path, pw):\n"
        "    z = zipfile.ZipFile(path)\n"
        "    z.setpassword(pw)\n"
        "    ok = True\n"
        "    for i in z.infolist():\n"
        "        src = '" + f.src + "' + i.filename\n"
        "        ok = ok and z.read(i) == open(src, 'rb').read()\n"
        "        t = time.mktime(i.date_time + (0, 0, -1))\n"
        "        ok = ok and abs(t - os.path.getmtime(src)) <= 2\n"
        "    print(ok, len(z.infolist()))\n" + script);
    EXPECT_EQ(py, "True 5\nTrue 5\nTrue 5\nTrue 5\nTrue 5\n");
}

TEST(ZipWriter, UpdatesKeepOldMembersAndRefuseSilentReplacement)
{
    Fixture f;
    const std::string archive = f.dir / "u.zip";
    std::vector<int> codes;
    auto make = [&] {
        auto zip = std::make_unique<TZip>();
        zip->OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
        zip->SetArchiveFile(archive);
        return zip;
    };
    auto first = make();
    first->FileSpec = {f.src + "*.txt", f.src + "*.bin"};
    ASSERT_EQ(first->Compress(), 3);
    const std::string before = testing_env::ReadFile(archive);

    // Adding keeps the old members' bytes.
    testing_env::WriteFile(f.dir / "new.txt", "new member");
    auto add = make();
    add->FileSpec = {f.dir / "new.txt"};
    ASSERT_EQ(add->Compress(), 1);
    const std::string after = testing_env::ReadFile(archive);
    const std::size_t oldData = before.size() - 22 - 3 * 46 - (5 + 5 + 5);
    EXPECT_EQ(after.substr(0, oldData), before.substr(0, oldData));
    EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(archive)}), 0);

    // The same name without OnReplaceFile: 25270, archive byte-identical.
    auto again = make();
    again->FileSpec = {f.src + "a.txt"};
    codes.clear();
    EXPECT_EQ(again->Compress(), 0);
    EXPECT_EQ(codes, std::vector<int>{25270});
    EXPECT_EQ(testing_env::ReadFile(archive), after);
    EXPECT_EQ(arctest::CountArcTemps(f.dir.Path()), 0);

    // Replacing through OnReplaceFile: the old member's data does not stay behind.
    auto replace = make();
    replace->FileSpec = {f.src + "a.txt"};
    replace->OnReplaceFile = [](const std::string &, const std::string &, bool &yes) { yes = true; };
    codes.clear();
    ASSERT_EQ(replace->Compress(), 1);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(testing_env::ReadFile(archive).size(), after.size()) << "same file in, same size out";
    EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(archive)}), 0);
    const std::string replaced = testing_env::ReadFile(archive);

    // Errors: a missing folder (25158, no file), nothing found (25268, archive unchanged).
    struct Case {
        std::string archive;
        std::string spec;
        int code;
    } cases[] = {{f.dir / "no/such/dir/x.zip", f.src + "*", 25158}, {archive, f.src + "*.none", 25268}};
    for (const Case &c : cases) {
        auto zip = std::make_unique<TZip>();
        codes.clear();
        zip->OnError = [&](const std::string &, const std::string &, const std::string &, int code) { codes.push_back(code); };
        zip->SetArchiveFile(c.archive);
        zip->FileSpec = {c.spec};
        EXPECT_EQ(zip->Compress(), 0);
        EXPECT_EQ(codes, std::vector<int>{c.code});
    }
    EXPECT_FALSE(std::filesystem::exists(f.dir / "no"));
    EXPECT_EQ(testing_env::ReadFile(archive), replaced);

    TZip ext;
    ext.SetDefaultExt("zipped");
    EXPECT_EQ(ext.DefaultExt(), ".zip");
    ext.SetArchiveFile(f.dir / "noext");
    EXPECT_EQ(ext.ArchiveFile(), f.dir / "noext.zip");
}
