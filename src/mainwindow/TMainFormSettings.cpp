// The settings command and the barcode reader of the main window.

#include "mainwindow/TMainForm.h"

#include "link/BarcodeBurst.h"
#include "link/TPort.h"
#include "linkforms/TNastaveniDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "mainwindow/editing/BarcodeRows.h"
#include "model/editing/RowCommands.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

using platform::ToQ;

// How long the status bar says that a scanned code found no room.
constexpr int kTableFullMessageMs = 5000;
// UI string: a scanned code that no row has, while the table holds its maximum of rows.
constexpr int TableFullStringId = 1980;

// Names of the data set's copies in the language now chosen: the new PLU and the journal
// copies (the copy of the long PLU names keeps the name the model gave it).
void NameCopies(TSoubory &set)
{
    const std::pair<int, int> names[] = {
        {TSoubory::CopyNewPlu, 222},
        {TSoubory::CopyJournalDepartments, 430},
        {TSoubory::CopyJournalPlu, 223},
        {TSoubory::CopyJournalLinkPlu, 224},
        {TSoubory::CopyJournalClerks, 431},
        {TSoubory::CopyJournalTenders, 432},
        {TSoubory::CopyJournalCurrencies, 433},
        {TSoubory::CopyJournalVat, 225},
    };
    for (const auto &[copy, id] : names)
        if (TSoubor *file = set.NamedCopy(copy))
            file->Name = LoadLangString(id); // ui: 222-225, 430-433
}

} // namespace

void TMainForm::CreateSettingsCommand()
{
    m_nastaveniDialog = new TNastaveniDialog(this);
    auto editors = std::make_shared<LinkEditors>(m_nastaveniDialog);
    // A link test over a modem dials and hangs up the main window's own modem connection.
    editors->SetModemLink([this](const TNastaveni &settings) { m_modem->DialModem(settings, false, true); },
                          [this] { m_modem->HangUpModem(); });
    m_linkEditors = editors;
    m_nastaveniDialog->Editors = m_linkEditors.get();
    m_settingsCommand = [this] { NastaveniMenuClick(); };
    UpdateCommandEnabling();
    connect(m_timers.at(TimerId::BCRTimer), &QTimer::timeout, this, &TMainForm::BCRTimerTimer);
    m_pageHooks.Barcode.TargetReady = [this] { return BarcodeTargetReady(); };
    m_pageHooks.Barcode.Start = [this] { StartBarcodeReader(); };
    m_pageHooks.Barcode.Stop = [this] { StopBarcodeReader(); };
}

// --- Settings -------------------------------------------------------------------------------

void TMainForm::NastaveniMenuClick()
{
    AutoClosureBracket bracket(*this);
    TNastaveniDialog &dialog = *m_nastaveniDialog;
    dialog.ApplyUserRights(CurrentUser().HasRight(UserRight::Settings));
    StopBarcodeReader();
    dialog.JazykCombo->setCurrentIndex(LangBaseToIndex(Language::Current().Base()));
    dialog.LoadFromNastaveni(m_nastaveni);
    dialog.PageControl->setCurrentIndex(0);
    try {
        if (RunDialog(dialog) == QDialog::Accepted) {
            dialog.SaveToNastaveni(m_nastaveni);
            RebuildAutoClosureList();
            ApplyCurrentConnection();
            const SettingsFileResult saved = m_nastaveni.Save();
            if (!saved.Ok)
                widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(saved.MessageText()));
            const int base = LangIndexToBase(dialog.JazykCombo->currentIndex());
            if (base != Language::Current().Base())
                ApplyChangedLanguage(base);
        }
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
    }
    if (BarcodeTargetReady())
        StartBarcodeReader();
    ShowModemControls();
}

void TMainForm::ApplyChangedLanguage(int base)
{
    ApplyLanguage(base);
    WriteLanguageBase();
    if (!m_openSet)
        return;
    try {
        m_openSet->LoadDescriptions();
    } catch (const std::exception &e) {
        // The texts read before the damaged line stay; the rest of the change goes on.
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
    }
    UpdateTransferCaptions();
    NameCopies(*m_openSet);
    m_openSet->ApplyModelKeyFunctions();
    UpdatePanelsForFile();
    BuildFileTree();
}

// --- Barcode reader -------------------------------------------------------------------------

bool TMainForm::BarcodeReaderRunning() const { return m_barcodePort != nullptr && m_timers.at(TimerId::BCRTimer)->isActive(); }

bool TMainForm::BarcodeTargetReady() const
{
    if (m_barcodePortConflict)
        return false;
    if (m_onlinePlu.Visible && m_onlinePlu.Visible())
        return true;
    return CurrentFile != nullptr && BarcodeRows::IsPluTable(CurrentFile->Number);
}

void TMainForm::StartBarcodeReader()
{
    QTimer *timer = m_timers.at(TimerId::BCRTimer);
    // A reader on the register link's port would take the port from the register.
    if (!m_nastaveni.BCR || timer->isActive() || m_barcodePortConflict)
        return;
    StopBarcodeReader();
    auto port = std::make_unique<TPort>();
    try {
        port->Open(m_nastaveni, PortKindBarcode);
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
        return;
    }
    m_barcodePort = std::move(port);
    timer->start();
}

void TMainForm::StopBarcodeReader()
{
    m_timers.at(TimerId::BCRTimer)->stop();
    if (m_barcodePort)
        m_barcodePort->Close();
    m_barcodePort.reset();
}

void TMainForm::BCRTimerTimer()
{
    if (!m_barcodePort || !m_barcodePort->IsOpen())
        return;
    try {
        std::string code = BarcodeBurst::StripLeadingZeros(BarcodeBurst::Read(*m_barcodePort));
        if (!code.empty() && m_onlinePlu.TakeCode && m_onlinePlu.TakeCode(code))
            code.clear();
        if (!code.empty() && CurrentFile != nullptr && BarcodeRows::IsPluTable(CurrentFile->Number))
            PutScannedCode(code);
    } catch (const std::exception &e) {
        // A reader that fails stays off until it is started again.
        StopBarcodeReader();
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
        return;
    }
    if (!BarcodeTargetReady())
        StopBarcodeReader();
}

void TMainForm::PutScannedCode(const std::string &code)
{
    TSoubor &file = *CurrentFile;
    const GridCoordinates::Cell current = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
    if (const int row = BarcodeRows::FindRow(file, code); row >= 0) {
        SelectGridCell(row + 1, current.Column >= 0 ? current.Column : 1);
        return;
    }
    const int gridRow = std::max(0, current.Row);
    // As the insert command: a new record after the current one, appended to an empty table.
    const int index = std::clamp(gridRow, 0, file.RowCount());
    file.GridRow = gridRow;
    file.GridColumn = 1;
    if (!RowCommands::Insert(file, gridRow)) {
        // The table is full: nothing is overwritten, the code is only reported.
        std::string text = LoadLangString(TableFullStringId);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, code);
        statusBar()->showMessage(ToQ(text), kTableFullMessageMs);
        return;
    }
    file.GridRow = index + 1;
    file.Row(index).SetCell(1, code);
    if (file.Number == RegisterFile::Plu)
        WriteCommLog("PLU Pridavam radek " + std::to_string(index + 1));
    if (m_openSet)
        m_openSet->Modified = true;
    ShowFile();
}
