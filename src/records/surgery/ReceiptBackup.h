#pragma once

#include "platform/Path.h"
#include "records/IUserMessages.h"
#include "records/surgery/TLekarSoubor.h"

#include <QDate>
#include <QDateTime>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

class IClosureBracket;

namespace archive {
class TZip;
class TUnZip;
} // namespace archive

// What the receipt backup, restore and deletion need of the program around them: the file
// dialogs, the deletion dialog, message boxes, the clock, the "ZalohaLekar" setting, the folders,
// the cursor and the page's list. Texts are code page 1250; folders and files are paths.
class IReceiptBackupPorts {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;

    virtual ~IReceiptBackupPorts() = default;

    // LekarZalohaDialog (asks before overwriting): the chosen path, empty when cancelled.
    virtual platform::Path ChooseBackupTarget(const platform::Path &initialFolder, const std::string &suggestedName) = 0;
    // LekarObnovaDialog (the file must exist): the chosen path, empty when cancelled.
    virtual platform::Path ChooseRestoreSource(const platform::Path &initialFolder) = 0;
    // TVymazLekarDialog with the dates filled in; false unless the user chose "Vymazání".
    virtual bool ChoosePeriod(QDate &from, QDate &to) = 0;
    // The program's questions and message boxes.
    virtual IUserMessages &UserMessages() = 0;
    virtual QDateTime Now() = 0; // local time
    // The "ZalohaLekar" value; empty when it is not set.
    virtual platform::Path BackupFolderSetting() = 0;
    virtual void SetBackupFolderSetting(const platform::Path &folder) = 0;
    virtual platform::Path ProgramFolder() = 0; // ending with '/'
    virtual platform::Path LekarFolder() = 0;   // ending with '/'
    virtual void SetBusyCursor(bool busy) = 0;
    // Rebuilds the page's list of receipt files and returns it.
    virtual std::vector<TLekarSoubor> ScanLekarFiles() = 0;
};

// The surgery page's backup of all receipt files into one ZIP archive, their restore from such
// an archive and the deletion of the receipt files lying wholly inside a period. A backup builds
// the archive in the temporary "ZalohaLekar.tmp" of the program folder and puts it at the
// chosen path only when every file went in without error, so a failed backup leaves an older
// backup of that name as it was. The restore replaces a receipt file only with a member that
// decoded whole and passed its CRC. Every operation runs with the automatic closures held back.
class ReceiptBackup {
public:
    enum class Result { Done, Cancelled, Failed, NothingFound };

    ReceiptBackup(IClosureBracket &closures, IReceiptBackupPorts &ports);
    ~ReceiptBackup();

    Result Backup();  // LekarZalohaButtonClick
    Result Restore(); // LekarObnovaButtonClick
    Result DeleteByPeriod(); // LekarVymazButtonClick

    // The OnError handlers of the two components.
    void ZipError(const std::string &fileName, const std::string &extendedMsg, const std::string &volumeId, int code);
    void UnZipError(const std::string &fileName, const std::string &extendedMsg, const std::string &volumeId, int code);

    // The components as the program sets them up.
    archive::TZip &Zip() { return *m_zip; }
    archive::TUnZip &UnZip() { return *m_unzip; }

    static constexpr const char *TempArchiveName = "ZalohaLekar.tmp";
    static constexpr const char *SettingName = "ZalohaLekar";

    // "Zaloha_uctenky_YYYYMMDD_hhmmss.zip".
    static std::string SuggestedName(const QDateTime &moment);
    // The folder part of a path with its trailing '/'; empty when there is none.
    static std::string FolderOf(const std::string &path);
    // The period the deletion dialog starts with: the whole year before today.
    static void DefaultPeriod(const QDate &today, QDate &from, QDate &to);
    // The minutes the deletion compares with: from the start of from to the end of to.
    static std::int64_t FromMinute(const QDate &from);
    static std::int64_t ToMinute(const QDate &to);
    // The receipt files that lie wholly inside [from, to] (minutes), in list order.
    static std::vector<std::string> FilesWithin(const std::vector<TLekarSoubor> &files, std::int64_t from, std::int64_t to);
    // Every file of folder named "Uctenky_*.bin" in any case (files only, by full path, sorted).
    static std::vector<std::string> ReceiptFilesIn(const std::string &folder);

    static std::string ExportText();

private:
    bool CopyToTarget(const std::string &temp, const std::string &target);
    platform::Path InitialFolder();

    IClosureBracket &m_closures;
    IReceiptBackupPorts &m_ports;
    std::unique_ptr<archive::TZip> m_zip;
    std::unique_ptr<archive::TUnZip> m_unzip;
    bool m_zipError = false;
    bool m_unzipError = false;
};
