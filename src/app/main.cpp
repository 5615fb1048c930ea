#include "mainwindow/ProgramMain.h"
#include "records/closures/TMoneyPLUList.h"
#include "recordsforms/RecordsLanguageWindows.h"
#include "recordsforms/TablePrintCommands.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/closures/ScheduledClosures.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "recordsforms/textpages/TextPageInstaller.h"
#include "model/text/AppLog.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "platform/FileSizeLimitSignal.h"

#include <QApplication>

#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    platform::IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ferrovant"));
    try {
        ProgramHooks hooks;
        hooks.MainFormCreated = [](TMainForm &form) {
            // Owned by the window.
            auto *print = new TablePrintCommands(form, &form, form.DataGrid());
            form.SetPrintCommands([print] { print->PrintTable(); }, [print] { print->TiskPLU2MenuClick(); });
            InstallClosureArchive(form, InstallJournalPage(form));
            InstallTextPages(form);
            InstallStockPages(form);
            InstallSurgeryPage(form);
            InstallScheduledClosures(form);
            RegisterRecordsLanguageWindows();
            std::string error;
            if (InstallMoneyImportTemplate(form.ProgramFolder(), &error) == TemplateInstall::Failed)
                AppendLogFile("!!!", error);
            form.SetSentPluList(std::make_shared<TMoneyPLUList>());
        };
        for (int i = 1; i < argc; ++i)
            hooks.Arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
        return ProgramMain(hooks);
    } catch (const std::exception &) {
        return 1;
    }
}
