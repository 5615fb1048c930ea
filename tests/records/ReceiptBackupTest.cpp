// The surgery's receipt backup into a ZIP archive, its restore and the deletion of receipt files
// by period, in a temporary program folder with scripted dialogs and answers.

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "records/JournalFlowFakes.h"
#include "records/surgery/LekarFileList.h"
#include "records/surgery/ReceiptBackup.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include "archive/TUnZip.h"
#include "archive/TZip.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using journal_test::FakeServices;
using Title = IReceiptBackupPorts::Title;
using Icon = IReceiptBackupPorts::Icon;

// Turns the program's CP1250 text into UTF-8 through platform::ToQ, so the messages the fake
// records can be compared with the UTF-8 literals of these tests.
std::string BackupUtf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toStdString();
}

// Deletes the folder with everything in it and makes it again empty, creating missing parents. It
// returns the same path, so a caller can assign the folder and empty it in one statement.
std::string FreshBackupDir(const std::string &dir)
{
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// A receipt file whose receipts run from start to end (whole days, 8:00 to 17:00).
void WriteReceiptFile(const std::string &path, const QDate &start, const QDate &end, int padding = 2000)
{
    // Builds one date-and-time stamp as five lines: day, month, year, hour, and a trailing "0".
    auto stamp = [](const QDate &d, int h) {
        return std::vector<std::string>{std::to_string(d.day()), std::to_string(d.month()), std::to_string(d.year()),
                                        std::to_string(h), "0"};
    };
    // The header line comes first, then three stamps: the start at 8:00, the end at 17:00 and the
    // end again at 18:00.
    std::vector<std::string> lines = {"LEKARZURNAL1"};
    for (auto &l : stamp(start, 8))
        lines.push_back(l);
    for (auto &l : stamp(end, 17))
        lines.push_back(l);
    for (auto &l : stamp(end, 18))
        lines.push_back(l);
    lines.push_back("0");
    lines.push_back("0");
    // Filler receipt lines, one per 40 units of padding: the default 2000 gives 50 lines, and
    // padding 0 gives none.
    for (int i = 0; i < padding / 40; ++i)
        lines.push_back("receipt line " + std::to_string(i) + " repeated text for the archive");
    // The closing line follows the filler, so every written file ends the same way whatever the
    // padding.
    lines.push_back("KONECZURNALU");
    TDataStream stream(path, 1);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
}

// A ZIP archive of stored members with the given names, as another program could write it.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>> &members)
{
    // ZIP numbers are little-endian: le16 writes the low byte first, and le32 writes the low 16
    // bits before the high 16 bits.
    auto le16 = [](std::string &s, unsigned v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto le32 = [&](std::string &s, unsigned long v) {
        le16(s, v & 0xFFFF);
        le16(s, (v >> 16) & 0xFFFF);
    };
    // The member data and local headers collect in body, and their central directory entries
    // collect in central. The end record then points at central by its size and its offset, which
    // is body's size.
    std::string body, central;
    for (const auto &[name, data] : members) {
        // The checksum is zlib's crc32 of the plain data. Members are stored with method 0, so the
        // compressed and uncompressed sizes written below are both data.size().
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef *>(data.data()), data.size());
        // Each member's local header starts where body ends now. The central entry records this
        // offset so a reader can find the member.
        const unsigned long offset = body.size();
        std::string local;
        le32(local, 0x04034b50);
        le16(local, 20);
        le16(local, 0);
        le16(local, 0);
        le16(local, 0);
        le16(local, 0x21);
        le32(local, crc);
        le32(local, data.size());
        le32(local, data.size());
        le16(local, name.size());
        le16(local, 0);
        // Each local header has no extra field, so the name and then the data follow it directly.
        body += local + name + data;
        // This central entry repeats the local header's checksum, sizes and name length, with zero
        // lengths for the extra field and the comment.
        le32(central, 0x02014b50);
        le16(central, 20);
        le16(central, 20);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0x21);
        le32(central, crc);
        le32(central, data.size());
        le32(central, data.size());
        le16(central, name.size());
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le32(central, 0x20);
        le32(central, offset);
        central += name;
    }
    std::string end;
    // The end record of a single-disk archive gives the member count twice, then the directory's
    // size and offset, then a zero-length comment.
    le32(end, 0x06054b50);
    le16(end, 0);
    le16(end, 0);
    le16(end, members.size());
    le16(end, members.size());
    le32(end, central.size());
    le32(end, body.size());
    le16(end, 0);
    return body + central + end;
}

// One dialog as the fake saw it: an "ask" for a question, or "info" or "warning" for a shown
// message.
struct Message {
    std::string Kind; // "info", "warning", "ask"
    Title Where = Title::MainWindow;
    std::string Text; // UTF-8
};

class Ports : public IReceiptBackupPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    IUserMessages &UserMessages() override { return *this; }
    // Records the folder the dialog would open in and the suggested name. An empty Chosen path
    // makes the backup report Cancelled.
    platform::Path ChooseBackupTarget(const platform::Path &initialFolder, const std::string &suggestedName) override
    {
        InitialFolders.push_back(initialFolder.Native());
        Suggested = suggestedName;
        return platform::Path(Chosen);
    }
    platform::Path ChooseRestoreSource(const platform::Path &initialFolder) override
    {
        InitialFolders.push_back(initialFolder.Native());
        return platform::Path(Chosen);
    }
    // Keeps the period the caller offers as the default. It replaces that period only when
    // PeriodFrom is a valid date, so a table row with empty dates keeps the default. It returns
    // PeriodOk as the dialog's confirmation.
    bool ChoosePeriod(QDate &from, QDate &to) override
    {
        OfferedFrom = from;
        OfferedTo = to;
        if (PeriodFrom.isValid()) {
            from = PeriodFrom;
            to = PeriodTo;
        }
        return PeriodOk;
    }
    // Each question is logged, and all of them get the same scripted answer.
    bool Ask(Title title, const std::string &text) override
    {
        Messages.push_back({"ask", title, BackupUtf8(text)});
        return Yes;
    }
    // Any icon other than Warning is recorded as "info".
    void Show(Icon icon, Title title, const std::string &text) override
    {
        Messages.push_back({icon == Icon::Warning ? "warning" : "info", title, BackupUtf8(text)});
    }
    QDateTime Now() override { return Clock; }
    platform::Path BackupFolderSetting() override { return platform::Path(Setting); }
    void SetBackupFolderSetting(const platform::Path &folder) override { Setting = folder.Native(); }
    platform::Path ProgramFolder() override { return platform::Path(Program); }
    platform::Path LekarFolder() override { return platform::Path(Program + "Lekar/"); }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    // Lists the real receipt files of the Lekar folder and then appends Extra. Scans counts the
    // calls, so a test can check that the list is rebuilt once.
    std::vector<TLekarSoubor> ScanLekarFiles() override
    {
        ++Scans;
        std::vector<TLekarSoubor> files = LekarFileList::Scan(LekarFolder().Native());
        files.insert(files.end(), Extra.begin(), Extra.end());
        return files;
    }

    std::string Program;
    std::string Chosen;
    std::string Suggested;
    std::vector<std::string> InitialFolders;
    std::string Setting;
    QDate PeriodFrom, PeriodTo, OfferedFrom, OfferedTo;
    bool PeriodOk = true;
    bool Yes = true;
    // A fixed clock makes the suggested name predictable: 2026-06-01 14:29:07 gives
    // "Zaloha_uctenky_20260601_142907.zip".
    QDateTime Clock{QDate(2026, 6, 1), QTime(14, 29, 7)};
    bool Busy = false;
    int Scans = 0;
    std::vector<TLekarSoubor> Extra; // entries the list shows beside the folder's files
    std::vector<Message> Messages;
};

class ReceiptBackupTest : public ::testing::Test {
protected:
    // The fixture's language base gives the Czech texts that most tests expect. The language tests
    // switch to 27000 and 51000 for English and German.
    LanguageScope m_language{12000};
    // Each test starts with empty program, Lekar and out folders under the test environment's
    // program folder. Lekar and out lie inside the program folder, so one recursive removal clears
    // all three.
    void SetUp() override
    {
        ports.Program = FreshBackupDir(testing_env::ProgramDir() + "receipt-backup/");
        lekar = FreshBackupDir(ports.Program + "Lekar/");
        out = FreshBackupDir(ports.Program + "out/");
    }

    void ThreeFiles()
    {
        WriteReceiptFile(lekar + "Uctenky_20250110.bin", QDate(2025, 1, 10), QDate(2025, 1, 20));
        WriteReceiptFile(lekar + "Uctenky_20250601.bin", QDate(2025, 6, 1), QDate(2025, 6, 30));
        WriteReceiptFile(lekar + "Uctenky_20251215.bin", QDate(2025, 12, 15), QDate(2026, 1, 5));
    }
    // A case of a table: the folders emptied, three receipt files and fresh answers.
    void FreshFolderWithThreeFiles()
    {
        SetUp();
        ThreeFiles();
        ports = Ports();
        ports.Program = testing_env::ProgramDir() + "receipt-backup/";
    }

    // Runs an external tool and returns its standard output, waiting up to 20 seconds. The exit
    // code is passed out only when the caller asks for it.
    static std::string Run(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(20000);
        if (exitCode)
            *exitCode = p.exitCode();
        return p.readAllStandardOutput().toStdString();
    }

    // The most recent message text, or an empty string when nothing was shown. The deletion table
    // expects empty text for "storno".
    std::string LastText() const { return ports.Messages.empty() ? std::string() : ports.Messages.back().Text; }

    FakeServices services;
    Ports ports;
    std::string lekar, out;
};

TEST_F(ReceiptBackupTest, ComponentsAreSetUpAsTheProgramUsesThem)
{
    ReceiptBackup backup(services, ports);
    // Checks that the archive components are set up as the program uses them: deflate, adding to
    // the archive, no subfolders and no password.
    EXPECT_EQ(backup.Zip().CompressMethod, archive::cmDeflate);
    EXPECT_EQ(backup.Zip().DefaultExt(), ".zip");
    EXPECT_EQ(backup.Zip().Switch, archive::swAdd);
    EXPECT_FALSE(backup.Zip().RecurseDirs);
    EXPECT_EQ(backup.Zip().StoreFilesOfType.size(), 24u);
    EXPECT_TRUE(backup.Zip().Password.empty());
    EXPECT_FALSE(backup.UnZip().RecurseDirs);
    EXPECT_FALSE(backup.UnZip().UseStoredDirs);
    // The suggested name is built from the date and time, down to the seconds: 2008-03-15 14:29:07
    // gives 20080315_142907.
    EXPECT_EQ(ReceiptBackup::SuggestedName(QDateTime(QDate(2008, 3, 15), QTime(14, 29, 7))),
              "Zaloha_uctenky_20080315_142907.zip");
    // FolderOf keeps the trailing slash, and a bare file name has no folder, so the result is
    // empty.
    EXPECT_EQ(ReceiptBackup::FolderOf("/a/b/c.zip"), "/a/b/");
    EXPECT_EQ(ReceiptBackup::FolderOf("c.zip"), "");
}

TEST_F(ReceiptBackupTest, BackupHoldsEveryReceiptFileDeflatedUnderItsBareName)
{
    ThreeFiles();
    // Neither a file with a different name nor a receipt file in a subfolder may go into the
    // archive. Only the three top-level receipt files are listed below.
    testing_env::WriteFile(lekar + "other.bin", "not a receipt file");
    FreshBackupDir(lekar + "sub/");
    WriteReceiptFile(lekar + "sub/Uctenky_20240101.bin", QDate(2024, 1, 1), QDate(2024, 1, 2));
    ports.Chosen = out + "backup.zip";
    ReceiptBackup backup(services, ports);

    EXPECT_EQ(backup.Backup(), ReceiptBackup::Result::Done);

    // Setting is still empty here, so the target dialog opens in the program folder. After a
    // successful backup, Setting holds the chosen file's folder.
    EXPECT_EQ(ports.InitialFolders.at(0), ports.Program); // no setting yet: the program folder
    EXPECT_EQ(ports.Suggested, "Zaloha_uctenky_20260601_142907.zip");
    EXPECT_EQ(ports.Setting, out);
    // The archive is built in the program folder as ZalohaLekar.tmp and then copied to the target.
    // The temporary file must be gone afterwards.
    EXPECT_FALSE(fs::exists(ports.Program + "ZalohaLekar.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1); // nothing beside it
    // The services are suspended once around the whole backup and resumed once.
    EXPECT_EQ(services.Suspends, 1);
    EXPECT_EQ(services.Resumes, 1);
    EXPECT_FALSE(ports.Busy);
    ASSERT_EQ(ports.Messages.size(), 1u);
    EXPECT_EQ(ports.Messages[0].Kind, "info");
    EXPECT_EQ(ports.Messages[0].Where, Title::Product);
    EXPECT_EQ(ports.Messages[0].Text,
              "Záloha datových souborů s účtenkami se v pořádku uložila do souboru \"" + out + "backup.zip\".");

    const QString zip = QString::fromStdString(out + "backup.zip");
    // This check needs the system unzip tool. "-Z1" lists bare member names, one per line, in
    // archive order.
    EXPECT_EQ(Run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}), "Uctenky_20250110.bin\nUctenky_20250601.bin\nUctenky_20251215.bin\n");
    const std::string verbose = Run(QStringLiteral("unzip"), {QStringLiteral("-v"), zip});
    std::size_t deflated = 0;
    // Each deflated member shows "Defl:N" in unzip's verbose listing, so finding it three times
    // means all three receipt files were compressed.
    for (std::size_t at = verbose.find("Defl:N"); at != std::string::npos; at = verbose.find("Defl:N", at + 1))
        ++deflated;
    EXPECT_EQ(deflated, 3u) << verbose;
    int code = -1;
    // "unzip -tq" tests every member's checksum and exits with 0 only when the archive is sound.
    Run(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}, &code);
    EXPECT_EQ(code, 0);

    // The next backup starts in the folder chosen last.
    ports.Chosen.clear();
    // An empty Chosen path cancels the second backup, but the dialog has already been opened in
    // the folder that the first backup saved.
    EXPECT_EQ(backup.Backup(), ReceiptBackup::Result::Cancelled);
    EXPECT_EQ(ports.InitialFolders.at(1), out);
}

TEST_F(ReceiptBackupTest, CancelledBackupChangesNothing)
{
    ThreeFiles();
    ports.Setting = out;
    ports.Chosen.clear();
    ReceiptBackup backup(services, ports);
    EXPECT_EQ(backup.Backup(), ReceiptBackup::Result::Cancelled);
    EXPECT_TRUE(ports.Messages.empty());
    EXPECT_EQ(ports.Setting, out);
    EXPECT_TRUE(QDir(QString::fromStdString(out)).isEmpty());
    // Equal counts mean that any suspend was matched by a resume, even on the cancel path.
    EXPECT_EQ(services.Suspends, services.Resumes);
}

// Whatever goes wrong, an older backup of the chosen name stays byte for byte.
TEST_F(ReceiptBackupTest, FailedBackupKeepsTheOlderBackup)
{
    const struct {
        const char *name;
        bool vanish;    // a receipt file goes between the scan and its compression
        bool blockCopy; // the copy beside the target fails with an input/output error
        bool noFiles;
        const char *kind;
        const char *text;
    } cases[] = {
        {"file vanishes", true, false, false, "warning",
         "Uložení databázového souboru do ZIP souboru neproběhlo v pořádku."},
        {"copy fails", false, true, false, "info", "ZIP soubor nelze zkopírovat do souboru \""},
        {"no receipt files", false, false, true, "warning",
         "Uložení databázového souboru do ZIP souboru neproběhlo v pořádku."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty folders, so a file removed or a copy left by one case cannot
        // affect the next.
        SetUp();
        if (!c.noFiles)
            ThreeFiles();
        const std::string target = out + "backup.zip";
        testing_env::WriteFile(target, "older backup");
        if (c.blockCopy)
            platform::AtomicFile::FailWritesForTests(0, EIO);
        ports.Chosen = target;
        ports.Messages.clear();
        ReceiptBackup backup(services, ports);
        if (c.vanish) {
            // The hook runs when compression begins, after the file list was taken, so a listed
            // receipt file is missing by the time it is read.
            backup.Zip().OnBegin = [&](const std::string &, int, bool &) {
                fs::remove(lekar + "Uctenky_20250601.bin");
            };
        }
        EXPECT_EQ(backup.Backup(), ReceiptBackup::Result::Failed);
        // The write failure is switched off right after the call, before any ASSERT can end the
        // test early and leave later cases with failing writes.
        platform::AtomicFile::FailWritesForTests(0, 0);
        EXPECT_EQ(testing_env::ReadFile(target), "older backup");
        EXPECT_FALSE(fs::exists(ports.Program + "ZalohaLekar.tmp"));
        ASSERT_FALSE(ports.Messages.empty());
        EXPECT_EQ(ports.Messages.back().Kind, c.kind);
        EXPECT_EQ(ports.Messages.back().Where, Title::MainWindow);
        // rfind at position 0 checks that the text starts with the expected words. The copy
        // failure's text continues with the target path and the system error.
        EXPECT_EQ(ports.Messages.back().Text.rfind(c.text, 0), 0u) << ports.Messages.back().Text;
        // A success message must never appear, not even before the failure is reported.
        for (const Message &m : ports.Messages)
            EXPECT_EQ(m.Text.find("v pořádku uložila"), std::string::npos);
        EXPECT_FALSE(ports.Busy);
        if (c.blockCopy) {
            // The system's error text follows the message after two carriage returns.
            EXPECT_NE(ports.Messages.back().Text.find("\r\rInput/output error"), std::string::npos);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1); // no copy left beside it
    }
}

// A full disk at the chosen place says that the disk is full, and the older backup stays. A
// real full disk is a small tmpfs where one can be mounted (as root); elsewhere the copy's
// writes fail as a full disk's do.
TEST_F(ReceiptBackupTest, FullDiskAtTheTargetSaysSoAndKeepsTheOlderBackup)
{
    ThreeFiles();
    // Both ways run when possible. The tmpfs way needs the rights to mount and is skipped
    // otherwise, and then the simulated full disk still checks the message.
    for (const bool mounted : {true, false}) {
        SCOPED_TRACE(mounted ? "tmpfs" : "failing writes");
        const std::string place = FreshBackupDir(out + "small/");
        if (mounted) {
            if (::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k") != 0)
                continue; // no small file system here; the other way still runs
            testing_env::WriteFile(place + "backup.zip", "older backup");
            // Fill it: the rest of the disk holds less than one receipt.
            std::FILE *filler = std::fopen((place + "filler").c_str(), "wb");
            ASSERT_NE(filler, nullptr);
            const std::string block(512, 'f');
            // Writes 512-byte blocks and flushes each one, stopping at the first short write or
            // failed flush. The flush makes the space run out now, not later when the file is
            // closed.
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
            }
            std::fclose(filler);
        } else {
            testing_env::WriteFile(place + "backup.zip", "older backup");
            // Write failures are simulated as ENOSPC, which gives the same "No space left on
            // device" text as a real full disk.
            platform::AtomicFile::FailWritesForTests(100, ENOSPC);
        }
        ports.Chosen = place + "backup.zip";
        ports.Messages.clear();
        ReceiptBackup backup(services, ports);
        EXPECT_EQ(backup.Backup(), ReceiptBackup::Result::Failed);
        platform::AtomicFile::FailWritesForTests(0, 0);
        EXPECT_EQ(testing_env::ReadFile(place + "backup.zip"), "older backup");
        ASSERT_FALSE(ports.Messages.empty());
        EXPECT_EQ(ports.Messages.back().Text,
                  "ZIP soubor nelze zkopírovat do souboru \"" + place + "backup.zip\".\r\rNo space left on device");
        EXPECT_FALSE(fs::exists(ports.Program + "ZalohaLekar.tmp"));
        std::vector<std::string> left;
        for (const auto &e : fs::directory_iterator(place))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        // With tmpfs, the filler file stays as well. In both ways nothing else may be left beside
        // the older backup.
        const std::vector<std::string> expected =
            mounted ? std::vector<std::string>{"backup.zip", "filler"} : std::vector<std::string>{"backup.zip"};
        EXPECT_EQ(left, expected); // no copy left beside it
        // Unmounting makes the folder an ordinary one again, so it can be emptied and reused.
        if (mounted)
            ::umount(place.c_str());
    }
}

// Restored receipts get the mode of a new file under the process umask, without the write
// bits when the member was stored read-only.
TEST_F(ReceiptBackupTest, RestoredReceiptsGetTheModeOfANewFile)
{
    ThreeFiles();
    // This receipt file is made read-only before the backup, so its archive member is stored
    // read-only.
    fs::permissions(lekar + "Uctenky_20250601.bin", fs::perms::owner_read | fs::perms::group_read);
    ports.Chosen = out + "backup.zip";
    // A fixed umask of 022 makes the expected modes 0644 and 0444. The old mask is kept and set
    // back after the restore.
    const mode_t mask = ::umask(022);
    ReceiptBackup backup(services, ports);
    ASSERT_EQ(backup.Backup(), ReceiptBackup::Result::Done);
    struct stat st {};
    ASSERT_EQ(::stat((out + "backup.zip").c_str(), &st), 0);
    // The backup archive is a new file, so under umask 022 it gets mode 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "the backup archive";
    fs::permissions(lekar + "Uctenky_20250601.bin", fs::perms::owner_write, fs::perm_options::add);
    // The Lekar folder is emptied, so the restore has to create every receipt file again.
    for (const auto &e : fs::directory_iterator(lekar))
        fs::remove(e.path());
    EXPECT_EQ(backup.Restore(), ReceiptBackup::Result::Done);
    ::umask(mask);
    // Files that were writable come back as 0644. The read-only member comes back as 0444, which
    // is a new file's mode without any write bits.
    for (const auto &[name, mode] : {std::pair<const char *, unsigned>{"Uctenky_20250110.bin", 0644u},
                                     {"Uctenky_20250601.bin", 0444u},
                                     {"Uctenky_20251215.bin", 0644u}}) {
        ASSERT_EQ(::stat((lekar + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
    }
    fs::permissions(lekar + "Uctenky_20250601.bin", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ReceiptBackupTest, RestoreReplacesReceiptFilesAndRebuildsTheList)
{
    ThreeFiles();
    ports.Chosen = out + "backup.zip";
    ReceiptBackup backup(services, ports);
    ASSERT_EQ(backup.Backup(), ReceiptBackup::Result::Done);
    const std::string good = testing_env::ReadFile(lekar + "Uctenky_20250601.bin");
    testing_env::WriteFile(lekar + "Uctenky_20250601.bin", "changed since the backup");
    fs::remove(lekar + "Uctenky_20250110.bin");

    ports.Messages.clear();
    // A different setting shows that the restore dialog opens in the saved folder, and that a
    // restore does not change that folder.
    ports.Setting = "/elsewhere/";
    EXPECT_EQ(backup.Restore(), ReceiptBackup::Result::Done);

    EXPECT_EQ(ports.InitialFolders.back(), "/elsewhere/");
    EXPECT_EQ(ports.Setting, "/elsewhere/"); // only the backup writes it
    // The changed file gets back its contents from the backup, and the removed file is created
    // again.
    EXPECT_EQ(testing_env::ReadFile(lekar + "Uctenky_20250601.bin"), good);
    EXPECT_TRUE(fs::exists(lekar + "Uctenky_20250110.bin"));
    ASSERT_EQ(ports.Messages.size(), 1u);
    EXPECT_EQ(ports.Messages[0].Kind, "info");
    EXPECT_EQ(ports.Messages[0].Text, "Proběhla v pořádku obnova dat ze záložního souboru " + out +
                                          "backup.zip.\r\rPočet obnovených souborů s účtenkami: 3");
    // After the restore the receipt list is rebuilt by exactly one scan.
    EXPECT_EQ(ports.Scans, 1);
    EXPECT_EQ(LekarFileList::Scan(lekar).size(), 3u);
    EXPECT_EQ(services.Suspends, services.Resumes);
}

TEST_F(ReceiptBackupTest, RestoreTakesOnlyTopLevelReceiptMembers)
{
    const std::string zip = out + "foreign.zip";
    // This archive is not one written by the program. It holds one top-level receipt member, one
    // in a subfolder, one with a parent-folder path and one with a different name.
    testing_env::WriteFile(zip, StoredZip({{"Uctenky_1.bin", "one"},
                                           {"sub/Uctenky_2.bin", "two"},
                                           {"../Uctenky_3.bin", "three"},
                                           {"notes.txt", "four"}}));
    ports.Chosen = zip;
    ReceiptBackup backup(services, ports);
    // The result is not checked here. Only the files that come out of the archive matter.
    backup.Restore();

    EXPECT_EQ(testing_env::ReadFile(lekar + "Uctenky_1.bin"), "one");
    EXPECT_FALSE(fs::exists(lekar + "Uctenky_2.bin"));
    EXPECT_FALSE(fs::exists(lekar + "Uctenky_3.bin"));
    EXPECT_FALSE(fs::exists(lekar + "notes.txt"));
    // The parent-folder member must not appear above the Lekar folder either.
    EXPECT_FALSE(fs::exists(ports.Program + "Uctenky_3.bin"));
    EXPECT_FALSE(fs::exists(lekar + "sub"));
    std::size_t files = 0;
    // The whole tree under Lekar is counted, so a subfolder or any file from it would make the
    // count larger than 1.
    for (const auto &e : fs::recursive_directory_iterator(lekar)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(ReceiptBackupTest, DamagedArchiveNeverReplacesAReceiptFile)
{
    ThreeFiles();
    ports.Chosen = out + "backup.zip";
    {
        ReceiptBackup backup(services, ports);
        ASSERT_EQ(backup.Backup(), ReceiptBackup::Result::Done);
    }
    const std::string archiveBytes = testing_env::ReadFile(out + "backup.zip");

    std::string flipped = archiveBytes;
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55); // inside the first member's data
    // Bytes made by a fixed formula, so every run sees the same damaged input.
    std::string random(4000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    const std::vector<std::string> all = {"Uctenky_20250110.bin", "Uctenky_20250601.bin", "Uctenky_20251215.bin"};
    // A damaged member leaves its file alone; the sound members of the same archive still come back.
    const struct {
        const char *name;
        std::string bytes;
        std::vector<std::string> kept;
    } cases[] = {
        {"random bytes", random, all},
        {"truncated", archiveBytes.substr(0, archiveBytes.size() / 2), all},
        {"flipped byte", flipped, {"Uctenky_20250110.bin"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case every receipt file gets recognisable contents, so a file replaced from
        // the bad archive would show.
        for (const std::string &name : all)
            testing_env::WriteFile(lekar + name, "current " + name);
        const std::string zip = out + "bad.zip";
        testing_env::WriteFile(zip, c.bytes);
        ports.Chosen = zip;
        ports.Messages.clear();
        ReceiptBackup backup(services, ports);
        // Each damaged archive makes the restore fail. The first message is the unzip component's
        // error and the last one is the summary warning.
        EXPECT_EQ(backup.Restore(), ReceiptBackup::Result::Failed);
        ASSERT_FALSE(ports.Messages.empty());
        EXPECT_EQ(ports.Messages.back().Kind, "warning");
        EXPECT_EQ(ports.Messages.back().Text, "Obnova dat ze záložního ZIP souboru neproběhla v pořádku.");
        EXPECT_EQ(ports.Messages.front().Text.rfind("Při rozbalování ZIP souboru došlo k chybě: ", 0), 0u)
            << ports.Messages.front().Text;
        for (const std::string &name : c.kept)
            EXPECT_TRUE(testing_env::ReadFile(lekar + name) == "current " + name) << name;
        // Nothing is added to the Lekar folder and nothing is removed from it: it still holds
        // exactly the three files.
        EXPECT_EQ(std::distance(fs::directory_iterator(lekar), fs::directory_iterator()), 3);
    }
}

TEST_F(ReceiptBackupTest, DeletionByPeriodRemovesOnlyFilesWhollyInside)
{
    const struct {
        const char *name;
        bool ok;        // the dialog's "Vymazání"
        bool yes;       // the answer to the question
        bool stuck;     // the list shows a file that cannot be deleted
        QDate from, to; // empty: the dialog's defaults
        ReceiptBackup::Result result;
        std::vector<std::string> left;
        const char *lastText;
        int asked; // the count in the question, 0: no question
    } cases[] = {
        {"yes", true, true, false, {}, {}, ReceiptBackup::Result::Done, {"Uctenky_20251215.bin"},
         "Soubory s účtenkami v období 1.1.2025 - 31.12.2025 se v pořádku vymazaly.", 2},
        {"no", true, false, false, {}, {}, ReceiptBackup::Result::Cancelled,
         {"Uctenky_20250110.bin", "Uctenky_20250601.bin", "Uctenky_20251215.bin"},
         "Období pro vymazání dat: 1.1.2025 - 31.12.2025\r\rPočet nalezených souborů s účtenkami: 2\r\r"
         "Přejete si je skutečně vymazat?", 2},
        {"storno", false, true, false, {}, {}, ReceiptBackup::Result::Cancelled,
         {"Uctenky_20250110.bin", "Uctenky_20250601.bin", "Uctenky_20251215.bin"}, "", 0},
        {"one stuck", true, true, true, {}, {}, ReceiptBackup::Result::Failed, {"Uctenky_20251215.bin"},
         "Některé soubory s účtenkami v období 1.1.2025 - 31.12.2025 se nepodařilo vymazat.", 3},
        {"none found", true, true, false, QDate(2024, 1, 1), QDate(2024, 12, 31),
         ReceiptBackup::Result::NothingFound,
         {"Uctenky_20250110.bin", "Uctenky_20250601.bin", "Uctenky_20251215.bin"},
         "Nebyl nalezen žádný soubor s účtenkami v období 1.1.2024 - 31.12.2024.", 0},
        // The last day counts whole: a file ending at 17:00 of the period's last day goes.
        {"last day whole", true, true, false, QDate(2025, 6, 1), QDate(2025, 6, 30), ReceiptBackup::Result::Done,
         {"Uctenky_20250110.bin", "Uctenky_20251215.bin"},
         "Soubory s účtenkami v období 1.6.2025 - 30.6.2025 se v pořádku vymazaly.", 1},
        // Minutes since 1899 pass 2^31 in the year 5983: the far ends the dialog allows still count.
        {"to 6000", true, true, false, QDate(2025, 1, 1), QDate(6000, 12, 31), ReceiptBackup::Result::Done, {},
         "Soubory s účtenkami v období 1.1.2025 - 31.12.6000 se v pořádku vymazaly.", 3},
        {"to 9999", true, true, false, QDate(2025, 1, 1), QDate(9999, 12, 31), ReceiptBackup::Result::Done, {},
         "Soubory s účtenkami v období 1.1.2025 - 31.12.9999 se v pořádku vymazaly.", 3},
        {"from 6000", true, true, false, QDate(6000, 1, 1), QDate(9999, 12, 31), ReceiptBackup::Result::NothingFound,
         {"Uctenky_20250110.bin", "Uctenky_20250601.bin", "Uctenky_20251215.bin"},
         "Nebyl nalezen žádný soubor s účtenkami v období 1.1.6000 - 31.12.9999.", 0},
    };
    // With the default period of the year 2025, the first two files lie wholly inside it. The
    // third runs to 5 January 2026, so it stays. That is why the question counts 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshFolderWithThreeFiles();
        ports.PeriodOk = c.ok;
        ports.Yes = c.yes;
        ports.PeriodFrom = c.from;
        ports.PeriodTo = c.to;
        if (c.stuck) {
            // The ghost is built from the existing January file, so it lies inside 2025 and raises
            // the question's count to 3. Its file name does not exist, so deleting it fails while
            // the real files of the period are still removed.
            TLekarSoubor ghost(lekar + "Uctenky_20250110.bin");
            ghost.FileName = lekar + "Uctenky_gone.bin";
            ports.Extra.push_back(ghost);
        }
        FakeServices fresh;
        ReceiptBackup backup(fresh, ports);
        EXPECT_EQ(backup.DeleteByPeriod(), c.result);

        // The period dialog is always offered the whole year 2025 as its default, whatever the
        // case answers.
        EXPECT_EQ(ports.OfferedFrom, QDate(2025, 1, 1));
        EXPECT_EQ(ports.OfferedTo, QDate(2025, 12, 31));
        std::vector<std::string> left;
        // Only the real folder is scanned here, so the ghost from Extra does not appear among the
        // files that remain.
        for (const TLekarSoubor &f : LekarFileList::Scan(lekar))
            left.push_back(fs::path(f.FileName).filename().string());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(LastText(), c.lastText);
        std::string asked;
        for (const Message &m : ports.Messages)
            if (m.Kind == "ask")
                asked = m.Text;
        // Matching the carriage return after the number means a count of 2 cannot match a text
        // with 20.
        if (c.asked == 0)
            EXPECT_EQ(asked, "");
        else
            EXPECT_NE(asked.find("Počet nalezených souborů s účtenkami: " + std::to_string(c.asked) + "\r"),
                      std::string::npos)
                << asked;
        // Each case has its own FakeServices, so the suspend and resume counts belong to that case
        // only.
        EXPECT_EQ(fresh.Suspends, fresh.Resumes);
        EXPECT_FALSE(ports.Busy);
    }
}

// The deletion's question and report in English and German, the period in the language's date.
TEST_F(ReceiptBackupTest, DeletionSpeaksTheUsersLanguage)
{
    const struct {
        int base;
        const char *asked, *done;
    } cases[] = {
        {27000,
         "Period of the data to delete: 1/1/2025 - 31/12/2025\r\rReceipt files found: 2\r\r"
         "Do you really want to delete them?",
         "The receipt files in the period 1/1/2025 - 31/12/2025 were deleted."},
        {51000,
         "Zeitraum der zu löschenden Daten: 1.1.2025 - 31.12.2025\r\rGefundene Belegdateien: 2\r\r"
         "Möchten Sie sie wirklich löschen?",
         "Die Belegdateien im Zeitraum 1.1.2025 - 31.12.2025 wurden gelöscht."},
    };
    for (const auto &c : cases) {
        FreshFolderWithThreeFiles();
        // The language scope lives only for this loop pass, so the next case and the later tests
        // get back the fixture's language. The dates follow the language: 1/1/2025 in English and
        // 1.1.2025 in German.
        LanguageScope language(c.base);
        FakeServices fresh;
        ReceiptBackup backup(fresh, ports);
        EXPECT_EQ(backup.DeleteByPeriod(), ReceiptBackup::Result::Done) << c.base;
        std::string asked;
        for (const Message &m : ports.Messages)
            if (m.Kind == "ask")
                asked = m.Text;
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(LastText(), c.done);
    }
}

// The backup's, the restore's and the archive components' messages in English and German.
TEST_F(ReceiptBackupTest, BackupAndRestoreSpeakTheUsersLanguage)
{
    // Puts the path in place of the first "%s" in the expected text.
    const auto Filled = [](std::string text, const std::string &path) {
        const std::size_t at = text.find("%s");
        return text.replace(at, 2, path);
    };
    const struct {
        int base;
        const char *zip, *unzip, *exportText, *saved, *restored;
    } cases[] = {
        {27000, "Creating the ZIP file failed: 25268 Nothing to do",
         "Extracting the ZIP file failed: 25118 Archive is damaged or incomplete",
         "Export does not work yet or is part of a later version of the program.",
         "The backup of the receipt data files was saved to the file \"%s\".",
         "The data were restored from the backup file %s.\r\rReceipt files restored: 3"},
        {51000, "Beim Erstellen der ZIP-Datei ist ein Fehler aufgetreten: 25268 Nothing to do",
         "Beim Entpacken der ZIP-Datei ist ein Fehler aufgetreten: 25118 Archive is damaged or incomplete",
         "Der Export funktioniert noch nicht oder ist in einer neueren Programmversion enthalten.",
         "Die Sicherung der Belegdateien wurde in der Datei \"%s\" gespeichert.",
         "Die Daten wurden aus der Sicherungsdatei %s wiederhergestellt.\r\rWiederhergestellte Belegdateien: 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        FreshFolderWithThreeFiles();
        LanguageScope language(c.base);
        FakeServices fresh;
        ReceiptBackup backup(fresh, ports);
        // The component error handlers are called directly, with error codes whose texts appear in
        // the expected messages.
        backup.ZipError("a", "", "", 25268);
        backup.UnZipError("b", "", "", 25118);
        ASSERT_EQ(ports.Messages.size(), 2u);
        EXPECT_EQ(ports.Messages[0].Text, c.zip);
        EXPECT_EQ(ports.Messages[1].Text, c.unzip);
        EXPECT_EQ(BackupUtf8(ReceiptBackup::ExportText()), c.exportText);

        ports.Messages.clear();
        const std::string zip = out + "backup.zip";
        ports.Chosen = zip;
        // The backup and the restore run in the chosen language. Only the last message of each is
        // compared.
        ASSERT_EQ(backup.Backup(), ReceiptBackup::Result::Done);
        EXPECT_EQ(LastText(), Filled(c.saved, zip));
        EXPECT_EQ(backup.Restore(), ReceiptBackup::Result::Done);
        EXPECT_EQ(LastText(), Filled(c.restored, zip));
    }
}

TEST_F(ReceiptBackupTest, ComponentErrorsAndExportTexts)
{
    ReceiptBackup backup(services, ports);
    // Busy is set first to show that a component error turns the busy cursor off before the
    // message is shown.
    ports.Busy = true;
    backup.ZipError("a", "", "", 25268);
    EXPECT_FALSE(ports.Busy);
    backup.UnZipError("b", "", "", 25118);
    ASSERT_EQ(ports.Messages.size(), 2u);
    EXPECT_EQ(ports.Messages[0].Text, "Při vytváření ZIP souboru došlo k chybě: 25268 Nothing to do");
    // Component errors are shown under the product title. The backup and restore failures in the
    // tests above use the main window's title.
    EXPECT_EQ(ports.Messages[0].Where, Title::Product);
    EXPECT_EQ(ports.Messages[1].Text, "Při rozbalování ZIP souboru došlo k chybě: 25118 Archive is damaged or incomplete");
    EXPECT_EQ(BackupUtf8(ReceiptBackup::ExportText()),
              "Export není prozatím funkční nebo jej obsahuje vyšší verze programu.");
}

} // namespace
