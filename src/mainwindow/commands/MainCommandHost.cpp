#include "mainwindow/commands/MainCommandHost.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"

#include <QFrame>
#include <QStatusBar>
#include <QTableView>

IOpenFileSet &MainCommandHost::Files() { return m_form; }

IUserMessages &MainCommandHost::Messages() { return m_form.UserMessages(); }

const TNastaveni &MainCommandHost::Settings() const { return m_form.m_nastaveni; }

bool MainCommandHost::PortConflict() const { return m_form.m_barcodePortConflict; }

IBarcodeHost::Cell MainCommandHost::CurrentCell() const
{
    const GridCoordinates::Cell cell = m_form.m_fileModel->Grid().FromIndex(m_form.m_dataGrid->currentIndex());
    return {cell.Row, cell.Column};
}

void MainCommandHost::SelectCell(int gridRow, int gridColumn) { m_form.SelectGridCell(gridRow, gridColumn); }

void MainCommandHost::ShowStatusMessage(const std::string &text, int milliseconds)
{
    m_form.statusBar()->showMessage(platform::ToQ(text), milliseconds);
}

IClosureBracket &MainCommandHost::Closures() { return m_form; }

TNastaveni &MainCommandHost::Settings() { return m_form.m_nastaveni; }

bool MainCommandHost::UserMayEditSettings() const { return CurrentUser.HasRight(UserRight::Settings); }

int MainCommandHost::RunDialog(QDialog &dialog) { return m_form.RunDialog(dialog); }

void MainCommandHost::ApplySettings()
{
    m_form.RebuildAutoClosureList();
    m_form.ApplyCurrentConnection();
}

void MainCommandHost::ShowModemControls() { m_form.ShowModemControls(); }

int MainCommandHost::LanguageBase() const { return ::LanguageBase; }

void MainCommandHost::ChangeLanguage(int base) { m_form.m_language->Change(base); }

void MainCommandHost::DialModem(const TNastaveni &settings) { m_form.m_modem->DialModem(settings, false, true); }

void MainCommandHost::HangUpModem() { m_form.m_modem->HangUpModem(); }

bool MainCommandHost::ReadRamMode() const { return m_form.m_options.ReadRamMode; }

void MainCommandHost::ShowCaption()
{
    QString caption = platform::ToQ(TMainForm::MainTitle());
    const TSoubory *set = m_form.OpenSet();
    if (set != nullptr && !set->FileName.empty())
        caption += QStringLiteral(" - [") + QString::fromStdString(set->FileName) + QLatin1Char(']');
    // The title stands alone: the desktop would append an application display name to the title
    // of every window, so none is set.
    m_form.setWindowTitle(caption);
}

void MainCommandHost::LanguageApplied()
{
    m_form.LayoutToolBar();
    m_form.ShowModemState(ModemState, false);
}

void MainCommandHost::ShowSetTexts()
{
    m_form.UpdateTransferCaptions();
    m_form.UpdatePanelsForFile();
    m_form.BuildFileTree();
}

AutoClosureList &MainCommandHost::AutoClosures() { return m_form.m_autoClosures; }

bool MainCommandHost::SetOpen() const { return m_form.OpenSet() != nullptr; }

bool MainCommandHost::IndicatorShown() const { return m_form.m_autoUzavPanel->isVisibleTo(&m_form); }

void MainCommandHost::ShowIndicator(bool shown)
{
    m_form.m_autoUzavPanel->setVisible(shown);
    m_form.LayoutToolBar();
}
