/*
 * Answers the barcode, settings, language and closure-timer host interfaces by forwarding each
 * call to the main form, its data area or its tool bar. It holds only references and keeps no
 * state of its own. Both Settings overloads return the form's one TNastaveni: the const overload
 * serves the barcode reader and the mutable one serves the settings command.
 */
#include "mainwindow/shell/MainSettingsHost.h"

#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"

#include <QFrame>
#include <QStatusBar>

IOpenFileSet &MainSettingsHost::Files() { return m_form; }

IUserMessages &MainSettingsHost::Messages() { return m_form.UserMessages(); }

const TNastaveni &MainSettingsHost::Settings() const { return m_form.Nastaveni(); }

// Copies the grid's current cell into the interface's Cell, row first and then column.
IBarcodeHost::Cell MainSettingsHost::CurrentCell() const
{
    const GridCoordinates::Cell cell = m_data.CurrentCell();
    return {cell.Row, cell.Column};
}

void MainSettingsHost::SelectCell(int gridRow, int gridColumn) { m_data.SelectCell(gridRow, gridColumn); }

void MainSettingsHost::ShowStatusMessage(const std::string &text, int milliseconds)
{
    m_form.statusBar()->showMessage(platform::ToQ(text), milliseconds);
}

IClosureBracket &MainSettingsHost::Closures() { return m_form; }

TNastaveni &MainSettingsHost::Settings() { return m_form.Nastaveni(); }

bool MainSettingsHost::UserMayEditSettings() const
{
    return m_form.CurrentUser().HasRight(UserRight::Settings);
}

int MainSettingsHost::RunDialog(QDialog &dialog) { return m_form.RunDialog(dialog); }

// Rebuilds the form's automatic closure list first, then applies the current connection.
void MainSettingsHost::ApplySettings()
{
    m_form.RebuildAutoClosureList();
    m_form.ApplyCurrentConnection();
}

void MainSettingsHost::ShowModemControls() { m_form.Link().ShowModemControls(); }

int MainSettingsHost::LanguageBase() const { return Language::Current().Base(); }

void MainSettingsHost::ChangeLanguage(int base) { m_form.Language().Change(base); }

ModemSession &MainSettingsHost::Modem() { return m_form.Link().Modem().Session(); }

void MainSettingsHost::DialModem(const TNastaveni &settings)
{
    m_form.Link().Modem().DialModem(settings, false, true);
}

void MainSettingsHost::HangUpModem() { m_form.Link().Modem().HangUpModem(); }

bool MainSettingsHost::ReadRamMode() const { return m_form.Options().ReadRamMode; }

// For a set with FileName "a.dat", the title is the main title followed by " - [a.dat]". With no
// open set, or an empty file name, the main title stands alone.
void MainSettingsHost::ShowCaption()
{
    QString caption = platform::ToQ(TMainForm::MainTitle());
    const TSoubory *set = m_form.OpenSet();
    if (set != nullptr && !set->FileName.empty())
        caption += QStringLiteral(" - [") + QString::fromStdString(set->FileName) + QLatin1Char(']');
    // The title stands alone: the desktop would append an application display name to the title
    // of every window, so none is set.
    m_form.setWindowTitle(caption);
}

// The :: prefix calls the free function of the same name, not this member, which would otherwise
// call itself.
void MainSettingsHost::RegisterLanguageWindows()
{
    ::RegisterLanguageWindows();
}

// Relays out the tool bar because new captions change button widths, then redraws the modem state
// from the session's current state.
void MainSettingsHost::LanguageApplied()
{
    m_toolBar.LayoutToolBar();
    LinkPanel &link = m_form.Link();
    link.ShowModemState(link.Modem().Session().State, false);
}

void MainSettingsHost::ShowSetTexts()
{
    m_form.UpdateTransferCaptions();
    m_form.UpdatePanelsForFile();
    m_form.BuildFileTree();
}

AutoClosureList &MainSettingsHost::AutoClosures() { return m_form.AutoClosures(); }

bool MainSettingsHost::SetOpen() const { return m_form.OpenSet() != nullptr; }

// isVisibleTo checks visibility relative to the form, so it reports a shown indicator even while
// the form itself is hidden.
bool MainSettingsHost::IndicatorShown() const { return m_toolBar.AutoUzavPanel()->isVisibleTo(&m_form); }

void MainSettingsHost::ShowIndicator(bool shown)
{
    m_toolBar.ShowAutoClosureIndicator(shown);
}
