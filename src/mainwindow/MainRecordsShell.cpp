/*
 * Implements each records-window role by forwarding to the main form it holds by reference, and
 * keeps no state of its own, so every answer reflects the form at the moment of the call. Getters
 * return the form's folders, settings, user, progress and message objects. Page and command
 * registrations go to the form's file view or its setters. Layout values are read from the form's
 * Layout() and changed through WindowLayout().Values(). Transfer, exchange and sort commands call
 * the click handlers of the form's transfer, exchange and table-sort helpers.
 */
#include "mainwindow/MainRecordsShell.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TSoubory.h"

#include <QAction>

namespace {

// Translates the page-host panel into the tree page that the file view keys its panel pages by.
TreePage TreePageOf(IPageHost::Panel panel)
{
    switch (panel) {
    case IPageHost::Panel::StockList:
        return TreePage::SklSez;
    case IPageHost::Panel::StockDefinition:
        return TreePage::SklDef;
    case IPageHost::Panel::Surgery:
        return TreePage::Lekar;
    case IPageHost::Panel::SurgeryData:
        return TreePage::LekarData;
    }
    // Reached only for a value outside the four listed cases, since each of those returns; such a
    // panel is registered under TreePage::None.
    return TreePage::None;
}

} // namespace

QWidget *MainRecordsShell::Window()
{
    return &m_form;
}

std::string MainRecordsShell::MainTitle() const
{
    return TMainForm::MainTitle();
}

std::string MainRecordsShell::ProductName() const
{
    return TMainForm::ProductName();
}

const platform::Path &MainRecordsShell::ProgramFolder() const
{
    return m_form.ProgramFolder();
}

const platform::Path &MainRecordsShell::LekarFolder() const
{
    return m_form.LekarFolder();
}

TNastaveni &MainRecordsShell::Nastaveni()
{
    return m_form.Nastaveni();
}

const TManUser &MainRecordsShell::CurrentUser() const
{
    return m_form.CurrentUser();
}

// The form itself implements IClosureBracket, so the form is returned rather than a helper of it;
// the same holds for IOpenFileSet below.
IClosureBracket &MainRecordsShell::Closures()
{
    return m_form;
}

IOpenFileSet &MainRecordsShell::Files()
{
    return m_form;
}

IProgressDisplay &MainRecordsShell::Progress()
{
    return m_form.Progress();
}

IUserMessages &MainRecordsShell::UserMessages()
{
    return m_form.UserMessages();
}

void MainRecordsShell::AddFilePage(int fileNumber, QWidget *page, std::function<void()> fill)
{
    // The page and its fill function travel to the file view as one pair, keyed by the register
    // file number.
    m_form.FileView().AddFilePage(fileNumber, {page, std::move(fill)});
}

void MainRecordsShell::AddPanelPage(Panel panel, QWidget *page, std::function<void()> fill)
{
    m_form.FileView().AddPanelPage(TreePageOf(panel), {page, std::move(fill)});
}

void MainRecordsShell::SetJournalImportCommand(std::function<void()> command)
{
    m_form.SetJournalImportCommand(std::move(command));
}

void MainRecordsShell::SetCardReaderCommand(std::function<void()> command)
{
    m_form.SetCardReaderCommand(std::move(command));
}

void MainRecordsShell::SetClosureArchiveCommand(std::function<void()> command)
{
    m_form.SetClosureArchiveCommand(std::move(command));
}

bool MainRecordsShell::ZurnalSifra() const
{
    // Reads go to the form's Layout(), while the setters write through WindowLayout().Values(),
    // the values kept for the window's close.
    return m_form.Layout().ZurnalSifra;
}

void MainRecordsShell::SetZurnalSifra(bool on)
{
    m_form.WindowLayout().Values().ZurnalSifra = on;
}

// Only a getter exists here: the journal print font is written elsewhere.
int MainRecordsShell::ZurnalTiskPismo() const
{
    return m_form.Layout().ZurnalTiskPismo;
}

int MainRecordsShell::SkladTrideni() const
{
    return m_form.Layout().SkladTrideni;
}

void MainRecordsShell::SetSkladTrideni(int mode)
{
    m_form.WindowLayout().Values().SkladTrideni = mode;
}

int MainRecordsShell::SkladNacteni() const
{
    return m_form.Layout().SkladNacteni;
}

void MainRecordsShell::SetSkladNacteni(int report)
{
    m_form.WindowLayout().Values().SkladNacteni = report;
}

// Grid 0 is the stock-definition grid (SklDefWidths, five columns), and any other grid number is
// the stock list (SklSezWidths, ten columns). A column outside the array gives 0. For example,
// StockWidth(0, 5) is 0, while StockWidth(1, 5) returns SklSezWidths[5].
int MainRecordsShell::StockWidth(int grid, int column) const
{
    const MainLayout &layout = m_form.Layout();
    // A negative column returns 0 before the conversion to an unsigned index.
    if (column < 0)
        return 0;
    const auto at = static_cast<size_t>(column);
    if (grid == 0)
        return at < layout.SklDefWidths.size() ? layout.SklDefWidths[at] : 0;
    return at < layout.SklSezWidths.size() ? layout.SklSezWidths[at] : 0;
}

void MainRecordsShell::SetStockWidth(int grid, int column, int width)
{
    // Writes go through the window layout's own SetStockWidth rather than straight into the arrays
    // read above.
    m_form.WindowLayout().SetStockWidth(grid, column, width);
}

void MainRecordsShell::Read()
{
    m_form.Transfers().NacistButtonClick();
}

void MainRecordsShell::Send()
{
    m_form.Transfers().OdeslatButtonClick();
}

void MainRecordsShell::ExportLNG()
{
    m_form.Exchange().ExportLNGFile();
}

bool MainRecordsShell::ImportLNG()
{
    return m_form.Exchange().ImportLNGFile();
}

void MainRecordsShell::ExportCSV()
{
    m_form.Exchange().ExportCSVButtonClick();
}

void MainRecordsShell::ImportCSV()
{
    m_form.Exchange().ImportCSVButtonClick();
}

bool MainRecordsShell::SortEnabled() const
{
    // The sort action is found by its object name among the form's children; without such an
    // action the result is false rather than a failure.
    const auto *sort = m_form.findChild<QAction *>(QStringLiteral("SetriditMenu"));
    return sort != nullptr && sort->isEnabled();
}

void MainRecordsShell::Sort()
{
    m_form.TableEditor().Sort.SetriditMenuClick();
}

TKomDialog *MainRecordsShell::TransferWindow()
{
    return m_form.KomDialog();
}

TransferOrder MainRecordsShell::NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const
{
    return m_form.Transfers().NewTransferOrder(set, send, std::move(files));
}

TModemLink &MainRecordsShell::ModemLink()
{
    return m_form.Link().Modem();
}

AutoClosureList &MainRecordsShell::AutoClosures()
{
    return m_form.AutoClosures();
}

void MainRecordsShell::RebuildAutoClosureList()
{
    m_form.RebuildAutoClosureList();
}

void MainRecordsShell::RefreshPanelsAndTree()
{
    // The panels are updated for the current file before the file tree is rebuilt.
    m_form.UpdatePanelsForFile();
    m_form.BuildFileTree();
}

void MainRecordsShell::TakeClosureSet(std::unique_ptr<TSoubory> set)
{
    // Ownership of the set passes to the form, which makes it the open set before the tree is
    // built from it; the modem controls are shown last.
    m_form.SetOpenSet(std::move(set));
    m_form.BuildFileTree();
    m_form.Link().ShowModemControls();
}

void MainRecordsShell::SetScheduledClosures(std::function<void(const QDateTime &now)> timetable,
                                            std::function<void()> runQueued)
{
    // Both hooks are packed into one value and handed to the form together; the timetable hook
    // receives the current time.
    TMainForm::ScheduledClosureHooks hooks;
    hooks.Timetable = std::move(timetable);
    hooks.RunQueued = std::move(runQueued);
    m_form.SetScheduledClosures(std::move(hooks));
}
