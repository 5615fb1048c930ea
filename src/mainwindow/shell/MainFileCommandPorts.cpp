/*
 * Answers the file commands' requests with the main form's message boxes, file dialogs, and model,
 * welcome and about dialogs, and passes the rest to the form, its link panel and the data area.
 * Questions end as Yes, No or Cancel, and a cancelled dialog gives nullopt or 0. Installing a new
 * set follows a fixed order: panels, settings, the auto-closure list, the set itself, the file
 * tree and then the modem controls. Strings go through ToQ before Qt receives them.
 */
#include "mainwindow/shell/MainFileCommandPorts.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/file/NovyChoice.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/file/TZacatekDialog.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/files/TSoubor.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QTreeWidget>

namespace {

using platform::ToQ;

} // namespace

IFileCommandPorts::Answer MainFileCommandPorts::Ask(const std::string &title, const std::string &text)
{
    return Question(ToQ(title), text);
}

// The title is whatever the window shows now, so after ShowFileCaption it includes the file's
// path.
IFileCommandPorts::Answer MainFileCommandPorts::AskWithWindowCaption(const std::string &text)
{
    return Question(m_form.windowTitle(), text);
}

void MainFileCommandPorts::Warn(const std::string &title, const std::string &text)
{
    widgets::ShowWarning(&m_form, ToQ(title), ToQ(text));
}

void MainFileCommandPorts::Inform(const std::string &title, const std::string &text)
{
    widgets::ShowInformation(&m_form, ToQ(title), ToQ(text));
}

std::string MainFileCommandPorts::MainTitle() const { return TMainForm::MainTitle(); }

// With a main title "T" and the path "a.wvt", the caption reads "T - [a.wvt]".
void MainFileCommandPorts::ShowFileCaption(const platform::Path &path)
{
    m_form.setWindowTitle(ToQ(TMainForm::MainTitle()) + QStringLiteral(" - [") + platform::PathToQ(path) +
                          QLatin1Char(']'));
}

// The dialog starts in the program folder and takes its title from the language string of
// request.TitleId. Only an existing file can be chosen.
std::optional<platform::Path> MainFileCommandPorts::AskOpenPath(const OpenRequest &request)
{
    widgets::FileDialogRequest dialog;
    dialog.title = ToQ(LoadLangString(request.TitleId));
    dialog.folder = m_form.ProgramFolder();
    dialog.filter = ToQ(request.Filter);
    dialog.defaultSuffix = QString::fromStdString(request.DefaultSuffix);
    dialog.mustExist = true;
    const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
    if (!result.accepted)
        return std::nullopt;
    return result.path;
}

// filterIndex preselects the filter, and the index the user ends on comes back with the path. The
// user is asked before an existing file is overwritten. Cancel gives nullopt.
std::optional<IFileCommandPorts::SaveChoice> MainFileCommandPorts::AskSavePath(int filterIndex)
{
    widgets::FileDialogRequest dialog;
    dialog.save = true;
    // The filter's first item saves a non-fiscal set, the second a fiscal one.
    const widgets::FileDialogStrings texts = widgets::FileDialogTextsFor(TMainForm::LanguageTexts(), "SaveDialog");
    dialog.title = texts.title;
    dialog.folder = m_form.ProgramFolder();
    dialog.filter = texts.filter;
    dialog.filterIndex = filterIndex;
    dialog.defaultSuffix = QStringLiteral("wvt");
    dialog.overwritePrompt = true;
    const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
    if (!result.accepted)
        return std::nullopt;
    return SaveChoice{result.path, result.filterIndex};
}

// The last choice is read from the registry to preset the dialog, and it is written back only when
// the dialog is accepted. The model counts as fiscal only when Fiskal is exactly 1.
std::optional<IFileCommandPorts::ModelChoice> MainFileCommandPorts::AskModel(int captionId, bool fixedChoice)
{
    platform::Registry registry;
    TNovyDialog dialog(&m_form);
    dialog.SetSelection(NovyChoice::LoadLastChoice(registry));
    dialog.setWindowTitle(ToQ(LoadLangString(captionId)));
    dialog.SetChoicesFixed(fixedChoice);
    if (m_form.RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const NovyChoice::Selection selection = dialog.Selection();
    NovyChoice::SaveChoice(registry, selection);
    return ModelChoice{NovyChoice::SelectedModelName(selection), selection.Fiskal == 1};
}

IClosureBracket &MainFileCommandPorts::Closures() { return m_form; }

IProgressDisplay &MainFileCommandPorts::ProgressDisplay() { return m_form.Progress(); }

// True while the auto-closure queue holds any entry.
bool MainFileCommandPorts::ClosureQueued() const { return !m_form.AutoClosures().Queue.empty(); }

// The hang-up button's handler runs only while the modem session has a port.
void MainFileCommandPorts::HangUpModem()
{
    LinkPanel &link = m_form.Link();
    if (link.Modem().Session().Port)
        link.ZavesitButtonClick();
}

void MainFileCommandPorts::WriteLog(const std::string &line) { WriteCommLog(line); }

IOpenFileSet &MainFileCommandPorts::Files() { return m_form; }

// Panels are updated before the settings load. A failed load only raises a warning, and the
// install goes on. The file tree is built only after the new set is installed.
void MainFileCommandPorts::InstallSet(std::unique_ptr<TSoubory> set)
{
    m_form.UpdatePanelsForFile();
    const SettingsFileResult loaded = m_form.Nastaveni().Load();
    if (!loaded.Ok)
        widgets::ShowWarning(&m_form, ToQ(TMainForm::MainTitle()), ToQ(loaded.MessageText()));
    m_form.RebuildAutoClosureList();
    m_form.SetOpenSet(std::move(set));
    m_form.BuildFileTree();
    m_form.Link().ShowModemControls();
}

void MainFileCommandPorts::ShowModelInStatusBar() { m_form.ShowModelInStatusBar(); }

// A file number with no tree node does nothing. Otherwise the node is made current and
// FileTreeChange is called for it; the cell is then selected only if the file is found.
void MainFileCommandPorts::ShowCell(int fileNumber, int row, int column)
{
    FileTreeNavigator &tree = m_form.FileTree();
    QTreeWidgetItem *node = tree.FileNode(fileNumber);
    if (node == nullptr)
        return;
    node->treeWidget()->setCurrentItem(node);
    tree.FileTreeChange(node);
    // The refused cell is the file's record and column: grid row record + 1, below the titles.
    // The record number of a table that keeps it beside the rows is no cell: its row then.
    if (const TSoubor *file = m_form.GetSoubor(fileNumber))
        m_data.SelectCellOf(*file, row + 1, column);
}

// The returned check captures this and asks the current user on each call, so it follows a change
// of user. It must not outlive these ports.
TSoubory::EditRight MainFileCommandPorts::EditRight() const
{
    return [this](int fileNumber) { return m_form.CurrentUser().CanAccessFile(fileNumber); };
}

std::string MainFileCommandPorts::StartModelCode() const { return m_form.Options().StartModelCode; }

std::string MainFileCommandPorts::ProductName() const { return TMainForm::ProductName(); }

// A cancelled welcome dialog reads as 0, the same as a Volba of 0.
int MainFileCommandPorts::AskWelcomeChoice()
{
    TZacatekDialog dialog(&m_form);
    return m_form.RunDialog(dialog) == QDialog::Accepted ? dialog.Volba : 0;
}

void MainFileCommandPorts::ShowAbout()
{
    TAboutDialog dialog(&m_form);
    m_form.RunDialog(dialog);
}

void MainFileCommandPorts::CloseWindow() { m_form.close(); }

// Yes is the default button. Any answer other than Yes or No, such as closing the box, maps to
// Cancel.
IFileCommandPorts::Answer MainFileCommandPorts::Question(const QString &title, const std::string &text)
{
    const QMessageBox::StandardButton answer = widgets::ShowMessage(
        &m_form, {QMessageBox::Question, title, ToQ(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QMessageBox::Yes});
    if (answer == QMessageBox::Yes)
        return Answer::Yes;
    return answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}
