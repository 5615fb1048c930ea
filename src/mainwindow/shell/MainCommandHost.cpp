/*
 * Answers the host interfaces of the shown file's commands by passing each call on to the main
 * form or to the data area. The data area handles the shown table, the node name, the start page
 * and focus. The form handles controls, menus, dialogs, settings, rights and the online windows.
 * The form itself is returned as the open file set, the closure bracket and the keyboard zoom.
 * Dialogs run through the form's RunDialog, and a cancelled choice comes back as an empty
 * optional.
 */
#include "mainwindow/shell/MainCommandHost.h"

#include "keyboardforms/TModelDialog.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/GridEditorPanel.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QMenu>
#include <QToolButton>

using platform::ToQLines;

IOpenFileSet &MainCommandHost::Files()
{
    return m_form;
}

IClosureBracket &MainCommandHost::Closures()
{
    return m_form;
}

void MainCommandHost::RunCommand(const std::function<void()> &command)
{
    m_form.Controls().RunCommand(command);
}

IUserMessages &MainCommandHost::Messages()
{
    return m_form.UserMessages();
}

// Fills the defaults' shared model dialog with one row per caption, in the captions' order, and
// marks preselected as the starting row. Any result other than Accepted gives nullopt; otherwise
// the row the dialog reports as selected is returned.
std::optional<int> MainCommandHost::ChooseVariant(const std::vector<std::string> &captions, int preselected)
{
    QStringList rows;
    for (const std::string &caption : captions)
        rows << platform::ToQ(caption);
    TModelDialog &dialog = *m_form.Defaults().ModelDialog();
    dialog.SetVariants(rows);
    dialog.SelectRow(preselected);
    if (m_form.RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedRow();
}

void MainCommandHost::CloseCellEditor()
{
    m_form.TableEditor().Edit.CloseCellEditor();
}

IProgressDisplay &MainCommandHost::Progress()
{
    return m_form.Progress();
}

void MainCommandHost::ApplyAvailability(const CommandAvailability &availability)
{
    m_form.Controls().ApplyAvailability(availability);
}

bool MainCommandHost::JournalOnly() const
{
    return m_form.Options().JournalOnly;
}

TNastaveni &MainCommandHost::Settings()
{
    return m_form.Nastaveni();
}

// Only the current user's Flash right decides, and it is read anew on every call.
bool MainCommandHost::MayUploadFirmware() const
{
    return m_form.CurrentUser().HasRight(UserRight::Flash);
}

// Title and filter come from the language texts under "OpenMOTDialog". The file must exist, and
// "mot" is the default suffix. A cancelled dialog gives nullopt.
std::optional<platform::Path> MainCommandHost::ChooseFirmwareFile()
{
    const widgets::FileDialogStrings texts =
        widgets::FileDialogTextsFor(TMainForm::LanguageTexts(), "OpenMOTDialog");
    widgets::FileDialogRequest request;
    request.title = texts.title;
    request.filter = texts.filter;
    request.defaultSuffix = QStringLiteral("mot");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(&m_form, request);
    if (!chosen.accepted)
        return std::nullopt;
    return chosen.path;
}

// Warn, Inform and AskYes all title their box with the main title and turn both strings into Qt
// text through ToQLines. AskYes makes Yes the default button.
void MainCommandHost::Warn(const std::string &text)
{
    widgets::ShowWarning(&m_form, ToQLines(TMainForm::MainTitle()), ToQLines(text));
}

void MainCommandHost::Inform(const std::string &text)
{
    widgets::ShowInformation(&m_form, ToQLines(TMainForm::MainTitle()), ToQLines(text));
}

bool MainCommandHost::AskYes(const std::string &text)
{
    return widgets::AskYesNo(&m_form, ToQLines(TMainForm::MainTitle()), ToQLines(text), QMessageBox::Yes);
}

IKeyboardZoom &MainCommandHost::Zoom()
{
    return m_form;
}

// The runner captures this host, so it must not be called once the host is gone.
std::function<int(QDialog &)> MainCommandHost::DialogRunner() const
{
    return [this](QDialog &dialog) { return m_form.RunDialog(dialog); };
}

void MainCommandHost::ShowPluPrintMenu()
{
    // The menu opens at the print button's bottom-left corner, mapped to global coordinates, so it
    // drops down under the button.
    const QToolButton &button = m_form.Controls().Button(ButtonId::TiskButton);
    m_form.Controls().PopupMenu(*m_form.Menus().TiskPluMenu(), button.mapToGlobal(QPoint(0, button.height())));
}

IShellControls &MainCommandHost::Controls()
{
    return m_form.Controls();
}

ShownFileView &MainCommandHost::View()
{
    return m_form.FileView();
}

TablePageHooks &MainCommandHost::Pages()
{
    return m_form.PageHooks();
}

TSoubory *MainCommandHost::OpenSet() const
{
    return m_form.OpenSet();
}

bool MainCommandHost::Closing() const
{
    return m_form.Closing();
}

// The file goes to the data area, not to the form; updating the panels for it is the separate
// UpdatePanelsForFile call.
void MainCommandHost::SetCurrentFile(TSoubor *file)
{
    m_data.SetShownFile(file);
}

void MainCommandHost::UpdatePanelsForFile()
{
    m_form.UpdatePanelsForFile();
}

void MainCommandHost::ShowStartPage()
{
    m_data.ShowStartPage();
}

void MainCommandHost::EnableTableMenu(bool on)
{
    m_form.Menus().TabulkaMenu()->setEnabled(on);
}

void MainCommandHost::ShowNodeName(const std::string &caption)
{
    m_data.ShowName(caption);
}

void MainCommandHost::ShowFileTable(bool description)
{
    m_data.ShowFileTable(description);
}

void MainCommandHost::FocusShownData()
{
    m_data.FocusShownData();
}

bool MainCommandHost::FocusShownTable()
{
    return m_data.FocusTable();
}

void MainCommandHost::OpenOnlineWindow(int window)
{
    m_form.OpenOnlineWindow(window);
}
