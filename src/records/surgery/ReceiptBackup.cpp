/*
 * Backs up every receipt file of the surgery folder into one ZIP archive, restores receipt files
 * from such an archive, and deletes the receipt files that lie inside a chosen period. Dialogs,
 * messages, folders, the clock and the cursor all go through IReceiptBackupPorts. An
 * OperationGuard holds the automatic closures back for as long as an operation runs. The zip
 * components report faults through ZipError and UnZipError, which show a message and set
 * m_zipError or m_unzipError. Backup and Restore clear the flag before the component runs and test
 * it afterwards. Restore and a deletion that gets past the question both end by rescanning the
 * page's file list.
 */
#include "records/surgery/ReceiptBackup.h"

#include "archive/ArcMessages.h"
#include "archive/TUnZip.h"
#include "archive/TZip.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "records/print/PrintHelpers.h"
#include "records/surgery/LekarReceiptFile.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using platform::FromQ;

namespace {

using Title = IReceiptBackupPorts::Title;
using Icon = IReceiptBackupPorts::Icon;

constexpr int NothingFoundStringId = 1884;
constexpr int DeletePeriodStringId = 1885;
constexpr int FoundCountStringId = 1886;
constexpr int DeleteQuestionStringId = 1887;
constexpr int DeletedStringId = 1888;
constexpr int NotAllDeletedStringId = 1889;
constexpr int ExportStringId = 1946;
constexpr int ZipFailedStringId = 1947;
constexpr int UnZipFailedStringId = 1948;
constexpr int CopyFailedStringId = 1949;
constexpr int NotAllZippedStringId = 1950;
constexpr int BackupFailedStringId = 1951;
constexpr int BackupSavedStringId = 1952;
constexpr int RestoredStringId = 1953;
constexpr int RestoredCountStringId = 1954;
constexpr int NotAllRestoredStringId = 1955;
constexpr int RestoreFailedStringId = 1956;

// Converts a UTF-8 string to code page 1250 through QString. It is used for paths, exception texts
// and archive messages before they are shown.
std::string Cp1250FromUtf8(const std::string &nativePath)
{
    return FromQ(QString::fromStdString(nativePath));
}

std::string Date(const QDate &date)
{
    return LanguageFormats::DateText(date);
}

// Removes a file whatever its attributes; false when it is still there.
bool RemoveFile(const std::string &path)
{
    // A file that is absent counts as removed. So does one whose existence cannot be checked,
    // because exists then returns false.
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec))
        return true;
    // Owner write permission is added first so that a read-only file can still be removed. A
    // failure here is not acted on; remove resets ec and decides the result on its own.
    fs::permissions(fs::path(path), fs::perms::owner_write, fs::perm_options::add, ec);
    return fs::remove(fs::path(path), ec) && !ec;
}

std::string ReceiptMask()
{
    return LoadLangString(LekarReceiptFile::PrefixStringId) + "_*.bin";
}

std::int64_t DayNumber(const QDate &date)
{
    // Counts days from 30.12.1899; for example, 1.1.1900 gives 2.
    return QDate(1899, 12, 30).daysTo(date);
}

// Clears the automatic closures' hold and the cursor however an operation ends.
class OperationGuard {
public:
    // The constructor suspends the automatic closures and the destructor resumes them and clears
    // the busy cursor. Every return or exception path of an operation therefore undoes both.
    OperationGuard(IClosureBracket &closures, IReceiptBackupPorts &ports) : m_closures(closures), m_ports(ports)
    {
        m_closures.SuspendAutoClosure();
    }
    ~OperationGuard()
    {
        m_ports.SetBusyCursor(false);
        m_closures.ResumeAutoClosure();
    }
    OperationGuard(const OperationGuard &) = delete;
    OperationGuard &operator=(const OperationGuard &) = delete;

private:
    IClosureBracket &m_closures;
    IReceiptBackupPorts &m_ports;
};

} // namespace

ReceiptBackup::ReceiptBackup(IClosureBracket &closures, IReceiptBackupPorts &ports)
    : m_closures(closures), m_ports(ports), m_zip(std::make_unique<archive::TZip>()),
      m_unzip(std::make_unique<archive::TUnZip>())
{
    using namespace archive;
    // The components are configured once here, and these settings hold for every later Backup and
    // Restore.
    m_zip->CompressMethod = cmDeflate;
    m_zip->SetDefaultExt(".zip");
    m_zip->Switch = swAdd;
    m_zip->RecurseDirs = false;
    m_zip->DeleteOptions = doAllowUndo;
    m_zip->Attributes = ArcAttr(fsZeroAttr) | ArcAttr(fsReadOnly) | ArcAttr(fsArchive) | ArcAttr(fsCompressed) |
                        ArcAttr(fsEncrypted);
    m_zip->AttributesEx = 0;
    m_zip->StoreFilesOfType = {".ACE", ".ARC", ".ARJ", ".BH",  ".CAB", ".ENC", ".GZ",  ".HA",
                               ".JAR", ".LHA", ".LZH", ".PAK", ".PK3", ".PK_", ".RAR", ".TAR",
                               ".TGZ", ".UUE", ".UU",  ".WAR", ".XXE", ".Z",   ".ZIP", ".ZOO"};
    m_zip->Password.clear();
    // The lambda captures this. The component is owned through m_zip and is destroyed together
    // with this object.
    m_zip->OnError = [this](const std::string &file, const std::string &extended, const std::string &volume,
                            int code) { ZipError(file, extended, volume, code); };
    m_unzip->RecurseDirs = false;
    m_unzip->UseStoredDirs = false;
    // The zip components are owned through unique_ptr, so their destructors run in this
    // translation unit, where their types are complete.
    m_unzip->SyncWhenDone = true; // the restored receipts are on the disk before success is shown
    m_unzip->OnError = [this](const std::string &file, const std::string &extended, const std::string &volume,
                              int code) { UnZipError(file, extended, volume, code); };
}

ReceiptBackup::~ReceiptBackup() = default;

std::string ReceiptBackup::SuggestedName(const QDateTime &moment)
{
    // For example, 5.3.2024 14:07:09 gives "Zaloha_uctenky_20240305_140709.zip".
    return "Zaloha_uctenky_" + moment.toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString() + ".zip";
}

std::string ReceiptBackup::FolderOf(const std::string &path)
{
    // Both '/' and '\\' count as separators. "C:\\a\\b.zip" gives "C:\\a\\", and a bare name gives
    // an empty string.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ReceiptBackup::DefaultPeriod(const QDate &today, QDate &from, QDate &to)
{
    // For a today in 2024, the period is 1.1.2023 to 31.12.2023.
    from = QDate(today.year() - 1, 1, 1);
    to = QDate(today.year() - 1, 12, 31);
}

std::int64_t ReceiptBackup::FromMinute(const QDate &from)
{
    // A day has 1440 minutes. FromMinute is the first minute of from and ToMinute adds 1439 for
    // the last minute of to, so a one-day period covers 1440 minutes inclusive.
    return DayNumber(from) * 1440;
}

std::int64_t ReceiptBackup::ToMinute(const QDate &to)
{
    return DayNumber(to) * 1440 + 1439;
}

std::vector<std::string> ReceiptBackup::FilesWithin(const std::vector<TLekarSoubor> &files, std::int64_t from, std::int64_t to)
{
    std::vector<std::string> names;
    // TLekarSoubor::WithinPeriod decides which files qualify. Their names keep the order of files.
    for (const TLekarSoubor &f : files)
        if (f.WithinPeriod(from, to))
            names.push_back(f.FileName);
    return names;
}

std::vector<std::string> ReceiptBackup::ReceiptFilesIn(const std::string &folder)
{
    QDir dir(QString::fromStdString(folder));
    // Names come back sorted by name and are joined to folder as given, so folder needs its
    // trailing '/'.
    const QStringList names =
        dir.entryList({QString::fromStdString(ReceiptMask())}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::vector<std::string> paths;
    for (const QString &name : names)
        paths.push_back(folder + name.toStdString());
    return paths;
}

std::string ReceiptBackup::ExportText()
{
    return PrintLangString(ExportStringId);
}

platform::Path ReceiptBackup::InitialFolder()
{
    const platform::Path folder = m_ports.BackupFolderSetting();
    // An empty setting falls back to the program folder.
    return folder.empty() ? m_ports.ProgramFolder() : folder;
}

void ReceiptBackup::ZipError(const std::string &, const std::string &, const std::string &, int code)
{
    // The cursor is reset before the warning is shown. The message carries the numeric code and
    // the archive library's text for it.
    m_ports.SetBusyCursor(false);
    m_ports.UserMessages().Show(Icon::Warning, Title::Product,
                                WithValues(PrintLangString(ZipFailedStringId),
                                           {std::to_string(code), Cp1250FromUtf8(archive::ArcMessages::Text(code))}));
    // This handler only sets the flag; Backup tests it after Compress returns.
    m_zipError = true;
}

void ReceiptBackup::UnZipError(const std::string &, const std::string &, const std::string &, int code)
{
    m_ports.SetBusyCursor(false);
    m_ports.UserMessages().Show(Icon::Warning, Title::Product,
                                WithValues(PrintLangString(UnZipFailedStringId),
                                           {std::to_string(code), Cp1250FromUtf8(archive::ArcMessages::Text(code))}));
    // Restore tests this flag after Extract returns.
    m_unzipError = true;
}

// Puts the finished archive at target whole or not at all: a copy to a sibling temporary
// file, synced, then renamed over the target; an older file there stays until the rename. The
// message names the cause (a full disk, a file-size limit) as the system tells it.
bool ReceiptBackup::CopyToTarget(const std::string &temp, const std::string &target)
{
    std::string cause;
    if (platform::AtomicFile::Copy(temp, target, nullptr, &cause))
        return true;
    // A failed copy shows the target path together with the cause reported by the system. Backup
    // then gets false and returns Result::Failed.
    m_ports.SetBusyCursor(false);
    m_ports.UserMessages().Show(Icon::Information, Title::MainWindow,
                                WithValues(PrintLangString(CopyFailedStringId), {Cp1250FromUtf8(target)}) +
                                    "\r\r" + Cp1250FromUtf8(cause));
    return false;
}

ReceiptBackup::Result ReceiptBackup::Backup()
{
    OperationGuard guard(m_closures, m_ports);
    // The dialog starts in the saved backup folder, or else in the program folder, with a
    // time-stamped name. An empty path means the user cancelled.
    const std::string target = m_ports.ChooseBackupTarget(InitialFolder(), SuggestedName(m_ports.Now())).Native();
    if (target.empty())
        return Result::Cancelled;
    // The chosen folder is saved before anything is written, so it is kept even when the backup
    // fails afterwards.
    m_ports.SetBackupFolderSetting(platform::Path(FolderOf(target)));
    m_ports.SetBusyCursor(true);

    // The archive is built under a fixed name in the program folder. Any leftover temporary file
    // is removed first; if that removal fails, the exception path reports the temporary path.
    const std::string temp = m_ports.ProgramFolder().Native() + TempArchiveName;
    bool copied = false;
    try {
        if (!RemoveFile(temp))
            throw std::runtime_error(Cp1250FromUtf8(temp));
        m_zip->SetArchiveFile(temp);
        m_zip->SetTempDir(m_ports.ProgramFolder().Native());
        m_zip->FileSpec.clear();
        // Every receipt file of the folder goes into the archive, not only those of some period.
        const std::vector<std::string> files = ReceiptFilesIn(m_ports.LekarFolder().Native());
        for (const std::string &f : files)
            m_zip->FileSpec.push_back(f);
        const int n = static_cast<int>(files.size());
        m_zipError = false;
        // Compress must report exactly as many files as were given, with no error raised through
        // ZipError. Otherwise the target is not touched and the "not all zipped" warning is shown.
        const int c = m_zip->Compress();
        if (c == n && !m_zipError) {
            copied = CopyToTarget(temp, target);
        } else {
            m_ports.SetBusyCursor(false);
            m_ports.UserMessages().Show(Icon::Warning, Title::MainWindow,
                                        PrintLangString(NotAllZippedStringId));
        }
    } catch (const std::exception &e) {
        m_ports.SetBusyCursor(false);
        m_ports.UserMessages().Show(Icon::Warning, Title::Product,
                                    WithValues(PrintLangString(BackupFailedStringId), {Cp1250FromUtf8(e.what())}));
        copied = false;
    }
    // The temporary archive is removed on every path past the dialog, success included.
    RemoveFile(temp);
    m_ports.SetBusyCursor(false);
    // Failed covers both the incomplete archive and an exception; the matching message has already
    // been shown.
    if (!copied)
        return Result::Failed;
    m_ports.UserMessages().Show(
        Icon::Information, Title::Product,
        WithValues(PrintLangString(BackupSavedStringId), {Cp1250FromUtf8(target)}));
    return Result::Done;
}

ReceiptBackup::Result ReceiptBackup::Restore()
{
    OperationGuard guard(m_closures, m_ports);
    const std::string source = m_ports.ChooseRestoreSource(InitialFolder()).Native();
    if (source.empty())
        return Result::Cancelled;
    Result result = Result::Failed;
    m_ports.SetBusyCursor(true);
    try {
        m_unzip->SetArchiveFile(source);
        m_unzip->SetExtractDir(m_ports.LekarFolder().Native());
        m_unzip->FileSpec.clear();
        // The file spec is the receipt mask, so only members named like receipt files are
        // requested, and they are extracted into the surgery folder.
        m_unzip->FileSpec.push_back(ReceiptMask());
        m_unzipError = false;
        const int m = m_unzip->Extract();
        m_ports.SetBusyCursor(false);
        // Success depends only on no error having been reported; m is not compared with anything.
        // A count of 0 without an error therefore still gives Done.
        if (!m_unzipError) {
            m_ports.UserMessages().Show(
                Icon::Information, Title::MainWindow,
                WithValues(PrintLangString(RestoredStringId), {Cp1250FromUtf8(source)}) + "\r\r" +
                    WithValues(PrintLangString(RestoredCountStringId), {std::to_string(m)}));
            result = Result::Done;
        } else {
            m_ports.UserMessages().Show(Icon::Warning, Title::MainWindow,
                                        PrintLangString(NotAllRestoredStringId));
        }
    } catch (const std::exception &e) {
        m_ports.SetBusyCursor(false);
        m_ports.UserMessages().Show(Icon::Warning, Title::Product,
                                    WithValues(PrintLangString(RestoreFailedStringId), {Cp1250FromUtf8(e.what())}));
    }
    m_ports.SetBusyCursor(false);
    // The list is rescanned on every path after a source was chosen, failures included.
    m_ports.ScanLekarFiles();
    return result;
}

ReceiptBackup::Result ReceiptBackup::DeleteByPeriod()
{
    // The period dialog comes before the guard, so the closures are held back only once a period
    // has been chosen.
    QDate from, to;
    DefaultPeriod(m_ports.Now().date(), from, to);
    if (!m_ports.ChoosePeriod(from, to))
        return Result::Cancelled;
    OperationGuard guard(m_closures, m_ports);
    // The list is rescanned before the search, so the search uses the files as they are now on
    // disk.
    const std::vector<TLekarSoubor> files = m_ports.ScanLekarFiles();
    m_ports.SetBusyCursor(true);
    const std::vector<std::string> found = FilesWithin(files, FromMinute(from), ToMinute(to));
    const std::string period = Date(from) + " - " + Date(to);
    if (found.empty()) {
        m_ports.SetBusyCursor(false);
        m_ports.UserMessages().Show(Icon::Information, Title::Product,
                                    WithValues(PrintLangString(NothingFoundStringId), {period}));
        return Result::NothingFound;
    }
    m_ports.SetBusyCursor(false);
    // The question shows the period and the number of files found. Declining returns Cancelled and
    // deletes nothing.
    if (!m_ports.UserMessages().Ask(
            Title::Product,
            WithValues(PrintLangString(DeletePeriodStringId), {period}) + "\r\r" +
                WithValues(PrintLangString(FoundCountStringId), {std::to_string(found.size())}) + "\r\r" +
                PrintLangString(DeleteQuestionStringId)))
        return Result::Cancelled;
    m_ports.SetBusyCursor(true);
    std::size_t deleted = 0;
    // Each file is removed with a plain fs::remove. A failure does not stop the loop; it only
    // leaves deleted lower than found.size().
    for (const std::string &f : found) {
        std::error_code ec;
        if (fs::remove(fs::path(f), ec) && !ec)
            ++deleted;
    }
    m_ports.SetBusyCursor(false);
    // Done requires that every found file was removed. Otherwise the "not all deleted" message is
    // shown and Failed is returned.
    const bool all = deleted == found.size();
    if (all)
        m_ports.UserMessages().Show(Icon::Information, Title::Product,
                                    WithValues(PrintLangString(DeletedStringId), {period}));
    else
        m_ports.UserMessages().Show(Icon::Information, Title::Product,
                                    WithValues(PrintLangString(NotAllDeletedStringId), {period}));
    m_ports.ScanLekarFiles();
    return all ? Result::Done : Result::Failed;
}
