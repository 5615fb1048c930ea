#pragma once

#include "keyboardforms/IKeyboardZoom.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TransferOrder.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/ControlRegistry.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MainWindowMessages.h"
#include "mainwindow/sysflags/PageFilling.h"
#include "mainwindow/table/FileTreeBuilder.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/editing/ClipboardBlock.h"
#include "model/editing/FindCursor.h"
#include "model/files/IOpenFileSet.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/AutoClosureList.h"
#include "records/closures/IClosureBracket.h"
#include "users/UserSession.h"
#include "widgets/LanguageRules.h"
#include "widgets/ToolbarLayout.h"
#include "widgets/WindowTexts.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CellHintPanels;
namespace widgets {
struct WindowTexts;
}
class QAction;
class QComboBox;
class QKeyEvent;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStackedLayout;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct CommandAvailability;
class FileCommands;
class IFileCommandPorts;
class ITableExchangePorts;
class LogoPage;
class TMoneyPLUList;
class DateTimePage;
class PortsPage;
class F21Page;
class F26Page;
class F27Page;
class F13Page;
class FirmwarePage;
class FlashInfoPage;
class F18Page;
class F19Page;
class MainTableExchangePorts;
class TableExchange;
class MainFileCommandPorts;
class QDialog;
class RegisterCellDelegate;
class RegisterCellEditor;
class RegisterFileModel;
class ResetPages;
class ReportTableModel;
class KeyboardPage;
class TKlavesaDesignDialog;
class TKomDialog;
class TNastaveniDialog;
class IOnlineHost;
class ITransferUi;
class OnlineRequests;
class SilentTransfer;
class TFinOLDialog;
class TPluOLDialog;
class TStolyOLDialog;
class TZurnalOLDialog;
struct TransferCaptions;
class TPort;
class TModelDialog;
class TSloupec;
class TSoubor;
class TSoubory;
class TTiskKlavesniceDialog;
class UsersCommands;

// Loads the users file and logs a user in at start. True when a user is logged in; false when
// the login was cancelled or the users file could not be read (the program then ends without a
// message of its own). The users code fills the current user itself.
using LoginHook = std::function<bool(const std::string &usersFileName)>;

// The program's main window: menus, the tool bar with the connection choice, the modem panel and
// the closure and fiscal indicators, the file tree beside the data area, and the status bar with
// the progress display. It owns the settings, the open data set, the automatic-closure list and
// the dialogs created at start. Other windows and the libraries below reach it through its role
// interfaces only: the closure bracket, the open file set, the progress display and the
// keyboard zoom, each implemented here once.
class TMainForm : public QMainWindow,
                  public IClosureBracket,
                  public IOpenFileSet,
                  public IProgressDisplay,
                  public IKeyboardZoom,
                  private IModemServices {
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
    void SetLayoutScreen(const LayoutScreen &screen) { m_screen = screen; m_screenSet = true; }
    // Users file check and login; true when the program may run.
    bool StartAfterLogin();
    void SetLoginHook(LoginHook hook) { m_login = std::move(hook); }
    // Shows the window in the state the layout asked for.
    void ShowRestored();

    // What the start dispatcher reaches of the windows of other features; each may be empty.
    struct StartHooks {
        std::function<void(const std::string &path)> OpenDataFile;
        std::function<void()> NewDataSet;
        std::function<void()> SelectJournalFile;
        std::function<int()> RunWelcomeDialog;
        std::function<void()> OpenDataFileDialog;
        std::function<void(int window)> OpenOnlineWindow;
    };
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
    void SetDescriptionWindow(std::function<void(const std::vector<std::string> &lines)> show)
    {
        m_descriptionWindow = std::move(show);
    }

    // --- IClosureBracket ---
    void SuspendAutoClosure() override;
    void ResumeAutoClosure() override;
    bool CheckCommunicationFree() override;
    bool IsCommBusy() const override { return m_commBusy; }
    void SetCommBusy(bool busy) override { m_commBusy = busy; }
    // --- IOpenFileSet (with OpenSet and ShowFile below) ---
    TSoubor *ShownFile() override { return CurrentFile; }

    // Register file `number` of the open data set; nullptr without a set or without that file.
    TSoubor *GetSoubor(int number);
    // The status-bar progress display: a caption and the maximum to start (max >= 0), the
    // position as work goes on, max -1 to end it.
    void StatusProgress(const std::string &caption, int position, int max);
    // Puts the rows of a file in order by its key column, as the sort dialog does in its
    // automatic mode (no question asked).
    void SortFileByKey(TSoubor &file);
    // The list of the PLU the last PLU update after a closure ended with; nullptr while none.
    TMoneyPLUList *SentPlu() { return m_sentPlu.get(); }
    // The flows' questions and message boxes, over this window.
    IUserMessages &UserMessages() { return m_messages; }
    // The sent-PLU list the window keeps for the whole run (made where the closures are).
    void SetSentPluList(std::shared_ptr<TMoneyPLUList> list) { m_sentPlu = std::move(list); }

    // --- Scheduled closures (TMainFormClosures.cpp) ---
    // AutoUzavTimer: the indicator, the timetable tick, SpustUzavTimer on exactly while a
    // closure is queued. SpustUzavTimer: the queue runner's tick while closures are allowed and
    // no data set is open.
    void AutoUzavTimerTimer();
    void SpustUzavTimerTimer();
    // The timetable and the queue runner of the closures; without them the timers only keep
    // the indicator.
    struct ScheduledClosureHooks {
        std::function<void(const QDateTime &now)> Timetable;
        std::function<void()> RunQueued;
    };
    void SetScheduledClosures(ScheduledClosureHooks hooks) { m_scheduledClosures = std::move(hooks); }
    double KlavZoom() const override { return KlavScale(); }
    void SetKlavZoom(double zoom) override { SetKlavScale(zoom); }

    // --- Main window operations ---
    void RebuildAutoClosureList();
    void ApplyCurrentConnection();
    void ShowModelInStatusBar();
    // --- IProgressDisplay ---
    void BeginProgress(const std::string &text, int max) override;
    void SetProgress(int position) override;
    void EndProgress() override;
    void SetBusyCursor(bool busy) override;
    void UpdatePanelsForFile();
    void UpdateTransferCaptions();
    bool IsTreeGroupVisible(int group) const;
    bool IsTreeFileVisible(int fileNumber) const;
    void PopisMenuClick();
    double GetZoomScale() const override { return Screen().ZoomScale(); }

    // Modem panel.
    void ShowModemControls();
    void ShowModemState(int state, bool log, const std::string &extra = {});
    void VolatButtonClick();
    void ZavesitButtonClick();
    TModemLink &ModemLink() { return *m_modem; }
    // Tests shorten the modem's waits: sleep replaces the guard-time sleeps, answerGapMs the
    // pause that ends a modem answer.
    void SetModemTimingForTesting(TModemLink::SleepFunction sleep, int answerGapMs);

    // --- File tree and table ---
    // Rebuilds the tree, the caption and the model- and rights-dependent menu items.
    void BuildFileTree();
    // Shows CurrentFile: a table, a report or the name of its page.
    void ShowFile() override;
    // Width of a grid column from its widest text (title included) + 8 pixels.
    void AutoSizeGridColumns(int column);
    void FileTreeChange(QTreeWidgetItem *node);
    void FileTreeMouseUp(Qt::MouseButton button, const QPoint &position);
    // Remembers the cursor (grid coordinates) in CurrentFile unless a table is being filled.
    void DataGridSelectCell(int column, int row);
    // The logged-in user's rights as the tree asks them; without it only group 1 is listed.
    void SetFileTreeUser(FileTreeUser user) { m_treeUser = std::move(user); }
    // Pages, report fillers and the barcode reader of other features. A page panel is taken
    // into the data area.
    TablePageHooks &PageHooks() { return m_pageHooks; }
    void AddFilePage(int fileNumber, TablePageHooks::Page page);
    void AddPanelPage(TreePage id, TablePageHooks::Page page);
    void AddResetPage(int which, TablePageHooks::Page page);
    bool GridFilling() const { return m_gridFilling; }
    bool ClipboardEmpty = true; // the table clipboard holds no cells
    // Remembered nodes; null when not built.
    QTreeWidgetItem *Group1Node() const { return m_group1Node; }
    QTreeWidgetItem *Group2Node() const { return m_group2Node; }
    QTreeWidgetItem *PluNode() const { return m_pluNode; }
    QTreeWidgetItem *JournalNode() const { return m_journalNode; }
    QTreeWidgetItem *FileNode(int fileNumber) const;
    // Tests see the group menus instead of a real popup.
    void SetMenuPopupForTesting(std::function<void(QMenu *, const QPoint &)> popup) { m_menuPopup = std::move(popup); }

    // --- Printing (TMainFormPrint.cpp) ---
    // Ctrl+T and the print button: the PLU table offers the list and the labels in TiskPLUMenu
    // below the print button, any other table is printed at once.
    void TiskMenuClick();
    void TiskPLU1MenuClick() { RunCommand(m_printTable); }
    void TiskPLU2MenuClick() { RunCommand(m_printLabels); }
    // The grid the table print takes its snapshot of.
    QTableView *DataGrid() const { return m_dataGrid; }

    // --- Data files (TMainFormFile.cpp) ---
    void NovyMenuClick();
    void OtevritMenuClick();
    // Opens path into a new data set; false when it was not opened (the old set stays).
    bool OpenDataFile(const std::string &path);
    // Saves under the set's name, asking for one when it has none; true when saved.
    bool SaveDataFile();
    void UlozitMenuClick() { SaveDataFile(); }
    void UlozitJakoMenuClick();
    // True when the caller may drop the open set (asks to save a modified one).
    bool QuerySaveChanges();
    void KonecMenuClick();
    void CLOVERMenuClick();
    // The conversion menus: a data file of model source opened as the set of model target.
    void ImportFromModel(const std::string &source, const std::string &target);
    void AboutMenuClick();
    // The welcome dialog: 0 cancelled, 1 new file, 2 open file.
    int RunWelcomeDialog();
    // Tests answer the modal dialogs of the file commands (model choice, welcome, about) here.
    void SetDialogRunnerForTesting(std::function<int(QDialog &)> run) { m_runDialog = std::move(run); }

    // --- Settings and barcode reader (TMainFormSettings.cpp) ---
    // The settings command: the settings window, and on OK the new settings applied and saved.
    void NastaveniMenuClick();
    TNastaveniDialog &NastaveniDialog() const { return *m_nastaveniDialog; }
    // The reader runs while a PLU table (3, 20, 65) or the online PLU window is in front.
    void StartBarcodeReader();
    void StopBarcodeReader();
    bool BarcodeTargetReady() const;
    bool BarcodeReaderRunning() const;
    // One poll of the reader (the BCRTimer tick).
    void BCRTimerTimer();
    // What the reader asks of the online PLU window; until that window is there, it is hidden.
    struct OnlinePluHooks {
        std::function<bool()> Visible;
        // True when the window took the code (visible with its PLU grid active).
        std::function<bool(const std::string &code)> TakeCode;
    };
    void SetOnlinePluHooks(OnlinePluHooks hooks) { m_onlinePlu = std::move(hooks); }

    // --- State ---
    const StartOptions &Options() const { return m_options; }
    const std::string &ProgramFolder() const { return m_programFolder; }
    const std::string &UsersFileName() const { return m_usersFileName; }
    // The users list and the logged-in user of this window's run.
    UserSession &Users() { return m_userSession; }
    const TManUser &CurrentUser() const { return m_userSession.Current; }
    const std::string &LekarFolder() const { return m_lekarFolder; }
    TNastaveni &Nastaveni() { return m_nastaveni; }
    TSoubory *OpenSet() const override { return m_openSet.get(); }
    // Takes over a data set (New, Open, imports); nullptr closes it.
    void SetOpenSet(std::unique_ptr<TSoubory> set);
    TSoubor *CurrentFile = nullptr;
    AutoClosureList &AutoClosures() { return m_autoClosures; }
    bool AutoClosureAllowed() const { return m_autoClosures.Allowed; }
    bool BarcodePortConflict() const { return m_barcodePortConflict; }
    bool FirstStart() const { return m_firstStart; }
    bool Closing() const { return m_closing; }
    // Keyboard drawing scale in pixels per tenth of a millimetre; never 0 or below.
    double KlavScale() const { return m_layout.KlavScale; }
    void SetKlavScale(double scale);
    const MainLayout &Layout() const { return m_layout; }
    // The journal page's enciphered choice, written to "ZurnalSifra" when the window closes.
    void SetZurnalSifra(bool on) { m_layout.ZurnalSifra = on; }
    // The stock pages' sort mode, report choice and column widths (grid 0 the definition grid,
    // 1 the stock list), written when the window closes.
    void SetSkladTrideni(int mode) { m_layout.SkladTrideni = mode; }
    void SetSkladNacteni(int report) { m_layout.SkladNacteni = report; }
    void SetStockWidth(int grid, int column, int width);
    int TableWindowIndex = -1;
    TKomDialog *KomDialog() const { return m_komDialog; }
    // An order for files of a set as the main window's transfers go: the set's model and codes,
    // the model code the last transfer left, the confirmation setting, the compare switch, the
    // current connection's network id and, for a keyboard sent, the key position it needs.
    // The caller adds what its command asks (its model code, a PLU update, short time-outs).
    TransferOrder NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const;
    // The keyboard page's dialogs and the model-variant choice.
    TKlavesaDesignDialog *KlavesaDesignDialog() const { return m_klavesaDesignDialog; }
    TModelDialog *ModelDialog() const { return m_modelDialog; }
    TTiskKlavesniceDialog *TiskKlavesniceDialog() const { return m_tiskKlavesniceDialog; }
    TSloupec *ReportColumnText() const;
    TSloupec *ReportColumnBcd() const;
    QTimer *Timer(TimerId id) const { return m_timers.at(id); }

    // --- Service commands (TMainFormService.cpp) ---
    // The register's memory into a file (shown with "/READRAM").
    void NacistRAMButtonClick();
    // A file sent to the register unchanged (shown with "/ODESLATBINDATA").
    void OdeslatBinDataButtonClick();

    // --- Flash group (TMainFormFlash.cpp) ---
    // The firmware upload of the firmware page (right 7).
    void Flash3SouborButtonClick();
    // Shows FlashProgress in the progress picture and lets the window repaint.
    void PaintFlashProgress();
    // The percentage the progress picture shows; the firmware page sets it to 100 when opened.
    int FlashProgress = 100;
    FlashInfoPage *Flash1Panel() const { return m_flash1Page; }
    FirmwarePage *Flash3Panel() const { return m_flash3Page; }

    // --- Send and receive commands (TMainFormTransfer.cpp) ---
    void OdeslatButtonClick();
    void OdeslatVseButtonClick() { SendTables(0); }
    void NacistButtonClick();
    void NacistVseButtonClick() { ReceiveTables(0); }
    // group 0 = all, else the group of the file tree.
    void SendTables(int group);
    void ReceiveTables(int group);
    // Adds a PLU typed in a small form and sends it at once (the PLU table must be shown).
    void PridatPLUButtonClick();
    // Sends the PLU of the current row of the PLU table at once, in update mode.
    void OdeslatPLUButtonClick();
    // The reset button's tag chooses the reset requests.
    void Res1ButtonClick(int tag);
    void SelectFileNode(int fileNumber);
    // Asks the PLU send mode; false when cancelled. Tests answer it instead of the form.
    std::function<bool(bool &updateMode)> AskPluSendMode;

    // --- Online windows (TMainFormOnline.cpp) ---
    // The menu toggles: a shown window closes, a hidden one opens (the journal and tables
    // windows start afresh); the menu item is ticked while its window is shown.
    void FinOLMenuClick();
    void ZurnalOLMenuClick();
    void PluOLMenuClick();
    void StolyOLMenuClick();
    // Opens online window 1..4 (financial, journal, PLU, tables) unless it is shown.
    void OpenOnlineWindow(int window);
    bool AnyOnlineWindowOpen() const;
    // The connection combo: the chosen connection becomes the current one (written to the
    // settings file alone) unless a modem connection or an online window is using the link.
    void PripojeniComboClick(int index);
    TFinOLDialog *FinOLDialog() const { return m_finOL; }
    TZurnalOLDialog *ZurnalOLDialog() const { return m_zurnalOL; }
    TPluOLDialog *PluOLDialog() const { return m_pluOL; }
    TStolyOLDialog *StolyOLDialog() const { return m_stolyOL; }
    // The runner every silent poll goes through (tests give it a clock of their own).
    SilentTransfer &OnlineRunner() const { return *m_onlineRunner; }

    // --- Table import and export, the logo (TMainFormExchange.cpp) ---
    void ExportMenuClick();
    void ImportMenuClick();
    void ExportCSVButtonClick();
    void ExportCSVFile(bool readable);
    void ImportCSVButtonClick();
    void ExportLNGFile();
    // True when the translation file was imported.
    bool ImportLNGFile();
    void LogoButtonClick();
    // Draws the logo file into the logo page.
    void ShowLogo();
    // The commands themselves, for the pages of other files.
    TableExchange &Exchange() { return *m_tableExchange; }
    LogoPage *LogoPanel() const { return m_logoPage; }

    // --- Keyboard page of file 15 (TMainFormKeyboard.cpp) ---
    // Sizes and repaints the keyboard at the window's zoom; run whenever file 15 is shown.
    void SetKeyboardSize();
    KeyboardPage *KeyboardPanel() const { return m_keyboardPage; }

    // --- Pages of the system-flag files 13, 14, 18, 19, 23 (TMainFormSysFlags.cpp) ---
    // Set while any page fills its controls; the change handlers then write nothing.
    PageFilling &PageFillingGuard() { return m_pageFilling; }
    void ShowF13Page();
    void ShowF18Page();
    void ShowF19Page();
    void ShowDateTimePage();
    void ShowF23Page();
    void ShowF21Page();
    // Sends the network initialisation (the set's last reset command) to the register.
    void F21InitButtonClick();
    void ShowF26Page();
    void ShowF27Page();
    F13Page *F13Panel() const { return m_f13Page; }
    F18Page *F18Panel() const { return m_f18Page; }
    F19Page *F19Panel() const { return m_f19Page; }
    DateTimePage *F14Panel() const { return m_f14Page; }
    PortsPage *F23Panel() const { return m_f23Page; }
    F21Page *F21Panel() const { return m_f21Page; }
    F26Page *F26Panel() const { return m_f26Page; }
    F27Page *F27Panel() const { return m_f27Page; }

    // --- Default data and the register clock (TMainFormDefaults.cpp) ---
    // The default-data lines of the variant the user picks (or the model's only one); null when
    // none was chosen or the model has none. A chosen row may set the set's variant code.
    const std::vector<std::string> *ChooseDefaultsVariant();
    // The table's defaults button (files 11, 12, 20) and those of the system-flag pages.
    void VychoziButtonClick();
    // Centres the texts of the shown text table (files 31 and 32).
    void CenterButtonClick();
    void F13VychoziButtonClick();
    void F14VychoziButtonClick();
    void F18VychoziButtonClick();
    void F19VychoziButtonClick();
    void F23VychoziButtonClick();
    void KlavVychoziButtonClick();
    // The computer's date and time into file 14.
    void F14AktCasButtonClick();
    // Tests set the clock the defaults read.
    void SetClockForTesting(std::function<QDateTime()> now) { m_now = std::move(now); }

    // --- Grid editing (TMainFormEdit.cpp) ---
    void EditGridCell();
    void VlozitButtonClick();
    void NahoruButtonClick();
    void DoluButtonClick();
    void OdebratButtonClick();
    void CopyMenuClick();
    void CutMenuClick();
    void PasteMenuClick();
    void VymazatMenuClick();
    void HledatMenuClick();
    void HledatDalsiMenuClick();
    void SetriditMenuClick();
    // The sort button: the PLU table asks by which column (TriditMenu), others sort at once.
    void SetriditButtonClick();
    void TriditMenu1Click();
    void TriditMenu2Click();
    // Captions and hints of the table's tool buttons and the sort choice, in DataToolPanel.
    static const widgets::WindowTexts &GridToolTexts();
    void SortCurrentFile(int keyColumn);
    // The sort dialog in its automatic mode over file by a key column.
    void RunSortDialog(TSoubor &file, int keyColumn);
    void GenPLUMenuClick();
    void TucneMenuClick();
    void ExtDataMenuItemClick(const std::string &caption);
    // The cell editor while a cell is being edited, else null.
    QLineEdit *CellEditor() const;
    CellHintPanels &HintPanels() const { return *m_hintPanels; }
    const ClipboardBlock &ClipboardCells() const { return m_clipboard; }
    FindCursor Find;

protected:
    void closeEvent(QCloseEvent *event) override; // FormClose
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MainFileCommandPorts;
    friend class MainTableExchangePorts;
    // IModemServices
    void ProcessEvents() override;
    void ShowModemState(const ModemStateView &view) override;
    void SetStornoButtonVisible(bool visible) override;
    void AddMemoLine(const std::string &line) override;
    void ShowInformation(const std::string &text) override;
    void ShowWarning(const std::string &text) override;

    void CreateGridEditing();
    bool GridEditEvent(QObject *watched, QEvent *event);
    bool DataGridKeyPress(QKeyEvent *key);
    // Ends an open cell edit where it is (as Enter); false when the editor stays open.
    bool CloseCellEditor();
    void ConnectCellEditing(RegisterCellDelegate *delegate);
    void SelectGridCell(int gridRow, int gridColumn);
    bool InsertAllowed() const;
    void WarnNoInsert();
    void CellsChanged(const GridRect &area, bool changed);
    GridRect GridSelection() const;
    bool PositionCellControls(const QPoint &viewportPoint);
    bool OpensOnPress(const QPoint &viewportPoint) const;
    void OpenOptionDialog(TSoubor &file, int gridRow);
    // Settings (TMainFormSettings.cpp).
    void CreateSettingsCommand();
    void ApplyChangedLanguage(int base);
    void PutScannedCode(const std::string &code);
    QPointer<RegisterCellEditor> m_cellEditor;
    CellHintPanels *m_hintPanels = nullptr;
    QMenu *m_triditMenu = nullptr;
    QPoint m_gridPressPoint; // the last press on the table, in its viewport
    void CreateGridToolButtons();
    // The row of the grid's tool buttons, made on first use.
    QHBoxLayout *DataToolRow();
    void EnableBold(bool on);
    ClipboardBlock m_clipboard;
    void CreateMenus();
    void CreateToolPanel();
    void CreateDataArea();
    void CreateStatusBar();
    void LayoutToolBar();
    void CreateTimers();
    void UpdateCommandEnabling();
    // A command whose code is not part of the program yet; it stays disabled.
    static bool IsUnbuiltCommand(CommandControl control);
    // Runs a command of another feature; an error it lets out is shown, not passed to Qt.
    void RunCommand(const std::function<void()> &command);
    void StatusBarResize();
    // The start page's picture: centred in the box, or 5 pixels from its left when it is as wide.
    void HelpScrollBoxResize();
    void ReadLayout();
    void StartDelayTimerTimer();
    void ZacatekTimerTimer();
    LayoutScreen Screen() const;
    // File tree and table (TMainFormTable.cpp).
    void CreateTableView();
    void ApplyCommandState(CommandControl control, bool on, bool visibility);
    void ApplyAvailability(const CommandAvailability &availability);
    void ShowTable();
    void ShowPage(QWidget *panel);
    void SizeDataSplitter();
    // The grid lets go of the files of the set before the set goes.
    void ReleaseShownFile();
    void SetGridModel(bool report);
    void OnlineTimerTimer();
    // Data files (TMainFormFile.cpp).
    void CreateFileCommands();
    void CreatePrintCommands();
    bool MissingPrintCommand(CommandControl control) const;
    bool FormCloseQuery();
    int RunDialog(QDialog &dialog);
    QAction *AddAction(QMenu *menu, ActionId id);
    // Table import and export (TMainFormExchange.cpp).
    void CreateExchangeCommands();
    std::vector<std::vector<std::string>> GridTexts() const;
    void PopExportMenu();
    // System-flag pages (TMainFormSysFlags.cpp).
    void CreateSysFlagPages();
    // Online windows (TMainFormOnline.cpp).
    void CreateOnlineWindows();
    void PlaceOnlineWindows();
    // Shows a top-level window wholly on the screen that holds the main window.
    void ShowOnScreen(QWidget &window);
    // The usable area of the screen that holds the main window (the screen a test gave).
    QRect WorkArea() const;
    void CloseOnlineWindows();
    void ApplyPluWatchTitles(const TransferCaptions &captions);
    // Flash group pages (TMainFormFlash.cpp).
    void CreateFlashPages();
    // The keyboard page (TMainFormKeyboard.cpp).
    void CreateKeyboardPage();
    // Default data (TMainFormDefaults.cpp): tag's lines of the chosen variant into file
    // fileNumber; true when they were found. The file is shown again either way.
    bool LoadDefaults(int fileNumber, const std::string &tag);
    QDateTime Now() const;
    std::function<QDateTime()> m_now;
    // Send and receive (TMainFormTransfer.cpp).
    void ConnectTransferCommands();
    // Runs the order in the transfer window; nothing when it did not start (busy, no connection).
    std::optional<TransferResults> RunTransfer(const TransferOrder &order);
    bool CheckBeforeSend(TSoubor &file, bool updateMode, bool showFile);
    void AfterReceive(const TransferResults &results);
    void AskPluReadBack();
    QToolButton *AddToolButton(ButtonId id, QWidget *parent = nullptr);

    StartOptions m_options;
    std::string m_programFolder;
    std::string m_usersFileName;
    UserSession m_userSession;
    std::string m_lekarFolder;
    TNastaveni m_nastaveni;
    std::unique_ptr<TSoubory> m_openSet;
    std::unique_ptr<TSoubor> m_reportColumns; // ReportColumnText (0) and ReportColumnBcd (1)
    AutoClosureList m_autoClosures;
    ScheduledClosureHooks m_scheduledClosures;
    std::unique_ptr<TModemLink> m_modem;
    MainLayout m_layout;
    LayoutScreen m_screen;
    bool m_screenSet = false;
    bool m_layoutRead = false;
    LoginHook m_login;
    StartHooks m_startHooks;
    std::function<void()> m_startFinished;
    std::function<void()> m_settingsCommand;
    std::function<void()> m_usersCommand;
    std::function<void()> m_usersButtonCommand;
    std::function<void()> m_passwordCommand;
    std::function<void()> m_printTable;
    std::function<void()> m_journalImport;
    std::function<void()> m_closureArchive;
    std::function<void()> m_cardReader;
    std::function<void()> m_printLabels;
    QMenu *m_tiskPluMenu = nullptr;
    std::unique_ptr<UsersCommands> m_users;
    std::function<void(const std::vector<std::string> &)> m_descriptionWindow;
    bool m_commBusy = false;
    MainWindowMessages m_messages{*this};
    std::shared_ptr<TMoneyPLUList> m_sentPlu;
    bool m_firstStart = true;
    bool m_closing = false;
    bool m_barcodePortConflict = false;
    std::unique_ptr<TPort> m_barcodePort;
    OnlinePluHooks m_onlinePlu;
    TNastaveniDialog *m_nastaveniDialog = nullptr;
    std::shared_ptr<class ISettingsEditors> m_linkEditors; // the register and connection windows
    std::string m_savedStatusText;
    std::vector<std::string> m_lekarSoubory;
    std::vector<std::string> m_pojistovny;

    // Controls by id, each named as the rest of the program knows it; the constructor ends
    // with every id given its object.
    ControlRegistry<ActionId, QAction> m_actions;
    struct ToolRowItem {
        QWidget *widget; // nullptr for a group gap
        widgets::ToolKind kind;
    };
    std::vector<ToolRowItem> m_toolRow; // the tool bar's controls from left to right
    int m_usersButtonHintId = 736;      // the users button's hint for the logged-in user
    ControlRegistry<ButtonId, QToolButton> m_buttons;
    QMenu *m_souborMenu = nullptr;
    QMenu *m_tabulkaMenu = nullptr;
    QMenu *m_konfMenu = nullptr;
    QMenu *m_napovedaMenu = nullptr;
    QFrame *m_toolPanel = nullptr;
    QLabel *m_pripojeniLabel = nullptr;
    QComboBox *m_pripojeniCombo = nullptr;
    QFrame *m_modemPanel = nullptr;
    QFrame *m_modemPopisPanel = nullptr;
    QLabel *m_modemLabel = nullptr;
    QFrame *m_autoUzavPanel = nullptr;
    QFrame *m_fiskalPanel = nullptr;
    QSplitter *m_fileSplitter = nullptr;
    QTreeWidget *m_fileTree = nullptr;
    QWidget *m_dataPanel = nullptr;
    QStackedLayout *m_dataStack = nullptr;
    QScrollArea *m_helpScrollBox = nullptr;
    QLabel *m_helpImage = nullptr;
    QWidget *m_tablePage = nullptr;
    QFrame *m_namePanel = nullptr;
    QFrame *m_dataToolPanel = nullptr;
    QWidget *m_dataToolStrip = nullptr; // the row of the grid's tool buttons on m_dataToolPanel
    QTableView *m_dataGrid = nullptr;
    QLabel *m_nameLabel = nullptr;
    QSplitter *m_dataSplitter = nullptr;
    QStackedWidget *m_pageHost = nullptr;
    QMenu *m_progrPopupMenu = nullptr;
    QMenu *m_repPopupMenu = nullptr;
    QMenu *m_systemPopupMenu = nullptr;
    RegisterFileModel *m_fileModel = nullptr;
    ReportTableModel *m_reportModel = nullptr;
    RegisterCellDelegate *m_textDelegate = nullptr;
    RegisterCellDelegate *m_numberDelegate = nullptr;
    RegisterCellDelegate *m_linkDelegate = nullptr;
    RegisterCellDelegate *m_reportTextDelegate = nullptr;
    RegisterCellDelegate *m_reportNumberDelegate = nullptr;
    bool m_gridShowsReport = false;
    bool m_gridFilling = false;
    FileTreeUser m_treeUser;
    TablePageHooks m_pageHooks;
    std::vector<FileTreeNode> m_treeNodes; // what each tree item stands for, by its index
    std::map<int, QTreeWidgetItem *> m_fileItems;
    QTreeWidgetItem *m_group1Node = nullptr;
    QTreeWidgetItem *m_group2Node = nullptr;
    QTreeWidgetItem *m_pluNode = nullptr;
    QTreeWidgetItem *m_journalNode = nullptr;
    QTreeWidgetItem *m_pressedOn = nullptr;
    QTreeWidgetItem *m_selectedAtPress = nullptr;
    std::function<void(QMenu *, const QPoint &)> m_menuPopup;
    QPlainTextEdit *m_dataPopisMemo = nullptr;
    QPlainTextEdit *m_modemMemo = nullptr;
    QLabel *m_statusPanel0 = nullptr;
    QProgressBar *m_progressBar = nullptr;
    ControlRegistry<TimerId, QTimer> m_timers;
    TKomDialog *m_komDialog = nullptr;
    std::unique_ptr<IOnlineHost> m_onlineHost;
    std::unique_ptr<ITransferUi> m_onlineSink;
    std::unique_ptr<SilentTransfer> m_onlineRunner;
    std::unique_ptr<OnlineRequests> m_onlineRequests;
    TFinOLDialog *m_finOL = nullptr;
    TZurnalOLDialog *m_zurnalOL = nullptr;
    TPluOLDialog *m_pluOL = nullptr;
    TStolyOLDialog *m_stolyOL = nullptr;
    TKlavesaDesignDialog *m_klavesaDesignDialog = nullptr;
    TModelDialog *m_modelDialog = nullptr;
    TTiskKlavesniceDialog *m_tiskKlavesniceDialog = nullptr;
    ResetPages *m_resetPages = nullptr;
    std::unique_ptr<IFileCommandPorts> m_filePorts;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::function<int(QDialog &)> m_runDialog;
    std::unique_ptr<ITableExchangePorts> m_exchangePorts;
    std::unique_ptr<TableExchange> m_tableExchange;
    LogoPage *m_logoPage = nullptr;
    KeyboardPage *m_keyboardPage = nullptr;
    PageFilling m_pageFilling;
    F13Page *m_f13Page = nullptr;
    F18Page *m_f18Page = nullptr;
    F19Page *m_f19Page = nullptr;
    DateTimePage *m_f14Page = nullptr;
    PortsPage *m_f23Page = nullptr;
    F21Page *m_f21Page = nullptr;
    F26Page *m_f26Page = nullptr;
    F27Page *m_f27Page = nullptr;
    FlashInfoPage *m_flash1Page = nullptr;
    FirmwarePage *m_flash3Page = nullptr;
    QMenu *m_exportZpravaMenu = nullptr;
    bool m_closeQueryPassed = false;
};
