#include "mainwindow/TMainForm.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/ConnectionSwitch.h"
#include "mainwindow/MainCommandHost.h"
#include "mainwindow/StartDispatcher.h"
#include "mainwindow/StatusBarLayout.h"
#include "mainwindow/TransferCaptions.h"
#include "mainwindow/UsersFileInstall.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/commands/MainSettingsHost.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/commands/SettingsCommand.h"
#include "mainwindow/file/DescriptionCommand.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/transfer/MainTransferHost.h"
#include "mainwindow/transfer/ServiceCommands.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "mainwindow/users/UsersCommands.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SystemEnvironment.h"
#include "users/TManUser.h"
#include "users/TManUsers.h"
#include "widgets/LanguageWindows.h"
#include "widgets/MessageBox.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/ToolIcons.h"
#include "widgets/WindowTexts.h"
#include "widgets/ShellOpener.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr const char *kVersion = "3.04.05";
constexpr int kToolPanelHeight = 40;
constexpr int kLogModToolPanelHeight = 105;

// Commands whose code is not part of the program yet: they stay disabled.
constexpr std::array<CommandControl, 0> kUnbuiltCommands{};

using platform::ToQ;

QFrame *Panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

} // namespace

// --- Creation -------------------------------------------------------------------------------

TMainForm::TMainForm(const std::vector<std::string> &args, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    m_autoClosures.Allowed = false;
    m_programFolder = platform::Path(platform::ProgramFolder::Path());
    // Key pictures and receipt files stay where they are whatever the language.
    SetKeyboardPictureFolder(m_programFolder.Native() + "Klavesy/");
    m_lekarFolder = platform::Path(m_programFolder.Native() + "Lekar/");
    m_firstStart = true;
    m_closing = false;
    m_usersFileName = platform::Path(UsersFileInstall::UsersFileName(m_programFolder.Native()));
    // The users file, the login and the users commands; tests may replace the login and the
    // commands through SetLoginHook and SetUsersCommand.
    m_users = std::make_unique<UsersCommands>(this, m_userSession.Users, m_userSession.Current,
                                              m_usersFileName.Native());
    m_users->SuspendAutoClosure = [this] { SuspendAutoClosure(); };
    m_users->ResumeAutoClosure = [this] { ResumeAutoClosure(); };
    m_login = [this](const std::string &) { return m_users->LoadUsersAndLogin(); };
    m_usersCommand = [this] { m_users->UsersMenuClick(); };
    m_usersButtonCommand = [this] { m_users->UsersButtonClick(); };
    m_passwordCommand = [this] { m_users->HesloMenuClick(); };
    // The tree asks the logged-in user at the moment it is built.
    m_treeUser = {
        [this](int right) { return CurrentUser().HasRight(static_cast<UserRight>(right)); },
        [this](int fileNumber, int always) { return CurrentUser().CanReceiveFile(fileNumber, always); }};

    CreateMenus();
    CreateToolPanel();
    CreateDataArea();
    CreatePrintCommands();
    ConnectTransferCommands();
    CreateStatusBar();
    CreateTimers();
    CreateFileCommands();
    CreateExchangeCommands();
    CreateSysFlagPages();
    CreateFlashPages();
    widgets::ApplyToolIcons(*this);
    m_helpScrollBox->setVisible(true);

    UsersFileInstall::Apply(m_programFolder.Native());

    m_options = CommandLine::Parse(args);
    CommLog::Current().SetFileName(
        m_options.CommLogName.empty() ? std::string() : m_programFolder.Native() + m_options.CommLogName);
    // Every port the program opens takes the pause from the settings it is opened with.
    m_nastaveni.PortWritePause = m_options.PortWritePause;
    if (m_options.LogMod)
        m_toolPanel->setFixedHeight(kLogModToolPanelHeight);
    m_buttons.at(ButtonId::NacistRAMButton)->setVisible(m_options.ReadRamMode);
    m_buttons.at(ButtonId::Zurnal5Button)->setVisible(m_options.ImportJournal);
    m_buttons.at(ButtonId::OdeslatBinDataButton)->setVisible(m_options.SendBinData);
    LayoutToolBar();
    if (m_options.JournalOnly) {
        m_toolPanel->setVisible(false);
        m_souborMenu->menuAction()->setVisible(false);
        m_tabulkaMenu->menuAction()->setVisible(false);
        m_napovedaMenu->menuAction()->setVisible(false);
    }

    // The two auxiliary columns of the report tables live in a file of their own.
    m_reportColumns = std::make_unique<TSoubor>();
    m_reportColumns->AddColumn(TSloupec::TypeText, 0);
    m_reportColumns->AddColumn(TSloupec::TypeBcd, 0);

    const SettingsFileResult loaded = m_nastaveni.Load();
    if (!loaded.Ok)
        widgets::ShowWarning(this, ToQ(loaded.MessageId == 663 ? ProductName() : MainTitle()),
                             ToQ(loaded.MessageText()));

    RebuildAutoClosureList();
    UpdateCommandEnabling();
    m_commBusy = false;
    m_openSet.reset();
    TableWindowIndex = -1;
    ShowModemControls();
    ApplyCurrentConnection();

    // Dialogs created once, owned by the window.
    m_komDialog = new TKomDialog(ModemLink().Session(), this);
    m_komDialog->setObjectName(QStringLiteral("KomDialog"));
    CreateSettingsCommand();
    m_klavesaDesignDialog = new TKlavesaDesignDialog(this);
    m_modelDialog = new TModelDialog(this);
    m_tiskKlavesniceDialog = new TTiskKlavesniceDialog(this);
    CreateKeyboardPage();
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
}

TMainForm::~TMainForm()
{
    m_barcodeReader->Stop();
    // Modem port first: hanging up talks to the panel.
    if (m_linkPanel->Modem().Session().Port)
        m_linkPanel->Modem().HangUpModem();
    m_reportColumns.reset();
    m_autoClosures.Entries.clear();
    m_autoClosures.Queue.clear();
    WriteCommLog("FileTree.Clear");
    m_fileTree->clear();
    WriteCommLog("Soubory.Free");
    m_shownFile->ReleaseShownFile();
    m_openSet.reset();
    WriteCommLog("Nastaveni.Free");
    m_lekarSoubory.clear();
    m_pojistovny.clear();
    WriteCommLog("Form destroy OK");
}

QAction *TMainForm::AddAction(QMenu *menu, ActionId id)
{
    const QString name = QString::fromLatin1(ControlName(id));
    auto *action = new QAction(name, this);
    action->setObjectName(name);
    menu->addAction(action);
    m_actions.Register(id, action);
    return action;
}

QToolButton *TMainForm::AddToolButton(ButtonId id, QWidget *parent)
{
    auto *button = new QToolButton(parent != nullptr ? parent : m_toolPanel);
    button->setObjectName(QString::fromLatin1(ControlName(id)));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    m_buttons.Register(id, button);
    return button;
}

void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    m_souborMenu = bar->addMenu(QString());
    m_souborMenu->setObjectName(QStringLiteral("SouborMenu"));
    m_tabulkaMenu = bar->addMenu(QString());
    m_tabulkaMenu->setObjectName(QStringLiteral("TabulkaMenu"));
    m_konfMenu = bar->addMenu(QString());
    m_konfMenu->setObjectName(QStringLiteral("KonfMenu"));
    m_napovedaMenu = bar->addMenu(QString());
    m_napovedaMenu->setObjectName(QStringLiteral("NapovedaMenu"));

    for (ActionId id : {ActionId::NovyMenu, ActionId::OtevritMenu, ActionId::UlozitMenu, ActionId::UlozitJakoMenu})
        AddAction(m_souborMenu, id);
    m_souborMenu->addSeparator();
    for (ActionId id : {ActionId::ImportMenu, ActionId::ExportMenu, ActionId::ImportCSVMenu, ActionId::ExportCSVMenu})
        AddAction(m_souborMenu, id);
    QAction *cloverSep = m_souborMenu->addSeparator();
    cloverSep->setObjectName(QString::fromLatin1(ControlName(ActionId::CLOVERSepMenu)));
    m_actions.Register(ActionId::CLOVERSepMenu, cloverSep);
    AddAction(m_souborMenu, ActionId::CLOVERMenu);
    connect(AddAction(m_souborMenu, ActionId::MMCReaderMenu), &QAction::triggered, this,
            [this] { RunCommand(m_cardReader); });
    // The conversions of older data files; the tree shows the one of the open model.
    for (ActionId id : {ActionId::Import538904Menu, ActionId::Import904906Menu, ActionId::Import538906Menu,
                        ActionId::Import511512Menu, ActionId::Import511514Menu, ActionId::Import512514Menu,
                        ActionId::Import841841FMenu})
        AddAction(m_souborMenu, id)->setVisible(false);
    AddAction(m_souborMenu, ActionId::TiskMenu);
    m_souborMenu->addSeparator();
    AddAction(m_souborMenu, ActionId::KonecMenu);

    for (ActionId id : {ActionId::NacistMenu, ActionId::OdeslatMenu, ActionId::NacistVseMenu, ActionId::OdeslatVseMenu,
                        ActionId::ProgrNacistMenu, ActionId::ProgrOdeslatMenu, ActionId::RepNacistMenu,
                        ActionId::SystemNacistMenu, ActionId::SystemOdeslatMenu})
        AddAction(m_tabulkaMenu, id);
    m_tabulkaMenu->addSeparator();
    for (ActionId id : {ActionId::CopyMenu, ActionId::CutMenu, ActionId::PasteMenu, ActionId::VlozitMenu,
                        ActionId::PridatPLUMenu, ActionId::VymazatMenu, ActionId::OdebratMenu, ActionId::NahoruMenu,
                        ActionId::DoluMenu, ActionId::SetriditMenu, ActionId::HledatMenu, ActionId::HledatDalsiMenu,
                        ActionId::TucneMenu, ActionId::GenPLUMenu})
        AddAction(m_tabulkaMenu, id);

    connect(AddAction(m_konfMenu, ActionId::NastaveniMenu), &QAction::triggered, this,
            [this] { RunCommand(m_settingsCommand); });
    connect(AddAction(m_konfMenu, ActionId::UsersMenu), &QAction::triggered, this,
            [this] { RunCommand(m_usersCommand); });
    connect(AddAction(m_konfMenu, ActionId::HesloMenu), &QAction::triggered, this,
            [this] { RunCommand(m_passwordCommand); });
    m_konfMenu->addSeparator();
    connect(AddAction(m_konfMenu, ActionId::UzaverkyMenu), &QAction::triggered, this,
            [this] { RunCommand(m_closureArchive); });
    for (ActionId id : {ActionId::FinOLMenu, ActionId::ZurnalOLMenu, ActionId::PluOLMenu, ActionId::StolyOLMenu})
        AddAction(m_konfMenu, id);
    QAction *modemSep = m_konfMenu->addSeparator();
    modemSep->setObjectName(QString::fromLatin1(ControlName(ActionId::ModemSepMenu)));
    m_actions.Register(ActionId::ModemSepMenu, modemSep);
    connect(AddAction(m_konfMenu, ActionId::VolatMenu), &QAction::triggered, this, &TMainForm::VolatButtonClick);
    connect(AddAction(m_konfMenu, ActionId::ZavesitMenu), &QAction::triggered, this, &TMainForm::ZavesitButtonClick);

    QAction *popis = AddAction(m_napovedaMenu, ActionId::PopisMenu);
    popis->setShortcut(QKeySequence(Qt::Key_F1));
    connect(popis, &QAction::triggered, this, [this] { m_description->PopisMenuClick(); });
    AddAction(m_napovedaMenu, ActionId::AboutMenu);
}

void TMainForm::CreateToolPanel()
{
    m_toolPanel = Panel(nullptr, "MainToolPanel");
    m_toolPanel->setFrameShape(QFrame::StyledPanel);
    m_toolPanel->setFixedHeight(kToolPanelHeight);
    // Like a panel, the tool bar clips what does not fit instead of widening the window; its
    // controls are placed left to right by LayoutToolBar.
    m_toolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_toolPanel->installEventFilter(this);
    auto separator = [this] {
        auto *bevel = new QFrame(m_toolPanel);
        bevel->setFrameShape(QFrame::VLine);
        bevel->setFrameShadow(QFrame::Sunken);
        m_toolRow.push_back({bevel, widgets::ToolKind::Bevel});
    };
    for (ButtonId id : {ButtonId::NovyButton, ButtonId::OtevritButton, ButtonId::UlozitButton})
        m_toolRow.push_back({AddToolButton(id), widgets::ToolKind::Button});
    separator();
    // Table import and export: enabled with their menu items (an open set, a shown file).
    const std::pair<ButtonId, QAction *> exchangeButtons[] = {
        {ButtonId::ImportButton, m_actions.at(ActionId::ImportMenu)},
        {ButtonId::ExportButton, m_actions.at(ActionId::ExportMenu)}};
    for (const auto &[id, action] : exchangeButtons) {
        QToolButton *button = AddToolButton(id);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        m_toolRow.push_back({button, widgets::ToolKind::Button});
    }
    separator();
    m_toolRow.push_back({AddToolButton(ButtonId::NacistRAMButton), widgets::ToolKind::Button});
    for (ButtonId id : {ButtonId::NacistVseButton, ButtonId::OdeslatVseButton, ButtonId::Zurnal5Button,
                        ButtonId::MMCReaderButton, ButtonId::OdeslatBinDataButton})
        m_toolRow.push_back({AddToolButton(id), widgets::ToolKind::Button});
    separator();
    m_toolRow.push_back({AddToolButton(ButtonId::NastaveniButton), widgets::ToolKind::Button});
    m_toolRow.push_back({AddToolButton(ButtonId::UsersButton), widgets::ToolKind::Button});
    connect(m_buttons.at(ButtonId::NastaveniButton), &QToolButton::clicked, m_actions.at(ActionId::NastaveniMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::UsersButton), &QToolButton::clicked, this, [this] { RunCommand(m_usersButtonCommand); });
    connect(m_buttons.at(ButtonId::Zurnal5Button), &QToolButton::clicked, this, [this] { RunCommand(m_journalImport); });
    connect(m_buttons.at(ButtonId::MMCReaderButton), &QToolButton::clicked, this, [this] { RunCommand(m_cardReader); });

    m_pripojeniLabel = new QLabel(m_toolPanel);
    m_pripojeniLabel->setObjectName(QStringLiteral("PripojeniLabel"));
    m_toolRow.push_back({nullptr, widgets::ToolKind::GroupGap});
    m_toolRow.push_back({m_pripojeniLabel, widgets::ToolKind::Label});
    m_pripojeniCombo = new QComboBox(m_toolPanel);
    m_pripojeniCombo->setObjectName(QStringLiteral("PripojeniCombo"));
    m_pripojeniCombo->setFixedWidth(150);
    m_toolRow.push_back({m_pripojeniCombo, widgets::ToolKind::Combo});

    m_modemPanel = Panel(m_toolPanel, "ModemPanel");
    auto *modemRow = new QHBoxLayout(m_modemPanel);
    modemRow->setContentsMargins(0, 0, 0, 0);
    modemRow->setSpacing(0);
    for (ButtonId id : {ButtonId::VolatButton, ButtonId::ZavesitButton, ButtonId::ModemStornoButton})
        modemRow->addWidget(AddToolButton(id, m_modemPanel));
    connect(m_buttons.at(ButtonId::VolatButton), &QToolButton::clicked, this, &TMainForm::VolatButtonClick);
    connect(m_buttons.at(ButtonId::ZavesitButton), &QToolButton::clicked, this, &TMainForm::ZavesitButtonClick);
    connect(m_buttons.at(ButtonId::ModemStornoButton), &QToolButton::clicked, this,
            [this] { m_linkPanel->ModemStornoButtonClick(); });
    m_buttons.at(ButtonId::ModemStornoButton)->setVisible(false);
    m_modemPopisPanel = Panel(m_modemPanel, "ModemPopisPanel");
    auto *popisRow = new QHBoxLayout(m_modemPopisPanel);
    popisRow->setContentsMargins(6, 0, 0, 0);
    m_modemLabel = new QLabel(m_modemPopisPanel);
    m_modemLabel->setObjectName(QStringLiteral("ModemLabel"));
    popisRow->addWidget(m_modemLabel);
    m_modemPopisPanel->setVisible(false);
    modemRow->addWidget(m_modemPopisPanel);
    m_toolRow.push_back({m_modemPanel, widgets::ToolKind::Panel});

    // The two indicators keep to the right edge of the tool bar, over whatever lies there.
    m_autoUzavPanel = Panel(m_toolPanel, "AutoUzavPanel");
    m_autoUzavPanel->setFrameShape(QFrame::StyledPanel);
    m_autoUzavPanel->setAutoFillBackground(true);
    auto *autoRow = new QHBoxLayout(m_autoUzavPanel);
    autoRow->setContentsMargins(6, 2, 6, 2);
    auto *autoLabel = new QLabel(ToQ("Automatick\xE9 uz\xE1v\xECrky..."), m_autoUzavPanel);
    autoLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    autoRow->addWidget(autoLabel);
    m_autoUzavPanel->setVisible(false);

    m_fiskalPanel = Panel(m_toolPanel, "FiskalPanel");
    m_fiskalPanel->setFrameShape(QFrame::StyledPanel);
    m_fiskalPanel->setAutoFillBackground(true);
    auto *fiskalRow = new QHBoxLayout(m_fiskalPanel);
    fiskalRow->setContentsMargins(6, 2, 6, 2);
    auto *fiskalLabel = new QLabel(ToQ("FISK\xC1L"), m_fiskalPanel);
    fiskalLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fiskalRow->addWidget(fiskalLabel);
    m_fiskalPanel->setVisible(false);
}

void TMainForm::LayoutToolBar()
{
    constexpr int kTop = 4;
    constexpr int kHeight = 30;
    // Widths are measured with the main window's font; each captioned button is 30 pixels
    // wider than its caption, the modem panel's buttons too.
    const QFontMetrics metrics(font());
    // A picture beside the caption widens the button by the icon and a gap.
    const auto captionWidth = [](const QToolButton &button) { return widgets::CaptionedButtonWidth(button, 0); };
    m_buttons.ForEach([&captionWidth](ButtonId, QToolButton *button) {
        button->setFixedWidth(widgets::ToolButtonWidth(captionWidth(*button)));
    });
    std::vector<int> widths;
    std::vector<widgets::ToolKind> kinds;
    for (const ToolRowItem &item : m_toolRow) {
        QWidget *widget = item.widget;
        const bool hidden = widget != nullptr && widget->isHidden();
        kinds.push_back(hidden ? widgets::ToolKind::Hidden : item.kind);
        int width = 0;
        switch (item.kind) {
        case widgets::ToolKind::Button:
            width = captionWidth(*static_cast<QToolButton *>(widget));
            break;
        case widgets::ToolKind::Bevel: width = 2; break;
        case widgets::ToolKind::Label: width = metrics.horizontalAdvance(m_pripojeniLabel->text()) + 2; break;
        case widgets::ToolKind::Combo: width = widget->width(); break;
        case widgets::ToolKind::Panel: width = widget->sizeHint().width(); break;
        default: break;
        }
        widths.push_back(width);
    }
    const std::vector<widgets::ToolPlace> places = widgets::ToolbarLayout(widths, kinds);
    for (size_t i = 0; i < m_toolRow.size(); ++i) {
        QWidget *widget = m_toolRow[i].widget;
        if (widget == nullptr || kinds[i] == widgets::ToolKind::Hidden)
            continue;
        widget->setGeometry(places[i].left, kTop, places[i].width, kHeight);
    }
    // The indicators keep their right edge 2 pixels inside the window (the tool bar spans it);
    // the two are never shown together: one needs an open fiscal set, the other none open.
    for (QFrame *panel : {m_fiskalPanel, m_autoUzavPanel}) {
        const int width = panel->sizeHint().width();
        panel->setGeometry(m_toolPanel->width() - width - 2, kTop, width, kHeight);
    }
}

void TMainForm::CreateDataArea()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolPanel->setParent(central);
    column->addWidget(m_toolPanel);

    m_fileSplitter = new QSplitter(Qt::Horizontal, central);
    m_fileSplitter->setObjectName(QStringLiteral("FileSplitter"));
    m_fileTree = new QTreeWidget(m_fileSplitter);
    m_fileTree->setObjectName(QStringLiteral("FileTree"));
    m_fileTree->setHeaderHidden(true);

    m_dataPanel = new QWidget(m_fileSplitter);
    m_dataPanel->setObjectName(QStringLiteral("DataPanel"));
    m_dataStack = new QStackedLayout(m_dataPanel);

    m_helpScrollBox = new QScrollArea(m_dataPanel);
    m_helpScrollBox->setObjectName(QStringLiteral("HelpScrollBox"));
    // The picture keeps its own size on a page that fills the box; HelpScrollBoxResize places it
    // whenever the box or the page changes.
    m_helpScrollBox->setWidgetResizable(true);
    auto *helpPage = new QWidget(m_helpScrollBox);
    helpPage->setObjectName(QStringLiteral("HelpPage"));
    helpPage->setStyleSheet(QStringLiteral("#HelpPage { background: #f4f6fa; }"));
    m_helpImage = new QLabel(helpPage);
    m_helpImage->setObjectName(QStringLiteral("HelpImage"));
    m_helpImage->setAlignment(Qt::AlignCenter);
    m_helpImage->setMargin(12);
    m_helpImage->setStyleSheet(QStringLiteral("color: #30405a; font-size: 20pt;"));
    m_helpScrollBox->setWidget(helpPage);
    m_helpScrollBox->installEventFilter(this);
    helpPage->installEventFilter(this);
    m_dataStack->addWidget(m_helpScrollBox);

    m_tablePage = new QWidget(m_dataPanel);
    m_tablePage->setObjectName(QStringLiteral("TablePage"));
    auto *pageColumn = new QVBoxLayout(m_tablePage);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    m_namePanel = Panel(m_tablePage, "NamePanel");
    m_namePanel->setFixedHeight(26);
    pageColumn->addWidget(m_namePanel);
    m_dataToolPanel = Panel(m_tablePage, "DataToolPanel");
    m_dataToolPanel->setFixedHeight(34);
    pageColumn->addWidget(m_dataToolPanel);
    m_dataSplitter = new QSplitter(Qt::Horizontal, m_tablePage);
    m_dataSplitter->setObjectName(QStringLiteral("DataSplitter"));
    m_dataGrid = new QTableView(m_dataSplitter);
    m_dataGrid->setObjectName(QStringLiteral("DataGrid"));
    m_dataPopisMemo = new QPlainTextEdit(m_dataSplitter);
    m_dataPopisMemo->setObjectName(QStringLiteral("DataPopisMemo"));
    m_dataPopisMemo->setReadOnly(true);
    pageColumn->addWidget(m_dataSplitter, 1);
    m_pageHost = new QStackedWidget(m_tablePage);
    m_pageHost->setObjectName(QStringLiteral("PageHost"));
    m_pageHost->setVisible(false);
    pageColumn->addWidget(m_pageHost, 1);
    m_dataStack->addWidget(m_tablePage);

    m_modemMemo = new QPlainTextEdit(m_dataPanel);
    m_modemMemo->setObjectName(QStringLiteral("ModemMemo"));
    m_modemMemo->setVisible(false);

    m_fileSplitter->setStretchFactor(1, 1);
    column->addWidget(m_fileSplitter, 1);
    setCentralWidget(central);
    m_dataStack->setCurrentWidget(m_helpScrollBox);
    CreateTableView();
    CreateGridEditing();
}

void TMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    m_statusPanel0 = new QLabel(bar);
    m_statusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusPanel0->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(m_statusPanel0);
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setVisible(false);
    m_progressBar->setTextVisible(false);
    bar->installEventFilter(this);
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
    connect(m_timers.at(TimerId::OnlineTimer), &QTimer::timeout, this, &TMainForm::OnlineTimerTimer);
}

// --- Texts ----------------------------------------------------------------------------------

std::string TMainForm::ProductName() { return LoadLangString(236); }

std::string TMainForm::MainTitle() { return LoadLangString(236) + " " + LoadLangString(65) + " " + kVersion; }

void TMainForm::UpdateCommandEnabling()
{
    for (CommandControl control : kUnbuiltCommands)
        ApplyCommandState(control, false, false);
    const bool settings = m_settingsCommand && !m_options.SettingsLocked;
    const bool users = m_usersCommand && !m_options.SettingsLocked;
    m_actions.at(ActionId::NastaveniMenu)->setEnabled(settings);
    m_buttons.at(ButtonId::NastaveniButton)->setEnabled(settings);
    m_actions.at(ActionId::UsersMenu)->setEnabled(users);
    m_buttons.at(ButtonId::UsersButton)->setEnabled(users);
    m_buttons.at(ButtonId::Zurnal5Button)->setEnabled(static_cast<bool>(m_journalImport));
    m_actions.at(ActionId::UzaverkyMenu)->setEnabled(static_cast<bool>(m_closureArchive));
    m_actions.at(ActionId::MMCReaderMenu)->setEnabled(static_cast<bool>(m_cardReader));
    m_buttons.at(ButtonId::MMCReaderButton)->setEnabled(static_cast<bool>(m_cardReader));
}

bool TMainForm::IsUnbuiltCommand(CommandControl control)
{
    return std::find(kUnbuiltCommands.begin(), kUnbuiltCommands.end(), control) != kUnbuiltCommands.end();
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

void TMainForm::SetUsersCommand(std::function<void()> command)
{
    m_usersCommand = command;
    m_usersButtonCommand = std::move(command);
    UpdateCommandEnabling();
}

void TMainForm::ApplyUserMenus()
{
    const UsersMenuState state = UsersMenuState::For(CurrentUser());
    m_actions.at(ActionId::UsersMenu)->setVisible(state.UsersMenuVisible);
    m_actions.at(ActionId::HesloMenu)->setVisible(state.HesloMenuVisible);
    m_usersButtonHintId = state.UsersButtonHintId;
    m_buttons.at(ButtonId::UsersButton)->setToolTip(ToQ(LoadLangString(m_usersButtonHintId)));
}

// --- Layout ---------------------------------------------------------------------------------

LayoutScreen TMainForm::Screen() const
{
    if (m_screenSet)
        return m_screen;
    LayoutScreen screen;
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screen.Width = primary->geometry().width();
        screen.Height = primary->geometry().height();
        screen.Dpi = primary->logicalDotsPerInch();
        screen.Available = primary->availableGeometry();
    }
    // The default places follow from the sizes the two windows really take.
    if (m_online != nullptr)
        m_online->PutDefaultSizes(screen);
    return screen;
}

QRect TMainForm::WorkArea() const
{
    if (!m_screenSet)
        return widgets::AvailableArea(this);
    return m_screen.Available.isEmpty() ? QRect(0, 0, m_screen.Width, m_screen.Height) : m_screen.Available;
}

void TMainForm::RestoreLayout()
{
    ApplyLanguage(Language::Current().Base());
    ReadLayout();
    if (m_layout.State == MainLayout::WindowState::Normal)
        setGeometry(m_layout.Bounds);
    m_online->Place(m_layout);
    m_fileSplitter->setSizes({m_layout.TreeWidth, std::max(100, width() - m_layout.TreeWidth)});
}

void TMainForm::ReadLayout()
{
    const platform::Registry registry;
    m_layout = MainLayout::Read(registry, Screen());
    m_layoutRead = true;
}

void TMainForm::SetKlavScale(double scale)
{
    if (scale > 0)
        m_layout.KlavScale = scale;
}

void TMainForm::SetStockWidth(int grid, int column, int width)
{
    if (width <= 0 || column < 0)
        return;
    if (grid == 0 && column < static_cast<int>(m_layout.SklDefWidths.size()))
        m_layout.SklDefWidths[static_cast<size_t>(column)] = width;
    else if (grid == 1 && column < static_cast<int>(m_layout.SklSezWidths.size()))
        m_layout.SklSezWidths[static_cast<size_t>(column)] = width;
}

void TMainForm::ShowRestored()
{
    switch (m_layout.State) {
    case MainLayout::WindowState::Minimized: showMinimized(); break;
    case MainLayout::WindowState::Maximized: showMaximized(); break;
    default: show(); break;
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_closeQueryPassed && !m_fileCommands->FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    WriteCommLog("Save Registr");
    if (!m_layoutRead)
        ReadLayout(); // values this window does not show go back as they were stored
    // Minimised or maximised, the bounds to come back to are the normal ones.
    const QRect normal = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    m_layout.Bounds = normal.isValid() ? normal : geometry();
    m_layout.State = isMinimized()   ? MainLayout::WindowState::Minimized
                     : isMaximized() ? MainLayout::WindowState::Maximized
                                     : MainLayout::WindowState::Normal;
    if (!m_fileSplitter->sizes().isEmpty() && m_fileTree->isVisible())
        m_layout.TreeWidth = m_fileSplitter->sizes().first();
    m_layout.HelpMemoWidth = m_dataPopisMemo->width();
    m_online->Close(m_layout);
    platform::Registry registry;
    m_layout.Write(registry);
    WriteCommLog("Form Close OK");
    event->accept();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys in the grid editor and clicks in the tree run commands: nothing may leave here.
    bool handled = false;
    RunCommand([&] {
        if (GridEditEvent(watched, event)) {
            handled = true;
            return;
        }
        if (m_fileTree != nullptr && watched == m_fileTree->viewport()) {
            if (event->type() == QEvent::MouseButtonPress) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                m_selectedAtPress = m_fileTree->currentItem();
                m_pressedOn = m_fileTree->itemAt(mouse->position().toPoint());
            } else if (event->type() == QEvent::MouseButtonRelease) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                FileTreeMouseUp(mouse->button(), mouse->position().toPoint());
            }
        }
    });
    if (handled)
        return true;
    if (event->type() == QEvent::Resize) {
        if (watched == m_toolPanel)
            LayoutToolBar();
        else if (watched == m_helpScrollBox || (m_helpImage && watched == m_helpImage->parentWidget()))
            HelpScrollBoxResize();
        else if (watched == statusBar())
            StatusBarResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::HelpScrollBoxResize()
{
    m_helpImage->adjustSize();
    const QSize box = m_helpScrollBox->size();
    const QSize picture = m_helpImage->size();
    const auto place = [](int boxExtent, int pictureExtent) {
        return pictureExtent >= boxExtent ? 5 : (boxExtent - pictureExtent) / 2;
    };
    const QPoint at(place(box.width(), picture.width()), place(box.height(), picture.height()));
    m_helpImage->move(at);
    // The page is never smaller than the picture and its margins, so the scroll bars reach all
    // of a picture larger than the box.
    m_helpImage->parentWidget()->setMinimumSize(picture + QSize(10, 10));
}

void TMainForm::StatusBarResize()
{
    m_statusPanel0->setFixedWidth(StatusBarLayout::PanelWidth(statusBar()->width()));
    if (m_progressBar->isVisible())
        m_progressBar->setGeometry(StatusBarLayout::ProgressRect(
            QRect(QPoint(0, 0), statusBar()->size()), m_statusPanel0->width()));
}

void TMainForm::UpdatePanelsForFile()
{
    // A focused grid that is hidden passes the focus on by a Tab of its own, which would move
    // its cursor; the tree takes the focus first.
    if (m_dataGrid->hasFocus())
        m_fileTree->setFocus();
    m_dataGrid->setVisible(false);
    m_dataToolPanel->setVisible(false);
    m_namePanel->setVisible(false);
    m_dataPopisMemo->setVisible(false);
    m_dataSplitter->setVisible(false);
    m_pageHost->setVisible(false);
    for (const char *name : {"TabulkaMenu"})
        if (QMenu *menu = findChild<QMenu *>(QString::fromLatin1(name)))
            menu->setEnabled(false);
    m_actions.at(ActionId::ExportMenu)->setEnabled(false);
    m_dataStack->setCurrentWidget(m_helpScrollBox);
}

// --- Status bar -----------------------------------------------------------------------------

void TMainForm::ShowModelInStatusBar()
{
    m_fiskalPanel->setVisible(false);
    if (!m_openSet)
        return;
    m_statusPanel0->setText(ToQ(StatusBarLayout::ModelText(m_openSet->ModelName, m_openSet->Fiscal)));
    if (m_openSet->Fiscal)
        m_fiskalPanel->setVisible(true);
    LayoutToolBar();
}

void TMainForm::BeginProgress(const std::string &text, int max)
{
    m_savedStatusText = platform::FromQ(m_statusPanel0->text());
    m_statusPanel0->setText(ToQ(text));
    m_progressBar->setRange(0, std::max(0, max));
    m_progressBar->setValue(0);
    m_progressBar->setGeometry(
        StatusBarLayout::ProgressRect(QRect(QPoint(0, 0), statusBar()->size()), m_statusPanel0->width()));
    m_progressBar->setVisible(true);
    m_progressBar->raise();
    m_progressBar->repaint();
}

void TMainForm::EndProgress()
{
    m_statusPanel0->setText(ToQ(m_savedStatusText));
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
    m_progressBar->setVisible(false);
}

void TMainForm::SetProgress(int position)
{
    m_progressBar->setValue(position);
    // Painted at once: the work runs on, and no other event may be handled in its middle.
    m_progressBar->repaint();
}

void TMainForm::StatusProgress(const std::string &caption, int position, int max)
{
    if (max < 0) {
        EndProgress();
        return;
    }
    if (!caption.empty())
        BeginProgress(caption, max);
    m_progressBar->setValue(position);
}

// --- Services -------------------------------------------------------------------------------

void TMainForm::SuspendAutoClosure()
{
    m_autoClosures.Allowed = false;
    m_autoUzavPanel->setVisible(false);
}

void TMainForm::ResumeAutoClosure()
{
    m_autoClosures.Allowed = true;
    m_autoUzavPanel->setVisible(m_autoClosures.IndicatorVisible(m_openSet != nullptr));
    LayoutToolBar();
}

bool TMainForm::CheckCommunicationFree()
{
    if (!m_commBusy)
        return true;
    widgets::ShowInformation(this, ToQ(MainTitle()), ToQ(LoadLangString(103) + "\n\n" + LoadLangString(104)));
    return false;
}

TSoubor *TMainForm::GetSoubor(int number) { return m_openSet ? m_openSet->GetSoubor(number) : nullptr; }

void TMainForm::SetOpenSet(std::unique_ptr<TSoubory> set)
{
    CurrentFile = nullptr;
    m_shownFile->ReleaseShownFile();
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
    m_pripojeniCombo->clear();
    for (const TPripojeni &connection : m_nastaveni.Connections)
        m_pripojeniCombo->addItem(ToQ(connection.Name));
    m_barcodePortConflict = false;
    const ConnectionSwitch::Result result = ConnectionSwitch::Apply(m_nastaveni);
    m_pripojeniCombo->setCurrentIndex(result.SelectedIndex);
    if (result.BarcodePortConflict) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(1030) + "\n\n" + LoadLangString(1031)));
        m_barcodePortConflict = true;
    }
    ShowModemControls();
}

void TMainForm::UpdateTransferCaptions()
{
    if (!m_openSet)
        return;
    const TransferCaptions c = TransferCaptions::For(*m_openSet);
    m_actions.at(ActionId::ProgrNacistMenu)->setText(ToQ(c.ProgrNacist));
    m_actions.at(ActionId::ProgrOdeslatMenu)->setText(ToQ(c.ProgrOdeslat));
    m_actions.at(ActionId::RepNacistMenu)->setText(ToQ(c.RepNacist));
    m_actions.at(ActionId::SystemNacistMenu)->setText(ToQ(c.SystemNacist));
    m_actions.at(ActionId::SystemOdeslatMenu)->setText(ToQ(c.SystemOdeslat));
    m_online->ApplyPluWatchTitles(c);
}

bool TMainForm::IsTreeGroupVisible(int group) const { return !m_options.JournalOnly || group == 2; }

bool TMainForm::IsTreeFileVisible(int fileNumber) const
{
    return !m_options.JournalOnly || fileNumber == RegisterFile::Journal;
}

// --- Start-up -------------------------------------------------------------------------------

bool TMainForm::StartAfterLogin()
{
    if (!QFileInfo::exists(platform::PathToQ(m_usersFileName))) {
        widgets::ShowWarning(this, ToQ(ProductName()), ToQ(LoadLangString(727)));
        return false;
    }
    if (!m_login || !m_login(m_usersFileName.Native()))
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
        StartDispatcher::Inputs in;
        in.StartFileName = m_options.StartFileName;
        in.StartFileExists = !in.StartFileName.empty() && QFileInfo(QString::fromStdString(in.StartFileName)).isFile();
        in.JournalOnly = m_options.JournalOnly;
        in.StartModelCode = m_options.StartModelCode;
        in.StartOnlineWindow = m_options.StartOnlineWindow;
        StartDispatcher::Hooks hooks;
        hooks.OpenDataFile = m_startHooks.OpenDataFile;
        hooks.NewDataSet = m_startHooks.NewDataSet;
        hooks.SelectJournalFile = m_startHooks.SelectJournalFile;
        hooks.RunWelcomeDialog = m_startHooks.RunWelcomeDialog;
        hooks.OpenDataFileDialog = m_startHooks.OpenDataFileDialog;
        hooks.OpenOnlineWindow = m_startHooks.OpenOnlineWindow
                                     ? m_startHooks.OpenOnlineWindow
                                     : std::function<void(int)>([this](int window) { OpenOnlineWindow(window); });
        hooks.OnlineMenuEnabled = [this](int window) {
            static constexpr ActionId kMenus[] = {ActionId::FinOLMenu, ActionId::ZurnalOLMenu, ActionId::PluOLMenu,
                                                  ActionId::StolyOLMenu};
            return m_actions.at(kMenus[window - 1])->isEnabled();
        };
        StartDispatcher::Run(in, hooks);
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
    }
    if (m_startFinished)
        m_startFinished();
}

void TMainForm::SetBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TSloupec *TMainForm::ReportColumnText() const { return m_reportColumns->GetColumn(0); }

TSloupec *TMainForm::ReportColumnBcd() const { return m_reportColumns->GetColumn(1); }
