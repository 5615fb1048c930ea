#include "recordsforms/surgery/SurgeryPageInstaller.h"

#include "mainwindow/TMainForm.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "records/surgery/ReceiptBackup.h"
#include "records/surgery/ReceiptRead.h"
#include "recordsforms/stock/HelpPage.h"
#include "recordsforms/surgery/TVymazLekarDialog.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "mainwindow/file/TTiskForm.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPrintCommands.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QTableWidget>

#include <exception>

namespace {

using platform::ToQ;

// The receipt read's ports in the program: the logged-in user, the main window's message boxes
// and transfer window, the clock and the communication log.
class MainReceiptPorts : public IReceiptReadPorts {
public:
    explicit MainReceiptPorts(TMainForm &form) : m_form(form) {}

    bool CanAccessFile(int fileNumber) override { return m_form.CurrentUser().CanAccessFile(fileNumber); }
    bool HasResetRight() override { return m_form.CurrentUser().HasRight(UserRight::Resets); }
    IUserMessages &UserMessages() override { return m_form.UserMessages(); }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        return RunJournalTransferWindow(m_form, request);
    }
    void CommLog(const std::string &line) override { WriteCommLog(line); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    std::string LekarFolder() override { return m_form.LekarFolder(); }

private:
    TMainForm &m_form;
};

// The backup's ports in the program: the file dialogs, the deletion dialog, the main window's
// message boxes and cursor, the registry and the page's list.
class MainBackupPorts : public IReceiptBackupPorts {
public:
    MainBackupPorts(TMainForm &form, SurgeryPage &page) : m_form(form), m_page(page) {}

    std::string ChooseBackupTarget(const std::string &initialFolder, const std::string &suggestedName) override
    {
        widgets::FileDialogRequest request;
        request.save = true;
        request.title = QStringLiteral("Určete soubor, do kterého se uloží záloha dat");
        request.folder = QString::fromStdString(initialFolder + suggestedName);
        request.filter = QStringLiteral("ZIP soubory (*.zip)|*.zip");
        request.defaultSuffix = QStringLiteral("zip");
        request.overwritePrompt = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, request);
        return result.accepted ? result.path.toStdString() : std::string();
    }
    std::string ChooseRestoreSource(const std::string &initialFolder) override
    {
        widgets::FileDialogRequest request;
        request.title = QStringLiteral("Určete záložní soubor s daty k obnově");
        request.folder = QString::fromStdString(initialFolder);
        request.filter = QStringLiteral("ZIP soubory (*.zip)|*.zip");
        request.defaultSuffix = QStringLiteral("zip");
        request.mustExist = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, request);
        return result.accepted ? result.path.toStdString() : std::string();
    }
    bool ChoosePeriod(QDate &from, QDate &to) override
    {
        auto *dialog = m_form.findChild<TVymazLekarDialog *>(QStringLiteral("VymazLekarDialog"));
        if (dialog == nullptr)
            dialog = new TVymazLekarDialog(&m_form);
        return dialog->Ask(from, to);
    }
    IUserMessages &UserMessages() override { return m_form.UserMessages(); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    std::string BackupFolderSetting() override
    {
        return platform::Registry("Ver2").ReadPath(ReceiptBackup::SettingName).Native();
    }
    void SetBackupFolderSetting(const std::string &folder) override
    {
        platform::Registry("Ver2").WritePath(ReceiptBackup::SettingName, platform::Path(folder));
    }
    std::string ProgramFolder() override { return platform::ProgramFolder::Path(); }
    std::string LekarFolder() override { return m_form.LekarFolder(); }
    void SetBusyCursor(bool busy) override
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    std::vector<TLekarSoubor> ScanLekarFiles() override
    {
        m_page.ScanLekarFiles();
        return m_page.LekarSoubory();
    }

private:
    TMainForm &m_form;
    SurgeryPage &m_page;
    bool m_busy = false;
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
            widgets::ShowError(&form, ToQ(TMainForm::MainTitle()), ToQ(e.what()));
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
    auto backupPorts = std::make_shared<MainBackupPorts>(form, *page);
    auto backup = std::make_shared<ReceiptBackup>(form, *backupPorts);
    hooks.Help = [&form] { HelpPage::Open(&form, ToQ(TMainForm::MainTitle()), HelpPage::SurgeryPage); };
    page->SetHooks(std::move(hooks));
    form.AddPanelPage(TreePage::Lekar, {page, [page] {
                                            page->ScanLekarFiles();
                                            page->LekarGrid->setFocus();
                                        }});

    SurgeryDataPage::Hooks dataHooks;
    dataHooks.Backup = [backup, backupPorts] { backup->Backup(); };
    dataHooks.Restore = [backup, backupPorts] { backup->Restore(); };
    dataHooks.Delete = [backup, backupPorts] { backup->DeleteByPeriod(); };
    dataHooks.Export = [&form] {
        widgets::ShowInformation(&form, ToQ(TMainForm::ProductName()), ToQ(ReceiptBackup::ExportText()));
    };
    auto *dataPage = new SurgeryDataPage(&form, std::move(dataHooks));
    form.AddPanelPage(TreePage::LekarData, {dataPage, [dataPage] { dataPage->LekarExportyGrid->setFocus(); }});
    return page;
}
