// The file tree of the main window, and the wiring of the data area: the shown file's view, the
// pages and the print commands.

#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/TableExchange.h"
#include "widgets/FlowLayout.h"
#include "widgets/LanguageWindows.h"
#include "widgets/Mnemonics.h"
#include "widgets/ToolIcons.h"
#include "widgets/WindowWidths.h"

#include "mainwindow/shell/MainCommandHost.h"
#include "mainwindow/MainShellControls.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/table/ReportFiller.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using platform::ToQ;

// Commands that a file's table allows and that BuildFileTree enables once a set is open.
const CommandControl kSetCommands[] = {
    ActionId::UlozitMenu,   ActionId::UlozitJakoMenu,  ActionId::ImportMenu,        ActionId::NacistVseMenu,
    ActionId::OdeslatVseMenu, ActionId::FinOLMenu,     ActionId::ZurnalOLMenu,      ActionId::PluOLMenu,
    ActionId::StolyOLMenu,  ActionId::PopisMenu,       ButtonId::UlozitButton,      ButtonId::ImportButton,
    ButtonId::NacistRAMButton, ButtonId::NacistVseButton, ButtonId::OdeslatVseButton,
};

} // namespace

// The order of construction matters. m_shellControls and the report filler come first.
// m_commandHost must exist before ShownFileView, PrintCommands, DefaultsCommands and
// FileTreeNavigator, because each of them is given *m_commandHost. m_pageHooks gets its report
// filler before ShownFileView receives those hooks.
void TMainForm::CreateTableView()
{
    // BuildFileTree and the Set…Command methods change the enabled and visible state of commands
    // through this object, which wraps m_actions and m_buttons.
    m_shellControls = std::make_unique<MainShellControls>(*this, m_actions, m_buttons);
    m_pageHooks.SetReportFiller(MakeReportFiller());
    m_commandHost = std::make_unique<MainCommandHost>(*this, *m_data);
    m_shownFile = std::make_unique<ShownFileView>(*m_data, m_pageHooks, *m_commandHost);
    m_print = std::make_unique<PrintCommands>(*m_commandHost);
    m_defaults = std::make_unique<DefaultsCommands>(*m_commandHost);

    m_fileTreeNavigator = std::make_unique<FileTreeNavigator>(*m_fileTree, *m_commandHost);
}

// --- Building the tree ----------------------------------------------------------------------

void TMainForm::BuildFileTree()
{
    // The start page is shown before the tree is cleared and refilled.
    m_data->ShowStartPage();
    WriteCommLog("Obnovuji seznam souboru");
    // The file name is a path of the file system (UTF-8), the title a UI text.
    QString caption = ToQ(MainTitle());
    // The file name is added in brackets only when a set is open and its name is not empty. For
    // example, a set stored as shop.dat gives the title followed by " - [shop.dat]".
    if (m_openSet && !m_openSet->FileName.empty())
        caption += QStringLiteral(" - [") + QString::fromStdString(m_openSet->FileName) + QLatin1Char(']');
    setWindowTitle(caption);
    ShowModelInStatusBar();
    // The controls in kSetCommands are first given the state (true, false). The description menu
    // is then set again to (true, true), followed by the model's conversion menus. A later call
    // for the same control overrides the earlier one.
    for (CommandControl control : kSetCommands)
        m_shellControls->ApplyCommandState(control, true, false);
    m_shellControls->ApplyCommandState(ActionId::PopisMenu, true, true);
    if (m_openSet)
        for (const auto &[id, visible] : FileTreeBuilder::ConversionMenus(m_openSet->ModelName))
            m_shellControls->ApplyCommandState(id, visible, true);

    // The shown file is cleared before the files are released, so the grid is not left pointing at
    // a released file.
    m_data->SetShownFile(nullptr);
    // A model conversion may have rebuilt the files the grid shows.
    m_data->ReleaseFiles();
    // With no open set, the tree stays empty, only the mnemonics are marked again, and the four
    // online menus keep the state set in the loop above.
    m_fileTreeNavigator->Clear();
    WriteCommLog("Naplnuji strom");
    if (!m_openSet) {
        widgets::MarkMenuMnemonics(*this);
        WriteCommLog("Seznam souboru obnoven");
        return;
    }

    // The layout depends on the set, m_treeUser and the journal-only option. It fills the tree and
    // also sets the visibility of the four online menus.
    const FileTreeLayout layout = FileTreeBuilder::Build(*m_openSet, m_treeUser, m_options.JournalOnly);
    m_shellControls->ApplyCommandState(ActionId::FinOLMenu, layout.FinOLVisible, true);
    m_shellControls->ApplyCommandState(ActionId::ZurnalOLMenu, layout.ZurnalOLVisible, true);
    m_shellControls->ApplyCommandState(ActionId::PluOLMenu, layout.PluOLVisible, true);
    m_shellControls->ApplyCommandState(ActionId::StolyOLMenu, layout.StolyOLVisible, true);

    m_fileTreeNavigator->Fill(layout);
    // Names cut at the stored width widen the tree, up to a third of the window.
    widgets::FitTreeToNames(*m_fileTree, *m_fileSplitter);
    WriteCommLog("Strom naplnen");
    // FillDescriptions runs on the open set only after the tree has been filled.
    if (m_openSet)
        m_pageHooks.FillDescriptions(*m_openSet);
    m_fileTree->update();
    // The items of the model and the rights are shown now; the marked letters follow them.
    widgets::MarkMenuMnemonics(*this);
    WriteCommLog("Seznam souboru obnoven");
}

// --- The shown file and its pages ---------------------------------------------------------

void TMainForm::ShowFile()
{
    m_shownFile->ShowFile();
}

// The sources are getters, so the pages read the open set, the registry switch and the language
// base at the moment they need them. PageBuilt applies the icons and shown controls to any page
// made after start-up, using the language and ReadRamMode as they are at that call.
void TMainForm::CreateSysFlagPages()
{
    SysFlagPages::Sources sources;
    sources.Set = [this] { return m_openSet.get(); };
    sources.ShowRawGrid = [this] { return m_nastaveni.Registry; };
    sources.LanguageBase = [] { return Language::Current().Base(); };
    // A page built after the start gets what the start gave the window's other controls.
    sources.PageBuilt = [this](QWidget &page) {
        widgets::ApplyToolIcons(page);
        widgets::ApplyShownControls(page, widgets::LanguageRules(Language::Current().Base(), m_options.ReadRamMode));
    };
    SysFlagPages::Commands commands;
    // Each command reaches m_transfers, m_tableExchange or m_defaults through this. Those objects
    // only have to exist when a command runs, not when this function runs.
    commands.Run = [this](const std::function<void()> &command) { RunCommand(command); };
    commands.Read = [this] { m_transfers->NacistButtonClick(); };
    commands.Send = [this] { m_transfers->OdeslatButtonClick(); };
    commands.ImportCSV = [this] { m_tableExchange->ImportCSVButtonClick(); };
    commands.ExportCSV = [this] { m_tableExchange->ExportCSVButtonClick(); };
    commands.F21Init = [this] { m_transfers->F21InitButtonClick(); };
    commands.F14AktCas = [this] { m_defaults->F14AktCasButtonClick(); };
    // The page passes its file number, so a single DefaultsCommands method serves the default
    // button of every page.
    commands.Defaults = [this](int fileNumber) { m_defaults->PageVychoziButtonClick(fileNumber); };
    m_sysFlags = std::make_unique<SysFlagPages>(*m_shownFile, std::move(sources), std::move(commands));
}

void TMainForm::CreateFlashPages()
{
    m_flash = std::make_unique<FlashPages>(*m_shownFile, *m_commandHost);
}

void TMainForm::CreateKeyboardPage()
{
    // As with the sys-flag pages, these commands look up m_transfers, m_defaults and
    // m_tableExchange only when they run.
    KeyboardPage::Commands commands;
    commands.Read = [this] { m_transfers->NacistButtonClick(); };
    commands.Send = [this] { m_transfers->OdeslatButtonClick(); };
    commands.DefaultKeyboard = [this] { m_defaults->KlavVychoziButtonClick(); };
    commands.ImportCSV = [this] { m_tableExchange->ImportCSVButtonClick(); };
    commands.ExportCSV = [this] { m_tableExchange->ExportCSVButtonClick(); };
    m_keyboardCommands = std::make_unique<KeyboardPageCommands>(*m_shownFile, *m_commandHost, std::move(commands));
}

// --- Printing -------------------------------------------------------------------------------

void TMainForm::CreatePrintCommands()
{
    // The print button is placed in the data area's tool row. Both the button and the TiskMenu
    // action reach TiskMenuClick through RunCommand.
    QToolButton *button = AddToolButton(ButtonId::TiskButton, &m_data->ToolStrip());
    m_data->ToolRow().addWidget(button);
    connect(button, &QToolButton::clicked, this, [this] { RunCommand([this] { m_print->TiskMenuClick(); }); });

    QAction *tisk = m_actions.at(ActionId::TiskMenu);
    tisk->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(tisk, &QAction::triggered, this, [this] { RunCommand([this] { m_print->TiskMenuClick(); }); });
    // Until a table with rows is shown.
    tisk->setEnabled(false);
    // The button follows the menu action and also starts disabled.
    button->setEnabled(false);

    // Unlike the main print command, the two PLU print actions call PrintCommands directly,
    // without RunCommand.
    connect(m_actions.at(ActionId::TiskPLU1Menu), &QAction::triggered, this,
            [this] { m_print->TiskPLU1MenuClick(); });
    connect(m_actions.at(ActionId::TiskPLU2Menu), &QAction::triggered, this,
            [this] { m_print->TiskPLU2MenuClick(); });
}

// After PrintCommands takes the two callbacks, the enabled state of the two PLU print actions is
// read back from it.
void TMainForm::SetPrintCommands(std::function<void()> printTable, std::function<void()> printLabels)
{
    m_print->SetCommands(std::move(printTable), std::move(printLabels));
    m_actions.at(ActionId::TiskPLU1Menu)->setEnabled(m_print->HasTablePrint());
    m_actions.at(ActionId::TiskPLU2Menu)->setEnabled(m_print->HasLabelPrint());
    const TSoubor *shown = m_data->ShownFile();
    // When no file is shown, the main print command and button keep the state they had.
    if (shown == nullptr)
        return;
    // The shown table decides as it did before the commands came.
    const bool rows = shown->RowCount() >= 1;
    m_shellControls->ApplyCommandState(ActionId::TiskMenu, rows, false);
    m_shellControls->ApplyCommandState(ButtonId::TiskButton, rows, false);
}

// When the std::function is empty it converts to false and the menu is disabled; any stored
// callable enables the menu. The card reader applies the same rule to its menu and button, and the
// journal import to its button only.
void TMainForm::SetClosureArchiveCommand(std::function<void()> command)
{
    m_closureArchive = std::move(command);
    m_actions.at(ActionId::UzaverkyMenu)->setEnabled(static_cast<bool>(m_closureArchive));
}

void TMainForm::SetCardReaderCommand(std::function<void()> command)
{
    m_cardReader = std::move(command);
    m_actions.at(ActionId::MMCReaderMenu)->setEnabled(static_cast<bool>(m_cardReader));
    m_buttons.at(ButtonId::MMCReaderButton)->setEnabled(static_cast<bool>(m_cardReader));
}

void TMainForm::SetJournalImportCommand(std::function<void()> command)
{
    m_journalImport = std::move(command);
    m_buttons.at(ButtonId::Zurnal5Button)->setEnabled(static_cast<bool>(m_journalImport));
}
