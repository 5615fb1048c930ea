/*
 * Installs the stock list and card definition pages into the shell and connects the sales load to
 * the program's transfer window. InstallStockPages fills the StockCommands hooks with lambdas that
 * read and write the shell's layout and files each time they are called, builds the commands, and
 * then builds two lazy places whose factories ask the commands for their pages. The places are
 * handed back to the commands and registered with the page host together with a show callback.
 * MainSalesPorts adapts the shell and the transfer host to the ISalesLoadPorts calls that the
 * sales load flow makes.
 */
#include "recordsforms/stock/StockPagesInstaller.h"

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/ITransferWindowHost.h"
#include "linkforms/TKomDialog.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/IRecordsLayout.h"
#include "records/stock/SalesLoadFlow.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockPages.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"
#include "widgets/LazyPage.h"
#include "widgets/MessageBox.h"

#include <QSpinBox>

namespace {

// Language string of the warning shown when a report is to be read but no connection is current.
constexpr int StockNoConnectionStringId = 1945;

using platform::ToQ;


// The sales load in the program: the transfer window over the current connection, the shell's
// message boxes and the print viewer.
class MainSalesPorts : public ISalesLoadPorts {
public:
    MainSalesPorts(IRecordsShell &shell, ITransferWindowHost &transfers) : m_shell(shell), m_transfers(transfers) {}

    // Returns a Transfer with Started left unset when there is no transfer window, or when there
    // is no current connection (after a warning). Started is set only once the dialog has run. The
    // error count then adds the transfer errors and the data errors.
    Transfer ReadReport(TSoubory &set, TSoubor &report) override
    {
        Transfer transfer;
        TKomDialog *dialog = m_transfers.TransferWindow();
        const TPripojeni *connection = m_shell.Nastaveni().CurrentConnection();
        // A missing transfer window is checked first and returns silently, so the warning appears
        // only when a window exists.
        if (dialog == nullptr)
            return transfer;
        if (connection == nullptr) {
            widgets::ShowWarning(m_shell.Window(), ToQ(m_shell.MainTitle()),
                                 ToQ(LoadLangString(StockNoConnectionStringId)));
            return transfer;
        }
        // The order carries only the one report file of the set.
        TransferOrder order = m_transfers.NewTransferOrder(set, false, {&report});
        order.ModelCode = 0;
        const TransferResults results = dialog->Run(order, m_shell.Nastaveni());
        transfer.Started = true;
        // A record the register sent that could not be read leaves the report incomplete.
        transfer.ErrorCount = results.ErrorCount + results.DataErrorCount;
        transfer.ErrorText = results.ErrorText;
        transfer.NetworkId = results.Irc;
        return transfer;
    }
    // An empty name when no connection is current.
    std::string ConnectionName() override
    {
        const TPripojeni *connection = m_shell.Nastaveni().CurrentConnection();
        return connection != nullptr ? connection->Name : std::string();
    }
    bool IrcNetwork() override { return m_shell.Nastaveni().IRC; }
    void ShowError(const std::string &text) override
    {
        widgets::ShowError(m_shell.Window(), ToQ(m_shell.MainTitle()), ToQ(text));
    }
    void PrintDocument(const PrintText &document) override { PrintTextViaViewer(document, m_shell.Window()); }

private:
    IRecordsShell &m_shell;
    ITransferWindowHost &m_transfers;
};

} // namespace

// Every hook captures the shell by reference and asks its layout at call time, so the sort mode,
// report choice and widths live in the layout rather than in the commands. The shell must outlive
// the commands.
StockCommands *InstallStockPages(IRecordsShell &shell, ITransferWindowHost &transfers)
{
    StockCommands::Hooks hooks;
    hooks.OpenSet = [&shell] { return shell.Files().OpenSet(); };
    hooks.MainTitle = [&shell] { return shell.MainTitle(); };
    hooks.SortMode = [&shell] { return shell.Layout().SkladTrideni(); };
    hooks.SetSortMode = [&shell](int mode) { shell.Layout().SetSkladTrideni(mode); };
    hooks.ReportChoice = [&shell] { return shell.Layout().SkladNacteni(); };
    hooks.SetReportChoice = [&shell](int report) { shell.Layout().SetSkladNacteni(report); };
    hooks.Width = [&shell](int grid, int column) { return shell.Layout().StockWidth(grid, column); };
    hooks.SetWidth = [&shell](int grid, int column, int width) { shell.Layout().SetStockWidth(grid, column, width); };
    // The ports hold references to both the shell and the transfer host, so both must stay alive
    // for as long as the sales load can run.
    hooks.SalesPorts = std::make_shared<MainSalesPorts>(shell, transfers);
    auto *commands = new StockCommands(shell.Closures(), shell.Window(), std::move(hooks));
    // Either page's place makes both pages, each into its place.
    auto *listPlace = new widgets::LazyPage([commands](QWidget *) { return commands->ListPage(); }, shell.Window());
    auto *defPlace = new widgets::LazyPage([commands](QWidget *) { return commands->DefPage(); }, shell.Window());
    // The commands learn both places before the page host can show either one through the
    // callbacks registered below.
    commands->SetPagePlaces(defPlace, listPlace);
    shell.Pages().AddPanelPage(IPageHost::Panel::StockList, listPlace, [commands] { commands->ShowListPage(); });
    shell.Pages().AddPanelPage(IPageHost::Panel::StockDefinition, defPlace, [commands] { commands->ShowDefPage(); });
    return commands;
}
