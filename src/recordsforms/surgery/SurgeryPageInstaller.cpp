/*
 * Registers the surgery page and the surgery data page with the shell as panel pages that are
 * built on first use, and connects their hooks to the program. The surgery page gets the receipt
 * read, the insurer dialog, the prints, the closure bracket and help; the data page gets backup,
 * restore, deletion by period and the export notice. Two port classes adapt the shell (user
 * rights, messages, window, clock, registry, folders) to the interfaces the receipt read and the
 * backup call. The backup ports reach the surgery page through its LazyPage, so a rescan during a
 * backup refreshes the list the surgery page shows. Dialogs are looked up by object name under the
 * main window and created only when absent.
 */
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
    // Holds only references, so the shell and transfer host must outlive the ports; the read hook
    // makes them on the stack for one run.
    MainReceiptPorts(IRecordsShell &shell, ITransferWindowHost &transfers) : m_shell(shell), m_transfers(transfers) {}

    // Rights are asked of the current user on each call, not stored.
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
// boxes and cursor, the registry and the surgery page's list (the page is built for it).
class MainBackupPorts : public IReceiptBackupPorts {
public:
    MainBackupPorts(IRecordsShell &shell, widgets::LazyPage &surgery) : m_shell(shell), m_surgery(surgery) {}

    platform::Path ChooseBackupTarget(const platform::Path &initialFolder, const std::string &suggestedName) override
    {
        widgets::FileDialogRequest request;
        request.save = true;
        request.title = widgets::LookUpText(kBackupTitleStringId);
        // The suggested file name is appended to the folder's native text as it is.
        request.folder = platform::Path(initialFolder.Native() + suggestedName);
        request.filter = QStringLiteral("ZIP soubory (*.zip)|*.zip");
        request.defaultSuffix = QStringLiteral("zip");
        request.overwritePrompt = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(m_shell.Window(), request);
        // A cancelled dialog returns an empty Path.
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
        // Find-or-create: a dialog made here has the main window as parent and is found again by
        // object name on later calls.
        auto *dialog = m_shell.Window()->findChild<TVymazLekarDialog *>(QStringLiteral("VymazLekarDialog"));
        if (dialog == nullptr)
            dialog = new TVymazLekarDialog(m_shell.Window());
        return dialog->Ask(from, to);
    }
    IUserMessages &UserMessages() override { return m_shell.UserMessages(); }
    QDateTime Now() override { return platform::SystemEnvironment::Now(); }
    platform::Path BackupFolderSetting() override
    {
        // The setting is read and written under the same registry name and key.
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
        // m_busy keeps the calls paired: Qt stacks override cursors, so it is set at most once and
        // restored only when it was set. Example: true, true, then false restores the cursor
        // fully.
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
        // The page is built at this point if it does not exist yet; its rescan updates the page's
        // grid, and the list is returned by value.
        SurgeryPage *page = m_surgery.PageAs<SurgeryPage>();
        page->ScanLekarFiles();
        return page->LekarSoubory();
    }

private:
    IRecordsShell &m_shell;
    widgets::LazyPage &m_surgery;
    bool m_busy = false;
};

} // namespace

// Find-or-create by object name, so one insurer dialog under the main window is reused.
TPojistovnyDialog *InsurersDialog(IRecordsShell &shell)
{
    auto *dialog = shell.Window()->findChild<TPojistovnyDialog *>(QStringLiteral("PojistovnyDialog"));
    if (dialog == nullptr)
        dialog = new TPojistovnyDialog(shell.Window());
    return dialog;
}

namespace {

// The surgery page in its place, its buttons bound; the insurer list and the print dialog and
// progress window are made when first needed.
SurgeryPage *BuildSurgeryPage(IRecordsShell &shell, ITransferWindowHost &transfers, QWidget *place)
{
    // The page is made without hooks and gets them at the end, because the hooks capture its
    // pointer.
    auto *page = new SurgeryPage(place);
    SurgeryPage::Hooks hooks;
    hooks.Folder = [&shell] { return shell.LekarFolder(); };
    hooks.ReadReceipts = [&shell, &transfers, page] {
        TSoubory *set = shell.Files().OpenSet();
        // With no open file set the read is skipped and no rescan is made.
        if (set == nullptr)
            return;
        MainReceiptPorts ports(shell, transfers);
        try {
            // An error from the read is shown, and the page is rescanned after it all the same.
            ReceiptRead(shell.Closures(), ports).Run(*set);
        } catch (const std::exception &e) {
            widgets::ShowError(shell.Window(), ToQ(shell.MainTitle()), ToQ(e.what()));
        }
        page->ScanLekarFiles();
    };
    hooks.EditInsurers = [&shell, page] {
        TPojistovnyDialog *insurers = InsurersDialog(shell);
        insurers->LoadFromFile(shell.LekarFolder().Native());
        insurers->Show();
        // The rescan after Show also reloads the insurer list from the folder's file.
        page->ScanLekarFiles();
    };
    // A shared_ptr holding a unique_ptr, so all copies of the Print function share one command
    // object. The first print creates it, together with a hidden progress window and a print
    // dialog parented to the main window; later prints reuse them.
    auto prints = std::make_shared<std::unique_ptr<SurgeryPrintCommands>>();
    hooks.Print = [&shell, page, prints](int tag) {
        if (*prints == nullptr) {
            auto *progress = new TTiskForm(shell.Window());
            progress->hide();
            *prints = std::make_unique<SurgeryPrintCommands>(shell, *page, *new TLekarTiskDialog(shell.Window()),
                                                             *progress);
        }
        // Tag 0 runs the overview; tags 1 to 6 all go to LekarUctenky1MenuClick with the tag.
        if (tag == 0)
            (*prints)->LekarPrehledMenuClick();
        else
            (*prints)->LekarUctenky1MenuClick(tag);
    };
    hooks.Bracket = [&shell](const std::function<void()> &inner) {
        // The bracket object lives only while inner runs.
        AutoClosureBracket bracket(shell.Closures());
        inner();
    };
    hooks.Help = [&shell] { HelpPage::Open(shell.Window(), ToQ(shell.MainTitle()), HelpPage::SurgeryPage); };
    page->SetHooks(std::move(hooks));
    return page;
}

// The data page in its place: backup, restore and deletion over the surgery page's list.
SurgeryDataPage *BuildSurgeryDataPage(IRecordsShell &shell, widgets::LazyPage &surgery, QWidget *place)
{
    // ReceiptBackup keeps a reference to *backupPorts, so each lambda also captures backupPorts to
    // keep the ports alive as long as the backup.
    auto backupPorts = std::make_shared<MainBackupPorts>(shell, surgery);
    auto backup = std::make_shared<ReceiptBackup>(shell.Closures(), *backupPorts);
    SurgeryDataPage::Hooks dataHooks;
    dataHooks.Backup = [backup, backupPorts] { backup->Backup(); };
    dataHooks.Restore = [backup, backupPorts] { backup->Restore(); };
    dataHooks.Delete = [backup, backupPorts] { backup->DeleteByPeriod(); };
    dataHooks.Export = [&shell] {
        widgets::ShowInformation(shell.Window(), ToQ(shell.ProductName()), ToQ(ReceiptBackup::ExportText()));
    };
    return new SurgeryDataPage(place, std::move(dataHooks));
}

} // namespace

SurgeryPages InstallSurgeryPage(IRecordsShell &shell, ITransferWindowHost &transfers)
{
    // Both pages are built on first use from these factories; shell and transfers are captured by
    // reference and must outlive them.
    auto *surgery = new widgets::LazyPage(
        [&shell, &transfers](QWidget *place) { return BuildSurgeryPage(shell, transfers, place); }, shell.Window());
    // The callback given to AddPanelPage builds the page if needed, rescans the receipt files and
    // focuses the grid.
    shell.Pages().AddPanelPage(IPageHost::Panel::Surgery, surgery, [surgery] {
        auto *page = surgery->PageAs<SurgeryPage>();
        page->ScanLekarFiles();
        page->LekarGrid->setFocus();
    });
    auto *data = new widgets::LazyPage(
        [&shell, surgery](QWidget *place) { return BuildSurgeryDataPage(shell, *surgery, place); }, shell.Window());
    shell.Pages().AddPanelPage(IPageHost::Panel::SurgeryData, data,
                               [data] { data->PageAs<SurgeryDataPage>()->LekarExportyGrid->setFocus(); });
    // Both LazyPages go back to the caller.
    return {surgery, data};
}
