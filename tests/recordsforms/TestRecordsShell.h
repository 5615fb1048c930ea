/*
 * Stands in for the main window toward the records windows by implementing all seven interfaces on
 * one object. Every accessor returns either *this or a public field, so a test sets up the set,
 * the folders, the user and the layout values by assigning fields. It then reads back what the
 * windows did: registered pages and commands, stored widths, closure and busy flags, a text log of
 * progress calls and the texts of messages. Ask always answers no, so a window that asks before
 * acting does not act.
 */
#pragma once

#include "link/TNastaveni.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "platform/IProgressDisplay.h"
#include "records/IRecordsLayout.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"
#include "users/TManUser.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A shell for the records windows without the main window: a window of its own (or none), a set
// the test gives, and every call the windows make kept for the test to look at.
class TestRecordsShell : public IRecordsShell,
                         public IPageHost,
                         public IRecordsLayout,
                         public IClosureBracket,
                         public IOpenFileSet,
                         public IProgressDisplay,
                         public IUserMessages {
public:
    // The window may be null; Window() then returns null to every caller.
    explicit TestRecordsShell(QWidget *window = nullptr) : m_window(window) {}

    // --- IRecordsShell ---
    QWidget *Window() override { return m_window; }
    std::string MainTitle() const override { return "Test v. 1"; }
    std::string ProductName() const override { return "Test"; }
    const platform::Path &ProgramFolder() const override { return Folder; }
    const platform::Path &LekarFolder() const override { return Lekar; }
    TNastaveni &Nastaveni() override { return Settings; }
    const TManUser &CurrentUser() const override { return User; }
    IClosureBracket &Closures() override { return *this; }
    IOpenFileSet &Files() override { return *this; }
    IProgressDisplay &Progress() override { return *this; }
    IUserMessages &UserMessages() override { return *this; }
    IRecordsLayout &Layout() override { return *this; }
    IPageHost &Pages() override { return *this; }

    // --- IPageHost ---
    struct Page {
        QWidget *Panel = nullptr;
        std::function<void()> Fill;
    };
    // A second registration for the same file number replaces the first; the stored Fill lets the
    // test fill the page itself.
    void AddFilePage(int fileNumber, QWidget *page, std::function<void()> fill) override
    {
        FilePages[fileNumber] = {page, std::move(fill)};
    }
    void AddPanelPage(Panel panel, QWidget *page, std::function<void()> fill) override
    {
        PanelPages[panel] = {page, std::move(fill)};
    }
    void SetJournalImportCommand(std::function<void()> command) override { JournalImport = std::move(command); }
    void SetCardReaderCommand(std::function<void()> command) override { CardReader = std::move(command); }
    void SetClosureArchiveCommand(std::function<void()> command) override { ClosureArchive = std::move(command); }

    // --- IRecordsLayout ---
    bool ZurnalSifra() const override { return Sifra; }
    void SetZurnalSifra(bool on) override { Sifra = on; }
    int ZurnalTiskPismo() const override { return TiskPismo; }
    int SkladTrideni() const override { return Trideni; }
    void SetSkladTrideni(int mode) override { Trideni = mode; }
    int SkladNacteni() const override { return Nacteni; }
    void SetSkladNacteni(int report) override { Nacteni = report; }
    // Widths are kept per (grid, column) pair; a pair never stored reads as 0.
    int StockWidth(int grid, int column) const override
    {
        const auto found = Widths.find({grid, column});
        return found != Widths.end() ? found->second : 0;
    }
    void SetStockWidth(int grid, int column, int width) override
    {
        // Only positive widths for non-negative columns are kept. SetStockWidth(1, -1, 80) or
        // SetStockWidth(1, 2, 0) change nothing, and an earlier width stays.
        if (width > 0 && column >= 0)
            Widths[{grid, column}] = width;
    }

    // --- IClosureBracket ---
    void SuspendAutoClosure() override { Suspended = true; }
    void ResumeAutoClosure() override { Suspended = false; }
    // Reports communication free exactly when the test has not marked it busy through CommBusy or
    // SetCommBusy.
    bool CheckCommunicationFree() override { return !CommBusy; }
    bool IsCommBusy() const override { return CommBusy; }
    void SetCommBusy(bool busy) override { CommBusy = busy; }

    // --- IOpenFileSet ---
    TSoubory *OpenSet() const override { return Set.get(); }
    TSoubor *ShownFile() override { return Shown; }
    // Does nothing; a test chooses the shown file by assigning Shown.
    void ShowFile() override {}

    // --- IProgressDisplay: "caption/max" at the start, each position, "end" ---
    void BeginProgress(const std::string &text, int max) override
    {
        ProgressLog.push_back(text + "/" + std::to_string(max));
    }
    void SetProgress(int position) override { ProgressLog.push_back(std::to_string(position)); }
    void EndProgress() override { ProgressLog.emplace_back("end"); }
    void SetBusyCursor(bool) override {}

    // --- IUserMessages: answers No, keeps the texts ---
    bool Ask(Title, const std::string &text) override
    {
        Messages.push_back(text);
        return false;
    }
    // Notices share the Messages list with questions, so the list holds every text in the order
    // the windows raised it.
    void Show(Icon, Title, const std::string &text) override { Messages.push_back(text); }

    // Folder and Lekar stay default-constructed paths unless the test assigns them.
    platform::Path Folder;
    platform::Path Lekar;
    TNastaveni Settings;
    // The logged-in user the windows ask for rights; no rights, no file denied.
    TManUser User;
    std::unique_ptr<TSoubory> Set;
    TSoubor *Shown = nullptr;
    std::map<int, Page> FilePages;
    std::map<Panel, Page> PanelPages;
    std::function<void()> JournalImport;
    std::function<void()> CardReader;
    std::function<void()> ClosureArchive;
    bool Sifra = false;
    int TiskPismo = 0;
    int Trideni = 0;
    int Nacteni = 0;
    std::map<std::pair<int, int>, int> Widths;
    bool Suspended = false;
    bool CommBusy = false;
    std::vector<std::string> ProgressLog;
    std::vector<std::string> Messages;

private:
    QWidget *m_window;
};
