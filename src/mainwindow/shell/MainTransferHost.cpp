/*
 * Answers the requests of the transfer, service, link-panel and online-window commands by passing
 * each one to the main window, its data area, the tool bar or the controls looked up by id. It
 * keeps no state beyond the four references it is built with. Dialogs are made on the stack as
 * children of the window and run modally, and a cancelled one gives false or nullopt. Each call
 * that shows or hides a tool-bar control ends with LayoutToolBar, so the row is placed again.
 */
#include "mainwindow/shell/MainTransferHost.h"

#include "linkforms/TKomDialog.h"
#include "mainwindow/IShellControls.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/TPridatPLUDialog.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using platform::ToQ;

// --- Shared -----------------------------------------------------------------------------------

TNastaveni &MainTransferHost::Settings()
{
    return m_form.Nastaveni();
}

const TManUser &MainTransferHost::User() const
{
    return m_form.CurrentUser();
}

void MainTransferHost::Warn(const std::string &text)
{
    // Warnings and notes carry the main title, while the read-back question below carries the
    // product name.
    widgets::ShowWarning(&m_form, ToQ(TMainForm::MainTitle()), ToQ(text));
}

void MainTransferHost::Inform(const std::string &text)
{
    widgets::ShowInformation(&m_form, ToQ(TMainForm::MainTitle()), ToQ(text));
}

// --- Send and receive -------------------------------------------------------------------------

bool MainTransferHost::CompareMode() const
{
    return m_form.Options().CompareMode;
}

TransferResults MainTransferHost::RunTransferWindow(const TransferOrder &order)
{
    // The transfer runs with the window's current settings. LastModelCode reads its model code
    // from the results of this same dialog, so that code belongs to the most recent run.
    return m_form.KomDialog()->Run(order, m_form.Nastaveni());
}

int MainTransferHost::LastModelCode() const
{
    return m_form.KomDialog()->Results().ModelCode;
}

bool MainTransferHost::AskReadBack(const std::string &text)
{
    return widgets::AskYesNo(&m_form, ToQ(TMainForm::ProductName()), ToQ(text), QMessageBox::Yes);
}

bool MainTransferHost::AskPluSendMode(bool &updateMode)
{
    TOdeslPLUDialog form(&m_form);
    // The dialog is set up for sending before it opens. updateMode is written only when the dialog
    // is accepted, so on false the caller's value stays as it was.
    form.PrepareForSend();
    if (form.exec() != QDialog::Accepted)
        return false;
    updateMode = form.UpdateMode();
    return true;
}

std::optional<ITransferHost::NewPlu> MainTransferHost::AskNewPlu(const TSoubor &plu)
{
    // Each caption is trimmed and gets a colon, so " Name " becomes "Name:". A column the file
    // lacks gives just ":".
    const auto columnLabel = [&plu](int column) {
        const TSloupec *c = plu.GetColumn(column);
        return ToQ(c ? c->Caption : std::string()).trimmed() + QStringLiteral(":");
    };
    TPridatPLUDialog form(&m_form);
    // Label i takes the caption of column i + 1, so the fourteen labels show columns 1 to 14.
    for (int i = 0; i < 14; ++i)
        form.Labels[i]->setText(columnLabel(i + 1));
    // The fifteenth field shows only when the file has more than 15 columns, and then it takes
    // column 15's caption. A file with exactly 15 columns hides it.
    const bool withPrice = plu.ColumnCount() > 15;
    form.Labels[14]->setVisible(withPrice);
    form.Edits[14]->setVisible(withPrice);
    if (withPrice)
        form.Labels[14]->setText(columnLabel(15));
    // Fields 0, 2 and 3 start at "0" and field 1 starts empty each time the dialog opens.
    form.Edits[0]->setText(QStringLiteral("0"));
    form.Edits[1]->clear();
    form.Edits[2]->setText(QStringLiteral("0"));
    form.Edits[3]->setText(QStringLiteral("0"));
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    NewPlu typed;
    // The number of cells comes from NewPlu, and cell i takes the text of edit i. The price comes
    // from the dialog's PriceText.
    for (size_t i = 0; i < typed.Cells.size(); ++i)
        typed.Cells[i] = platform::FromQ(form.Edits[i]->text());
    typed.Price = form.PriceText();
    return typed;
}

void MainTransferHost::SelectFileNode(int fileNumber)
{
    m_form.FileTree().SelectFileNode(fileNumber);
}

bool MainTransferHost::GridShows(const TSoubor &file) const
{
    return m_data.ShowsTableOf(file);
}

std::string MainTransferHost::GridColumnTitle(const TSoubor &file, int column) const
{
    return m_data.ColumnTitle(file, column);
}

void MainTransferHost::SelectGridCell(const TSoubor &file, int gridRow, int gridColumn)
{
    m_data.SelectCellOf(file, gridRow, gridColumn);
}

void MainTransferHost::CloseCellEditor()
{
    m_form.TableEditor().Edit.CloseCellEditor();
}

int MainTransferHost::CurrentRecord() const
{
    return m_data.CurrentRecord();
}

// --- Service commands -------------------------------------------------------------------------

namespace {

// The path chosen in a file dialog of the main window's texts; nullopt when cancelled.
std::optional<platform::Path> ChosenPath(QWidget &window, const char *dialog, widgets::FileDialogRequest request)
{
    // Each request's title and filter come from the window's language texts under the dialog's
    // name, so the callers set only the folder, suffix and checks.
    const widgets::FileDialogStrings texts = widgets::FileDialogTextsFor(TMainForm::LanguageTexts(), dialog);
    request.title = texts.title;
    request.filter = texts.filter;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(&window, request);
    if (!chosen.accepted)
        return std::nullopt;
    return chosen.path;
}

} // namespace

std::optional<platform::Path> MainTransferHost::AskDumpFile()
{
    widgets::FileDialogRequest request;
    request.save = true;
    // The memory dump is saved in the program folder with the suffix "hex", and the user is asked
    // before an existing file is overwritten.
    request.folder = m_form.ProgramFolder();
    request.defaultSuffix = QStringLiteral("hex");
    request.overwritePrompt = true;
    return ChosenPath(m_form, "SaveRAMDialog", request);
}

std::optional<platform::Path> MainTransferHost::AskRawFile()
{
    widgets::FileDialogRequest request;
    request.defaultSuffix = QStringLiteral("mot");
    // The raw file is opened, so only an existing file is accepted.
    request.mustExist = true;
    return ChosenPath(m_form, "OpenMOTDialog", request);
}

// --- Link panel -------------------------------------------------------------------------------

void MainTransferHost::ShowModemPanel(bool modem)
{
    m_toolBar.ModemPanel()->setVisible(modem);
    // The modem's menu items follow the panel's visibility, so the menu and the bar show the same
    // commands.
    for (ActionId id : {ActionId::ModemSepMenu, ActionId::VolatMenu, ActionId::ZavesitMenu})
        m_controls.Action(id).setVisible(modem);
    m_toolBar.LayoutToolBar();
}

void MainTransferHost::ShowModemView(const ModemStateView &view)
{
    m_toolBar.ModemLabel()->setText(ToQ(view.Text));
    // The menu action and the tool button are enabled together, so dialling and hanging up are
    // offered alike by both.
    m_controls.Action(ActionId::VolatMenu).setEnabled(view.DialEnabled);
    m_controls.Button(ButtonId::VolatButton).setEnabled(view.DialEnabled);
    m_controls.Action(ActionId::ZavesitMenu).setEnabled(view.HangUpEnabled);
    m_controls.Button(ButtonId::ZavesitButton).setEnabled(view.HangUpEnabled);
    // The description panel may change the row's width, so the bar is placed again after it.
    m_toolBar.ModemPopisPanel()->setVisible(view.PopisVisible);
    m_toolBar.LayoutToolBar();
}

void MainTransferHost::SetStornoButtonVisible(bool visible)
{
    m_controls.Button(ButtonId::ModemStornoButton).setVisible(visible);
    m_toolBar.LayoutToolBar();
}

void MainTransferHost::ShowConnectionIndex(int index)
{
    // Only the combo's index is set here. Applying the connection is the separate
    // ApplyCurrentConnection call.
    m_toolBar.PripojeniCombo()->setCurrentIndex(index);
}

void MainTransferHost::ApplyCurrentConnection()
{
    m_form.ApplyCurrentConnection();
}

bool MainTransferHost::AnyOnlineWindowOpen() const
{
    return m_form.Online().AnyOnlineWindowOpen();
}

// --- Online windows ---------------------------------------------------------------------------

ModemSession &MainTransferHost::Modem() { return m_form.Link().Modem().Session(); }

void MainTransferHost::SetOnlineMenuChecked(int window, bool checked)
{
    // Only online windows 1 to 4 have menu items, so any other number is ignored.
    if (window >= 1 && window <= 4)
        m_controls.Action(OnlineMenuItem(window)).setChecked(checked);
}

bool MainTransferHost::BarcodeTargetReady() const
{
    return m_form.Barcode().TargetReady();
}

void MainTransferHost::StartBarcodeReader()
{
    m_form.Barcode().Start();
}

void MainTransferHost::StopBarcodeReader()
{
    m_form.Barcode().Stop();
}

QRect MainTransferHost::WorkArea() const
{
    // The window layout gives the area, so a screen set for a test replaces the real one.
    return m_form.WindowLayout().WorkArea(m_form);
}
