#include "ArcTestUtil.h"

#include "archive/TFileStream32.h"
#include "archive/TZip.h"
#include "platform/FakeDriveProvider.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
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
    if (!p.waitForFinished(600000))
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
            EXPECT_EQ(RunPeer(QStringLiteral(VITM_PYTHON),
                              {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-t"), path}),
                      0);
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

    // A changed file (here only its time) of the same name without OnReplaceFile: 25270,
    // archive byte-identical.
    std::filesystem::last_write_time(f.src + "a.txt", std::filesystem::last_write_time(f.src + "a.txt") - std::chrono::hours(30));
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

    // Errors: a missing folder (25158, no file), nothing found (25268, archive unchanged), the
    // custom default folder missing (25271, no file).
    struct Case {
        std::string archive;
        std::string spec;
        int code;
        TStoredDirNames dirNames = sdRelative;
    } cases[] = {{f.dir / "no/such/dir/x.zip", f.src + "*", 25158},
                 {archive, f.src + "*.none", 25268},
                 {f.dir / "custom.zip", f.src + "*", 25271, sdExplorer_CustomDefaultDir}};
    for (const Case &c : cases) {
        auto zip = std::make_unique<TZip>();
        codes.clear();
        zip->OnError = [&](const std::string &, const std::string &, const std::string &, int code) { codes.push_back(code); };
        zip->SetArchiveFile(c.archive);
        zip->StoredDirNames = c.dirNames;
        zip->FileSpec = {c.spec};
        int active = 0;
        zip->OnActivate = [&] { ++active; };
        zip->OnDeactivate = [&] { --active; };
        EXPECT_EQ(zip->Compress(), 0);
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_EQ(active, 0) << "every OnActivate has its OnDeactivate";
    }
    EXPECT_FALSE(std::filesystem::exists(f.dir / "no"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "custom.zip"));
    EXPECT_EQ(testing_env::ReadFile(archive), replaced);

    TZip ext;
    ext.SetDefaultExt("zipped");
    EXPECT_EQ(ext.DefaultExt(), ".zip");
    ext.SetArchiveFile(f.dir / "noext");
    EXPECT_EQ(ext.ArchiveFile(), f.dir / "noext.zip");
}

TEST(ZipWriter, SwitchesRefreshDeleteMoveReadRenameAndEmptyFolders)
{
    Fixture f;
    const std::string archive = f.dir / "s.zip";
    std::vector<int> codes;
    auto make = [&](TZipSwitch sw, std::vector<std::string> spec) {
        auto zip = std::make_unique<TZip>();
        zip->OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
        zip->SetArchiveFile(archive);
        zip->Switch = sw;
        zip->FileSpec = std::move(spec);
        return zip;
    };
    auto peersPass = [&] {
        const QString a = QString::fromStdString(archive);
        return RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), a}) == 0 &&
               RunPeer(QStringLiteral("zip"), {QStringLiteral("-T"), a}) == 0 &&
               RunPeer(QStringLiteral("7zz"), {QStringLiteral("t"), a}) == 0;
    };
    auto names = [&] {
        return arctest::Python("import zipfile\nprint(sorted(zipfile.ZipFile('" + archive + "').namelist()))\n");
    };
    // Empty folders go in as "name/" entries.
    std::filesystem::create_directories(f.src + "empty/inner");
    std::filesystem::create_directories(f.src + "full");
    testing_env::WriteFile(f.src + "full/x.txt", "x");
    auto first = make(swAdd, {f.src + "*"});
    first->StoreEmptySubDirs = true;
    ASSERT_EQ(first->Compress(), 6);
    EXPECT_EQ(names(), "['a.txt', 'd.ZIP', 'e.bin', 'empty/inner/', 'full/x.txt', 'r.bin']\n");
    EXPECT_TRUE(peersPass());

    // Refresh: unchanged files leave the archive byte-identical; a changed one is replaced
    // without asking; a file without a member is not added.
    const std::string before = testing_env::ReadFile(archive);
    testing_env::WriteFile(f.dir / "other.txt", "not in the archive");
    codes.clear();
    EXPECT_EQ(make(swRefresh, {f.src + "*.bin", f.dir / "other.txt"})->Compress(), 0);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(testing_env::ReadFile(archive), before);
    testing_env::WriteFile(f.src + "r.bin", "changed");
    EXPECT_EQ(make(swRefresh, {f.src + "*.bin"})->Compress(), 1);
    EXPECT_EQ(arctest::Python("import zipfile\nprint(zipfile.ZipFile('" + archive + "').read('r.bin'))\n"), "b'changed'\n");
    EXPECT_EQ(names(), "['a.txt', 'd.ZIP', 'e.bin', 'empty/inner/', 'full/x.txt', 'r.bin']\n");

    // Duplicate rename: the old member gets a new name (asked again while it is taken), the file
    // goes in under its own.
    auto dupe = make(swAdd, {f.src + "e.bin"});
    std::vector<std::string> offered = {"a.txt", "e-old.bin"};
    dupe->OnRenameDupeFile = [&](const std::string &, std::string &n, bool &rename) {
        n = offered.front();
        offered.erase(offered.begin());
        rename = true;
    };
    EXPECT_EQ(dupe->Compress(), 1);
    EXPECT_TRUE(offered.empty()) << "a name that is taken is asked again";
    EXPECT_EQ(names(), "['a.txt', 'd.ZIP', 'e-old.bin', 'e.bin', 'empty/inner/', 'full/x.txt', 'r.bin']\n");
    EXPECT_TRUE(peersPass());

    // Delete by stored names (a mask and a path); nothing matching -> 25268, archive unchanged.
    auto del = make(swDelete, {"*.bin", "full/x.txt"});
    del->RecurseDirs = false;
    std::vector<std::string> dropped;
    del->OnDeleteFile = [&](const std::string &n, int, int) { dropped.push_back(n); };
    EXPECT_EQ(del->Compress(), 4);
    EXPECT_EQ(dropped.size(), 4u);
    EXPECT_EQ(names(), "['a.txt', 'd.ZIP', 'empty/inner/']\n");
    EXPECT_TRUE(peersPass());
    const std::string afterDelete = testing_env::ReadFile(archive);
    codes.clear();
    EXPECT_EQ(make(swDelete, {"*.none"})->Compress(), 0);
    EXPECT_EQ(codes, std::vector<int>{25268});
    EXPECT_EQ(testing_env::ReadFile(archive), afterDelete);

    // Read: one OnRead per member with its local header's offset.
    auto read = make(swRead, {});
    std::vector<std::pair<std::int64_t, int>> listed;
    read->OnRead = [&](std::int64_t offset, int index) { listed.emplace_back(offset, index); };
    EXPECT_EQ(read->Compress(), 3);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], std::make_pair(std::int64_t{0}, 0));
    EXPECT_EQ(afterDelete.substr(static_cast<std::size_t>(listed[2].first), 4), std::string("PK\3\4"));

    // Move: sources go to the trash only after the archive is in place, verified first.
    const std::string trash = f.dir / "xdg";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(trash));
    testing_env::WriteFile(f.dir / "m1.txt", arctest::TextBytes(5000));
    testing_env::WriteFile(f.dir / "m2.txt", "second");
    auto move = make(swMove, {f.dir / "m*.txt"});
    move->VerifyBeforeDelete = true;
    EXPECT_EQ(move->Compress(), 2);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "m1.txt"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "m2.txt"));
    EXPECT_TRUE(std::filesystem::exists(trash + "/Trash/files/m1.txt"));
    EXPECT_TRUE(peersPass());
    // A move that cannot commit (a read-only archive refused) keeps its sources.
    testing_env::WriteFile(f.dir / "m3.txt", "third");
    std::filesystem::permissions(archive, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    codes.clear();
    EXPECT_EQ(make(swMove, {f.dir / "m3.txt"})->Compress(), 0);
    EXPECT_EQ(codes, std::vector<int>{25270}) << "OnNonWriteableArchive not assigned";
    EXPECT_TRUE(std::filesystem::exists(f.dir / "m3.txt"));
    auto allowed = make(swMove, {f.dir / "m3.txt"});
    allowed->OnNonWriteableArchive = [](const std::string &, bool &write) { write = true; };
    allowed->DeleteOptions = doFinal;
    EXPECT_EQ(allowed->Compress(), 1);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "m3.txt"));
    EXPECT_FALSE(std::filesystem::exists(trash + "/Trash/files/m3.txt")) << "doFinal deletes for good";
    qunsetenv("XDG_DATA_HOME");

    // Deleting every member leaves a valid empty archive.
    EXPECT_EQ(make(swDelete, {"*"})->Compress(), 6);
    EXPECT_EQ(testing_env::ReadFile(archive).size(), 22u);
    EXPECT_EQ(names(), "[]\n");
}

TEST(ZipWriter, ExplorerAutoCutsTheCommonFolderAtASeparator)
{
    EXPECT_EQ(CommonFolderOf({"/home/ab/x.txt", "/home/ac/y.txt"}), "/home/");
    EXPECT_EQ(CommonFolderOf({"/home/AB/x.txt", "/home/ab/sub/y.txt"}), "/home/AB/");
    EXPECT_EQ(CommonFolderOf({"x.txt", "/home/y.txt"}), "");
}

TEST(ZipWriter, HeaderChangesRewriteCommentAndExtraAndVanishedSourcesCountLess)
{
    Fixture f;
    const std::string archive = f.dir / "h.zip";
    std::vector<int> codes;
    TZip zip;
    zip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
    zip.SetArchiveFile(archive);
    zip.FileSpec = {f.src + "*"};
    // A source that vanishes before it is read: 25235, one file less, the rest committed.
    zip.OnBegin = [&](const std::string &name, int, bool &) {
        if (name.find("r.bin") != std::string::npos)
            std::filesystem::remove(name);
    };
    EXPECT_EQ(zip.Compress(), 3);
    EXPECT_EQ(codes, std::vector<int>{25235});
    zip.OnBegin = nullptr;

    zip.SetArchiveComment("pokladna 1");
    const std::string extra = std::string("\xFE\xCA\x04\x00", 4) + "ZEFA";
    EXPECT_TRUE(zip.SetMemberExtra("a.txt", extra));
    EXPECT_FALSE(zip.SetMemberExtra("none.txt", extra));
    codes.clear();
    ASSERT_TRUE(zip.SaveHeaderChanges());
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(archive)}), 0);
    EXPECT_EQ(RunPeer(QStringLiteral("7zz"), {QStringLiteral("t"), QString::fromStdString(archive)}), 0);
    const std::string py = arctest::Python(
        "import zipfile\n"
        "z = zipfile.ZipFile('" + archive + "')\n"
        "print(z.comment, z.getinfo('a.txt').extra, z.getinfo('e.bin').extra, len(z.infolist()))\n"
        "print(z.read('a.txt') == open('" + f.src + "a.txt', 'rb').read())\n");
    EXPECT_EQ(py, "b'pokladna 1' b'\\xfe\\xca\\x04\\x00ZEFA' b'' 3\nTrue\n");

    // An archive that cannot be opened: 25235, nothing made.
    TZip missing;
    missing.OnError = zip.OnError;
    missing.SetArchiveFile(f.dir / "missing.zip");
    missing.SetArchiveComment("x");
    codes.clear();
    EXPECT_FALSE(missing.SaveHeaderChanges());
    EXPECT_EQ(codes, std::vector<int>{25235});
    EXPECT_FALSE(std::filesystem::exists(f.dir / "missing.zip"));
}

TEST(ZipWriter, AWriteProtectedDiskIsReportedBeforeAnythingIsWritten)
{
    Fixture f;
    platform::FakeDriveProvider drives;
    const std::string mount = f.dir / "A";
    drives.AddDrive(mount, 2);
    platform::FakeDriveProvider::Disk disk;
    disk.Folder = f.dir / "disk1";
    disk.Capacity = 1000000;
    disk.ReadOnly = true;
    ASSERT_TRUE(drives.InsertDisk(mount, disk));
    platform::DriveProvider::SetCurrent(&drives);
    std::vector<int> codes;
    TZip zip;
    zip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
    zip.SetArchiveFile(mount + "/b.zip");
    zip.FileSpec = {f.src + "*"};
    EXPECT_EQ(zip.Compress(), 0);
    EXPECT_EQ(codes, std::vector<int>{25171});
    EXPECT_FALSE(std::filesystem::exists(mount + "/b.zip"));
    // The tab moved: the same writer succeeds (a removable drive: the archive is written as a
    // spanned one, which fits on the first disk and so needs no question).
    drives.CurrentDisk(mount)->ReadOnly = false;
    codes.clear();
    zip.OnInsertDisk = [](const std::string &, bool &) { ADD_FAILURE() << "no disk should be asked for"; };
    EXPECT_EQ(zip.Compress(), 4);
    EXPECT_TRUE(codes.empty());
    platform::DriveProvider::SetCurrent(nullptr);
}

// Every one of the 24 extensions of already packed files is stored (whatever its case), a
// text file beside them deflated.
TEST(ZipWriter, PackedFileTypesAreStored)
{
    TempFolder dir;
    const std::vector<std::string> packed = {".ACE", ".ARC", ".ARJ", ".BH",  ".CAB", ".ENC", ".GZ",  ".HA",
                                             ".JAR", ".LHA", ".LZH", ".PAK", ".PK3", ".PK_", ".RAR", ".TAR",
                                             ".TGZ", ".UUE", ".UU",  ".WAR", ".XXE", ".Z",   ".ZIP", ".ZOO"};
    const std::string src = dir / "src/";
    std::filesystem::create_directories(src);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        std::string ext = packed[i];
        if (i % 2 == 1)
            for (char &ch : ext)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        testing_env::WriteFile(src + "f" + std::to_string(i) + ext, std::string(3000, 'p'));
    }
    testing_env::WriteFile(src + "plain.txt", std::string(3000, 'p'));
    TZip zip;
    EXPECT_EQ(zip.StoreFilesOfType, packed);
    zip.SetArchiveFile(dir / "t.zip");
    zip.FileSpec = {src + "*"};
    ASSERT_EQ(zip.Compress(), 25);
    TFileStream32 in(dir / "t.zip", TFileStream32::fmOpenRead);
    TArcComponent detected;
    std::vector<TZip::Member> members;
    ASSERT_TRUE(ReadZipCentralDirectory(in, detected, members));
    int stored = 0;
    for (const TZip::Member &m : members) {
        const bool text = m.Name == "plain.txt";
        EXPECT_EQ(m.Method, text ? 8 : 0) << m.Name;
        EXPECT_EQ(m.Flags, 0) << m.Name;
        stored += m.Method == 0 ? 1 : 0;
    }
    EXPECT_EQ(stored, 24);
}

// The archive sits on a fake fixed drive that is full: the temporary archive (on another file
// system) cannot be copied over it. The old archive stays byte for byte, no temporary file is
// left, and swMove keeps its sources.
TEST(ZipWriter, ACommitThatFailsOnAFullDriveKeepsTheOldArchive)
{
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec) || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system for the temporary archive";
    Fixture f;
    platform::FakeDriveProvider drives;
    const std::string mount = f.dir / "C";
    drives.AddDrive(mount, 3);
    platform::FakeDriveProvider::Disk disk;
    disk.Folder = f.dir / "fixed";
    disk.Capacity = 1000000;
    ASSERT_TRUE(drives.InsertDisk(mount, disk));
    platform::DriveProvider::SetCurrent(&drives);
    const std::string archive = mount + "/full.zip";
    std::vector<int> codes;
    auto make = [&] {
        auto zip = std::make_unique<TZip>();
        zip->OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
        zip->SetArchiveFile(archive);
        zip->SetTempDir("/dev/shm/");
        return zip;
    };
    auto first = make();
    first->FileSpec = {f.src + "a.txt"};
    ASSERT_EQ(first->Compress(), 1);
    const std::string before = testing_env::ReadFile(archive);
    const int shmTemps = arctest::CountArcTemps("/dev/shm/");

    // The drive fills up as the new archive is being copied over: from the moment the move
    // begins, no file there may grow beyond 100 bytes (the file-size limit stands in for the
    // full disk; the failure names the limit, 25121, as it would name a full disk 25160).
    auto zip = make();
    zip->Switch = swMove;
    zip->FileSpec = {f.src + "*.bin"};
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    bool moveBegun = false;
    zip->OnTmpFileMoveBegin = [&](const std::string &, const std::string &, bool &) {
        moveBegun = true;
        struct rlimit full = old;
        full.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &full);
    };
    codes.clear();
    const int n = zip->Compress();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    platform::DriveProvider::SetCurrent(nullptr);
    EXPECT_TRUE(moveBegun);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(codes, std::vector<int>{25121}) << "what stopped the copy is named";
    EXPECT_EQ(testing_env::ReadFile(archive), before);
    EXPECT_EQ(arctest::CountArcTemps(disk.Folder), 0);
    EXPECT_EQ(arctest::CountArcTemps("/dev/shm/"), shmTemps);
    EXPECT_TRUE(std::filesystem::exists(f.src + "r.bin"));
    EXPECT_TRUE(std::filesystem::exists(f.src + "e.bin"));
}

TEST(ZipWriter, DeflateLevelAndPasswordGiveFlagsAndSizes)
{
    Fixture f;
    const std::string text = f.src + "a.txt";
    struct Case {
        TDeflateType level;
        bool password;
        int method, flags;
    } cases[] = {{dtDeflateN, false, 8, 0}, {dtDeflateN, true, 8, 1}, {dtDeflateX, false, 8, 2}, {dtDeflateX, true, 8, 3},
                 {dtDeflateF, false, 8, 4}, {dtDeflateF, true, 8, 5}, {dtDeflateS, false, 0, 0}, {dtDeflateS, true, 0, 1}};
    std::map<int, std::uint64_t> plainSize; // level -> compressed size without a password
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const std::string archive = f.dir / ("l" + std::to_string(n++) + ".zip");
        TZip zip;
        zip.SetArchiveFile(archive);
        zip.FileSpec = {text};
        zip.DeflateType = c.level;
        zip.Password = c.password ? "heslo" : "";
        ASSERT_EQ(zip.Compress(), 1);
        TFileStream32 in(archive, TFileStream32::fmOpenRead);
        TArcComponent detected;
        std::vector<TZip::Member> members;
        ASSERT_TRUE(ReadZipCentralDirectory(in, detected, members));
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].Method, c.method);
        EXPECT_EQ(members[0].Flags, c.flags);
        if (!c.password)
            plainSize[c.level] = members[0].CompressedSize;
        else
            EXPECT_EQ(members[0].CompressedSize, plainSize[c.level] + 12) << "the encryption header";
    }
}

// Slow (4.5 GiB members, 70,000 files): runs only with VITM_SLOW_TESTS=1, outside the normal run.
TEST(ZipWriterSlow, Zip64MembersAndManyFilesPassEveryPeer)
{
    if (qEnvironmentVariableIntValue("VITM_SLOW_TESTS") != 1)
        GTEST_SKIP() << "set VITM_SLOW_TESTS=1";
    TempFolder dir;
    const std::uint64_t big = 4608ull * 1024 * 1024;
    std::filesystem::create_directories(dir / "big");
    testing_env::WriteFile(dir / "big/sparse.bin", "");
    std::filesystem::resize_file(dir / "big/sparse.bin", big);
    testing_env::WriteFile(dir / "big/z-small.txt", "after the big one");
    std::filesystem::create_directories(dir / "many");
    for (int i = 0; i < 70000; ++i)
        testing_env::WriteFile(dir / ("many/f" + std::to_string(i)), "");
    struct Case {
        const char *name;
        std::string spec;
        TDeflateType level;
        std::string expect; // count and size of the first member as Python lists them
    } cases[] = {{"deflated.zip", dir / "big/sparse.bin", dtDeflateN, "1 " + std::to_string(big)},
                 {"stored.zip", dir / "big/*", dtDeflateS, "2 " + std::to_string(big)},
                 {"many.zip", dir / "many/*", dtDeflateN, "70000 0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = dir / c.name;
        TZip zip;
        zip.SetArchiveFile(archive);
        zip.FileSpec = {c.spec};
        zip.DeflateType = c.level;
        ASSERT_GT(zip.Compress(), 0);
        const QString a = QString::fromStdString(archive);
        EXPECT_EQ(RunPeer(QStringLiteral("unzip"), {QStringLiteral("-tq"), a}), 0);
        EXPECT_EQ(RunPeer(QStringLiteral("zip"), {QStringLiteral("-T"), a}), 0);
        EXPECT_EQ(RunPeer(QStringLiteral("7zz"), {QStringLiteral("t"), a}), 0);
        EXPECT_EQ(RunPeer(QStringLiteral(VITM_PYTHON),
                          {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-t"), a}),
                  0);
        EXPECT_EQ(arctest::Python("import zipfile\nz = zipfile.ZipFile('" + archive + "')\n"
                                  "l = sorted(z.infolist(), key=lambda i: i.filename)\n"
                                  "print(len(l), l[0].file_size)\n"),
                  c.expect + "\n");
    }
}
