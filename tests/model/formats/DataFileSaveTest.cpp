/*
 * Tests the data-file writer ZefaDataFile, and the other writers where they share its rules. A
 * save followed by a load must give back the same set, and the written lines must follow a fixed
 * order: a header, then one section for each part that has content. Any save that is refused or
 * fails must leave the earlier file byte for byte, with no stray file beside it. The DataFileSave
 * fixture gives each test an empty temporary folder through Path. Failed writes are forced by
 * lowering the process file-size limit with FileSizeLimit, or by mounting a tiny tmpfs. Errors are
 * judged by the kind, file name and message text of EDataFileError.
 */
#include "model/DataFileFixture.h"
#include "model/files/RegisterFileTable.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/formats/RecordTextFile.h"
#include "model/formats/SingleFileExport.h"
#include "model/formats/ZefaDataFile.h"
#include "model/formats/ZefaExportFile.h"
#include "model/text/RegisterData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace data_file_fixture;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so the FolderEntries checks can
// expect the folder to hold only the files that test made.
class DataFileSave : public ::testing::Test {
protected:
    // Joins the name to the temporary folder with "/". The tmpfs test adds a further level to the
    // result by hand.
    std::string Path(const std::string &name) const { return m_dir.path().toStdString() + "/" + name; }
    QTemporaryDir m_dir;
};

// Saves, loads and completes the set as the main window does after a load.
std::unique_ptr<TSoubory> SaveAndLoad(const TSoubory &set, const std::string &path)
{
    // DetectFileType must recognise the written file as type 5, and the same 5 is handed to Load
    // so that the load reads it as a data file.
    ZefaDataFile::Save(set, path);
    EXPECT_EQ(DetectFileType(path), 5);
    auto loaded = ZefaDataFile::Load(path, 5);
    loaded->ApplyModelKeyFunctions();
    return loaded;
}

// Lowers the limit of the size of written files, as a full disk would stop a write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignoring it makes the
        // write fail with an error instead ("File too large"), which the save can report. The
        // earlier handler is kept for the destructor.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was read, so the destructor
        // may raise the soft limit back to its old value.
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the signal handler. If the order were reversed, a write
        // made in between under the low limit would meet the default handler and end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_old{};
    void (*m_signal)(int);
};

} // namespace

// Save then load gives the same set for every register model, with both code pages and
// separators, fiscal and not.
TEST_F(DataFileSave, SaveThenLoadEveryModel)
{
    std::vector<std::string> models = ModelNames();
    // A model name that is not in the list is added, so saving and loading an unknown model is
    // covered too.
    models.push_back("ECR 999 (no such model)");
    int index = 0;
    for (const std::string &model : models) {
        SCOPED_TRACE(model);
        // The three moduli mix the options across models: index 0 gives fiscal, 852, ';'; 1 gives
        // non-fiscal, 1250, '|'; 2 gives fiscal, 1250, ';'; 3 gives non-fiscal, 852, '|'. With
        // four or more models, every pairing of code page and separator appears.
        const bool fiscal = index % 2 == 0;
        const int codePage = index % 3 == 0 ? 852 : 1250;
        const char separator = index % 2 == 0 ? ';' : '|';
        ++index;
        const auto set = FilledSet(model, fiscal, codePage, separator);
        // Every model reuses the same file name, so each save replaces the file written in the
        // round before.
        const auto loaded = SaveAndLoad(*set, Path("model.zfd"));
        EXPECT_EQ(Dump(*loaded), Dump(*set));
        // Guards against both dumps being equal only because nothing was filled in.
        EXPECT_GT(loaded->TotalRecordCount(), 0);
        EXPECT_EQ(loaded->TotalRecordCount(), set->TotalRecordCount());
    }
}

// The header is exactly six lines: magic, variant, model, "FISKAL" or an empty line, code page,
// and separator. The ~FILEn sections follow, and the file ends with a mark that depends on the
// model's magic.
TEST_F(DataFileSave, WrittenLines)
{
    struct Case {
        const char *model;
        bool fiscal;
        int codePage;
        const char *magic;
        const char *end;
    };
    const std::vector<Case> cases = {
        {"ECR 904F", true, 852, "ZEFA4FILE", "ENDOFZEFA3FILE"},
        {"KX-2736F", false, 1250, "MRD4", "ENDOFMRDFILE"},
        {"ECR 904F", false, 437, "ZEFA4FILE", "ENDOFZEFA3FILE"}, // kept as the file gave it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        auto set = MakeSet(c.model, c.fiscal);
        // A fixed variant makes the second header line predictable ("12").
        set->ModelVariant = 12;
        set->CodePage = c.codePage;
        set->Separator = ';';
        // Rows are added in memory with "|" between cells. The file must show the set's own
        // separator (';') instead, and row 1 of file 1 is written out with the file's remaining
        // default cells ("0;0;...").
        set->GetSoubor(1)->AddRow(-1, "1|" + Cp("Žluť") + "|");
        set->GetSoubor(2)->AddRow(-1, "1|G|");
        const std::string path = Path("lines.zfd");
        ZefaDataFile::Save(*set, path);

        // Only code page 852 converts the text with WinToRegisterText. For 1250, and for 437,
        // which is kept as the file gave it, the bytes go out unchanged.
        const std::string name = c.codePage == 852 ? WinToRegisterText(Cp("Žluť")) : Cp("Žluť");
        const std::vector<std::string> expected = {c.magic,
                                                   "12",
                                                   c.model,
                                                   c.fiscal ? "FISKAL" : "",
                                                   std::to_string(c.codePage),
                                                   ";",
                                                   "~FILE1",
                                                   "1;" + name + ";0;0;0;0;0;0;00;0;",
                                                   "~FILE2",
                                                   "1;G;"};
        std::vector<std::string> lines = StreamLines(ReadBytes(path));
        // Asserted so that the slice taken below never reaches past the end of the lines.
        ASSERT_GE(lines.size(), expected.size());
        // No key designs, stock cards or flash lines: no sections for them.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
                  expected);
        // Every line that begins with "~" must be a ~FILE mark, so no section mark is written for
        // the empty key designs, stock cards or flash lines.
        for (const std::string &line : lines)
            EXPECT_TRUE(line.rfind("~FILE", 0) == 0 || line.rfind("~", 0) != 0) << line;
        // The end mark follows the model: the ZEFA4FILE model ends with ENDOFZEFA3FILE, the MRD4
        // model with ENDOFMRDFILE.
        EXPECT_EQ(lines.back(), c.end);
    }
}

// Nothing is written when a check fails, and a failed write leaves the previous file
// byte for byte.
TEST_F(DataFileSave, RefusedSavesKeepThePreviousFile)
{
    // Each case spoils one value of a good set, and expects an error kind and a piece of the
    // message. The cell position is checked only for CellText. It is zero-based: file 3, Row(1),
    // cell 2 is reported as row 1, column 2, while the message counts from one ("row 2, column
    // 3").
    struct Case {
        const char *name;
        std::function<void(TSoubory &)> spoil;
        EDataFileError::Kind kind;
        const char *message; // part of the message
        // The defaults stand for the Refused and Write cases, where no cell position applies.
        int fileNumber = 0, row = -1, column = -1;
    };
    const std::vector<Case> cases = {
        {"separator in a text", [](TSoubory &s) { s.GetSoubor(3)->Row(1).SetCell(2, "Cola; 0,5l"); },
         EDataFileError::Kind::CellText,
         "table 3, row 2, column 3: A text must not contain the character \";\"", 3, 1, 2},
        {"row separator in a text", [](TSoubory &s) { s.GetSoubor(1)->Row(0).SetCell(1, "a|b"); },
         EDataFileError::Kind::CellText, "\"|\"", 1, 0, 1},
        {"row read as a section mark", [](TSoubory &s) { s.GetSoubor(2)->Row(2).SetCell(0, "~FILE7"); },
         EDataFileError::Kind::CellText, "section mark", 2, 2, 0},
        {"flash line read as a section mark", [](TSoubory &s) { s.FlashLines.push_back("~FILE3"); },
         EDataFileError::Kind::Refused, "section mark"},
        {"flash line read as the end", [](TSoubory &s) { s.FlashLines.push_back("ENDOFZEFA3FILE"); },
         EDataFileError::Kind::Refused, "ENDOFZEFA3FILE"},
        {"stock card with ~", [](TSoubory &s) { s.SkladKarty.Card(1).Unit = "k~g"; },
         EDataFileError::Kind::Refused, "k~g"},
        {"flash line over 65535 bytes", [](TSoubory &s) { s.FlashLines.push_back(std::string(65536, 'x')); },
         EDataFileError::Kind::Write, "65535"},
        {"key-design text over 65535 bytes",
         [](TSoubory &s) { s.KeyDesigns.back()->Line2 = std::string(70000, 'k'); },
         EDataFileError::Kind::Write, "65535"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("kept.zfd");
        // A fresh set is saved before each spoil, so `before` is a valid earlier file that the
        // failed save must keep.
        auto set = FilledSet("ECR 904F", false, 1250, ';');
        ZefaDataFile::Save(*set, path);
        const std::string before = ReadBytes(path);
        ASSERT_FALSE(before.empty());

        c.spoil(*set);
        try {
            ZefaDataFile::Save(*set, path);
            ADD_FAILURE() << "saved";
        } catch (const EDataFileError &e) {
            EXPECT_EQ(e.GetKind(), c.kind);
            EXPECT_EQ(e.FileName(), path);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            if (c.kind == EDataFileError::Kind::CellText) {
                EXPECT_EQ(e.FileNumber(), c.fileNumber);
                EXPECT_EQ(e.Row(), c.row);
                EXPECT_EQ(e.Column(), c.column);
            }
        }
        // The earlier file must be unchanged, and the folder must hold only it, so a failed save
        // leaves no temporary file behind.
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(FolderEntries(m_dir.path().toStdString()), std::vector<std::string>{"kept.zfd"});
    }
}

// The limit is set 100 bytes above the size of the small file. The big set, fiscal, in 852 and
// with 200 extra rows, passes it part-way, so the write fails after it has begun.
TEST_F(DataFileSave, FullDiskKeepsThePreviousFile)
{
    const std::string path = Path("full.zfd");
    auto small = FilledSet("ECR 904F", false, 1250, ';');
    ZefaDataFile::Save(*small, path);
    const std::string before = ReadBytes(path);

    auto big = FilledSet("ECR 904F", true, 852, ';');
    FillRows(*big, 200);
    {
        // The block scope restores the limit before the checks below and before any later write.
        FileSizeLimit limit(before.size() + 100);
        try {
            ZefaDataFile::Save(*big, path);
            ADD_FAILURE() << "saved";
        } catch (const EDataFileError &e) {
            EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Write);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderEntries(m_dir.path().toStdString()), std::vector<std::string>{"full.zfd"});
}

// A limit reached anywhere in the write, also part-way through a block as a filling disk
// stops it, fails the save with the cause in words; the previous file stays byte for byte.
TEST_F(DataFileSave, FileSizeLimitPartWayKeepsThePreviousFile)
{
    const std::string path = Path("limit.zfd");
    // An empty set for a small model gives a short earlier file, well under the limits tried
    // below.
    ZefaDataFile::Save(*MakeSet("ECR 512T/512TF"), path);
    const std::string before = ReadBytes(path);
    auto big = FilledSet("ECR 904F", true, 1250, ';');
    FillRows(*big, 40);
    // SaveBytes gives the bytes the save would write. Their size sets where each limit falls.
    const size_t size = ZefaDataFile::SaveBytes(*big, path).size();
    // More than 8000 bytes, so that both before+4000 and half the size land inside the write and
    // not at its edges.
    ASSERT_GT(size, 8000u);
    // Limit 0 fails on the first byte; before+4000 lies past the old file's length; size/2+1 stops
    // part-way through a block; size-1 stops one byte short. With a size of 10000, the last two
    // are 5001 and 9999.
    for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() + 4000), rlim_t(size / 2 + 1), rlim_t(size - 1)}) {
        SCOPED_TRACE(limit);
        {
            FileSizeLimit lowered(limit);
            try {
                ZefaDataFile::Save(*big, path);
                ADD_FAILURE() << "saved";
            } catch (const EDataFileError &e) {
                EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Write);
                EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(FolderEntries(m_dir.path().toStdString()), std::vector<std::string>{"limit.zfd"});
    }
    // At the limit's size the file fits.
    FileSizeLimit lowered(size);
    EXPECT_NO_THROW(ZefaDataFile::Save(*big, path));
}

// A small filesystem that fills during the save (needs the right to mount).
TEST_F(DataFileSave, FullDiskIsNamedAndKeepsThePreviousFile)
{
    const std::string folder = Path("small");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Mounting needs the right to do so. Without it the test is skipped, after removing the folder
    // so the fixture's folder is left as it was.
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        // errno is copied before rmdir, which may overwrite it.
        const int error = errno;
        rmdir(folder.c_str());
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(error) << ")";
    }
    // The destructor runs on every way out of the test, a failed ASSERT included, and unmounts
    // before the fixture removes the temporary folder. It is made only after a successful mount,
    // so it never unmounts anything the test did not mount.
    struct Unmount {
        std::string folder;
        ~Unmount()
        {
            umount(folder.c_str());
            rmdir(folder.c_str());
        }
    } unmount{folder};
    const std::string path = folder + "/full.zfd";
    // The small earlier file fits in the 16k filesystem; the big set with 40 extra rows does not.
    ZefaDataFile::Save(*MakeSet("ECR 512T/512TF"), path);
    const std::string before = ReadBytes(path);
    auto big = FilledSet("ECR 904F", true, 1250, ';');
    FillRows(*big, 40);
    std::string message;
    try {
        ZefaDataFile::Save(*big, path);
        ADD_FAILURE() << "saved";
    } catch (const EDataFileError &e) {
        message = e.what();
    }
    // The message must carry the system's own words for a full device.
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"full.zfd"});
}

// A target that exists and is no regular file is refused by every writer and left as it
// was; a symbolic link to a regular file is followed and stays a link.
TEST_F(DataFileSave, TargetThatIsNoRegularFileIsRefused)
{
    auto set = FilledSet("ECR 904F", false, 1250, ';');
    // Four writers that each take only a target path, so each can be run against the same targets.
    const struct {
        const char *name;
        std::function<void(const std::string &)> save;
    } writers[] = {
        {"data file", [&](const std::string &path) { ZefaDataFile::Save(*set, path); }},
        {"single-file export", [&](const std::string &path) { SingleFileExport::Export(*set, 1, path); }},
        {"exchange export",
         [&](const std::string &path) { ZefaExportFile::Export(*set->GetSoubor(3), path, *set); }},
        {"text export",
         [&](const std::string &path) { RecordTextFile::Save(*set->GetSoubor(1), path, {}, set.get()); }},
    };
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = Path("socket");
    // Binding a Unix socket creates a socket node at the path. The descriptor is closed only at
    // the end of the test.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const std::string device = Path("null");
    // Making a device node needs rights a test may lack. Without the node, its two cases are left
    // out.
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const std::string folder = Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // (Never a link to /dev/null itself: a writer that followed it would replace the node.)
    std::vector<std::pair<std::string, mode_t>> targets = {{fifo, S_IFIFO}, {socketPath, S_IFSOCK}, {folder, S_IFDIR}};
    if (haveDevice) {
        const std::string linkToDevice = Path("link-to-device");
        ASSERT_EQ(symlink(device.c_str(), linkToDevice.c_str()), 0);
        targets.push_back({device, S_IFCHR});
        // A link to the device is expected to stay a link (S_IFLNK), because lstat does not follow
        // it.
        targets.push_back({linkToDevice, S_IFLNK});
    } else {
        std::printf("no device node can be made here: that case is left out\n");
    }
    for (const auto &writer : writers) {
        for (const auto &[target, kind] : targets) {
            SCOPED_TRACE(std::string(writer.name) + " over " + target);
            try {
                writer.save(target);
                ADD_FAILURE() << "saved";
            } catch (const std::exception &e) {
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
            struct stat info {};
            // lstat, not stat, so that a link replaced by a file, or a node replaced by anything,
            // would show.
            ASSERT_EQ(lstat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, kind);
        }
        // A link to a regular file: the file is replaced, the link stays.
        const std::string real = Path("real.dat");
        const std::string link = Path("link.dat");
        WriteBytes(real, "previous");
        // Removes the link of the previous writer's round; on the first round there is none, and
        // the failure is ignored.
        unlink(link.c_str());
        ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
        // The writer must follow the link: the link stays a link, and the regular file it points
        // to gets the new content.
        writer.save(link);
        struct stat info {};
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << writer.name;
        EXPECT_NE(ReadBytes(real), "previous") << writer.name;
    }
    close(sock);
}

// A cell holding the data separator is refused before any file is created, so the folder stays
// empty, without even a temporary file.
TEST_F(DataFileSave, RefusedCellTouchesNoDisk)
{
    auto set = FilledSet("ECR 707T/707TF", false, 1250, ';');
    set->GetSoubor(3)->Row(0).SetCell(2, "Cola; 0,5l");
    const std::string path = Path("new.zfd");
    EXPECT_THROW(ZefaDataFile::Save(*set, path), EDataFileError);
    EXPECT_TRUE(FolderEntries(m_dir.path().toStdString()).empty());

    // The same text under another separator is a plain text.
    set->Separator = '|';
    const auto loaded = SaveAndLoad(*set, path);
    EXPECT_EQ(loaded->GetSoubor(3)->Row(0).GetCell(2), "Cola; 0,5l");
}

// Stock quantities are whole thousandths of 64 bits from the file to memory and back: a
// value a double cannot hold (2^53 + 1) and the ends of the range load and save exactly.
TEST_F(DataFileSave, LargeStockValuesReadBack)
{
    struct Case {
        const char *name;
        std::int64_t q1, q2, q3, q4;
    };
    const std::vector<Case> cases = {
        {"beyond 32 bits", 5000000500, -3000000000250, 0, 7},
        {"2^53 + 1", 9007199254740993, -9007199254740993, 9007199254740993, 1},
        {"the ends of 64 bits", INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A stock card line uses "~" between its fields, whatever the header separator is. The
        // four quantities and the price are raw thousandths, written as whole 64-bit integers.
        const std::string line = "3~Mouka~kg~1001~1500~~0~~0~~0~~0~" + std::to_string(c.q1) + "~" +
                                 std::to_string(c.q2) + "~" + std::to_string(c.q3) + "~" + std::to_string(c.q4) +
                                 "~123456789012345~";
        // The header order is: magic, variant, model, an empty fiscal line, code page, separator.
        // Then come the ~SKLADKARTY mark, the card count, the card line and the end mark.
        const std::vector<std::string> lines = {"ZEFA4FILE", "0", "ECR 904F", "", "1250", "|", "~SKLADKARTY", "1",
                                                line, "ENDOFZEFA3FILE"};
        const std::string path = Path("stock.zfd");
        WriteBytes(path, StreamBytes(lines));
        std::vector<std::string> warnings;
        ZefaDataFile::LoadOptions options;
        options.warnings = &warnings;
        const auto loaded = ZefaDataFile::Load(path, 5, options);
        // No warning may be raised, so none of the extreme values was altered on load.
        EXPECT_TRUE(warnings.empty());
        ASSERT_EQ(loaded->SkladKarty.Count(), 1);
        const TSkladKarta &card = loaded->SkladKarty.Card(0);
        EXPECT_EQ(card.OpeningStock.Thousandths(), c.q1);
        EXPECT_EQ(card.Receipts.Thousandths(), c.q2);
        EXPECT_EQ(card.Sales.Thousandths(), c.q3);
        EXPECT_EQ(card.PhysicalStock.Thousandths(), c.q4);
        EXPECT_EQ(card.Price.Thousandths(), 123456789012345);

        const std::string saved = Path("stock-saved.zfd");
        ZefaDataFile::Save(*loaded, saved);
        const std::vector<std::string> back = StreamLines(ReadBytes(saved));
        const auto at = std::find(back.begin(), back.end(), "~SKLADKARTY");
        ASSERT_NE(at, back.end());
        // at[2] skips the mark and the count. The saved card line must match the hand-written one
        // character for character.
        EXPECT_EQ(at[2], line);
    }
}

// The callback receives (position, maximum). Positions must rise strictly, with no repeat, and the
// last call must report the total record count as both the position and the maximum.
TEST_F(DataFileSave, ProgressCountsRows)
{
    auto set = FilledSet("ECR 906F", false, 1250, '|');
    FillRows(*set, 300);
    std::vector<std::pair<int, int>> seen;
    ZefaDataFile::Save(*set, Path("p.zfd"),
                       [&seen](int position, int maximum) { seen.emplace_back(position, maximum); });
    ASSERT_FALSE(seen.empty());
    const int total = set->TotalRecordCount();
    EXPECT_EQ(seen.back(), std::make_pair(total, total));
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1].first, seen[i].first);
}

// The largest set the program handles, every file full, in the register code page with a
// separator of its own: a load and a save give back the file byte for byte, and so does a
// set that a load completed (rows shorter than the file's columns).
TEST_F(DataFileSave, LargestSetLoadsAndSavesByteForByte)
{
    auto set = FilledSet("ECR 904F", true, 852, ';');
    FillRows(*set, 30000);
    ASSERT_GT(set->TotalRecordCount(), 150000);
    // SaveBytes and LoadBytes work on a byte string. The name is only passed along with it.
    const std::string saved = ZefaDataFile::SaveBytes(*set, "largest.zfd");
    const auto loaded = ZefaDataFile::LoadBytes(saved, "largest.zfd", 5);
    EXPECT_EQ(loaded->TotalRecordCount(), set->TotalRecordCount());
    const std::string again = ZefaDataFile::SaveBytes(*loaded, "largest.zfd");
    EXPECT_EQ(again.size(), saved.size());
    // Compared with == inside EXPECT_TRUE, so a failure does not print two strings of this size.
    EXPECT_TRUE(again == saved) << "the bytes differ";

    // A row that names only its first cells takes the others from the file's defaults.
    std::vector<std::string> lines = StreamLines(saved);
    // The first row of file 3 is cut to its first cell and the separator after it, so "1;...;"
    // becomes "1;". The load must then fill in the rest.
    const auto plu = std::find(lines.begin(), lines.end(), "~FILE3");
    ASSERT_NE(plu, lines.end());
    const std::string full = *(plu + 1);
    *(plu + 1) = full.substr(0, full.find(';') + 1);
    const auto completed = ZefaDataFile::LoadBytes(StreamBytes(lines), "short.zfd", 5);
    const TRadek &row = completed->GetSoubor(3)->Row(0);
    // MakeRow("") gives a row made entirely of the file's default cells, used for comparison.
    TRadek defaults = *completed->GetSoubor(3)->MakeRow("");
    ASSERT_EQ(row.CellCount(), defaults.CellCount());
    EXPECT_EQ(row.GetCell(0), loaded->GetSoubor(3)->Row(0).GetCell(0));
    for (int c = 1; c < row.CellCount(); ++c)
        EXPECT_EQ(row.GetCell(c), defaults.GetCell(c)) << c;
}
