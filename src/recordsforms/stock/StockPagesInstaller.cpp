#include "recordsforms/stock/StockPagesInstaller.h"

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/stock/SalesLoadFlow.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockPages.h"
#include "widgets/MessageBox.h"

#include <QSpinBox>

namespace {

constexpr int NoConnectionStringId = 1945;

using platform::ToQ;


// The sales load in the program: the transfer window over the current connection, the main
// window's message boxes and the print viewer.
class MainSalesPorts : public ISalesLoadPorts {
public:
    explicit MainSalesPorts(TMainForm &form) : m_form(form) {}

    Transfer ReadReport(TSoubory &set, TSoubor &report) override
    {
        Transfer transfer;
        TKomDialog *dialog = m_form.KomDialog();
        const TPripojeni *connection = m_form.Nastaveni().CurrentConnection();
        if (dialog == nullptr)
            return transfer;
        if (connection == nullptr) {
            widgets::ShowWarning(&m_form, ToQ(TMainForm::MainTitle()), ToQ(LoadLangString(NoConnectionStringId)));
            return transfer;
        }
        TransferOrder order = m_form.NewTransferOrder(set, false, {&report});
        order.ModelCode = 0;
        const TransferResults results = dialog->Run(order, m_form.Nastaveni());
        transfer.Started = true;
        // A record the register sent that could not be read leaves the report incomplete.
        transfer.ErrorCount = results.ErrorCount + results.DataErrorCount;
        transfer.ErrorText = results.ErrorText;
        transfer.NetworkId = results.Irc;
        return transfer;
    }
    std::string ConnectionName() override
    {
        const TPripojeni *connection = m_form.Nastaveni().CurrentConnection();
        return connection != nullptr ? connection->Name : std::string();
    }
    bool IrcNetwork() override { return m_form.Nastaveni().IRC; }
    void ShowError(const std::string &text) override
    {
        widgets::ShowError(&m_form, ToQ(TMainForm::MainTitle()), ToQ(text));
    }
    void PrintDocument(const PrintText &document) override { PrintTextViaViewer(document, &m_form); }

private:
    TMainForm &m_form;
};

} // namespace

StockCommands *InstallStockPages(TMainForm &form)
{
    StockCommands::Hooks hooks;
    hooks.OpenSet = [&form] { return form.OpenSet(); };
    hooks.MainTitle = [] { return TMainForm::MainTitle(); };
    hooks.SortMode = [&form] { return form.Layout().SkladTrideni; };
    hooks.SetSortMode = [&form](int mode) { form.SetSkladTrideni(mode); };
    hooks.ReportChoice = [&form] { return form.Layout().SkladNacteni; };
    hooks.SetReportChoice = [&form](int report) { form.SetSkladNacteni(report); };
    hooks.Width = [&form](int grid, int column) {
        const MainLayout &layout = form.Layout();
        if (grid == 0)
            return column < static_cast<int>(layout.SklDefWidths.size()) ? layout.SklDefWidths[static_cast<size_t>(column)]
                                                                         : 0;
        return column < static_cast<int>(layout.SklSezWidths.size()) ? layout.SklSezWidths[static_cast<size_t>(column)]
                                                                     : 0;
    };
    hooks.SetWidth = [&form](int grid, int column, int width) { form.SetStockWidth(grid, column, width); };
    hooks.SalesPorts = std::make_shared<MainSalesPorts>(form);
    auto *commands = new StockCommands(form, &form, std::move(hooks));
    form.AddPanelPage(TreePage::SklSez, {commands->ListPage(), [commands] { commands->ShowListPage(); }});
    form.AddPanelPage(TreePage::SklDef, {commands->DefPage(), [commands] { commands->ShowDefPage(); }});
    return commands;
}
