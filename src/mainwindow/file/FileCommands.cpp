/*
 * Carries out the file commands through IFileCommandPorts. Each command that replaces the set
 * checks that no communication runs and then holds the closure bracket and a DropAgreement. It
 * asks the save question and builds the new set apart, inside a ProgressScope whose exceptions
 * become a message string. Finally it hands the set to InstallSet, which asks again only about a
 * modified open set that m_dropAgreed does not name. Save sets the fiscal flag only for the write
 * and restores it on failure, and the name changes only after a successful write.
 */
#include "mainwindow/file/FileCommands.h"

#include "mainwindow/StartDispatcher.h"
#include "model/conversion/ModelConversion.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/NewFileSet.h"
#include "model/formats/CloverImport.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"

#include <exception>

namespace {

// Ids of UI strings, read with LoadLangString or passed to the dialogs as title, caption or
// filter.
constexpr int kSaveQuestionId = 72;
constexpr int kSavingId = 73;
constexpr int kNewCaptionId = 74;
constexpr int kOldVersionCaptionId = 75;
constexpr int kNotDataFileId = 76;
constexpr int kOpenFileTitleId = 77;
constexpr int kReadingId = 78;
constexpr int kOpenTitleId = 40;
constexpr int kOpenFilterId = 723;
constexpr int kCloverTitleId = 413;
constexpr int kCloverFilterId = 414;
constexpr int kCloverProgressId = 416;

// Progress display and hourglass for its lifetime, ended on every way out.
class ProgressScope {
public:
    ProgressScope(IProgressDisplay &display, const std::string &text, int max) : m_display(display)
    {
        m_display.BeginProgress(text, max);
        m_display.SetBusyCursor(true);
    }
    ~ProgressScope()
    {
        m_display.EndProgress();
        m_display.SetBusyCursor(false);
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    // The callback captures this, so it must not be used after the scope ends; the reader's second
    // argument is ignored and only the position is forwarded.
    TProgressFn Fn()
    {
        return [this](int position, int) { m_display.SetProgress(position); };
    }

private:
    IProgressDisplay &m_display;
};

} // namespace

std::string FileCommands::QueuedClosureQuestion()
{
    // The same Czech text in every language.
    return "Je\x9At\xEC je p\xF8ipraven\xE1 k vykon\xE1n\xED automatick\xE1 uz\xE1v\xECrka n\xECkter\xE9 pokladny.\r\r"
           "P\xF8" "ejete si p\xF8" "esto ukon\xE8it program?";
}

// Exceptions from building the set propagate; New shows them, and ImportClover turns them into its
// warning.
std::unique_ptr<TSoubory> FileCommands::BuildNewSet(const std::string &modelName, bool fiscal,
                                                    const TSoubory::EditRight &mayEdit)
{
    return BuildNewFileSet(modelName, fiscal, mayEdit);
}

void FileCommands::ShowError(const std::exception &error, const std::string &title)
{
    m_ports.Warn(title, error.what());
}

// The user's "No" to the save question lets the set go within the command that asked it only:
// a later command asks again.
class FileCommands::DropAgreement {
public:
    // Clearing on entry keeps an earlier command's agreement from carrying over; the destructor
    // clears it again on every way out. It holds a reference to the member, so it must live inside
    // a FileCommands call.
    explicit DropAgreement(const TSoubory *&agreed) : m_agreed(agreed) { m_agreed = nullptr; }
    ~DropAgreement() { m_agreed = nullptr; }
    DropAgreement(const DropAgreement &) = delete;
    DropAgreement &operator=(const DropAgreement &) = delete;

private:
    const TSoubory *&m_agreed;
};

// No set, or an unmodified one, may be dropped without a question. On Yes the result is the
// save's, so a cancelled or failed save keeps the set.
bool FileCommands::QuerySaveChanges()
{
    TSoubory *set = m_ports.Files().OpenSet();
    if (set == nullptr || !set->Modified)
        return true;
    switch (m_ports.Ask(m_ports.MainTitle(), LoadLangString(kSaveQuestionId))) {
    case IFileCommandPorts::Answer::Cancel: return false;
    case IFileCommandPorts::Answer::No:
        // Remembered so that InstallSet in the same command does not ask about this set a second
        // time.
        m_dropAgreed = set;
        return true;
    case IFileCommandPorts::Answer::Yes: break;
    }
    return SaveDataFile();
}

// Example: OpenStartFile asks no question first, so a modified open set is asked about here; after
// Open with a "No", the set equals m_dropAgreed and is replaced at once.
bool FileCommands::InstallSet(std::unique_ptr<TSoubory> set)
{
    const TSoubory *open = m_ports.Files().OpenSet();
    if (open != nullptr && open->Modified && open != m_dropAgreed && !QuerySaveChanges())
        return false;
    // Cleared before the set is replaced, as the remembered pointer would otherwise name a set
    // that no longer exists.
    m_dropAgreed = nullptr;
    m_ports.InstallSet(std::move(set));
    return true;
}

void FileCommands::New()
{
    if (!m_ports.Closures().CheckCommunicationFree())
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    if (!QuerySaveChanges())
        return;
    // A start with "/MODEL=" skips the dialog and always builds a non-fiscal set.
    std::string model = StartDispatcher::ModelNameForCode(m_ports.StartModelCode());
    bool fiscal = false;
    if (model.empty()) {
        const auto choice = m_ports.AskModel(kNewCaptionId, false);
        if (!choice || choice->ModelName.empty())
            return;
        model = choice->ModelName;
        fiscal = choice->Fiscal;
    }
    std::unique_ptr<TSoubory> set;
    try {
        set = BuildNewSet(model, fiscal, m_ports.EditRight());
    } catch (const std::exception &e) { // a description line that does not read
        ShowError(e, m_ports.MainTitle());
        return;
    }
    // The result is not needed: a refusal here keeps the old set and the new one is discarded.
    InstallSet(std::move(set));
}

void FileCommands::Open()
{
    if (!m_ports.Closures().CheckCommunicationFree())
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    if (!QuerySaveChanges())
        return;
    IFileCommandPorts::OpenRequest request;
    request.TitleId = kOpenTitleId;
    request.Filter = LoadLangString(kOpenFilterId);
    const auto path = m_ports.AskOpenPath(request);
    if (path)
        OpenDataFile(*path);
}

bool FileCommands::OpenDataFile(const platform::Path &path)
{
    // DetectFileType gives 0 for a file that is not a data file and 1 for an old version that
    // needs its model from the dialog; any other version keeps the model empty for the reader.
    const int version = DetectFileType(path.Native());
    std::string model;
    if (version == 0) {
        m_ports.Warn(LoadLangString(kOpenFileTitleId),
                     LoadLangString(kNotDataFileId) + " " + m_ports.ProductName() + ".");
        return false;
    }
    if (version == 1) {
        const auto choice = m_ports.AskModel(kOldVersionCaptionId, true);
        if (!choice || choice->ModelName.empty())
            return false;
        model = choice->ModelName;
    }
    std::vector<std::string> warnings;
    std::unique_ptr<TSoubory> set;
    std::string error;
    {
        // The inner block ends the progress display and the hourglass before any warning is shown.
        ProgressScope progress(m_ports.ProgressDisplay(), LoadLangString(kReadingId), 99);
        try {
            // Warnings are collected during the read and shown only after the set has been
            // installed; they are dropped when the install is refused.
            DataFileLoadOptions options{m_ports.EditRight(), progress.Fn(), &warnings};
            set = ZefaDataFile::Open(path.Native(), version, model, options);
            // These steps run inside the try, so an exception in any of them also discards the
            // set.
            set->Separator = ';';
            set->BuildDefaultKeyboard();
            set->FileName = path.Native();
            set->Modified = false;
        } catch (const std::exception &e) {
            error = e.what();
            // Reset so that the test below sees a failure even when Open returned a set before a
            // later step threw.
            set.reset();
        }
    }
    if (!set) {
        m_ports.Warn(LoadLangString(kOpenFileTitleId), error);
        return false;
    }
    if (!InstallSet(std::move(set)))
        return false;
    for (const std::string &warning : warnings)
        m_ports.Warn(LoadLangString(kOpenFileTitleId), warning);
    return true;
}

bool FileCommands::OpenHanded(const platform::Path &path)
{
    if (!m_ports.Closures().CheckCommunicationFree())
        return false;
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    // OpenDataFile runs only when the save question allowed dropping the set.
    return QuerySaveChanges() && OpenDataFile(path);
}

bool FileCommands::OpenStartFile(const platform::Path &path)
{
    // No communication check and no save question come first here; InstallSet asks when the open
    // set is modified.
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    return OpenDataFile(path);
}

bool FileCommands::SaveDataFile() { return Save(false); }

bool FileCommands::SaveAs() { return Save(true); }

bool FileCommands::Save(bool askName)
{
    AutoClosureBracket bracket(m_ports.Closures());
    TSoubory *set = m_ports.Files().OpenSet();
    if (set == nullptr)
        return false;
    // Save As forces an empty target, which leads to the dialog.
    std::string target = askName ? std::string() : set->FileName;
    bool fiscal = set->Fiscal;
    const bool newName = target.empty();
    if (newName) {
        // The dialog opens on filter 2 for a fiscal set and on filter 1 otherwise; the chosen
        // filter sets the flag. Example: a fiscal set saved with filter 1 is written and kept
        // non-fiscal.
        const auto choice = m_ports.AskSavePath(set->Fiscal ? 2 : 1);
        if (!choice || choice->Path.empty()) {
            // A cancelled dialog leaves the set untouched and only refreshes the status bar.
            m_ports.ShowModelInStatusBar();
            return false;
        }
        target = choice->Path.Native();
        fiscal = choice->FilterIndex == 2;
    }
    bool saved = false;
    std::string error;
    // cellFile 0 means no cell to show; only a CellText error fills these.
    int cellFile = 0, cellRow = -1, cellColumn = -1;
    {
        // The progress maximum is the set's total record count.
        ProgressScope progress(m_ports.ProgressDisplay(), LoadLangString(kSavingId), set->TotalRecordCount());
        // The writer writes the fiscal flag of the set; it is the chosen one only once written.
        const bool oldFiscal = set->Fiscal;
        set->Fiscal = fiscal;
        try {
            ZefaDataFile::Save(*set, target, progress.Fn());
            saved = true;
        } catch (const EDataFileError &e) {
            error = e.what();
            if (e.GetKind() == EDataFileError::Kind::CellText) {
                cellFile = e.FileNumber();
                cellRow = e.Row();
                cellColumn = e.Column();
            }
        } catch (const std::exception &e) {
            error = e.what();
        }
        if (!saved)
            set->Fiscal = oldFiscal;
    }
    if (saved) {
        set->FileName = target;
        set->Modified = false;
        // The caption changes only when a new name was chosen; a plain save keeps the name.
        if (newName)
            m_ports.ShowFileCaption(platform::Path(target));
    } else {
        m_ports.Warn(m_ports.MainTitle(), error);
        // After the warning the table opens at the refused cell.
        if (cellFile != 0)
            m_ports.ShowCell(cellFile, cellRow, cellColumn);
    }
    m_ports.ShowModelInStatusBar();
    return saved;
}

bool FileCommands::CloseQuery()
{
    // A queued closure blocks closing unless the user answers Yes.
    if (m_ports.ClosureQueued() &&
        m_ports.AskWithWindowCaption(QueuedClosureQuestion()) != IFileCommandPorts::Answer::Yes)
        return false;
    // Both log lines are written whether or not the program may close.
    m_ports.WriteLog("TestUlozeni");
    const bool canClose = QuerySaveChanges();
    if (canClose) {
        // Closures stay suspended while the program ends.
        m_ports.Closures().SuspendAutoClosure();
        m_ports.HangUpModem();
    }
    m_ports.WriteLog("Form Close Query OK");
    return canClose;
}

bool FileCommands::FormCloseQuery()
{
    try {
        // An exception from the check or from the close query is shown, and the close is refused.
        return m_ports.Closures().CheckCommunicationFree() && CloseQuery();
    } catch (const std::exception &e) {
        ShowError(e, m_ports.MainTitle());
        return false;
    }
}

void FileCommands::Exit()
{
    m_ports.WriteLog("Konec Menu");
    m_ports.CloseWindow();
}

void FileCommands::ImportClover()
{
    if (!m_ports.Closures().CheckCommunicationFree())
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    if (!QuerySaveChanges())
        return;
    IFileCommandPorts::OpenRequest request;
    request.TitleId = kCloverTitleId;
    request.Filter = LoadLangString(kCloverFilterId);
    request.DefaultSuffix = "dat";
    const auto path = m_ports.AskOpenPath(request);
    if (!path)
        return;
    // The file is chosen before the model, and both dialogs can cancel without any change.
    const auto choice = m_ports.AskModel(kCloverTitleId, true);
    if (!choice || choice->ModelName.empty())
        return;
    std::unique_ptr<TSoubory> set;
    std::string error;
    {
        ProgressScope progress(m_ports.ProgressDisplay(), LoadLangString(kCloverProgressId), 99);
        try {
            // Building the set inside the try means a failure here is shown under the CLOVER title
            // like a read error.
            set = BuildNewSet(choice->ModelName, false, m_ports.EditRight());
            CloverImport::Import(*set, path->Native(), progress.Fn());
        } catch (const std::exception &e) {
            error = e.what();
            set.reset();
        }
    }
    if (!set) {
        m_ports.Warn(LoadLangString(kCloverTitleId), error);
        return;
    }
    // The imported goods exist nowhere else until saved.
    set->Modified = true;
    InstallSet(std::move(set));
}

void FileCommands::ImportFromModel(const std::string &source, const std::string &target)
{
    if (!m_ports.Closures().CheckCommunicationFree())
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    DropAgreement agreement(m_dropAgreed);
    if (!QuerySaveChanges())
        return;
    IFileCommandPorts::OpenRequest request;
    request.TitleId = ModelConversion::DialogTitleId(source);
    request.Filter = LoadLangString(kOpenFilterId);
    const auto path = m_ports.AskOpenPath(request);
    if (!path)
        return;
    const int version = DetectFileType(path->Native());
    // A file is refused when it is not a data file or when the model name stored in it differs
    // from source.
    if (version == 0 || ReadFileModelName(path->Native()) != source) {
        m_ports.Warn(m_ports.MainTitle(), LoadLangString(ModelConversion::RefusalId(source)));
        return;
    }
    std::unique_ptr<TSoubory> set;
    std::string error;
    {
        ProgressScope progress(m_ports.ProgressDisplay(), LoadLangString(kReadingId), 99);
        try {
            // No warnings list is passed, so reader warnings are not shown for a conversion.
            DataFileLoadOptions options{m_ports.EditRight(), progress.Fn(), nullptr};
            set = ZefaDataFile::Open(path->Native(), version, source, options);
            ModelConversion::Convert(*set, source, target);
            // The converted set keeps the path of the source file as its name.
            set->FileName = path->Native();
        } catch (const std::exception &e) {
            error = e.what();
            set.reset();
        }
    }
    if (!set) {
        m_ports.Warn(m_ports.MainTitle(), error);
        return;
    }
    // The confirmation appears only when the converted set actually replaced the open one.
    if (InstallSet(std::move(set)))
        m_ports.Inform(m_ports.MainTitle(), LoadLangString(588));
}
