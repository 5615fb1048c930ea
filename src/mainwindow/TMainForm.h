#pragma once

#include "keyboardforms/IKeyboardZoom.h"
#include "link/TNastaveni.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/ControlRegistry.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MainShellControls.h"
#include "mainwindow/MainWindowMessages.h"
#include "mainwindow/StartDispatcher.h"
#include "mainwindow/commands/ClosureTimers.h"
#include "mainwindow/shell/MainMenus.h"
#include "mainwindow/shell/MainStatusBar.h"
#include "mainwindow/shell/MainToolBar.h"
#include "mainwindow/shell/MainWindowLayout.h"
#include "mainwindow/table/FileTreeBuilder.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/table/GridEditorPanel.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/files/IOpenFileSet.h"
#include "platform/Path.h"
#include "records/closures/AutoClosureList.h"
#include "records/closures/IClosureBracket.h"
#include "users/UserSession.h"
#include "widgets/LanguageRules.h"
#include "widgets/WindowTexts.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
struct WindowTexts;
} // namespace widgets
class QAction;
class QMenu;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class FileCommands;
class IFileCommandPorts;
class ITableExchangePorts;
class LogoPage;
class TMoneyPLUList;
class DataArea;
class DefaultsCommands;
class FlashPages;
class KeyboardPageCommands;
class MainCommandHost;
class GridEditorPanel;
class PrintCommands;
class ShownFileView;
class SysFlagPages;
class TableExchange;
class QDialog;
class TKomDialog;
class LinkPanel;
class MainTransferHost;
class OnlineWindows;
class ServiceCommands;
class TransferCommands;
class TSoubor;
class TSoubory;
class UsersCommands;
class BarcodeReader;
class LanguageSwitch;
class MainSettingsHost;
class SettingsCommand;
class DescriptionCommand;

// Loads the users file and logs a user in at start. True when a user is logged in; false when
// the login was cancelled or the users file could not be read (the program then ends without a
// message of its own). The users code fills the current user itself.
using LoginHook = std::function<bool(const std::string &usersFileName)>;

// The program's main window: menus, the tool bar with the connection choice, the modem panel and
// the closure and fiscal indicators, the file tree beside the data area, and the status bar with
// the progress display. It owns the settings, the open data set, the automatic-closure list and
// the dialogs created at start. Other windows and the libraries below reach it through its role
// interfaces only: the closure bracket, the open file set and the keyboard zoom, each
// implemented here once, and the progress display of its status bar.
class TMainForm : public QMainWindow, public IClosureBracket, public IOpenFileSet, public IKeyboardZoom {
    Q_OBJECT

public:
    // FormCreate: args are the command-line arguments without the program name.
    explicit TMainForm(const std::vector<std::string> &args = {}, QWidget *parent = nullptr);
    ~TMainForm() override; // FormDestroy

    // Product name, "v." and the version, in the current language.
    static std::string MainTitle();
    static std::string ProductName();
    // Puts the UI language of base (12000, 27000, 39000, 51000) into the main window and every
    // registered window that is alive: title, texts, the controls of one language, the tool-bar
    // layout and the modem state text. Applying twice gives the same result.
    void ApplyLanguage(int base);
    // The main window's binding table and its own layout rules (connection label, tool bar).
    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguageRules(const widgets::LanguageRuleSet &rules);

    // --- Start-up ---
    // Applies the language and the stored layout; run once after all windows exist.
    void RestoreLayout();
    void SetLayoutScreen(const LayoutScreen &screen) { m_windowLayout.SetScreen(screen); }
    // Users file check and login; true when the program may run.
    bool StartAfterLogin();
    void SetLoginHook(LoginHook hook);
    // Shows the window in the state the layout asked for.
    void ShowRestored();

    // What the start dispatcher reaches of the windows of other features; each may be empty.
    // The window itself tells whether an online menu item is enabled, and opens an online
    // window where no hook does.
    using StartHooks = StartDispatcher::Hooks;
    void SetStartHooks(StartHooks hooks) { m_startHooks = std::move(hooks); }
    // Called once the start dispatcher has handled the command line (the installation's start check).
    void SetStartFinishedHook(std::function<void()> hook) { m_startFinished = std::move(hook); }
    // Commands that other features build; a command without a hook stays disabled.
    void SetSettingsCommand(std::function<void()> command);
    void SetUsersCommand(std::function<void()> command);
    // The table print (PLU list) and the PLU label print; without them printing stays disabled.
    void SetPrintCommands(std::function<void()> printTable, std::function<void()> printLabels);
    // The journal open behind the tool bar's Zurnal5Button (shown with "/IMPORTZURNAL");
    // without one the button stays disabled.
    void SetJournalImportCommand(std::function<void()> command);
    // The closure archive behind UzaverkyMenu; without one the command stays disabled.
    void SetClosureArchiveCommand(std::function<void()> command);
    // MMCReaderMenu and MMCReaderButton: the card-reader journal import.
    void SetCardReaderCommand(std::function<void()> command);
    // Shows the users menu or the password menu and the users button's hint for the current user.
    void ApplyUserMenus();
    // Shows a plain-text program description (the description window of the small forms).
    void SetDescriptionWindow(std::function<void(const std::vector<std::string> &lines)> show);

    // --- IClosureBracket ---
    void SuspendAutoClosure() override;
    void ResumeAutoClosure() override;
    bool CheckCommunicationFree() override;
    bool IsCommBusy() const override { return m_commBusy; }
    void SetCommBusy(bool busy) override { m_commBusy = busy; }
    // --- IOpenFileSet (with OpenSet and ShowFile below) ---
    TSoubor *ShownFile() override;

    // Register file `number` of the open data set; nullptr without a set or without that file.
    TSoubor *GetSoubor(int number);
    // The status bar's progress display (IProgressDisplay, and the caption form of it).
    MainStatusBar &Progress() const { return *m_statusBar; }
    // The list of the PLU the last PLU update after a closure ended with; nullptr while none.
    TMoneyPLUList *SentPlu() { return m_sentPlu.get(); }
    // The flows' questions and message boxes, over this window.
    IUserMessages &UserMessages() { return m_messages; }
    // The sent-PLU list the window keeps for the whole run (made where the closures are).
    void SetSentPluList(std::shared_ptr<TMoneyPLUList> list) { m_sentPlu = std::move(list); }

    // --- Scheduled closures (commands/ClosureTimers) ---
    // The timetable and the queue runner of the closures; without them the timers only keep
    // the indicator.
    using ScheduledClosureHooks = ClosureTimers::Hooks;
    void SetScheduledClosures(ScheduledClosureHooks hooks);
    ClosureTimers &ScheduledClosureTimers() { return *m_closureTimers; }
    // Keyboard drawing scale in pixels per tenth of a millimetre; never 0 or below.
    double KlavZoom() const override { return m_windowLayout.Values().KlavScale; }
    void SetKlavZoom(double zoom) override { m_windowLayout.SetKlavScale(zoom); }

    // --- Main window operations ---
    void RebuildAutoClosureList();
    void ApplyCurrentConnection();
    void ShowModelInStatusBar();
    void UpdatePanelsForFile();
    void UpdateTransferCaptions();
    DescriptionCommand &Description() { return *m_description; }
    double GetZoomScale() const override { return m_windowLayout.Screen().ZoomScale(); }

    // The connection choice and the modem panel.
    LinkPanel &Link() const { return *m_linkPanel; }

    // --- File tree and table ---
    // Rebuilds the tree, the caption and the model- and rights-dependent menu items.
    void BuildFileTree();
    // Shows CurrentFile: a table, a report or the name of its page.
    void ShowFile() override;
    // The tree's nodes and what choosing one shows.
    FileTreeNavigator &FileTree() const { return *m_fileTreeNavigator; }
    // The logged-in user's rights as the tree asks them; without it only group 1 is listed.
    void SetFileTreeUser(FileTreeUser user) { m_treeUser = std::move(user); }
    // Pages, report fillers and the barcode reader of other features. A page panel is taken
    // into the data area.
    TablePageHooks &PageHooks() { return m_pageHooks; }
    // The table, report or page of the current file; it takes the pages of other features.
    ShownFileView &FileView() const { return *m_shownFile; }
    // The data area: its widgets, the shown file, the grid's cursor and what changes them.
    DataArea &Data() const { return *m_data; }
    // Tests see the group menus instead of a real popup.
    void SetMenuPopupForTesting(std::function<void(QMenu *, const QPoint &)> popup)
    {
        m_shellControls->SetMenuPopupForTesting(std::move(popup));
    }

    // --- Printing ---
    // Ctrl+T, the print button and the PLU table's print menu.
    PrintCommands &Print() const { return *m_print; }
    // The grid the table print takes its snapshot of.
    QTableView *DataGrid() const;

    // --- Data files (file/FileCommands, wired in TMainFormFile.cpp) ---
    FileCommands &FileMenu() { return *m_fileCommands; }
    // A second start of the program handed over a data file (empty: none): the window comes to
    // the front and opens the file as File -> Open does, once no dialog of the program is open.
    void TakeHandedFile(const platform::Path &file);
    // Tests answer the modal dialogs of the commands (model choice, welcome, about, settings) here.
    void SetDialogRunnerForTesting(std::function<int(QDialog &)> run) { m_runDialog = std::move(run); }
    // Runs a modal dialog of a command, or gives it to the tests' runner.
    int RunDialog(QDialog &dialog);

    // --- Settings, barcode reader, language (commands/, wired in TMainFormSettings.cpp) ---
    SettingsCommand &SettingsMenu() { return *m_settings; }
    BarcodeReader &Barcode() { return *m_barcodeReader; }
    LanguageSwitch &Language() { return *m_language; }

    // --- State ---
    const StartOptions &Options() const { return m_options; }
    const platform::Path &ProgramFolder() const { return m_programFolder; }
    // The users list and the logged-in user of this window's run.
    UserSession &Users() { return m_userSession; }
    const TManUser &CurrentUser() const { return m_userSession.Current; }
    const platform::Path &LekarFolder() const { return m_lekarFolder; }
    TNastaveni &Nastaveni() { return m_nastaveni; }
    TSoubory *OpenSet() const override { return m_openSet.get(); }
    // Takes over a data set (New, Open, imports); nullptr closes it.
    void SetOpenSet(std::unique_ptr<TSoubory> set);
    AutoClosureList &AutoClosures() { return m_autoClosures; }
    bool AutoClosureAllowed() const { return m_autoClosures.Allowed; }
    bool Closing() const { return m_closing; }
    const MainLayout &Layout() const { return m_windowLayout.Values(); }
    // The stored layout, with what the journal and stock pages keep there.
    MainWindowLayout &WindowLayout() { return m_windowLayout; }
    // The transfer window, made (in the current language) when first asked.
    TKomDialog *KomDialog() const;
    // The window's timers by id (tests fire them by hand).
    QTimer *Timer(TimerId id) const { return m_timers.at(id); }

    // --- Service commands ---
    // The memory dump and the file sent unchanged.
    ServiceCommands &Service() const { return *m_serviceCommands; }

    // --- Flash group: the system information and firmware pages ---
    FlashPages &Flash() const { return *m_flash; }

    // --- Send and receive commands (TMainFormTransfer.cpp) ---
    // The send, receive and reset commands; the shown file's send and receive below are theirs.
    TransferCommands &Transfers() const { return *m_transfers; }

    // --- Online windows ---
    OnlineWindows &Online() const { return *m_online; }
    // Opens online window 1-4, or has the start hooks open it where they give a way of their own.
    void OpenOnlineWindow(int window);

    // --- The shell's parts, for the adapters of the command hosts ---
    // The menu items, tool buttons and timers by id.
    IShellControls &Controls() const { return *m_shellControls; }
    MainMenus &Menus() const { return *m_menus; }

    // --- Table import and export, the logo (exchange/, wired in TMainFormExchange.cpp) ---
    // The commands themselves, for the pages of other files.
    TableExchange &Exchange() { return *m_tableExchange; }
    LogoPage *LogoPanel() const { return m_logoPage; }

    // --- Keyboard page of file 15 ---
    KeyboardPageCommands &KeyboardCommands() const { return *m_keyboardCommands; }

    // --- Pages of the system-flag files 13, 14, 18, 19, 23 and of files 21, 26, 27 ---
    SysFlagPages &SysFlags() const { return *m_sysFlags; }

    // --- Default data, centring and the register clock ---
    DefaultsCommands &Defaults() const { return *m_defaults; }

    // --- Grid editing (TMainFormEdit.cpp) ---
    // The table editor's commands: cell editing, rows, clipboard, find and sort.
    GridCommands &TableEditor() const { return m_gridEditor->Commands(); }

protected:
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    friend class MainShellControls;

    void CreateGridEditing();
    // Settings, barcode reader, language and closure timers (TMainFormSettings.cpp).
    void CreateBarcodeReader();
    void CreateSettingsCommand();
    std::unique_ptr<IGridHost> m_gridHost;
    std::unique_ptr<GridEditorPanel> m_gridEditor;
    // Connects the menu items and tool-bar buttons of the shell's own commands.
    void ConnectShellCommands();
    void CreateDataArea();
    void CreateTimers();
    void UpdateCommandEnabling();
    // Runs a command of another feature; an error it lets out is shown, not passed to Qt.
    void RunCommand(const std::function<void()> &command);
    void OpenHandedFileWhenFree(const platform::Path &file);
    void StartDelayTimerTimer();
    void ZacatekTimerTimer();
    // File tree and the data area (TMainFormTree.cpp).
    void CreateTableView();
    // Data files (TMainFormFile.cpp).
    void CreateFileCommands();
    void CreatePrintCommands();
    QAction *AddAction(QMenu *menu, ActionId id);
    // Table import and export (TMainFormExchange.cpp).
    void CreateExchangeCommands();
    // The pages of the data area (TMainFormTree.cpp).
    void CreateSysFlagPages();
    // Online windows (TMainFormTransfer.cpp).
    void CreateOnlineWindows();
    void CreateFlashPages();
    void CreateKeyboardPage();
    // Send and receive, service commands, modem panel (TMainFormTransfer.cpp).
    void ConnectTransferCommands();
    QToolButton *AddToolButton(ButtonId id, QWidget *parent = nullptr);
    // The window's dialogs in the program's order of forms (nullptr: not made yet).
    std::vector<QWidget *> DialogsInOrder() const;
    // A dialog made after the window: the current language and its place among the dialogs.
    void DialogMade(QWidget &dialog);

    StartOptions m_options;
    platform::Path m_programFolder;
    UserSession m_userSession;
    platform::Path m_lekarFolder;
    TNastaveni m_nastaveni;
    std::unique_ptr<TSoubory> m_openSet;
    AutoClosureList m_autoClosures;
    MainWindowLayout m_windowLayout;
    StartHooks m_startHooks;
    std::function<void()> m_startFinished;
    std::function<void()> m_settingsCommand;
    std::function<void()> m_journalImport;
    std::function<void()> m_closureArchive;
    std::function<void()> m_cardReader;
    std::unique_ptr<UsersCommands> m_users;
    std::unique_ptr<DescriptionCommand> m_description;
    bool m_commBusy = false;
    MainWindowMessages m_messages{*this};
    std::shared_ptr<TMoneyPLUList> m_sentPlu;
    bool m_firstStart = true;
    bool m_closing = false;
    std::unique_ptr<MainSettingsHost> m_settingsHost;
    std::unique_ptr<BarcodeReader> m_barcodeReader;
    std::unique_ptr<LanguageSwitch> m_language;
    std::unique_ptr<ClosureTimers> m_closureTimers;
    std::unique_ptr<SettingsCommand> m_settings;

    // Controls by id, each named as the rest of the program knows it; the constructor ends
    // with every id given its object.
    ControlRegistry<ActionId, QAction> m_actions;
    ControlRegistry<ButtonId, QToolButton> m_buttons;
    // The menu bar and the tool bar make their controls and register them above.
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<MainToolBar> m_toolBar;
    QSplitter *m_fileSplitter = nullptr;
    QTreeWidget *m_fileTree = nullptr;
    DataArea *m_data = nullptr; // beside the tree in m_fileSplitter
    FileTreeUser m_treeUser;
    TablePageHooks m_pageHooks;
    std::unique_ptr<MainStatusBar> m_statusBar;
    ControlRegistry<TimerId, QTimer> m_timers;
    mutable TKomDialog *m_komDialog = nullptr;
    // The transfer, service, link-panel and online commands reach the window through the host,
    // which outlives them.
    std::unique_ptr<MainTransferHost> m_transferHost;
    std::unique_ptr<TransferCommands> m_transfers;
    std::unique_ptr<ServiceCommands> m_serviceCommands;
    std::unique_ptr<LinkPanel> m_linkPanel;
    std::unique_ptr<OnlineWindows> m_online;
    std::unique_ptr<IFileCommandPorts> m_filePorts;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::function<int(QDialog &)> m_runDialog;
    std::unique_ptr<ITableExchangePorts> m_exchangePorts;
    std::unique_ptr<TableExchange> m_tableExchange;
    LogoPage *m_logoPage = nullptr;
    // The commands of the shown file and its pages, and the one adapter they reach the window by.
    std::unique_ptr<MainCommandHost> m_commandHost;
    std::unique_ptr<ShownFileView> m_shownFile;
    // The controls by id for the command groups' wiring, and the tree over the data area.
    std::unique_ptr<MainShellControls> m_shellControls;
    std::unique_ptr<FileTreeNavigator> m_fileTreeNavigator;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<DefaultsCommands> m_defaults;
    std::unique_ptr<SysFlagPages> m_sysFlags;
    std::unique_ptr<FlashPages> m_flash;
    std::unique_ptr<KeyboardPageCommands> m_keyboardCommands;
};
