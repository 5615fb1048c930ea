#include "mainwindow/TMainForm.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "linkforms/TNastaveniDialog.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/ConnectionSwitch.h"
#include "mainwindow/shell/MainCommandHost.h"
#include "mainwindow/ProgramVersion.h"
#include "mainwindow/StartDispatcher.h"
#include "mainwindow/TransferCaptions.h"
#include "mainwindow/UsersFileInstall.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/shell/MainSettingsHost.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/commands/SettingsCommand.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/file/DescriptionCommand.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/shell/StartPictureBox.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/shell/MainTransferHost.h"
#include "mainwindow/transfer/ServiceCommands.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "mainwindow/users/UsersCommands.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SystemEnvironment.h"
#include "users/TManUser.h"
#include "widgets/LanguageWindows.h"
#include "widgets/LateDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Mnemonics.h"
#include "widgets/TableFocusExit.h"
#include "widgets/ToolIcons.h"
#include "widgets/WindowTexts.h"
#include "widgets/WindowWidths.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using platform::ToQ;

// --- Creation -------------------------------------------------------------------------------

TMainForm::TMainForm(const std::vector<std::string> &args, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    m_programFolder = platform::Path(platform::ProgramFolder::Path());
    // Key pictures and receipt files stay where they are whatever the language.
    SetKeyboardPictureFolder(m_programFolder.Native() + "Klavesy/");
    m_lekarFolder = platform::Path(m_programFolder.Native() + "Lekar/");
    // The users file, the login and the users commands; tests may replace the login and the
    // commands through SetLoginHook and SetUsersCommand.
    m_users = std::make_unique<UsersCommands>(this, m_userSession.Users, m_userSession.Current,
                                              UsersFileInstall::UsersFileName(m_programFolder.Native()));
    m_users->SuspendAutoClosure = [this] { SuspendAutoClosure(); };
    m_users->ResumeAutoClosure = [this] { ResumeAutoClosure(); };
    // The tree asks the logged-in user at the moment it is built.
    m_treeUser = {
        [this](int right) { return CurrentUser().HasRight(static_cast<UserRight>(right)); },
        [this](int fileNumber, int always) { return CurrentUser().CanReceiveFile(fileNumber, always); }};

    // The default places of the layout follow from the sizes the online windows really take.
    m_windowLayout.SetDefaultSizes([this](LayoutScreen &screen) {
        if (m_online != nullptr)
            m_online->PutDefaultSizes(screen);
    });
    m_menus = std::make_unique<MainMenus>(*this, m_actions);
    // The grid moves from cell to cell on Tab; Ctrl+Tab and Tab past its last cell leave it.
    widgets::InstallTableFocusExit();
    m_toolBar = std::make_unique<MainToolBar>(*this, m_buttons);
    ConnectShellCommands();
    CreateDataArea();
    CreatePrintCommands();
    m_statusBar = std::make_unique<MainStatusBar>(*statusBar());
    ConnectTransferCommands();
    CreateTimers();
    CreateBarcodeReader();
    CreateFileCommands();
    CreateExchangeCommands();
    CreateSysFlagPages();
    CreateFlashPages();
    widgets::ApplyToolIcons(*this);
    m_data->StartPage().setVisible(true);

    UsersFileInstall::Apply(m_programFolder.Native());

    m_options = CommandLine::Parse(args);
    CommLog::Current().SetFileName(
        m_options.CommLogName.empty() ? std::string() : m_programFolder.Native() + m_options.CommLogName);
    // Every port the program opens takes the pause from the settings it is opened with.
    m_nastaveni.PortWritePause = m_options.PortWritePause;
    m_toolBar->ApplyOptions(m_options);
    if (m_options.JournalOnly)
        m_menus->ShowJournalOnly();

    const SettingsFileResult loaded = m_nastaveni.Load();
    if (!loaded.Ok)
        widgets::ShowWarning(this, ToQ(loaded.MessageId == 663 ? ProductName() : MainTitle()),
                             ToQ(loaded.MessageText()));

    RebuildAutoClosureList();
    UpdateCommandEnabling();
    m_linkPanel->ShowModemControls();
    ApplyCurrentConnection();

    // The dialogs of the commands are children of the window, each made when first needed.
    CreateSettingsCommand();
    CreateKeyboardPage();
    // The commands' dialogs, children of the window in the program's order of forms; all but
    // the keyboard print are made when first needed.
    const widgets::DialogMadeHook made = [this](QWidget &dialog) { DialogMade(dialog); };
    m_settings->SetDialogMadeHook(made);
    m_keyboardCommands->PrepareDesignDialog(*this, made);
    m_defaults->PrepareModelDialog(*this, made);
    m_keyboardCommands->CreatePrintDialog(*this);
    CreateOnlineWindows();
    // The pages made since carry buttons of the icon table too (receive, send, print ...).
    widgets::ApplyToolIcons(*this);
    // Every command id has its control now; one without stops the start here, not at a click.
    m_actions.Verify();
    m_buttons.Verify();
    m_timers.Verify();

    setWindowTitle(ToQ(MainTitle()));
    const widgets::LanguageRuleSet rules =
        widgets::LanguageRules(Language::Current().Base(), m_options.ReadRamMode);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    widgets::ApplyShownControls(*this, rules);
    ApplyLanguageRules(rules);
    // The window speaks the language whole; dialogs made later follow these rules.
    widgets::MarkLanguageApplied(*this, rules);
    widgets::SetCurrentLanguageRules(rules);
}

TKomDialog *TMainForm::KomDialog() const
{
    if (m_komDialog == nullptr) {
        auto *self = const_cast<TMainForm *>(this);
        m_komDialog = new TKomDialog(m_linkPanel->Modem().Session(), self);
        m_komDialog->setObjectName(QStringLiteral("KomDialog"));
        self->DialogMade(*m_komDialog);
    }
    return m_komDialog;
}

std::vector<QWidget *> TMainForm::DialogsInOrder() const
{
    std::vector<QWidget *> dialogs = {m_komDialog, m_settings->MadeDialog(), m_keyboardCommands->MadeDesignDialog(),
                                      m_defaults->MadeModelDialog(), m_keyboardCommands->PrintDialog()};
    if (m_online)
        for (QWidget *window : m_online->MadeWindows())
            dialogs.push_back(window);
    return dialogs;
}

void TMainForm::DialogMade(QWidget &dialog)
{
    widgets::ApplyLanguageToNewWindow(dialog);
    // The dialogs after this one in the program's order that were made before it follow it
    // again among the window's children (a child given back to its parent goes last). Only
    // those never shown move: a shown one would close, and one shown before would lose its
    // system window and with it the frame its place is measured by.
    const std::vector<QWidget *> dialogs = DialogsInOrder();
    const auto self = std::find(dialogs.begin(), dialogs.end(), &dialog);
    if (self == dialogs.end())
        return;
    for (auto later = std::next(self); later != dialogs.end(); ++later) {
        QWidget *other = *later;
        if (other == nullptr || other->parent() != this || other->testAttribute(Qt::WA_WState_Created))
            continue;
        const Qt::WindowFlags flags = other->windowFlags();
        other->setParent(nullptr, flags);
        other->setParent(this, flags);
    }
}

TMainForm::~TMainForm()
{
    m_barcodeReader->Stop();
    // Modem port first: hanging up talks to the panel.
    if (m_linkPanel->Modem().Session().Port)
        m_linkPanel->Modem().HangUpModem();
    m_autoClosures.Entries.clear();
    m_autoClosures.Queue.clear();
    WriteCommLog("FileTree.Clear");
    m_fileTree->clear();
    WriteCommLog("Soubory.Free");
    m_data->ReleaseFiles();
    m_openSet.reset();
    WriteCommLog("Nastaveni.Free");
    WriteCommLog("Form destroy OK");
}

QAction *TMainForm::AddAction(QMenu *menu, ActionId id) { return MainMenus::AddAction(*this, *menu, id, m_actions); }

QToolButton *TMainForm::AddToolButton(ButtonId id, QWidget *parent)
{
    return MainToolBar::AddButton(m_buttons, id, parent != nullptr ? parent : m_toolBar->Panel());
}

void TMainForm::ConnectShellCommands()
{
    // The commands other features hand in later; a menu item or button runs the one set then.
    const std::pair<ActionId, const std::function<void()> *> menuCommands[] = {
        {ActionId::MMCReaderMenu, &m_cardReader},
        {ActionId::NastaveniMenu, &m_settingsCommand},
        {ActionId::UsersMenu, &m_users->Commands().UsersMenu},
        {ActionId::HesloMenu, &m_users->Commands().PasswordMenu},
        {ActionId::UzaverkyMenu, &m_closureArchive}};
    for (const auto &[id, command] : menuCommands)
        connect(m_actions.at(id), &QAction::triggered, this, [this, command] { RunCommand(*command); });
    const std::pair<ButtonId, const std::function<void()> *> buttonCommands[] = {
        {ButtonId::UsersButton, &m_users->Commands().UsersButton},
        {ButtonId::Zurnal5Button, &m_journalImport},
        {ButtonId::MMCReaderButton, &m_cardReader}};
    for (const auto &[id, command] : buttonCommands)
        connect(m_buttons.at(id), &QToolButton::clicked, this, [this, command] { RunCommand(*command); });
    // Buttons that stand for a menu item.
    for (const auto &[button, action] : {std::pair{ButtonId::ImportButton, ActionId::ImportMenu},
                                         std::pair{ButtonId::ExportButton, ActionId::ExportMenu},
                                         std::pair{ButtonId::NastaveniButton, ActionId::NastaveniMenu}})
        connect(m_buttons.at(button), &QToolButton::clicked, m_actions.at(action), &QAction::trigger);
    // The modem panel; the link panel is made after the tool bar.
    const auto volat = [this] { m_linkPanel->VolatButtonClick(); };
    const auto zavesit = [this] { m_linkPanel->ZavesitButtonClick(); };
    connect(m_actions.at(ActionId::VolatMenu), &QAction::triggered, this, volat);
    connect(m_actions.at(ActionId::ZavesitMenu), &QAction::triggered, this, zavesit);
    connect(m_buttons.at(ButtonId::VolatButton), &QToolButton::clicked, this, volat);
    connect(m_buttons.at(ButtonId::ZavesitButton), &QToolButton::clicked, this, zavesit);
    connect(m_buttons.at(ButtonId::ModemStornoButton), &QToolButton::clicked, this,
            [this] { m_linkPanel->ModemStornoButtonClick(); });
    connect(m_actions.at(ActionId::PopisMenu), &QAction::triggered, this, [this] { m_description->PopisMenuClick(); });
}

void TMainForm::CreateDataArea()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolBar->Panel()->setParent(central);
    column->addWidget(m_toolBar->Panel());

    m_fileSplitter = new QSplitter(Qt::Horizontal, central);
    m_fileSplitter->setObjectName(QStringLiteral("FileSplitter"));
    m_fileTree = new QTreeWidget(m_fileSplitter);
    m_fileTree->setObjectName(QStringLiteral("FileTree"));
    m_fileTree->setHeaderHidden(true);

    m_data = new DataArea(m_fileSplitter);

    m_fileSplitter->setStretchFactor(1, 1);
    connect(m_fileSplitter, &QSplitter::splitterMoved, this,
            [this] { widgets::MarkCutTreeNames(*m_fileTree); });
    column->addWidget(m_fileSplitter, 1);
    setCentralWidget(central);
    CreateTableView();
    CreateGridEditing();
}

void TMainForm::CreateTimers()
{
    struct TimerSetup {
        TimerId id;
        int interval;
    };
    for (const TimerSetup &setup : {TimerSetup{TimerId::StartDelayTimer, 100}, TimerSetup{TimerId::ZacatekTimer, 200},
                                  TimerSetup{TimerId::OnlineTimer, 250}, TimerSetup{TimerId::BCRTimer, 250},
                                  TimerSetup{TimerId::AutoUzavTimer, 5000},
                                  TimerSetup{TimerId::SpustUzavTimer, 5000}}) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(ControlName(setup.id)));
        timer->setInterval(setup.interval);
        m_timers.Register(setup.id, timer);
    }
    connect(m_timers.at(TimerId::StartDelayTimer), &QTimer::timeout, this, &TMainForm::StartDelayTimerTimer);
    connect(m_timers.at(TimerId::ZacatekTimer), &QTimer::timeout, this, &TMainForm::ZacatekTimerTimer);
    connect(m_timers.at(TimerId::OnlineTimer), &QTimer::timeout, this, [this] { m_fileTreeNavigator->OnlineTimerTimer(); });
}

// --- Texts ----------------------------------------------------------------------------------

std::string TMainForm::ProductName() { return LoadLangString(236); }

std::string TMainForm::MainTitle() { return ProgramTitle(); }

void TMainForm::UpdateCommandEnabling()
{
    const bool settings = m_settingsCommand && !m_options.SettingsLocked;
    const bool users = m_users->Commands().UsersMenu && !m_options.SettingsLocked;
    m_actions.at(ActionId::NastaveniMenu)->setEnabled(settings);
    m_buttons.at(ButtonId::NastaveniButton)->setEnabled(settings);
    m_actions.at(ActionId::UsersMenu)->setEnabled(users);
    m_buttons.at(ButtonId::UsersButton)->setEnabled(users);
    m_buttons.at(ButtonId::Zurnal5Button)->setEnabled(static_cast<bool>(m_journalImport));
    m_actions.at(ActionId::UzaverkyMenu)->setEnabled(static_cast<bool>(m_closureArchive));
    m_actions.at(ActionId::MMCReaderMenu)->setEnabled(static_cast<bool>(m_cardReader));
    m_buttons.at(ButtonId::MMCReaderButton)->setEnabled(static_cast<bool>(m_cardReader));
}

void TMainForm::RunCommand(const std::function<void()> &command)
{
    if (!command)
        return;
    try {
        command();
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
    }
}

void TMainForm::SetSettingsCommand(std::function<void()> command)
{
    m_settingsCommand = std::move(command);
    UpdateCommandEnabling();
}

void TMainForm::SetLoginHook(LoginHook hook)
{
    m_users->Commands().Login = std::move(hook);
}

void TMainForm::SetUsersCommand(std::function<void()> command)
{
    m_users->Commands().UsersMenu = command;
    m_users->Commands().UsersButton = std::move(command);
    UpdateCommandEnabling();
}

void TMainForm::ApplyUserMenus()
{
    const UsersMenuState state = UsersMenuState::For(CurrentUser());
    m_actions.at(ActionId::UsersMenu)->setVisible(state.UsersMenuVisible);
    m_actions.at(ActionId::HesloMenu)->setVisible(state.HesloMenuVisible);
    m_toolBar->SetUsersHint(state.UsersButtonHintId);
    widgets::MarkMenuMnemonics(*this);
}

// --- Layout ---------------------------------------------------------------------------------

void TMainForm::RestoreLayout()
{
    // The windows made so far were made in the language; those that got it whole keep it.
    m_language->ApplyAtStart(Language::Current().Base());
    m_windowLayout.Restore(*this, *m_fileSplitter);
    m_online->Place(m_windowLayout.Values());
}

void TMainForm::ShowRestored() { m_windowLayout.ShowRestored(*this); }

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_fileCommands->FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    WriteCommLog("Save Registr");
    {
        // The layout's values reach the disk in one write, not one each.
        const platform::Registry::Batch oneWrite;
        m_windowLayout.Take(*this, *m_fileSplitter, *m_fileTree, m_data->DescriptionMemo());
        m_online->Close(m_windowLayout.Values());
        m_windowLayout.Write();
    }
    WriteCommLog("Form Close OK");
    event->accept();
}

void TMainForm::UpdatePanelsForFile()
{
    m_data->HidePanels(m_fileTree);
    m_menus->TabulkaMenu()->setEnabled(false);
    m_actions.at(ActionId::ExportMenu)->setEnabled(false);
}

// --- Status bar -----------------------------------------------------------------------------

void TMainForm::ShowModelInStatusBar()
{
    m_toolBar->FiskalPanel()->setVisible(false);
    if (!m_openSet)
        return;
    m_statusBar->ShowModel(m_openSet->ModelName, m_openSet->Fiscal);
    if (m_openSet->Fiscal)
        m_toolBar->FiskalPanel()->setVisible(true);
    m_toolBar->LayoutToolBar();
}

// --- Services -------------------------------------------------------------------------------

void TMainForm::SuspendAutoClosure()
{
    m_autoClosures.Allowed = false;
    m_toolBar->AutoUzavPanel()->setVisible(false);
}

void TMainForm::ResumeAutoClosure()
{
    m_autoClosures.Allowed = true;
    m_toolBar->ShowAutoClosureIndicator(m_autoClosures.IndicatorVisible(m_openSet != nullptr));
}

bool TMainForm::CheckCommunicationFree()
{
    if (!m_commBusy)
        return true;
    widgets::ShowInformation(this, ToQ(MainTitle()), ToQ(LoadLangString(103) + "\n\n" + LoadLangString(104)));
    return false;
}

TSoubor *TMainForm::ShownFile() { return m_data->ShownFile(); }

QTableView *TMainForm::DataGrid() const { return m_data->DataGrid(); }

TSoubor *TMainForm::GetSoubor(int number) { return m_openSet ? m_openSet->GetSoubor(number) : nullptr; }

void TMainForm::SetOpenSet(std::unique_ptr<TSoubory> set)
{
    m_data->SetShownFile(nullptr);
    m_data->ReleaseFiles();
    m_openSet = std::move(set);
    UpdateTransferCaptions();
}

void TMainForm::RebuildAutoClosureList()
{
    m_autoClosures.Rebuild(m_nastaveni, platform::SystemEnvironment::Now());
    QTimer *timer = m_timers.at(TimerId::AutoUzavTimer);
    if (m_autoClosures.Empty())
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

void TMainForm::ApplyCurrentConnection()
{
    m_barcodeReader->SetPortConflict(false);
    const ConnectionSwitch::Result result = ConnectionSwitch::Apply(m_nastaveni);
    m_toolBar->ShowConnections(m_nastaveni.Connections, result.SelectedIndex);
    if (result.BarcodePortConflict) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(1030) + "\n\n" + LoadLangString(1031)));
        m_barcodeReader->SetPortConflict(true);
    }
    m_linkPanel->ShowModemControls();
}

void TMainForm::UpdateTransferCaptions()
{
    if (!m_openSet)
        return;
    const TransferCaptions c = TransferCaptions::For(*m_openSet);
    m_menus->ShowTransferCaptions(c);
    widgets::MarkMenuMnemonics(*this);
    m_online->ApplyPluWatchTitles(c);
}

// --- Start-up -------------------------------------------------------------------------------

bool TMainForm::StartAfterLogin()
{
    if (!m_users->StartLogin())
        return false;
    ApplyUserMenus();
    m_timers.at(TimerId::StartDelayTimer)->start();
    ResumeAutoClosure();
    return true;
}

void TMainForm::StartDelayTimerTimer()
{
    m_timers.at(TimerId::StartDelayTimer)->stop();
    m_timers.at(TimerId::ZacatekTimer)->start();
}

void TMainForm::ZacatekTimerTimer()
{
    AutoClosureBracket bracket(*this);
    m_timers.at(TimerId::ZacatekTimer)->stop();
    if (!m_firstStart)
        return;
    m_firstStart = false;
    try {
        StartDispatcher::Hooks hooks = m_startHooks;
        hooks.OpenOnlineWindow = [this](int window) { OpenOnlineWindow(window); };
        hooks.OnlineMenuEnabled = [this](int window) {
            return m_actions.at(OnlineMenuItem(window))->isEnabled();
        };
        StartDispatcher::Run(StartDispatcher::InputsFor(m_options), hooks);
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
    }
    if (m_startFinished)
        m_startFinished();
}

void TMainForm::OpenOnlineWindow(int window)
{
    if (m_startHooks.OpenOnlineWindow)
        m_startHooks.OpenOnlineWindow(window);
    else
        m_online->OpenOnlineWindow(window);
}
