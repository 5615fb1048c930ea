#include "recordsforms/journal/JournalPageInstaller.h"

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/journal/JournalReadFlow.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/JournalOpenCommand.h"
#include "recordsforms/journal/JournalPrintCommand.h"
#include "recordsforms/journal/TMMCReaderDialog.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QSpinBox>

#include <exception>

namespace {

constexpr int SaveFilterStringId = 51;
constexpr int SaveTitleStringId = 52;
constexpr int NoConnectionStringId = 1945;

using platform::ToQ;


// The journal read's ports in the program: the logged-in user, the main window's message
// boxes and transfer window, the registry and the communication log.
class MainJournalPorts : public IJournalReadPorts {
public:
    MainJournalPorts(TMainForm &form, TZurnalSouborDialog &choice) : m_form(form), m_choice(choice) {}

    bool CanAccessFile(int fileNumber) override { return m_form.CurrentUser().CanAccessFile(fileNumber); }
    bool HasResetRight() override { return m_form.CurrentUser().HasRight(UserRight::Resets); }

    std::string ChooseTargetFile(const std::string &folder) override
    {
        widgets::FileDialogRequest request;
        request.save = true;
        request.title = ToQ(LoadLangString(SaveTitleStringId));
        request.folder = QString::fromStdString(folder);
        request.filter = ToQ(LoadLangString(SaveFilterStringId));
        request.defaultSuffix = QStringLiteral("txt");
        request.overwritePrompt = false; // the journal read asks itself
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, request);
        if (!result.accepted || result.path.isEmpty())
            return {};
        return QDir::fromNativeSeparators(result.path).toStdString();
    }

    int ChoosePlainFileMode(const std::string &text) override { return m_choice.Choose(ToQ(text)); }

    IUserMessages &UserMessages() override { return m_form.UserMessages(); }

    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        return RunJournalTransferWindow(m_form, request);
    }

    std::string ReadZurnalDir() override { return platform::Registry().ReadPath("ZurnalDir").Native(); }
    void WriteZurnalDir(const std::string &folder) override
    {
        platform::Registry().WritePath("ZurnalDir", platform::Path(folder));
    }
    std::string ProgramFolder() override { return m_form.ProgramFolder(); }
    void CommLog(const std::string &line) override { WriteCommLog(line); }

private:
    TMainForm &m_form;
    TZurnalSouborDialog &m_choice;
};

} // namespace

JournalTransferOutcome RunJournalTransferWindow(TMainForm &form, const JournalTransferRequest &request)
{
    JournalTransferOutcome outcome;
    TSoubory *set = form.OpenSet();
    TKomDialog *dialog = form.KomDialog();
    const TPripojeni *connection = form.Nastaveni().CurrentConnection();
    if (set == nullptr || dialog == nullptr)
        return {false, 1, 0, {}};
    if (connection == nullptr) {
        widgets::ShowWarning(&form, ToQ(TMainForm::MainTitle()), ToQ(LoadLangString(NoConnectionStringId)));
        return {false, 1, 0, {}};
    }
    TransferOrder order = form.NewTransferOrder(*set, request.Send, request.Files);
    order.ModelCode = 0;
    order.Options.AllowReset17 = request.AllowReset17;
    order.Options.AskKeyNotOff = request.AskKeyNotOff;
    const TransferResults results = dialog->Run(order, form.Nastaveni());
    outcome.Finished = results.Finished;
    outcome.ErrorCount = results.ErrorCount;
    outcome.DataErrorCount = results.DataErrorCount;
    outcome.ErrorText = results.ErrorText;
    return outcome;
}

TZurnalSouborDialog *JournalFileChoiceDialog(TMainForm &form)
{
    auto *dialog = form.findChild<TZurnalSouborDialog *>(QStringLiteral("ZurnalSouborDialog"));
    if (dialog == nullptr)
        dialog = new TZurnalSouborDialog(&form);
    return dialog;
}

TZurnalDialog *JournalViewerDialog(TMainForm &form)
{
    auto *dialog = form.findChild<TZurnalDialog *>(QStringLiteral("ZurnalDialog"));
    if (dialog == nullptr)
        dialog = new TZurnalDialog(&form);
    return dialog;
}

TMMCReaderDialog *CardReaderDialog(TMainForm &form)
{
    auto *dialog = form.findChild<TMMCReaderDialog *>(QStringLiteral("MMCReaderDialog"));
    if (dialog != nullptr)
        return dialog;
    dialog = new TMMCReaderDialog(&form);
    TMMCReaderDialog::Services services;
    services.CanConvert = [&form] { return form.CurrentUser().CanAccessFile(FileNo(RegisterFile::Journal)); };
    services.ProgramFolder = [&form] { return form.ProgramFolder(); };
    services.MainTitle = [] { return TMainForm::MainTitle(); };
    services.CommLog = [](const std::string &line) { WriteCommLog(line); };
    dialog->SetServices(std::move(services));
    dialog->SetViewer(JournalViewerDialog(form));
    return dialog;
}

JournalPage *InstallJournalPage(TMainForm &form)
{
    TZurnalSouborDialog *choice = JournalFileChoiceDialog(form);
    auto ports = std::make_shared<MainJournalPorts>(form, *choice);
    JournalPage::Hooks hooks;
    hooks.OpenSet = [&form]() -> const TSoubory * { return form.OpenSet(); };
    hooks.ResetRight = [&form] { return form.CurrentUser().HasRight(UserRight::Resets); };
    hooks.Language = [] { return Language::Current().Base(); };
    hooks.SifraStored = [&form] { return form.Layout().ZurnalSifra; };
    hooks.SifraChanged = [&form](bool checked) { form.SetZurnalSifra(checked); };
    hooks.TiskPismoStored = [&form] { return form.Layout().ZurnalTiskPismo; };
    auto *page = new JournalPage(&form);
    hooks.ReadJournal = [&form, ports, page](bool clearing) {
        TSoubory *set = form.OpenSet();
        if (set == nullptr)
            return;
        try {
            JournalReadFlow(form, *ports).Run(*set, clearing, page->SifraChecked());
        } catch (const std::exception &e) {
            widgets::ShowError(&form, ToQ(TMainForm::MainTitle()), ToQ(e.what()));
        }
    };
    page->SetHooks(std::move(hooks));
    page->SetPrintCommand([&form](int tag, int sizeItem) { RunJournalPrint(form, tag, sizeItem); });
    // The journal open: Zurnal4Button on the page and, with "/IMPORTZURNAL", the tool bar's
    // Zurnal5Button. The viewer window is made once.
    TZurnalDialog *viewer = JournalViewerDialog(form);
    const auto open = [&form, viewer, choice] { RunJournalOpen(form, *viewer, *choice); };
    page->SetOpenCommand(open);
    form.SetJournalImportCommand(open);
    TMMCReaderDialog *cardReader = CardReaderDialog(form);
    form.SetCardReaderCommand([&form, cardReader] { RunCardReaderImport(&form, *cardReader, form.ProgramFolder()); });
    form.AddFilePage(87, {page, [page] { page->Fill(); }});
    return page;
}
