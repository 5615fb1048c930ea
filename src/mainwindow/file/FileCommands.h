#pragma once

#include "model/files/TSoubory.h"
#include "platform/Path.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the file commands need of the main window and its dialogs. The window implements it;
// tests answer it from a script. Texts are code page 1250; file names are paths.
class IClosureBracket;
class IOpenFileSet;
class IProgressDisplay;

class IFileCommandPorts {
public:
    virtual ~IFileCommandPorts() = default;

    enum class Answer { Yes, No, Cancel };
    // Yes/No/Cancel question with the question icon.
    virtual Answer Ask(const std::string &title, const std::string &text) = 0;
    virtual void Warn(const std::string &title, const std::string &text) = 0;
    // An information box; a port without one shows it as a warning.
    virtual void Inform(const std::string &title, const std::string &text) { Warn(title, text); }
    // The same question titled with the window's caption.
    virtual Answer AskWithWindowCaption(const std::string &text) = 0;
    virtual std::string MainTitle() const = 0;
    // Caption: main title, " - [", path, "]".
    virtual void ShowFileCaption(const platform::Path &path) = 0;

    // File dialogs; nullopt when cancelled. filter as the string tables hold it.
    struct OpenRequest {
        int TitleId = 0;
        std::string Filter;
        std::string DefaultSuffix;
    };
    virtual std::optional<platform::Path> AskOpenPath(const OpenRequest &request) = 0;
    struct SaveChoice {
        platform::Path Path;
        int FilterIndex = 1;
    };
    // Title UI 50, the two data-file filters, filterIndex chosen first, suffix "wvt".
    virtual std::optional<SaveChoice> AskSavePath(int filterIndex) = 0;
    // The model dialog with the given caption; fixedChoice: code page and fiscal choice at 0
    // and disabled. nullopt when cancelled; otherwise the model name and the fiscal choice.
    struct ModelChoice {
        std::string ModelName;
        bool Fiscal = false;
    };
    virtual std::optional<ModelChoice> AskModel(int captionId, bool fixedChoice) = 0;

    // The main window's roles: the closure bracket, the progress display with the hourglass, and
    // the open set with its shown file.
    virtual IClosureBracket &Closures() = 0;
    virtual IProgressDisplay &ProgressDisplay() = 0;

    virtual bool ClosureQueued() const = 0;
    virtual void HangUpModem() = 0;
    virtual void WriteLog(const std::string &line) = 0;

    // The open set (null without one) and its shown file.
    virtual IOpenFileSet &Files() = 0;
    // Replaces the data set: panels, tree, settings reload, the new set, tree rebuilt. The set
    // keeps its Modified flag: a set read from its file is unmodified, a converted or imported
    // one exists nowhere else until it is saved.
    virtual void InstallSet(std::unique_ptr<TSoubory> set) = 0;
    // After a save: status bar. After a refused cell: shows the table with the cell.
    virtual void ShowModelInStatusBar() = 0;
    virtual void ShowCell(int fileNumber, int row, int column) = 0;
    // The rights of the logged-in user for a new set.
    virtual TSoubory::EditRight EditRight() const = 0;
    // The "/MODEL=" code the program was started with; empty for none.
    virtual std::string StartModelCode() const = 0;
    virtual std::string ProductName() const = 0;

    // The welcome dialog: 0 cancelled, 1 new file, 2 open file.
    virtual int AskWelcomeChoice() { return 0; }
    virtual void ShowAbout() {}
    // Closes the main window, which asks the close query.
    virtual void CloseWindow() {}
};

// New, Open, Save, Save As, Exit with the close query, the CLOVER import, the welcome and the
// about dialog, without a window. New, Open and the imports replace the open set, and a closure
// that is running has its own set open: they wait until the communication is over. A set is
// read whole into a new TSoubory before it replaces the open one, so a damaged file leaves
// everything as it was; a save writes through the data-file writer, which keeps the previous
// file when it fails, and the set's name and fiscal flag change only once the file is written.
class FileCommands {
public:
    explicit FileCommands(IFileCommandPorts &ports) : m_ports(ports) {}

    // New: the model of "/MODEL=" without a question, or the model dialog.
    void New();
    // Open: save question, file dialog, OpenDataFile.
    void Open();
    // Opens path into a new set; false when it was not opened (the old set stays). A changed
    // open set is not dropped without the save question.
    bool OpenDataFile(const platform::Path &path);
    // A file handed over by a second start: Open without the file dialog.
    bool OpenHanded(const platform::Path &path);
    // The start's data file: OpenDataFile inside the closure bracket.
    bool OpenStartFile(const platform::Path &path);
    // Save under the set's name, asking for one when it has none; true when saved.
    bool SaveDataFile();
    // Save under a new name; the old name stays when cancelled or failed.
    bool SaveAs();
    // True when the caller may drop the open set.
    bool QuerySaveChanges();
    // The close query of the main window; true when the program may end.
    bool CloseQuery();
    // The close query as the window asks it: refused while a communication runs, and an error
    // is shown instead of passed on.
    bool FormCloseQuery();
    // Exit: closes the main window (which asks FormCloseQuery).
    void Exit();
    // The welcome dialog's choice: 0 cancelled, 1 new file, 2 open file.
    int RunWelcomeDialog() { return m_ports.AskWelcomeChoice(); }
    void About() { m_ports.ShowAbout(); }
    // Import of a CLOVER file as a new set.
    void ImportClover();
    // A data file of model source opened as a set of model target (the conversion menus):
    // read and converted apart, it replaces the open set only when all went well.
    void ImportFromModel(const std::string &source, const std::string &target);

    // A new set of model, fiscal flag and code page 1250 with its default keyboard, description
    // texts and key functions, as New builds it.
    static std::unique_ptr<TSoubory> BuildNewSet(const std::string &modelName, bool fiscal,
                                                 const TSoubory::EditRight &mayEdit);
    // The question of the close query when a closure is still queued.
    static std::string QueuedClosureQuestion();

private:
    class DropAgreement;
    bool Save(bool askName);
    void ShowError(const std::exception &error, const std::string &title);
    // Every set that replaces the open one goes through here: an open set with changes is
    // dropped only when the user answered the save question about it in this command, and
    // the question is asked now when nobody did. False when the open set stays.
    bool InstallSet(std::unique_ptr<TSoubory> set);

    IFileCommandPorts &m_ports;
    // The open set the user let go without saving ("No") in the running command; none outside it.
    const TSoubory *m_dropAgreed = nullptr;
};
