#include "mainwindow/walk/WalkTransfers.h"

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferOrder.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/SerialDevices.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>

namespace main_walk {
namespace {

// The COM number the walk maps to its serial register, as a user maps a USB adapter.
constexpr int kSerialCom = 7;
// Share of the steps that are link actions, drawn from their own stream: each is a transfer of
// some 0.3 to 3 s, where most plain steps take a few ms; the walks CI runs stay about as long.
constexpr int kLinkSharePerMille = 10;
constexpr const char *kStableName = "usb-FTDI_FT232R_USB_UART_WALK0001-if00-port0";
// Log-in, department sale, payment, change, log-out: the journal both clean registers keep.
constexpr const char *kJournal = "3026030500090701\n01000000000125500101\n210000000002000001\n"
                                 "22000000000074500000\n3126030500091501\n";

// A send of all tables to a clean register takes about 3 s; a transfer window of many files with
// the faulty register waits out its faults file after file (a journal read of nine about 13 s).
constexpr int kSendAllMs = 15000;
constexpr int kFaultyWindowMs = 30000;

const char *const kRegisterNames[] = {"clean register", "serial register", "faulty register"};

} // namespace

// The rows of the set when a transfer window opens, to compare when it closes.
struct WalkTransfers::Shown {
    bool Send = false;
    std::vector<int> OrderFiles;
    std::map<int, std::vector<std::string>> Rows;
};

class WalkTransfers::WindowWatcher : public QObject {
public:
    explicit WindowWatcher(WalkTransfers &owner) : m_owner(owner) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_owner.TransferShown();
        else if (event->type() == QEvent::Hide)
            m_owner.TransferHidden();
        return QObject::eventFilter(watched, event);
    }

private:
    WalkTransfers &m_owner;
};

WalkTransfers::WalkTransfers(TMainForm &form, const std::string &dir, const std::string &model,
                             const std::string &models, int cleanPort, int faultyPort, std::function<int(int)> pick,
                             std::ostringstream &text)
    : m_form(form), m_dir(dir), m_pick(std::move(pick)), m_text(text), m_cleanPort(cleanPort),
      m_faultyPort(faultyPort)
{
    m_realAsk = form.Transfers().AskPluSendMode;
    // The journal page, as the program puts it into its window.
    m_shell = std::make_unique<MainRecordsShell>(form);
    InstallJournalPage(*m_shell, *m_shell);
    m_serialDir = dir + "/serial";
    QDir().mkpath(QString::fromStdString(m_serialDir));
    testing_env::WriteFile(dir + "/journal.hex", kJournal);
    testing_env::WriteFile(m_serialDir + "/journal.hex", kJournal);
    m_serialSim = std::make_unique<transfer_test::RegSim>(
        m_serialDir,
        std::vector<std::string>{"--model", model, "--models", models, "--capture", m_serialDir + "/capture.jsonl"},
        true);
    if (m_serialSim->Ready()) {
        // The pseudo-terminal under a stable name, as /dev/serial/by-id names a USB adapter,
        // and that name stored for the COM number.
        const std::string byId = dir + "/by-id";
        QDir().mkpath(QString::fromStdString(byId));
        m_byIdLink = byId + "/" + kStableName;
        std::error_code error;
        std::filesystem::create_symlink(std::filesystem::canonical(m_serialSim->LinkPath(), error), m_byIdLink,
                                        error);
        platform::SerialDevices::StoreDevice(kSerialCom, platform::Path(m_byIdLink));
    }
    m_watcher = std::make_unique<WindowWatcher>(*this);
    form.KomDialog()->installEventFilter(m_watcher.get());
    QObject::connect(form.KomDialog(), &TKomDialog::TransferFinished, m_watcher.get(), [this] {
        const TransferResults &results = m_form.KomDialog()->Results();
        if (results.ErrorCount > 0 && !results.Stopped)
            m_failedTransfers.push_back(platform::ToQ(results.ErrorText).simplified().left(160).toStdString());
    });
}

void WalkTransfers::Detach()
{
    if (m_watcher)
        m_form.KomDialog()->removeEventFilter(m_watcher.get());
    m_watcher.reset();
}

// After the window: the journal page's commands reach it through the shell.
WalkTransfers::~WalkTransfers()
{
    platform::SerialDevices::StoreDevice(kSerialCom, {});
    if (m_serialSim)
        m_serialSim->Stop();
}

bool WalkTransfers::Ready() const { return m_serialSim && m_serialSim->Ready() && !m_byIdLink.empty(); }

std::string WalkTransfers::StartError() const { return m_serialSim ? m_serialSim->StartError() : std::string(); }

std::string WalkTransfers::Capture(Register r) const
{
    return (r == Clean ? m_dir : r == Serial ? m_serialDir : m_dir + "/faulty") + "/capture.jsonl";
}

std::vector<std::size_t> WalkTransfers::CaptureSizes() const
{
    std::vector<std::size_t> sizes;
    for (int r = 0; r < RegisterCount; ++r)
        sizes.push_back(
            static_cast<std::size_t>(QFileInfo(QString::fromStdString(Capture(static_cast<Register>(r)))).size()));
    return sizes;
}

// --- connections ------------------------------------------------------------------------------

void WalkTransfers::KeepConnections()
{
    TNastaveni &settings = m_form.Nastaveni();
    std::vector<TPripojeni> connections(RegisterCount);
    for (int r = 0; r < RegisterCount; ++r) {
        TPripojeni &c = connections[static_cast<std::size_t>(r)];
        c.Name = std::string("walk ") + kRegisterNames[r];
        // The registers that never fail answer at once, so their time-out costs nothing but keeps
        // a machine busy with other work from turning a late answer into an error; the faulty
        // one's silences are waited out at the short one.
        c.TimeOut = r == Faulty ? 400 : 3000;
        if (r == Serial) {
            // A serial line as a new connection gets it: odd parity.
            c.Port = kSerialCom;
            c.BaudRate = 9600;
            c.DatBit = 8;
            c.Parity = 'O';
            c.StopBit = 1;
        } else {
            c.TCPIP = true;
            c.TCPIPAddr = "127.0.0.1";
            c.TCPIPPort = r == Clean ? m_cleanPort : m_faultyPort;
        }
    }
    if (settings.Connections == connections && settings.NotConfirm)
        return;
    settings.Connections = connections;
    settings.NotConfirm = true;
    settings.Current = m_chosen;
    // Kept in the settings file, so that a set opened (which reads the file again) finds them.
    settings.Save();
}

void WalkTransfers::Use(bool faulty)
{
    KeepConnections();
    m_form.Nastaveni().Current = faulty ? Faulty : m_chosen;
    m_form.ApplyCurrentConnection();
    m_allowed.insert(m_form.Nastaveni().Current);
}

void WalkTransfers::SwitchConnection()
{
    KeepConnections();
    auto *combo = m_form.findChild<QComboBox *>(QStringLiteral("PripojeniCombo"));
    if (combo == nullptr || !combo->isEnabled() || combo->count() != RegisterCount)
        return;
    const int index = Pick(2) == 0 ? Clean : Serial;
    m_text << " " << kRegisterNames[index];
    // What a user's pick in the list does: the list shows it and says it was activated.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    m_switchedTo = index;
    m_chosen = index;
    m_allowed.insert(index);
    // Then a transfer over it, without the walk putting the link in place.
    if (Chance(60))
        Trigger(Chance(50) ? "NacistMenu" : "OdeslatMenu");
}

WalkTransfers::Broken WalkTransfers::CheckSwitch()
{
    if (m_switchedTo < 0)
        return std::nullopt;
    const TNastaveni &s = m_form.Nastaveni();
    const std::string chosen = kRegisterNames[m_switchedTo];
    if (s.Current != m_switchedTo)
        return std::make_pair(std::string("the connection switch did not take the chosen connection"),
                              chosen + ", current " + std::to_string(s.Current));
    auto *combo = m_form.findChild<QComboBox *>(QStringLiteral("PripojeniCombo"));
    if (combo != nullptr && combo->currentIndex() != m_switchedTo)
        return std::make_pair(std::string("the connection list does not show the current connection"),
                              chosen + ", list " + std::to_string(combo->currentIndex()));
    const TPripojeni &c = s.Connections.at(static_cast<std::size_t>(m_switchedTo));
    const bool linked = c.TCPIP ? s.TCPIP && s.TCPIPPort == c.TCPIPPort
                                : !s.TCPIP && s.Port[PortKindRegister] == c.Port &&
                                      s.Parity[PortKindRegister] == c.Parity && s.Baud[PortKindRegister] == c.BaudRate;
    if (!linked)
        return std::make_pair(std::string("the active link is not the chosen connection's"),
                              chosen + (s.TCPIP ? ", link TCP port " + std::to_string(s.TCPIPPort)
                                                : ", link COM" + std::to_string(s.Port[PortKindRegister])));
    platform::IniFile ini;
    ini.Load(TNastaveni::IniFileName());
    if (ini.ReadInteger("Connection", "Current", -1) != m_switchedTo)
        return std::make_pair(std::string("the settings file does not keep the chosen connection"),
                              chosen + ", file " + std::to_string(ini.ReadInteger("Connection", "Current", -1)));
    return std::nullopt;
}

// --- the steps ---------------------------------------------------------------------------------

void WalkTransfers::BeginStep(std::uint64_t seed, int index, const std::vector<int> &linkWeights)
{
    m_linkAction = 0;
    m_allowed.clear();
    m_stepFrom = CaptureSizes();
    m_shown.clear();
    m_windowBroken.clear();
    m_failedTransfers.clear();
    m_switchedTo = -1;
    m_realPluDialog = false;
    m_pluMode = 0;
    m_oneRowImage.reset();
    m_typing = false;
    m_journal = false;
    m_journalSet = nullptr;
    m_journalRowsBefore.clear();
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(index), 0x11C5u};
    std::mt19937_64 links(sequence);
    int total = 0;
    for (int weight : linkWeights)
        total += weight;
    if (total == 0 || links() % 1000 >= kLinkSharePerMille)
        return;
    int roll = static_cast<int>(links() % static_cast<std::uint64_t>(total));
    for (std::size_t i = 0; i < linkWeights.size(); ++i) {
        if (roll < linkWeights[i]) {
            m_linkAction = static_cast<int>(i) + 1;
            return;
        }
        roll -= linkWeights[i];
    }
}

bool WalkTransfers::Trigger(const char *name)
{
    QAction *action = m_form.findChild<QAction *>(QString::fromLatin1(name));
    const bool reachable = action != nullptr && action->isEnabled() && action->isVisible();
    m_text << " " << name << (reachable ? "" : "(off)");
    if (reachable) {
        const std::size_t shown = m_shown.size();
        action->trigger();
        NoteResults(shown);
    }
    return reachable;
}

void WalkTransfers::NoteResults(std::size_t shownBefore)
{
    const TransferResults &results = m_form.KomDialog()->Results();
    if (m_shown.size() > shownBefore && (results.ErrorCount > 0 || !results.FailureMessage.empty()))
        m_text << " {" << platform::ToQ(results.ErrorText).left(80).simplified().toStdString() << "}";
}

bool WalkTransfers::ShowFileNode(int number)
{
    QTreeWidgetItem *node = m_form.OpenSet() != nullptr ? m_form.FileTree().FileNode(number) : nullptr;
    if (node == nullptr)
        return false;
    m_form.findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(node);
    return m_form.ShownFile() != nullptr && m_form.ShownFile()->Number == number;
}

std::map<int, std::vector<std::string>> WalkTransfers::RowTexts() const
{
    std::map<int, std::vector<std::string>> rows;
    if (const TSoubory *set = m_form.OpenSet())
        for (const TSoubor *file : set->Files()) {
            std::vector<std::string> &texts = rows[file->Number * 2 + (file->ResetFlag ? 1 : 0)];
            for (int r = 0; r < file->RowCount(); ++r)
                texts.push_back(file->Row(r).GetText());
        }
    return rows;
}

// The PLU table sent in a mode the user picks in the real mode window (overwrite, update, or
// called off), with the other tables, or the PLU of the current row alone.
void WalkTransfers::SendPluInMode()
{
    Use(false);
    if (!ShowFileNode(3))
        return;
    const int mode = Pick(10);
    switch (mode < 6 ? 0 : mode < 9 ? 2 : 1) {
    case 0:
        m_realPluDialog = true;
        Trigger("OdeslatMenu");
        break;
    case 1:
        // Every table goes: a few seconds, more on a loaded machine.
        if (LongStep)
            LongStep(kSendAllMs);
        m_realPluDialog = true;
        Trigger("OdeslatVseMenu");
        break;
    default: {
        const TSoubor *plu = m_form.ShownFile();
        auto *grid = m_form.findChild<QTableView *>(QStringLiteral("DataGrid"));
        auto *button = m_form.findChild<QToolButton *>(QStringLiteral("OdeslatPLUButton"));
        if (plu->RowCount() == 0 || grid == nullptr || button == nullptr)
            return;
        const int row = Pick(plu->RowCount());
        grid->setCurrentIndex(grid->model()->index(row, 1));
        grid->setFocus();
        // The register gets the row as PLU record 1, whatever its number in the table.
        TRadek one = plu->Row(row);
        one.SetCell(0, "1");
        try {
            m_oneRowImage = BytesToHex(plu->Interpreter->RowToRecord(one));
        } catch (const std::exception &e) {
            m_oneRowImage = std::string("no record: ") + e.what();
        }
        m_text << " row " << row << " OdeslatPLUButton" << (button->isVisible() && button->isEnabled() ? "" : "(off)");
        if (button->isVisible() && button->isEnabled()) {
            const std::size_t shown = m_shown.size();
            button->click();
            NoteResults(shown);
        }
        break;
    }
    }
}

void WalkTransfers::AdjustSendRows(const TSoubory &set, const TransferOrder &order,
                                   std::map<int, std::vector<std::string>> &rows) const
{
    if (order.Files.size() != 1 || order.Files.front() == nullptr || order.Files.front()->Number != 3 ||
        order.Files.front() == set.GetSoubor(3))
        return;
    rows[3] = {m_oneRowImage ? *m_oneRowImage : std::string("no PLU of the current row was sent")};
}

std::vector<std::pair<std::string, std::string>> WalkTransfers::RequestsSince(Register r, std::size_t from) const
{
    std::vector<std::pair<std::string, std::string>> requests;
    QFile file(QString::fromStdString(Capture(r)));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(static_cast<qint64>(from)))
        return requests;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject frame = QJsonDocument::fromJson(line).object();
        if (frame.value(QStringLiteral("dir")).toString() == QStringLiteral("rx") &&
            frame.value(QStringLiteral("kind")).toString() == QStringLiteral("request"))
            requests.emplace_back(frame.value(QStringLiteral("cmd")).toString().toStdString(),
                                  frame.value(QStringLiteral("file_byte")).toString().toUpper().toStdString());
    }
    return requests;
}

WalkTransfers::Broken WalkTransfers::CheckPluModes() const
{
    if (m_pluMode == 0 && !m_oneRowImage)
        return std::nullopt;
    for (int r = 0; r < RegisterCount; ++r)
        for (const auto &[cmd, fileByte] : RequestsSince(static_cast<Register>(r), m_stepFrom[static_cast<std::size_t>(r)])) {
            if (cmd != "D0")
                continue;
            if (m_pluMode == 3)
                return std::make_pair(std::string("a send went out after the PLU mode window was called off"),
                                      std::string(kRegisterNames[r]) + ", file byte " + fileByte);
            const bool plu = fileByte == "03" || fileByte == "61";
            const std::string expected = m_pluMode == 1 ? "61" : "03";
            if (plu && fileByte != expected)
                return std::make_pair(std::string("the PLU went in another mode than the user chose"),
                                      std::string(m_pluMode == 1   ? "overwrite"
                                                  : m_pluMode == 2 ? "update"
                                                                   : "the current row") +
                                          " chosen, file byte " + fileByte);
        }
    return std::nullopt;
}

bool WalkTransfers::AnswerModal(QWidget *modal)
{
    if (auto *mode = qobject_cast<TOdeslPLUDialog *>(modal)) {
        if (!m_realPluDialog)
            return false;
        // Enter takes the update: it is marked when the window opens, and OK is the default button.
        static const char *const answers[] = {"overwrite, OK", "update, OK", "Enter", "Esc", "Storno"};
        static const int modes[] = {1, 2, 2, 3, 3};
        const int answer = Pick(5);
        m_text << " [PLU mode: " << answers[answer] << "]";
        m_pluMode = modes[answer];
        if (answer < 2) {
            (answer == 0 ? mode->PrepsatRadio : mode->AktualRadio)->click();
            mode->OKButton->click();
        } else if (answer == 4) {
            mode->StornoButton->click();
        } else {
            const bool enter = answer == 2;
            QKeyEvent key(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier,
                          enter ? QStringLiteral("\r") : QStringLiteral("\x1b"));
            QApplication::sendEvent(mode->focusWidget() != nullptr ? mode->focusWidget() : mode, &key);
        }
        return true;
    }
    auto *kom = qobject_cast<TKomDialog *>(modal);
    if (kom == nullptr || !m_typing || !kom->IsBusy())
        return false;
    // Keys a user types while the transfer runs, through the window system: into the transfer
    // window, or into the main window behind it, which the transfer window keeps from them.
    struct Typed {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        const char *Name;
    };
    static const Typed keys[] = {
        {Qt::Key_5, Qt::NoModifier, "5"},          {Qt::Key_A, Qt::NoModifier, "a"},
        {Qt::Key_Delete, Qt::NoModifier, "Del"},   {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Insert, Qt::NoModifier, "Ins"},   {Qt::Key_F2, Qt::NoModifier, "F2"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"}, {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"}, {Qt::Key_Escape, Qt::NoModifier, "Esc"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
    };
    const bool intoMain = Pick(3) != 0;
    QWindow *window = intoMain ? m_form.windowHandle() : kom->windowHandle();
    const Typed &typed = keys[static_cast<std::size_t>(Pick(static_cast<int>(std::size(keys))))];
    m_text << " [typed " << typed.Name << (intoMain ? " into the main window]" : " into the transfer window]");
    if (window != nullptr)
        QTest::keyClick(window, typed.Key, typed.Mods);
    return true;
}

void WalkTransfers::TypeWhileTransferring()
{
    Use(false);
    // Mostly in the PLU table, on a cell of it, where keys that got through would change rows.
    if (Chance(60))
        ShowFileNode(3);
    auto *grid = m_form.findChild<QTableView *>(QStringLiteral("DataGrid"));
    if (grid != nullptr && grid->isVisible() && grid->model() != nullptr && grid->model()->rowCount() > 0 &&
        grid->model()->columnCount() > 1) {
        const int row = Pick(grid->model()->rowCount());
        const int column = 1 + Pick(grid->model()->columnCount() - 1);
        m_text << " r" << row << " c" << column;
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->setFocus();
    }
    m_typing = true;
    Trigger(Chance(60) ? "OdeslatMenu" : "NacistMenu");
}

// --- the journal ---------------------------------------------------------------------------------

void WalkTransfers::ReadJournal()
{
    Use(false);
    if (!ShowFileNode(87))
        return;
    const char *name = Chance(30) ? "Zurnal2Button" : "Zurnal1Button";
    auto *button = m_form.findChild<QPushButton *>(QString::fromLatin1(name));
    const bool reachable = button != nullptr && button->isVisible() && button->isEnabled();
    m_text << " " << name << (reachable ? "" : "(off)");
    if (!reachable)
        return;
    m_journal = true;
    m_journalTarget = m_dir + "/journal-" + std::to_string(Pick(2)) + ".txt";
    m_journalSet = m_form.OpenSet();
    m_journalRowsBefore = RowTexts();
    const std::size_t shown = m_shown.size();
    button->click();
    NoteResults(shown);
}

std::optional<widgets::FileDialogResult> WalkTransfers::AnswerFile(const widgets::FileDialogRequest &request)
{
    if (!m_journal || !request.save)
        return std::nullopt;
    if (Chance(10)) {
        m_text << " [file dialog: cancel]";
        return widgets::FileDialogResult{};
    }
    m_text << " [file dialog: " << m_journalTarget.substr(m_journalTarget.rfind('/') + 1) << "]";
    return widgets::FileDialogResult{true, platform::Path(m_journalTarget), 1};
}

WalkTransfers::Broken WalkTransfers::CheckJournal() const
{
    if (!m_journal || m_form.OpenSet() != m_journalSet || m_journalSet == nullptr)
        return std::nullopt;
    if (const TSoubor *journal = m_journalSet->GetSoubor(87); journal != nullptr && journal->RowCount() != 0)
        return std::make_pair(std::string("the journal read left rows in file 87"),
                              std::to_string(journal->RowCount()) + " rows");
    // The names the journal needs come into copies; the set's own tables stay as they were, but
    // for the receipt header, which the read takes from the register, and the journal itself.
    std::map<int, std::vector<std::string>> now = RowTexts();
    for (const auto &[key, rows] : m_journalRowsBefore)
        if (key != 87 * 2 && key != 31 * 2 && now[key] != rows)
            return std::make_pair(std::string("the journal read changed a table of the set"),
                                  "file " + std::to_string(key / 2) + ": " + std::to_string(rows.size()) + " rows before, " +
                                      std::to_string(now[key].size()) + " after");
    return std::nullopt;
}

// --- every transfer window -------------------------------------------------------------------------

void WalkTransfers::TransferShown()
{
    // A transfer of many files with the faulty register waits out its faults file after file,
    // whatever started it (a page's button too: the journal read takes nine files).
    const TNastaveni &settings = m_form.Nastaveni();
    const TransferOrder &order = m_form.KomDialog()->Order();
    if (settings.TCPIP && settings.TCPIPPort == m_faultyPort && order.Files.size() >= 6 && LongStep)
        LongStep(kFaultyWindowMs);
    Shown shown;
    shown.Send = order.SendMode;
    for (const TSoubor *file : order.Files)
        if (file != nullptr)
            shown.OrderFiles.push_back(file->Number * 2 + (file->ResetFlag ? 1 : 0));
    shown.Rows = RowTexts();
    m_shown.push_back(std::move(shown));
}

// While a transfer window is open nothing reaches the set's tables: a send sends them as they
// were, a receive changes only the files it reads.
void WalkTransfers::TransferHidden()
{
    if (m_shown.empty() || !m_windowBroken.empty())
        return;
    const Shown &shown = m_shown.back();
    std::map<int, std::vector<std::string>> now = RowTexts();
    for (const auto &[key, rows] : shown.Rows) {
        if (!shown.Send && std::find(shown.OrderFiles.begin(), shown.OrderFiles.end(), key) != shown.OrderFiles.end())
            continue;
        if (now[key] != rows) {
            m_windowBroken = "file " + std::to_string(key / 2) + (shown.Send ? " (a send)" : " (a receive of others)") +
                             ": " + std::to_string(rows.size()) + " rows when it opened, " +
                             std::to_string(now[key].size()) + " when it closed";
            return;
        }
    }
}

WalkTransfers::Broken WalkTransfers::Check()
{
    if (!m_windowBroken.empty())
        return std::make_pair(std::string("a table changed while a transfer window was open"), m_windowBroken);
    if (Broken broken = CheckSwitch())
        return broken;
    // The clean registers, over TCP or the serial line, answer everything: a transfer with them
    // that the user did not stop ends without an error.
    if (!m_allowed.empty() && m_allowed.count(Faulty) == 0 && !m_failedTransfers.empty())
        return std::make_pair(std::string("a transfer with a register that does not fail ended with errors"),
                              std::string(m_allowed.count(Serial) != 0 ? "serial" : "TCP") + ": " +
                                  m_failedTransfers.front());
    // Every transfer of the step went to the register of the connection in use: no other one was
    // asked for anything (the end of a transfer of the step before may still come in).
    if (!m_allowed.empty())
        for (int r = 0; r < RegisterCount; ++r) {
            if (m_allowed.count(r) != 0)
                continue;
            const auto requests = RequestsSince(static_cast<Register>(r), m_stepFrom[static_cast<std::size_t>(r)]);
            if (!requests.empty())
                return std::make_pair(std::string("a transfer reached another register than its connection's"),
                                      std::string(kRegisterNames[r]) + " got " + std::to_string(requests.size()) +
                                          " requests, the first " + requests.front().first + " file byte " +
                                          requests.front().second);
        }
    if (Broken broken = CheckPluModes())
        return broken;
    return CheckJournal();
}

} // namespace main_walk
