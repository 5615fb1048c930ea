#include "mainwindow/MainRecordsShell.h"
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
#include "model/text/Language.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "platform/FileSizeLimitSignal.h"
#include "widgets/ApplicationIcon.h"
#include "widgets/ComboAccessible.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// What "--help" prints (and what the manual page is made from).
constexpr char kUsageText[] =
    "usage: vit-manager [FILE DATAFILE] [SWITCH...]\n"
    "Programs and runs ZEFA and MERIDAN cash registers: edits a register's programming as tables,\n"
    "sends it to the register and reads it back, reads the electronic journal and runs closures.\n"
    "\n"
    "  FILE DATAFILE          open the data file (*.zfd, *.wvt, *.mrd) at the start\n"
    "  /MODEL=MODEL           start with a new data file of the register model\n"
    "  /ONLINE=N              open an online window at the start: 1 financial report, 2 journal,\n"
    "                         3 PLU, 4 tables\n"
    "  /GOL=LOGFILE           write every step of a link exchange to the communication log\n"
    "  /COMPARE               transfers compare the register's data with the table\n"
    "  /SST=MS                pause in milliseconds before every write to the register port\n"
    "  /RYCHLOSTONLINEPLU=N   speed of the online PLU watch\n"
    "  /ZURNAL                only the journal window\n"
    "  /IMPORTZURNAL          show the journal import button\n"
    "  /READRAM               show the memory-dump button\n"
    "  /ODESLATBINDATA        show the button that sends a file unchanged\n"
    "  /LOGMOD                a higher tool bar\n"
    "  /COM=N                 the settings and users cannot be changed in this run\n"
    "  --version              print the name and version and end\n"
    "  --help                 print this text and end\n"
    "\n"
    "Settings, users and closures are kept in the program folder: beside the program when that is\n"
    "writable, else ~/.local/share/Ferrovant/VIT-Manager (VITM_PROGRAM_DIR names another).\n";

bool HasArgument(int argc, char *argv[], const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// Qt aborts with a core dump when it finds no display, and under a virtual X server nobody sees
// the language dialog the first start waits on: say so in words before Qt starts.
bool DisplayAvailable(int argc, char *argv[])
{
#if defined(Q_OS_LINUX)
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-platform", 9) == 0)
            return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    (void)argc;
    (void)argv;
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    platform::IgnoreFileSizeLimitSignal();
    if (HasArgument(argc, argv, "--help")) {
        std::fputs(kUsageText, stdout);
        return 0;
    }
    if (HasArgument(argc, argv, "--version")) {
        std::puts("VIT-Manager 3.04.05");
        return 0;
    }
    if (!DisplayAvailable(argc, argv)) {
        std::fputs(
            "VIT-Manager is a desktop program and found no display to show its windows on (neither DISPLAY\n"
            "nor WAYLAND_DISPLAY is set). Start it from a desktop session, over \"ssh -X\" from a computer\n"
            "with a desktop, or point DISPLAY at a running X server (for example DISPLAY=:0).\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Before any window: Qt keeps the first accessible interface it made for a control.
    widgets::InstallComboAccessible();
    // The language of this run: the language dialog and the settings change it.
    Language language;
    const Language::Use inLanguage(language);
    QApplication::setOrganizationName(QStringLiteral("Ferrovant"));
    QApplication::setWindowIcon(widgets::ApplicationIcon());
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.ferrovant.vitmanager"));
    // Start checks of an installation: once the start has opened what the command line names,
    // print the main window's title and end; the exit code says whether a data file is open.
    const bool quitAfterStart = HasArgument(argc, argv, "--quit-after-start");
    try {
        ProgramHooks hooks;
        // The records windows reach the main window through it; kept until after the window is gone.
        std::unique_ptr<MainRecordsShell> shell;
        hooks.MainFormCreated = [quitAfterStart, &shell](TMainForm &form) {
            shell = std::make_unique<MainRecordsShell>(form);
            // Owned by the window.
            auto *print = new TablePrintCommands(form, form, &form, form.DataGrid());
            form.SetPrintCommands([print] { print->PrintTable(); }, [print] { print->TiskPLU2MenuClick(); });
            InstallClosureArchive(*shell, InstallJournalPage(*shell, *shell));
            InstallTextPages(*shell, *shell);
            InstallStockPages(*shell, *shell);
            InstallSurgeryPage(*shell, *shell);
            InstallScheduledClosures(*shell, *shell, *shell);
            RegisterRecordsLanguageWindows();
            std::string error;
            if (InstallMoneyImportTemplate(form.ProgramFolder().Native(), &error) == TemplateInstall::Failed)
                AppendLogFile("!!!", error);
            form.SetSentPluList(std::make_shared<TMoneyPLUList>());
            if (quitAfterStart)
                form.SetStartFinishedHook([&form] {
                    std::puts(form.windowTitle().toUtf8().constData());
                    std::fflush(stdout);
                    QCoreApplication::exit(form.OpenSet() ? 0 : 3);
                });
        };
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], "--quit-after-start") != 0)
                hooks.Arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
        return ProgramMain(hooks);
    } catch (const std::exception &) {
        return 1;
    }
}
