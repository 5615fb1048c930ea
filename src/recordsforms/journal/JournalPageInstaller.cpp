/*
 * Installs the journal page into the shell and supplies what it needs. MainJournalPorts adapts the
 * shell, user rights, registry and transfer window to the ports the journal read flow asks for.
 * The viewer, existing-file and card-reader dialogs are searched for among the window's children
 * by object name and made as its children when none is found. InstallJournalPage registers a
 * lazily built page for register file 87 together with the journal-import and card-reader
 * commands. BuildJournalPage binds the page's hooks and commands once the place needs the page.
 */
#include "recordsforms/journal/JournalPageInstaller.h"

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/ITransferWindowHost.h"
#include "linkforms/TKomDialog.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/IRecordsLayout.h"
#include "records/journal/JournalReadFlow.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/JournalOpenCommand.h"
#include "recordsforms/journal/JournalPrintCommand.h"
#include "recordsforms/journal/TMMCReaderDialog.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QSpinBox>

#include <exception>

namespace {

constexpr int PageSaveFilterStringId = 51;
constexpr int PageSaveTitleStringId = 52;
constexpr int JournalNoConnectionStringId = 1945;

using platform::ToQ;


// The journal read's ports in the program: the logged-in user, the shell's message boxes and
// transfer window, the registry and the communication log. The existing-file dialog is made
// when a read first asks it.
class MainJournalPorts : public IJournalReadPorts {
public:
    // Holds references only, so the shell and transfer host must outlive the ports, which the
    // page's read hook keeps alive.
    MainJournalPorts(IRecordsShell &shell, ITransferWindowHost &transfers) : m_shell(shell), m_transfers(transfers) {}

    bool CanAccessFile(int fileNumber) override { return m_shell.CurrentUser().CanAccessFile(fileNumber); }
    bool HasResetRight() override { return m_shell.CurrentUser().HasRight(UserRight::Resets); }

    platform::Path ChooseTargetFile(const platform::Path &folder) override
    {
        widgets::FileDialogRequest request;
        request.save = true;
        request.title = ToQ(LoadLangString(PageSaveTitleStringId));
        request.folder = folder;
        request.filter = ToQ(LoadLangString(PageSaveFilterStringId));
        request.defaultSuffix = QStringLiteral("txt");
        request.overwritePrompt = false; // the journal read asks itself
        const widgets::FileDialogResult result = widgets::ShowFileDialog(m_shell.Window(), request);
        // A cancelled dialog gives an empty path; an accepted path is passed on as chosen, and the
        // read flow itself handles an existing file.
        if (!result.accepted)
            return {};
        return result.path;
    }

    int ChoosePlainFileMode(const std::string &text) override
    {
        // The same existing-file dialog the journal open uses, so it is found or made the same
        // way.
        return JournalFileChoiceDialog(m_shell)->Choose(ToQ(text));
    }

    IUserMessages &UserMessages() override { return m_shell.UserMessages(); }

    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        return RunJournalTransferWindow(m_shell, m_transfers, request);
    }

    // Read with no default, unlike the open's save and the print, which pass the program folder.
    platform::Path ReadZurnalDir() override { return platform::Registry().ReadPath("ZurnalDir"); }
    void WriteZurnalDir(const platform::Path &folder) override { platform::Registry().WritePath("ZurnalDir", folder); }
    platform::Path ProgramFolder() override { return m_shell.ProgramFolder(); }
    void CommLog(const std::string &line) override { WriteCommLog(line); }

private:
    IRecordsShell &m_shell;
    ITransferWindowHost &m_transfers;
};

} // namespace

JournalTransferOutcome RunJournalTransferWindow(IRecordsShell &shell, ITransferWindowHost &transfers,
                                                const JournalTransferRequest &request)
{
    JournalTransferOutcome outcome;
    TSoubory *set = shell.Files().OpenSet();
    TKomDialog *dialog = transfers.TransferWindow();
    const TPripojeni *connection = shell.Nastaveni().CurrentConnection();
    // A missing set or transfer window returns the failure outcome with no message; a missing
    // connection warns first.
    if (set == nullptr || dialog == nullptr)
        return {false, 1, 0, {}};
    if (connection == nullptr) {
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()),
                             ToQ(LoadLangString(JournalNoConnectionStringId)));
        return {false, 1, 0, {}};
    }
    // The order is built for the open set with the request's direction and files; ModelCode is set
    // to 0 and only the two reset options come from the request.
    TransferOrder order = transfers.NewTransferOrder(*set, request.Send, request.Files);
    order.ModelCode = 0;
    order.Options.AllowReset17 = request.AllowReset17;
    order.Options.AskKeyNotOff = request.AskKeyNotOff;
    const TransferResults results = dialog->Run(order, shell.Nastaveni());
    outcome.Finished = results.Finished;
    outcome.ErrorCount = results.ErrorCount;
    outcome.DataErrorCount = results.DataErrorCount;
    outcome.ErrorText = results.ErrorText;
    return outcome;
}

TZurnalSouborDialog *JournalFileChoiceDialog(IRecordsShell &shell)
{
    // Searched by object name among the window's children; otherwise made with the window as
    // parent, which owns it.
    auto *dialog = shell.Window()->findChild<TZurnalSouborDialog *>(QStringLiteral("ZurnalSouborDialog"));
    if (dialog == nullptr)
        dialog = new TZurnalSouborDialog(shell.Window());
    return dialog;
}

TZurnalDialog *JournalViewerDialog(IRecordsShell &shell)
{
    auto *dialog = shell.Window()->findChild<TZurnalDialog *>(QStringLiteral("ZurnalDialog"));
    if (dialog == nullptr)
        dialog = new TZurnalDialog(shell.Window());
    return dialog;
}

TMMCReaderDialog *CardReaderDialog(IRecordsShell &shell)
{
    auto *dialog = shell.Window()->findChild<TMMCReaderDialog *>(QStringLiteral("MMCReaderDialog"));
    // An existing dialog is returned as is; services and viewer are set only when the dialog is
    // made here.
    if (dialog != nullptr)
        return dialog;
    dialog = new TMMCReaderDialog(shell.Window());
    TMMCReaderDialog::Services services;
    // The services capture the shell by reference, so the shell must outlive the dialog.
    services.CanConvert = [&shell] {
        return shell.CurrentUser().CanAccessFile(FileNo(RegisterFile::Journal));
    };
    services.ProgramFolder = [&shell] { return shell.ProgramFolder(); };
    services.MainTitle = [&shell] { return shell.MainTitle(); };
    services.CommLog = [](const std::string &line) { WriteCommLog(line); };
    dialog->SetServices(std::move(services));
    // Shows its results in the same viewer window the journal open uses.
    dialog->SetViewer(JournalViewerDialog(shell));
    return dialog;
}

namespace {

// The journal open behind Zurnal4Button and Zurnal5Button; the viewer and the existing-file
// dialog are made once, when first needed.
void OpenJournal(IRecordsShell &shell)
{
    RunJournalOpen(shell, *JournalViewerDialog(shell), *JournalFileChoiceDialog(shell));
}

// The page in its place, its buttons bound.
JournalPage *BuildJournalPage(IRecordsShell &shell, ITransferWindowHost &transfers, QWidget *place)
{
    // Shared so the read hook's copies keep the ports alive as long as the hook exists.
    auto ports = std::make_shared<MainJournalPorts>(shell, transfers);
    JournalPage::Hooks hooks;
    hooks.OpenSet = [&shell]() -> const TSoubory * { return shell.Files().OpenSet(); };
    hooks.ResetRight = [&shell] { return shell.CurrentUser().HasRight(UserRight::Resets); };
    hooks.Language = [] { return Language::Current().Base(); };
    hooks.SifraStored = [&shell] { return shell.Layout().ZurnalSifra(); };
    hooks.SifraChanged = [&shell](bool checked) { shell.Layout().SetZurnalSifra(checked); };
    hooks.TiskPismoStored = [&shell] { return shell.Layout().ZurnalTiskPismo(); };
    // Made before ReadJournal, which captures the page to read its enciphered choice at click
    // time.
    auto *page = new JournalPage(place);
    hooks.ReadJournal = [&shell, ports, page](bool clearing) {
        TSoubory *set = shell.Files().OpenSet();
        if (set == nullptr)
            return;
        try {
            // A fresh JournalReadFlow per click; SifraChecked counts the enciphered choice only
            // while the check is shown.
            JournalReadFlow(shell.Closures(), *ports).Run(*set, clearing, page->SifraChecked());
        } catch (const std::exception &e) {
            widgets::ShowError(shell.Window(), ToQ(shell.MainTitle()), ToQ(e.what()));
        }
    };
    // SetHooks also applies the texts, the stored print size and Fill.
    page->SetHooks(std::move(hooks));
    page->SetPrintCommand([&shell](int tag, int sizeItem) { RunJournalPrint(shell, tag, sizeItem); });
    page->SetOpenCommand([&shell] { OpenJournal(shell); });
    return page;
}

} // namespace

widgets::LazyPage *InstallJournalPage(IRecordsShell &shell, ITransferWindowHost &transfers)
{
    // The factory builds the page with the place as its parent, only when the place needs it.
    auto *place = new widgets::LazyPage(
        [&shell, &transfers](QWidget *parent) { return BuildJournalPage(shell, transfers, parent); }, shell.Window());
    // The journal open: Zurnal4Button on the page and, with "/IMPORTZURNAL", the tool bar's
    // Zurnal5Button.
    shell.Pages().SetJournalImportCommand([&shell] { OpenJournal(shell); });
    shell.Pages().SetCardReaderCommand([&shell] {
        RunCardReaderImport(shell.Window(), *CardReaderDialog(shell), shell.ProgramFolder());
    });
    // PageAs builds the page if needed, so filling the file page also creates it.
    shell.Pages().AddFilePage(87, place, [place] { place->PageAs<JournalPage>()->Fill(); });
    return place;
}
