/*
 * Declares the adapter through which the records windows reach the main window: one class
 * implementing six role interfaces over a single TMainForm reference. Layout() and Pages() return
 * the object itself, so callers holding only IRecordsShell reach the layout and page roles on the
 * same instance. Since only a reference is kept, the form must outlive the adapter.
 */
#pragma once

#include "linkforms/ITransferWindowHost.h"
#include "records/IRecordsLayout.h"
#include "records/ITextPageCommands.h"
#include "records/closures/IScheduledClosureHost.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"

// A forward declaration is enough here, because the form is held only by reference.
class TMainForm;

// The main window as the records windows see it: each of their roles implemented once over the
// window. Made by whoever installs the records windows, and kept until the window is gone.
class MainRecordsShell : public IRecordsShell,
                         public IPageHost,
                         public IRecordsLayout,
                         public ITextPageCommands,
                         public ITransferWindowHost,
                         public IScheduledClosureHost {
public:
    // Keeps a reference only: the form is neither copied nor owned.
    explicit MainRecordsShell(TMainForm &form) : m_form(form) {}

    // --- IRecordsShell ---
    QWidget *Window() override;
    std::string MainTitle() const override;
    std::string ProductName() const override;
    const platform::Path &ProgramFolder() const override;
    const platform::Path &LekarFolder() const override;
    TNastaveni &Nastaveni() override;
    const TManUser &CurrentUser() const override;
    IClosureBracket &Closures() override;
    IOpenFileSet &Files() override;
    IProgressDisplay &Progress() override;
    IUserMessages &UserMessages() override;
    // Both of these return this same object seen as the other role, so no second adapter is ever
    // made.
    IRecordsLayout &Layout() override { return *this; }
    IPageHost &Pages() override { return *this; }

    // --- IPageHost ---
    void AddFilePage(int fileNumber, QWidget *page, std::function<void()> fill) override;
    void AddPanelPage(Panel panel, QWidget *page, std::function<void()> fill) override;
    void SetJournalImportCommand(std::function<void()> command) override;
    void SetCardReaderCommand(std::function<void()> command) override;
    void SetClosureArchiveCommand(std::function<void()> command) override;

    // --- IRecordsLayout ---
    bool ZurnalSifra() const override;
    void SetZurnalSifra(bool on) override;
    int ZurnalTiskPismo() const override;
    int SkladTrideni() const override;
    void SetSkladTrideni(int mode) override;
    int SkladNacteni() const override;
    void SetSkladNacteni(int report) override;
    int StockWidth(int grid, int column) const override;
    void SetStockWidth(int grid, int column, int width) override;

    // --- ITextPageCommands ---
    void Read() override;
    void Send() override;
    void ExportLNG() override;
    bool ImportLNG() override;
    void ExportCSV() override;
    void ImportCSV() override;
    bool SortEnabled() const override;
    void Sort() override;

    // --- ITransferWindowHost ---
    TKomDialog *TransferWindow() override;
    // The file list is taken by value and moved on to the form's transfers.
    TransferOrder NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const override;
    TModemLink &ModemLink() override;

    // --- IScheduledClosureHost ---
    AutoClosureList &AutoClosures() override;
    void RebuildAutoClosureList() override;
    void RefreshPanelsAndTree() override;
    // Takes ownership of the set and passes it on to the form.
    void TakeClosureSet(std::unique_ptr<TSoubory> set) override;
    void SetScheduledClosures(std::function<void(const QDateTime &now)> timetable,
                              std::function<void()> runQueued) override;

private:
    // The only state: every method reads or changes the form through this reference.
    TMainForm &m_form;
};
