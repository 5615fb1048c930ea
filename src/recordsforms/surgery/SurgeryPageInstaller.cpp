#include "recordsforms/surgery/SurgeryPageInstaller.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/users/TManUser.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/surgery/ReceiptRead.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "mainwindow/file/TTiskForm.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPrintCommands.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "widgets/MessageBox.h"

#include <QTableWidget>

#include <exception>

namespace {

QString Q(const std::string &cp1250)
{
    return platform::ToQ(cp1250);
}

// The receipt read's ports in the program: the logged-in user, the main window's message boxes
// and transfer window, the clock and the communication log.
class MainReceiptPorts : public IReceiptReadPorts {
public:
    explicit MainReceiptPorts(TMainForm &form) : m_form(form) {}

    bool CanAccessFile(int fileNumber) override { return CurrentUser.CanAccessFile(fileNumber); }
    bool HasResetRight() override { return CurrentUser.HasRight(TManUser::RightResets); }
    bool Ask(Title title, const std::string &text) override
    {
        return widgets::AskYesNo(&m_form, Q(TitleText(title)), Q(text), QMessageBox::No);
    }
    void Show(Icon icon, Title title, const std::string &text) override
    {
        widgets::MessageRequest request;
        request.icon = icon == Icon::Information ? QMessageBox::Information
                       : icon == Icon::Warning   ? QMessageBox::Warning
                                                 : QMessageBox::Critical;
        request.title = Q(TitleText(title));
        request.text = Q(text);
        widgets::ShowMessage(&m_form, request);
    }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        return RunJournalTransferWindow(m_form, request);
    }
    void CommLog(const std::string &line) override { WriteCommLog(line); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    std::string LekarFolder() override { return m_form.LekarFolder(); }

private:
    static std::string TitleText(Title title)
    {
        return title == Title::Product ? TMainForm::ProductName() : TMainForm::MainTitle();
    }

    TMainForm &m_form;
};

} // namespace

TPojistovnyDialog *InsurersDialog(TMainForm &form)
{
    auto *dialog = form.findChild<TPojistovnyDialog *>(QStringLiteral("PojistovnyDialog"));
    if (dialog == nullptr)
        dialog = new TPojistovnyDialog(&form);
    return dialog;
}

SurgeryPage *InstallSurgeryPage(TMainForm &form)
{
    auto *page = new SurgeryPage(&form);
    TPojistovnyDialog *insurers = InsurersDialog(form);
    SurgeryPage::Hooks hooks;
    hooks.Folder = [&form] { return form.LekarFolder(); };
    hooks.ReadReceipts = [&form, page] {
        TSoubory *set = form.OpenSet();
        if (set == nullptr)
            return;
        MainReceiptPorts ports(form);
        try {
            ReceiptRead(form, ports).Run(*set);
        } catch (const std::exception &e) {
            widgets::ShowError(&form, Q(TMainForm::MainTitle()), Q(e.what()));
        }
        page->ScanLekarFiles();
    };
    hooks.EditInsurers = [&form, page, insurers] {
        insurers->LoadFromFile(form.LekarFolder());
        insurers->Show();
        page->ScanLekarFiles();
    };
    auto *progress = new TTiskForm(&form);
    progress->hide();
    auto prints = std::make_shared<SurgeryPrintCommands>(form, &form, *page, *new TLekarTiskDialog(&form), *progress);
    hooks.Print = [prints](int tag) {
        if (tag == 0)
            prints->LekarPrehledMenuClick();
        else
            prints->LekarUctenky1MenuClick(tag);
    };
    hooks.Bracket = [&form](const std::function<void()> &inner) {
        AutoClosureBracket bracket(form);
        inner();
    };
    page->SetHooks(std::move(hooks));
    form.AddPanelPage(TreePage::Lekar, {page, [page] {
                                            page->ScanLekarFiles();
                                            page->LekarGrid->setFocus();
                                        }});
    return page;
}
