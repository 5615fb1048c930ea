#include "recordsforms/surgery/SurgeryPageInstaller.h"

#include "model/files/IOpenFileSet.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "records/surgery/ReceiptBackup.h"
#include "records/surgery/ReceiptRead.h"
#include "recordsforms/stock/HelpPage.h"
#include "recordsforms/surgery/TVymazLekarDialog.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "widgets/TTiskForm.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPrintCommands.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QTableWidget>

#include <exception>

namespace {

using platform::ToQ;

// Titles of the backup's save and the restore's open dialog.
constexpr int kBackupTitleStringId = 1776;
constexpr int kRestoreTitleStringId = 1777;

// The receipt read's ports in the program: the logged-in user, the shell's message boxes and
// transfer window, the clock and the communication log.
class MainReceiptPorts : public IReceiptReadPorts {
public:
    MainReceiptPorts(IRecordsShell &shell, ITransferWindowHost &transfers) : m_shell(shell), m_transfers(transfers) {}

    bool CanAccessFile(int fileNumber) override { return m_shell.CurrentUser().CanAccessFile(fileNumber); }
    bool HasResetRight() override { return m_shell.CurrentUser().HasRight(UserRight::Resets); }
    IUserMessages &UserMessages() override { return m_shell.UserMessages(); }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        return RunJournalTransferWindow(m_shell, m_transfers, request);
    }
    void CommLog(const std::string &line) override { WriteCommLog(line); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    platform::Path LekarFolder() override { return m_shell.LekarFolder(); }

private:
    IRecordsShell &m_shell;
    ITransferWindowHost &m_transfers;
};

// The backup's ports in the program: the file dialogs, the deletion dialog, the shell's message
// boxes and cursor, the registry and the page's list.
class MainBackupPorts : public IReceiptBackupPorts {
public:
    MainBackupPorts(IRecordsShell &shell, SurgeryPage &page) : m_shell(shell), m_page(page) {}

    platform::Path ChooseBackupTarget(const platform::Path &initialFolder, const std::string &suggestedName) override
    {
        widgets::FileDialogRequest request;
        request.save = true;
        request.title = widgets::LookUpText(kBackupTitleStringId);
        request.folder = platform::Path(initialFolder.Native() + suggestedName);
        request.filter = QStringLiteral("ZIP soubory (*.zip)|*.zip");
        request.defaultSuffix = QStringLiteral("zip");
        request.overwritePrompt = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(m_shell.Window(), request);
        return result.accepted ? result.path : platform::Path();
    }
    platform::Path ChooseRestoreSource(const platform::Path &initialFolder) override
    {
        widgets::FileDialogRequest request;
        request.title = widgets::LookUpText(kRestoreTitleStringId);
        request.folder = initialFolder;
        request.filter = QStringLiteral("ZIP soubory (*.zip)|*.zip");
        request.defaultSuffix = QStringLiteral("zip");
        request.mustExist = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(m_shell.Window(), request);
        return result.accepted ? result.path : platform::Path();
    }
    bool ChoosePeriod(QDate &from, QDate &to) override
    {
        auto *dialog = m_shell.Window()->findChild<TVymazLekarDialog *>(QStringLiteral("VymazLekarDialog"));
        if (dialog == nullptr)
            dialog = new TVymazLekarDialog(m_shell.Window());
        return dialog->Ask(from, to);
    }
    IUserMessages &UserMessages() override { return m_shell.UserMessages(); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    platform::Path BackupFolderSetting() override
    {
        return platform::Registry("Ver2").ReadPath(ReceiptBackup::SettingName);
    }
    void SetBackupFolderSetting(const platform::Path &folder) override
    {
        platform::Registry("Ver2").WritePath(ReceiptBackup::SettingName, folder);
    }
    platform::Path ProgramFolder() override { return m_shell.ProgramFolder(); }
    platform::Path LekarFolder() override { return m_shell.LekarFolder(); }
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
    IRecordsShell &m_shell;
    SurgeryPage &m_page;
    bool m_busy = false;
};

} // namespace

TPojistovnyDialog *InsurersDialog(IRecordsShell &shell)
{
    auto *dialog = shell.Window()->findChild<TPojistovnyDialog *>(QStringLiteral("PojistovnyDialog"));
    if (dialog == nullptr)
        dialog = new TPojistovnyDialog(shell.Window());
    return dialog;
}

SurgeryPage *InstallSurgeryPage(IRecordsShell &shell, ITransferWindowHost &transfers)
{
    auto *page = new SurgeryPage(shell.Window());
    TPojistovnyDialog *insurers = InsurersDialog(shell);
    SurgeryPage::Hooks hooks;
    hooks.Folder = [&shell] { return shell.LekarFolder(); };
    hooks.ReadReceipts = [&shell, &transfers, page] {
        TSoubory *set = shell.Files().OpenSet();
        if (set == nullptr)
            return;
        MainReceiptPorts ports(shell, transfers);
        try {
            ReceiptRead(shell.Closures(), ports).Run(*set);
        } catch (const std::exception &e) {
            widgets::ShowError(shell.Window(), ToQ(shell.MainTitle()), ToQ(e.what()));
        }
        page->ScanLekarFiles();
    };
    hooks.EditInsurers = [&shell, page, insurers] {
        insurers->LoadFromFile(shell.LekarFolder().Native());
        insurers->Show();
        page->ScanLekarFiles();
    };
    auto *progress = new TTiskForm(shell.Window());
    progress->hide();
    auto prints =
        std::make_shared<SurgeryPrintCommands>(shell, *page, *new TLekarTiskDialog(shell.Window()), *progress);
    hooks.Print = [prints](int tag) {
        if (tag == 0)
            prints->LekarPrehledMenuClick();
        else
            prints->LekarUctenky1MenuClick(tag);
    };
    hooks.Bracket = [&shell](const std::function<void()> &inner) {
        AutoClosureBracket bracket(shell.Closures());
        inner();
    };
    auto backupPorts = std::make_shared<MainBackupPorts>(shell, *page);
    auto backup = std::make_shared<ReceiptBackup>(shell.Closures(), *backupPorts);
    hooks.Help = [&shell] { HelpPage::Open(shell.Window(), ToQ(shell.MainTitle()), HelpPage::SurgeryPage); };
    page->SetHooks(std::move(hooks));
    shell.Pages().AddPanelPage(IPageHost::Panel::Surgery, page, [page] {
        page->ScanLekarFiles();
        page->LekarGrid->setFocus();
    });

    SurgeryDataPage::Hooks dataHooks;
    dataHooks.Backup = [backup, backupPorts] { backup->Backup(); };
    dataHooks.Restore = [backup, backupPorts] { backup->Restore(); };
    dataHooks.Delete = [backup, backupPorts] { backup->DeleteByPeriod(); };
    dataHooks.Export = [&shell] {
        widgets::ShowInformation(shell.Window(), ToQ(shell.ProductName()), ToQ(ReceiptBackup::ExportText()));
    };
    auto *dataPage = new SurgeryDataPage(shell.Window(), std::move(dataHooks));
    shell.Pages().AddPanelPage(IPageHost::Panel::SurgeryData, dataPage,
                               [dataPage] { dataPage->LekarExportyGrid->setFocus(); });
    return page;
}
