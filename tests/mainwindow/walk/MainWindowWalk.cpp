#include "mainwindow/walk/MainWindowWalk.h"
#include "mainwindow/walk/StepWatchdog.h"
#include "mainwindow/walk/WalkTransfers.h"

#include "link/ITransferLink.h"
#include "link/LinkAnswerRules.h"
#include "link/LinkProtocolRules.h"
#include "link/ModemSession.h"
#include "link/PortTransferLink.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferOrder.h"
#include "linkforms/TChybyDialog.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/EditDialogs.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/table/GridCommands.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/AllRights.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QLabel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest> // qt_sendShortcutOverrideEvent: a key goes to the window's shortcuts first
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <sstream>

namespace main_walk {
namespace {

constexpr const char *kModel = "ECR 707T/707TF";
constexpr int kStepLimitMs = 5000;
// A transfer with the faulty register waits out its short frames and asks again up to the link's
// retry limit, file after file of a group (about 5 s at the walk's 400 ms time-out, so a 5 s limit
// failed such a walk now and then); a transfer that hangs still stays longer than this.
constexpr int kFaultyTransferLimitMs = 15000;
// A step still running this long past its limit is stuck: the watchdog ends the walk.
constexpr std::chrono::seconds kWatchdogGrace{30};
constexpr int kSaveQuestionId = 72;
constexpr int kLanguageBases[] = {12000, 27000, 39000, 51000};

// What a user types into a cell: digits, letters, Czech letters, and keys that a column
// refuses (separators, letters in number columns, the bold mark).
const QString kTypedKeys = QString::fromUtf8("0123456789,.-ABCXYZabcxyz ČŘŠŽÝÁÍÉŮÚčřšžýáíéůú|;^%");

// Calls back when the watched window is shown. Nothing the callback throws leaves it: thrown
// through Qt's show() inside a dialog's exec(), it left the window shown without its event loop
// (the window's next exec() then found it shown, made it no modal window, never started the
// transfer and waited for ever). What it threw is kept for the step's report.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void()> shown) : m_shown(std::move(shown)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            try {
                m_shown();
            } catch (const std::exception &e) {
                Thrown = e.what();
            } catch (...) {
                Thrown = "?";
            }
        }
        return QObject::eventFilter(watched, event);
    }
    std::string Thrown;

private:
    std::function<void()> m_shown;
};

// The planted fault of the shrinking's tests: the byte pipe to the register, with a record that
// `drop` names taken out on its way and answered in the register's place, so that the transfer
// goes on as if the register had taken it. Everything else passes through.
class DroppingLink : public ITransferLink {
public:
    using Dropper = std::function<std::optional<std::string>(const std::string &bytes)>;
    DroppingLink(std::unique_ptr<ITransferLink> link, Dropper drop) : m_link(std::move(link)), m_drop(std::move(drop)) {}

    LinkKind Kind() const override { return m_link->Kind(); }
    int TimeoutMs() const override { return m_link->TimeoutMs(); }
    bool IsOwnPort() const override { return m_link->IsOwnPort(); }
    bool IsOpen() const override { return m_link->IsOpen(); }
    void Open() override { m_link->Open(); }
    void Close() override
    {
        m_answer.clear();
        m_link->Close();
    }
    int Write(const std::string &bytes) override
    {
        if (std::optional<std::string> answer = m_drop(bytes)) {
            m_answer += *answer;
            return 0;
        }
        return m_link->Write(bytes);
    }
    std::string Read(int maxBytes, int timeoutMs) override
    {
        if (m_answer.empty())
            return m_link->Read(maxBytes, timeoutMs);
        const std::string part = m_answer.substr(0, static_cast<std::size_t>(std::max(0, maxBytes)));
        m_answer.erase(0, part.size());
        return part;
    }
    int ReadHandle() const override { return m_link->ReadHandle(); }
    bool InputReady() override { return !m_answer.empty() || m_link->InputReady(); }
    void Flush() override
    {
        m_answer.clear();
        m_link->Flush();
    }
    void DiscardInput() override
    {
        m_answer.clear();
        m_link->DiscardInput();
    }
    void Reopen() override
    {
        m_answer.clear();
        m_link->Reopen();
    }
    bool RecoverDataMode(const std::function<void(int ms)> &sleep) override { return m_link->RecoverDataMode(sleep); }

private:
    std::unique_ptr<ITransferLink> m_link;
    Dropper m_drop;
    std::string m_answer; // the register's answers to the dropped records, not read yet
};

// A hash of every row of every file of the set, by file number.
std::map<int, std::size_t> RowHashes(const TSoubory *set)
{
    std::map<int, std::size_t> hashes;
    if (set == nullptr)
        return hashes;
    for (const TSoubor *file : set->Files()) {
        std::string all = std::to_string(file->RowCount());
        for (int r = 0; r < file->RowCount(); ++r)
            all += "\n" + file->Row(r).GetText();
        std::size_t &hash = hashes[file->Number]; // a reset request may share its file's number
        hash = hash * 31 + std::hash<std::string>{}(all);
    }
    return hashes;
}

// The faulty register's script: each fault for so many occasions, counted down by the register.
// A run may start with some of them used up (Options::FaultsUsed), as the register stood at a
// step of a longer walk.
struct ScriptedFault {
    const char *Direction;
    const char *Record; // as the script and the capture write it
    const char *Kind;
    const char *Extra;
    int Times;
};
constexpr ScriptedFault kFaults[] = {
    {"read", "2", "bad_check", "", 60},
    {"send", "3", "bad_check", "", 60},
    {"read", "1", "short", "", 20},
    {"send", "\"request\"", "silence", R"("file": 6, )", 10},
    {"any", "\"request\"", "status", R"("status": "busy_irc", )", 10},
};
constexpr std::size_t kFaultCount = std::size(kFaults);

void WriteFaults(const std::string &path, const std::vector<int> &used)
{
    std::string script = R"({"faults": [)";
    bool first = true;
    for (std::size_t i = 0; i < kFaultCount; ++i) {
        const int left = kFaults[i].Times - (i < used.size() ? used[i] : 0);
        if (left <= 0)
            continue;
        script += std::string(first ? "" : ",") + "\n  {\"direction\": \"" + kFaults[i].Direction +
                  "\", \"record\": " + kFaults[i].Record + ", " + kFaults[i].Extra + "\"kind\": \"" + kFaults[i].Kind +
                  "\", \"times\": " + std::to_string(left) + "}";
        first = false;
    }
    testing_env::WriteFile(path, script + "\n]}");
}

// The script's faults a capture says fired, entry by entry.
std::vector<int> FaultsFired(const std::string &capture)
{
    std::vector<int> fired(kFaultCount);
    std::istringstream lines(capture);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"fault\"") == std::string::npos)
            continue;
        const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        if (event.value(QStringLiteral("event")).toString() != QStringLiteral("fault"))
            continue;
        const QJsonValue record = event.value(QStringLiteral("record"));
        const std::string recordText = record.isString() ? "\"" + record.toString().toStdString() + "\""
                                                         : std::to_string(record.toInt());
        for (std::size_t i = 0; i < kFaultCount; ++i)
            if (event.value(QStringLiteral("kind")).toString().toStdString() == kFaults[i].Kind &&
                event.value(QStringLiteral("direction")).toString().toStdString() == kFaults[i].Direction &&
                recordText == kFaults[i].Record)
                ++fired[i];
    }
    return fired;
}

std::mt19937_64 StepGenerator(std::uint64_t seed, int step)
{
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(step), 0x5A1Fu};
    return std::mt19937_64(sequence);
}

// One run: the register, its data folder, the window and the scripts that answer it.
class Walk {
public:
    Walk(const Options &options, std::size_t runNumber) : m_options(options)
    {
        m_watchdog = std::make_unique<StepWatchdog>(kWatchdogGrace, std::chrono::seconds(10),
                                                    [this] { return DescribeWindows(); });
        m_dir = transfer_test::MakeDataDir("walk-" + std::to_string(options.Seed) + "-" +
                                           std::to_string(runNumber));
        auto set = FileCommands::BuildNewSet(kModel, false, {});
        transfer_test::WriteModels(m_dir + "/models.json", *set, 18, 19);
        TSoubor *plu = set->GetSoubor(3);
        plu->ClearRows();
        plu->AddRow(-1, "1|101|" + platform::FromQ(QString::fromUtf8("ČAJ")) + "|");
        plu->AddRow(-1, "2|102|KAVA|");
        plu->AddRow(-1, "3|103|^PIVO|");
        m_startFile = m_dir + "/start.vit";
        ZefaDataFile::Save(*set, m_startFile);
        m_savedFiles.push_back(m_startFile);

        m_sim = std::make_unique<transfer_test::RegSim>(
            m_dir, std::vector<std::string>{"--model", kModel, "--models", m_dir + "/models.json", "--capture",
                                            m_dir + "/capture.jsonl"});
        // A second register that misbehaves now and then: bad check bytes (repeated), short
        // frames, silence and a busy net, in both directions.
        m_faultyDir = m_dir + "/faulty";
        QDir().mkpath(QString::fromStdString(m_faultyDir));
        WriteFaults(m_faultyDir + "/faults.json", options.FaultsUsed);
        m_faultySim = std::make_unique<transfer_test::RegSim>(
            m_faultyDir, std::vector<std::string>{"--model", kModel, "--models", m_dir + "/models.json", "--capture",
                                                  m_faultyDir + "/capture.jsonl", "--faults",
                                                  m_faultyDir + "/faults.json"});

        m_messages = std::make_unique<widgets::ScopedMessageHandler>(
            [this](QWidget *, const widgets::MessageRequest &request) { return Answer(request); });
        m_fileDialogs = std::make_unique<widgets::ScopedFileDialogHandler>(
            [this](QWidget *, const widgets::FileDialogRequest &request) { return AnswerFile(request); });

        form = std::make_unique<TMainForm>();
        m_links = std::make_unique<WalkTransfers>(*form, m_dir, kModel, m_dir + "/models.json", m_sim->Port(),
                                                  m_faultySim->Port(), [this](int n) { return Pick(n); }, m_text);
        form->resize(1100, 700);
        form->Users().Current = UserWithAllRights();
        form->SetFileTreeUser(AllRights());
        form->SetMenuPopupForTesting([this](QMenu *menu, const QPoint &) { m_popup = menu; });
        form->SetDialogRunnerForTesting([this](QDialog &dialog) { return RunDialog(dialog); });
        m_links->LongStep = [this](int ms) {
            if (ms <= m_stepLimitMs)
                return;
            m_stepLimitMs = ms;
            m_watchdog->SetLimit(std::chrono::milliseconds(m_stepLimitMs));
        };
        form->Transfers().AskPluSendMode = [this](bool &update) {
            if (m_links->RealPluDialog())
                return m_links->AskPluSendMode(update);
            update = Pick(2) == 0;
            return Pick(8) != 0;
        };
        // A send the user stopped ends a PLU table early with its end frame: the wire check
        // takes such a table's records as the first rows of the table, not the whole table.
        QObject::connect(form->KomDialog(), &TKomDialog::TransferFinished, form->KomDialog(), [this] {
            const TKomDialog &kom = *form->KomDialog();
            if (kom.Order().SendMode && kom.Results().Stopped)
                ++m_stoppedSends;
        });
        // The rows a send carries are the rows when its window opens: the checks before a send
        // may complete a table (the clerk rights get a row for every clerk).
        m_komShown = std::make_unique<ShowWatcher>([this] {
            if (form->KomDialog()->Order().SendMode)
                WatchSends();
        });
        form->KomDialog()->installEventFilter(m_komShown.get());
        if (options.DropTypedRowFrom >= 0)
            form->KomDialog()->SetLinkFactory([this](const TNastaveni &settings) {
                return std::make_unique<DroppingLink>(std::make_unique<PortTransferLink>(settings, m_modem),
                                                      [this](const std::string &bytes) { return DroppedAnswer(bytes); });
            });
        form->show();
        QApplication::setActiveWindow(form.get());
        form->FileMenu().OpenDataFile(platform::PathFromQ(QString::fromStdString(m_startFile)));
        Connect();
    }
    ~Walk()
    {
        StopAnswering();
        m_watchdog.reset();
        m_links->Detach();
        form.reset();
        m_links.reset();
        if (m_sim)
            m_sim->Stop();
        if (m_faultySim)
            m_faultySim->Stop();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    bool Ready() const
    {
        return m_sim && m_sim->Ready() && m_faultySim && m_faultySim->Ready() && m_links && m_links->Ready();
    }

    // Runs step `index`; its text in text. An empty result when every invariant holds.
    std::optional<std::pair<std::string, std::string>> Step(int index, std::string &text)
    {
        m_random = StepGenerator(m_options.Seed, index);
        m_links->BeginStep(m_options.Seed, index, LinkWeights());
        m_text.str({});
        m_saveQuestions = 0;
        m_saveYes = false;
        m_stuckModal.clear();
        m_komShown->Thrown.clear();
        m_sendWatches.clear();
        m_stoppedSends = 0;
        m_modalActedOn = nullptr;
        m_stepLimitMs = kStepLimitMs;
        m_dropping = m_options.DropTypedRowFrom >= 0 && index >= m_options.DropTypedRowFrom;
        Before before = Snapshot();
        const Seen seenBefore = See();
        QElapsedTimer clock;
        clock.start();
        m_watchdog->Arm("walk " + std::to_string(m_options.Seed) + " step " + std::to_string(index),
                        std::chrono::milliseconds(m_stepLimitMs));
        StartAnswering();
        DoStep();
        QApplication::processEvents();
        StopAnswering();
        m_watchdog->Disarm();
        const qint64 took = clock.elapsed();
        text = m_text.str();
        NoteTouch(seenBefore, text);
        if (m_options.Trace) {
            std::printf("walk %llu step %d: %s (%lld ms)\n", static_cast<unsigned long long>(m_options.Seed), index,
                        text.c_str(), static_cast<long long>(took));
            std::fflush(stdout); // a step that hangs later still has the ones before it on file
        }
        if (!m_stuckModal.empty())
            return std::make_pair(std::string("modal window left waiting"), m_stuckModal);
        if (!m_komShown->Thrown.empty())
            return std::make_pair(std::string("the walk's look at a send threw"), m_komShown->Thrown);
        if (took > m_stepLimitMs)
            return std::make_pair("step took longer than " + std::to_string(m_stepLimitMs / 1000) + " s",
                                  std::to_string(took) + " ms");
        return Check(before);
    }

    // What the step changed (see StepTouch).
    const StepTouch &Touch() const { return m_touch; }

    std::unique_ptr<TMainForm> form;

private:
    // What a step may change, seen before and after it.
    struct Seen {
        const TSoubory *Set = nullptr;
        std::string FileName;
        const TSoubor *Shown = nullptr;
        int ShownRows = 0;
        std::map<int, std::size_t> Rows;
        std::vector<std::size_t> Wire; // where each register's capture ends
        std::size_t Clipboard = 0;
        std::size_t Disk = 0;
    };
    Seen See() const
    {
        const TSoubory *set = form->OpenSet();
        const TSoubor *shown = form->ShownFile();
        const ClipboardBlock &cells = form->TableEditor().Clipboard.Cells();
        std::string clipboard = std::to_string(cells.Width()) + "x" + std::to_string(cells.Height());
        for (int c = 0; c < cells.Width(); ++c)
            for (int r = 0; r < cells.Height(); ++r)
                clipboard += "|" + cells.At(c, r);
        // The sets and tables the walk saved, as the file dialogs offer them.
        std::string disk;
        for (const std::vector<std::string> *files : {&m_savedFiles, &m_csvFiles})
            for (const std::string &path : *files) {
                const QFileInfo info(QString::fromStdString(path));
                disk += path + ":" + std::to_string(info.size()) + ":" +
                        std::to_string(info.lastModified().toMSecsSinceEpoch()) + ";";
            }
        return {set,
                set != nullptr ? set->FileName : std::string(),
                shown,
                shown != nullptr ? shown->RowCount() : 0,
                RowHashes(set),
                m_links->CaptureSizes(),
                std::hash<std::string>{}(clipboard),
                std::hash<std::string>{}(disk)};
    }
    void NoteTouch(const Seen &before, const std::string &text)
    {
        const Seen after = See();
        m_touch = StepTouch{};
        m_touch.Set = after.Set != before.Set || after.FileName != before.FileName;
        m_touch.Shown = after.Shown != before.Shown;
        m_touch.Wire = after.Wire != before.Wire;
        m_touch.Clipboard = after.Clipboard != before.Clipboard;
        m_touch.Disk = after.Disk != before.Disk;
        m_touch.NewSet = m_touch.Set && text.find("NovyMenu") != std::string::npos &&
                         text.find("[model: 707]") != std::string::npos;
        m_touch.ReadsClipboard = text.find("PasteMenu") != std::string::npos;
        m_touch.ReadsDisk = text.find("[file dialog: ") != std::string::npos;
        if (after.Wire[WalkTransfers::Faulty] != before.Wire[WalkTransfers::Faulty])
            m_touch.FaultsFired = FaultsFired(
                CaptureFrom(m_links->Capture(WalkTransfers::Faulty), before.Wire[WalkTransfers::Faulty]));
        for (const auto &[number, hash] : after.Rows) {
            const auto was = before.Rows.find(number);
            if (m_touch.Set || was == before.Rows.end() || was->second != hash)
                m_touch.Files.push_back(number);
        }
        // A row typed into the empty row of the shown table is the last row typed.
        if (text.rfind("type:", 0) == 0 && after.Shown != nullptr && after.Shown == before.Shown &&
            after.ShownRows == before.ShownRows + 1) {
            m_typedFile = after.Shown;
            m_typedRow = &after.Shown->Row(after.ShownRows - 1);
        }
    }

    // The planted fault: the record of the row last typed into an empty row, while that row is
    // still in its file of the open set, goes nowhere and is answered as taken.
    std::optional<std::string> DroppedAnswer(const std::string &bytes) const
    {
        const TSoubory *set = form->OpenSet();
        if (!m_dropping || set == nullptr || m_typedRow == nullptr)
            return std::nullopt;
        const std::vector<TSoubor *> files = set->Files();
        if (std::find(files.begin(), files.end(), m_typedFile) == files.end())
            return std::nullopt;
        const auto &rows = m_typedFile->Rows();
        if (std::none_of(rows.begin(), rows.end(), [this](const auto &row) { return row.get() == m_typedRow; }))
            return std::nullopt;
        try {
            if (m_typedFile->Interpreter == nullptr || m_typedFile->Interpreter->RowToRecord(*m_typedRow) != bytes)
                return std::nullopt;
        } catch (const std::exception &) {
            return std::nullopt;
        }
        return AnswerFrame(TransferSetCodes::Of(*set).DtxCode, LinkStatus::Ack);
    }

    // A send window opened in this step: where both captures stood (clean, faulty), the record
    // image of every row of the set then, and the file each request's file byte names.
    struct SendWatch {
        std::pair<std::size_t, std::size_t> From;
        std::size_t FromSerial = 0; // the serial register's capture
        std::map<int, std::vector<std::string>> Rows;
        std::map<std::uint8_t, int> FileOfByte;
    };
    struct Before {
        TSoubory *Set = nullptr;
        bool Modified = false;
        std::string FileName;
        long long CaptureSize = 0;
    };

    // --- the user's actions --------------------------------------------------------------------

    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    QTreeWidget *Tree() const { return form->findChild<QTreeWidget *>(QStringLiteral("FileTree")); }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    RegisterFileModel *GridModel() const { return dynamic_cast<RegisterFileModel *>(Grid()->model()); }
    QLineEdit *Editor() const
    {
        QLineEdit *edit = form->TableEditor().Edit.CellEditor();
        return edit != nullptr && edit->isVisible() ? edit : nullptr;
    }
    // The shown file's table is on screen in the grid.
    bool TableShown() const
    {
        const RegisterFileModel *model = GridModel();
        return form->ShownFile() != nullptr && Grid()->isVisible() && model != nullptr &&
               model->File() == form->ShownFile();
    }

    static void Key(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (target == nullptr)
            return;
        if (qt_sendShortcutOverrideEvent(target, 0, key, mods, text))
            return;
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
    }
    QString RandomText(int maxLength)
    {
        QString text;
        const int length = 1 + Pick(maxLength);
        for (int i = 0; i < length; ++i)
            text += kTypedKeys.at(Pick(static_cast<int>(kTypedKeys.size())));
        return text;
    }
    // A cell of the grid (the empty row below the records among them).
    std::optional<QModelIndex> RandomCell()
    {
        if (!TableShown())
            return std::nullopt;
        const auto *model = Grid()->model();
        if (model->rowCount() == 0 || model->columnCount() == 0)
            return std::nullopt;
        return model->index(Pick(model->rowCount()), Pick(model->columnCount()));
    }
    void Select(const QModelIndex &index)
    {
        Grid()->setCurrentIndex(index);
        Grid()->setFocus();
    }
    void SelectBlock()
    {
        const auto cell = RandomCell();
        if (!cell)
            return;
        const auto *model = Grid()->model();
        Select(*cell);
        const int bottom = std::min(model->rowCount() - 1, cell->row() + Pick(3));
        const int right = std::min(model->columnCount() - 1, cell->column() + Pick(3));
        Grid()->selectionModel()->select(QItemSelection(*cell, model->index(bottom, right)),
                                         QItemSelectionModel::ClearAndSelect);
        m_text << " block r" << cell->row() << "-" << bottom << " c" << cell->column() << "-" << right;
    }
    void Trigger(const char *name)
    {
        // A user reaches only an item that is there and enabled (trigger() itself asks neither).
        QAction *action = Action(name);
        const bool reachable = action != nullptr && action->isEnabled() && action->isVisible();
        m_text << " " << name << (reachable ? "" : "(off)");
        m_watchdog->Note(m_text.str());
        if (reachable)
            action->trigger();
    }

    void ChooseNode()
    {
        std::vector<QTreeWidgetItem *> nodes;
        TSoubory *set = form->OpenSet();
        if (set != nullptr)
            for (int n = 1; n <= 99; ++n)
                if (QTreeWidgetItem *node = form->FileTree().FileNode(n)) {
                    nodes.push_back(node);
                    if (n == 3 || n == 1 || n == 6) // the tables a user works in most
                        nodes.insert(nodes.end(), 6, node);
                }
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            nodes.push_back(Tree()->topLevelItem(i));
        if (nodes.empty())
            return;
        QTreeWidgetItem *node = nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))];
        // The online group's windows poll the register on their own: not part of this walk.
        if (node->parent() == nullptr && node->text(0) == platform::ToQ(LoadLangString(67)))
            return;
        m_text << " node \"" << node->text(0).toStdString() << "\"";
        Tree()->setCurrentItem(node);
    }

    void TypeCell()
    {
        const auto cell = RandomCell();
        if (!cell)
            return;
        Select(*cell);
        const QString text = RandomText(8);
        m_text << " r" << cell->row() << " c" << cell->column() << " \"" << text.toStdString() << "\"";
        if (Chance(20)) {
            Key(Grid(), Qt::Key_F2);
            for (QChar c : text)
                Key(Editor(), 0, QString(c));
        } else {
            Key(Grid(), 0, QString(text.at(0)));
            for (QChar c : text.mid(1))
                Key(Editor(), 0, QString(c));
        }
        if (Editor() == nullptr)
            return;
        switch (Pick(10)) {
        case 0: case 1: m_text << " Tab"; Key(Editor(), Qt::Key_Tab); break;
        case 2: case 3: m_text << " Esc"; Key(Editor(), Qt::Key_Escape, QStringLiteral("\x1b")); break;
        case 4: m_text << " Down"; Key(Editor(), Qt::Key_Down); break;
        default: m_text << " Enter"; Key(Editor(), Qt::Key_Return, QStringLiteral("\r")); break;
        }
        QApplication::processEvents();
        // A refused value (a duplicate code) keeps the editor open; the user gives up.
        if (Editor() != nullptr) {
            m_text << " Esc";
            Key(Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
        }
    }

    void Bold()
    {
        const auto cell = RandomCell();
        if (!cell)
            return;
        Select(*cell);
        Key(Grid(), Qt::Key_F2);
        if (QLineEdit *edit = Editor()) {
            const int length = static_cast<int>(edit->text().size());
            if (length > 0 && Chance(80)) {
                const int start = Pick(length);
                edit->setSelection(start, 1 + Pick(length - start));
            } else {
                edit->deselect();
            }
            m_text << " r" << cell->row() << " c" << cell->column() << " sel \"" << edit->selectedText().toStdString()
                   << "\"";
        }
        Trigger("TucneMenu");
        if (Editor() != nullptr)
            Key(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    }

    void Rows()
    {
        if (const auto cell = RandomCell())
            Select(*cell);
        static const char *const commands[] = {"VlozitMenu", "OdebratMenu", "NahoruMenu", "DoluMenu"};
        const char *command = commands[Pick(4)];
        if (std::string(command) == "OdebratMenu" && TableShown()) {
            const auto *model = Grid()->model();
            const int first = Pick(std::max(1, model->rowCount()));
            const int last = std::min(model->rowCount() - 1, first + Pick(3));
            Grid()->selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, 0)),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_text << " rows " << first << "-" << last;
        }
        Trigger(command);
    }

    void Clipboard()
    {
        SelectBlock();
        static const char *const commands[] = {"CopyMenu", "CutMenu", "PasteMenu", "VymazatMenu"};
        Trigger(commands[Pick(4)]);
    }

    void Find()
    {
        if (Chance(30)) {
            Trigger("HledatDalsiMenu");
            return;
        }
        m_findText = Chance(50) ? RandomText(3) : QStringLiteral("A");
        Trigger("HledatMenu");
    }

    void Sort()
    {
        m_popup = nullptr;
        Trigger("SetriditMenu");
        if (m_popup != nullptr && !m_popup->actions().isEmpty()) {
            const QList<QAction *> items = m_popup->actions();
            QAction *item = items.at(Pick(static_cast<int>(items.size())));
            m_text << " by " << item->objectName().toStdString();
            item->trigger();
        }
    }

    void GeneratePlu()
    {
        m_genFrom = 1 + Pick(40);
        m_genTo = m_genFrom + Pick(6) - 1;
        m_text << " " << m_genFrom << ".." << m_genTo;
        Trigger("GenPLUMenu");
    }

    void FileCommand()
    {
        switch (Pick(5)) {
        case 0: Trigger("NovyMenu"); break;
        case 1: Trigger("OtevritMenu"); break;
        case 2: Trigger("UlozitMenu"); break;
        case 3: Trigger("UlozitJakoMenu"); break;
        default: {
            // The window's own close button: the close query, but this walk's window stays.
            m_text << " close query";
            const bool mayClose = form->FileMenu().FormCloseQuery();
            m_text << (mayClose ? " (may close)" : " (stays)");
            if (mayClose && form->OpenSet() != nullptr)
                m_closedWithoutQuestion = form->OpenSet()->Modified;
            break;
        }
        }
    }

    void Transfer()
    {
        const bool send = Chance(65);
        // The connection as the user keeps it (a set opened reloads the settings).
        const bool faulty = Chance(30);
        if (faulty) {
            m_stepLimitMs = kFaultyTransferLimitMs;
            m_watchdog->SetLimit(std::chrono::milliseconds(m_stepLimitMs));
        }
        Connect(faulty);
        m_text << (faulty ? " faulty register" : "");
        if (Editor() != nullptr)
            m_text << " (editor open)";
        Trigger(send ? "OdeslatMenu" : "NacistMenu");
        const TransferResults &results = form->KomDialog()->Results();
        if (results.ErrorCount > 0 || !results.FailureMessage.empty())
            m_text << " {" << platform::ToQ(results.ErrorText).left(80).simplified().toStdString() << "}";
    }

    // A button of the page the tree shows (a special page's receive, defaults, CSV, resets...),
    // clicked or pressed with Enter while it has the focus.
    void PageButton()
    {
        std::vector<QAbstractButton *> buttons;
        for (QAbstractButton *button : form->centralWidget()->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled() && qobject_cast<QToolButton *>(button) == nullptr)
                buttons.push_back(button);
        if (buttons.empty())
            return;
        QAbstractButton *button = buttons[static_cast<std::size_t>(Pick(static_cast<int>(buttons.size())))];
        m_text << " " << button->objectName().toStdString() << " \"" << button->text().toStdString() << "\"";
        if (Chance(30)) {
            m_text << " Enter";
            button->setFocus();
            Key(button, Qt::Key_Return, QStringLiteral("\r"));
        } else {
            button->click();
        }
    }

    // Table export and import, the CLOVER import (a data file of ours is not one).
    void Exchange()
    {
        static const char *const commands[] = {"ExportCSVMenu", "ImportCSVMenu", "ImportMenu"};
        Trigger(commands[Pick(3)]);
    }

    void Language()
    {
        const int base = kLanguageBases[Pick(4)];
        m_text << " language " << base;
        form->Language().Change(base);
    }

    // The link actions (connection switch, PLU send modes, journal, keys during a transfer) come
    // from a stream of their own, LinkWeight among them (see WalkTransfers); the plain ones from
    // the step's generator, Weight among them, as before the link actions came.
    void Connection() { m_links->SwitchConnection(); }
    void PluModes() { m_links->SendPluInMode(); }
    void Journal() { m_links->ReadJournal(); }
    void TypeDuringTransfer() { m_links->TypeWhileTransferring(); }

    struct Kind {
        const char *Name;
        int Weight;
        int LinkWeight;
        void (Walk::*Act)();
    };
    static const std::vector<Kind> &Kinds()
    {
        static const std::vector<Kind> kinds = {
            {"node", 10, 0, &Walk::ChooseNode}, {"type", 30, 0, &Walk::TypeCell},  {"rows", 12, 0, &Walk::Rows},
            {"clipboard", 8, 0, &Walk::Clipboard}, {"find", 4, 0, &Walk::Find},    {"sort", 3, 0, &Walk::Sort},
            {"bold", 4, 0, &Walk::Bold},        {"generate", 3, 0, &Walk::GeneratePlu}, {"file", 6, 0, &Walk::FileCommand},
            {"transfer", 8, 0, &Walk::Transfer}, {"language", 1, 0, &Walk::Language}, {"exchange", 3, 0, &Walk::Exchange},
            {"page", 5, 0, &Walk::PageButton},
            {"connection", 0, 2, &Walk::Connection}, {"plu modes", 0, 3, &Walk::PluModes},
            {"journal", 0, 1, &Walk::Journal},    {"typing during transfer", 0, 3, &Walk::TypeDuringTransfer},
        };
        return kinds;
    }
    static std::vector<int> LinkWeights()
    {
        std::vector<int> weights;
        for (const Kind &k : Kinds())
            if (k.LinkWeight > 0)
                weights.push_back(k.LinkWeight);
        return weights;
    }

    void DoStep()
    {
        if (const int link = m_links->LinkAction(); link > 0) {
            int n = 0;
            for (const Kind &k : Kinds())
                if (k.LinkWeight > 0 && ++n == link) {
                    m_text << k.Name << ":";
                    (this->*k.Act)();
                    return;
                }
        }
        int total = 0;
        for (const Kind &k : Kinds())
            total += k.Weight;
        int roll = Pick(total);
        for (const Kind &k : Kinds()) {
            if (k.Weight == 0)
                continue;
            if (roll < k.Weight) {
                m_text << k.Name << ":";
                (this->*k.Act)();
                return;
            }
            roll -= k.Weight;
        }
    }

    // --- what answers the window ---------------------------------------------------------------

    QMessageBox::StandardButton Answer(const widgets::MessageRequest &request)
    {
        const QString save = platform::ToQ(LoadLangString(kSaveQuestionId));
        if (request.text.contains(save)) {
            ++m_saveQuestions;
            static const QMessageBox::StandardButton answers[] = {QMessageBox::Yes, QMessageBox::No,
                                                                  QMessageBox::Cancel};
            const QMessageBox::StandardButton answer = answers[Pick(3)];
            m_saveYes |= answer == QMessageBox::Yes;
            m_text << " [save question: " << (answer == QMessageBox::Yes ? "yes" : answer == QMessageBox::No ? "no" : "cancel")
                   << "]";
            return answer;
        }
        m_text << " [box \"" << request.text.left(40).toStdString() << "\"]";
        std::vector<QMessageBox::StandardButton> offered;
        for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
            if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
                offered.push_back(static_cast<QMessageBox::StandardButton>(bit));
        if (!offered.empty() && Chance(30))
            return offered[static_cast<std::size_t>(Pick(static_cast<int>(offered.size())))];
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    }

    widgets::FileDialogResult AnswerFile(const widgets::FileDialogRequest &request)
    {
        if (std::optional<widgets::FileDialogResult> journal = m_links->AnswerFile(request))
            return *journal;
        if (Chance(15)) {
            m_text << " [file dialog: cancel]";
            return {};
        }
        // Tables go to and come from CSV files; now and then the user picks the wrong kind.
        const bool table = request.filter.contains(QStringLiteral("csv"), Qt::CaseInsensitive) && Chance(85);
        std::vector<std::string> &files = table ? m_csvFiles : m_savedFiles;
        std::string path;
        if (!request.save && !files.empty()) {
            path = files[static_cast<std::size_t>(Pick(static_cast<int>(files.size())))];
        } else if (!request.save) {
            path = m_savedFiles.front();
        } else {
            path = m_dir + (table ? "/table-" : "/saved-") + std::to_string(Pick(4)) + (table ? ".csv" : ".vit");
            if (std::find(files.begin(), files.end(), path) == files.end())
                files.push_back(path);
        }
        m_text << " [file dialog: " << path.substr(path.rfind('/') + 1) << "]";
        return {true, platform::PathFromQ(QString::fromStdString(path)), 1};
    }

    int RunDialog(QDialog &dialog)
    {
        if (auto *novy = qobject_cast<TNovyDialog *>(&dialog)) {
            if (Chance(15)) {
                m_text << " [model: cancel]";
                return QDialog::Rejected;
            }
            novy->PoklListViewFlash()->setCurrentRow(3); // ECR 707T/707TF, the register's model
            novy->FiskalRadioGroup()->button(0)->setChecked(true);
            m_text << " [model: 707]";
            return QDialog::Accepted;
        }
        m_text << " [dialog " << dialog.metaObject()->className() << ": cancel]";
        return QDialog::Rejected;
    }

    // The answerer looks at the modal windows every 10 ms while a step runs. Each look arms the
    // next one before it acts, as a timer of its own: an answer may open a window with an event
    // loop of its own (a button that runs a dialog), and a repeating timer does not fire again
    // inside its own slot, so that window would wait for ever.
    void StartAnswering()
    {
        m_answering = true;
        ++m_answerRound;
        ArmAnswer();
    }
    void StopAnswering()
    {
        m_answering = false;
        ++m_answerRound;
    }
    void ArmAnswer()
    {
        QTimer::singleShot(10, &m_answerContext, [this, round = m_answerRound] {
            if (!m_answering || round != m_answerRound)
                return;
            ArmAnswer();
            AnswerModal();
        });
    }

    static std::string KomState(const TKomDialog &kom)
    {
        return std::string(kom.IsBusy() ? "transfer running" : "no transfer running") +
               (kom.StartButton->isEnabled() ? ", Start enabled" : ", Start disabled") + ", " +
               kom.Popis1Label->text().toStdString() + " / " + kom.Popis2Label->text().toStdString() +
               (kom.Results().Finished ? ", finished" : ", not finished") + ", errors " +
               std::to_string(kom.Results().ErrorCount) + " " + kom.Results().FailureMessage;
    }

    // For the watchdog: the step so far and every window shown, the modal one marked.
    std::string DescribeWindows()
    {
        std::ostringstream out;
        out << "  the step so far:" << m_text.str() << "\n";
        QWidget *modal = QApplication::activeModalWidget();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            out << "  " << window->metaObject()->className() << " \"" << window->windowTitle().toStdString() << "\""
                << (window == modal ? " (the active modal window)" : window->isModal() ? " (modal)" : "");
            if (auto *kom = qobject_cast<TKomDialog *>(window))
                out << ": " << KomState(*kom);
            if (QWidget *focus = window->focusWidget())
                out << ", focus on " << focus->metaObject()->className() << " " << focus->objectName().toStdString();
            out << "\n";
        }
        if (modal == nullptr)
            out << "  no modal window\n";
        return out.str();
    }

    // Modal windows that run their own event loop: filled and closed as a user would, with
    // Enter, Escape or the window's close button.
    void AnswerModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            m_modalSince.invalidate();
            return;
        }
        if (!m_modalSince.isValid() || m_modal != modal) {
            m_modalSince.start();
            m_modal = modal;
        }
        if (m_modalSince.elapsed() > m_stepLimitMs) {
            m_stuckModal = std::string(modal->metaObject()->className()) + " \"" + modal->windowTitle().toStdString() + "\"";
            if (auto *kom = qobject_cast<TKomDialog *>(modal))
                m_stuckModal += ", " + KomState(*kom);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->QDialog::done(QDialog::Rejected);
            else
                modal->close();
            return;
        }
        if (m_links->AnswerModal(modal))
            return;
        if (qobject_cast<TTrideniDialog *>(modal) != nullptr)
            return; // closes itself when sorted
        if (auto *kom = qobject_cast<TKomDialog *>(modal)) {
            // Now and then the user closes the window before the transfer starts by itself;
            // otherwise a running transfer is left alone and a window that stays after it closed.
            if (m_modalActedOn != modal) {
                m_modalActedOn = modal;
                m_earlyClose = Chance(10);
            }
            if (!m_earlyClose && (kom->IsBusy() || m_modalSince.elapsed() < 250))
                return;
        }
        if (auto *find = qobject_cast<THledatDialog *>(modal))
            find->HledatEdit->setText(m_findText);
        if (auto *generate = qobject_cast<TGenPLUDialog *>(modal)) {
            generate->CisloOdEdit->setText(QString::number(m_genFrom));
            generate->CisloDoEdit->setText(QString::number(m_genTo));
        }
        QWidget *target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        m_watchdog->Note(m_text.str() + " [answering " + modal->metaObject()->className() + "]");
        switch (Pick(qobject_cast<TKomDialog *>(modal) != nullptr ? 10 : 3)) {
        case 0:
            m_text << " [" << modal->metaObject()->className() << ": Enter]";
            Key(target, Qt::Key_Return, QStringLiteral("\r"));
            break;
        case 1:
            m_text << " [" << modal->metaObject()->className() << ": close button]";
            modal->close();
            break;
        default:
            m_text << " [" << modal->metaObject()->className() << ": Esc]";
            Key(target, Qt::Key_Escape, QStringLiteral("\x1b"));
            break;
        }
    }

    // --- invariants ----------------------------------------------------------------------------

    Before Snapshot()
    {
        Before b;
        b.Set = form->OpenSet();
        b.Modified = b.Set != nullptr && b.Set->Modified;
        b.FileName = b.Set != nullptr ? b.Set->FileName : std::string();
        m_closedWithoutQuestion = false;
        return b;
    }

    // A record the register asked for again goes twice; so may a row, in a file without numbers.
    static void DropRepeats(std::vector<std::string> &images)
    {
        images.erase(std::unique(images.begin(), images.end()), images.end());
    }

    using Broken = std::optional<std::pair<std::string, std::string>>;
    static Broken Fail(const std::string &invariant, const std::string &detail)
    {
        return std::make_pair(invariant, detail);
    }

    Broken Check(const Before &before)
    {
        TSoubory *set = form->OpenSet();
        // A transfer window goes with its command: one left shown opens again without being modal
        // and without its automatic start, and waits for ever.
        if (form->KomDialog()->isVisible())
            return Fail("transfer window left shown after its command", KomState(*form->KomDialog()));
        // A modified set is never replaced, cleared or given up without the save question.
        if (before.Modified) {
            if (set != before.Set && m_saveQuestions == 0)
                return Fail("modified set replaced without the save question",
                            "the set of " + before.FileName + " went");
            if (set == before.Set && set != nullptr && !set->Modified && m_saveQuestions == 0 &&
                m_text.str().find("UlozitMenu") == std::string::npos &&
                m_text.str().find("UlozitJakoMenu") == std::string::npos)
                return Fail("modified set marked unmodified without a save", "");
            if (m_closedWithoutQuestion && m_saveQuestions == 0)
                return Fail("close query let a modified set go without the save question", "");
        }
        if (set != nullptr && !set->FileName.empty() &&
            !form->windowTitle().contains(QString::fromStdString(set->FileName)))
            return Fail("caption without the set's file name", form->windowTitle().toStdString());
        // The shown file belongs to the open set.
        if (form->ShownFile() != nullptr &&
            (set == nullptr || set->GetSoubor(form->ShownFile()->Number) != form->ShownFile()))
            return Fail("shown file not of the open set", "");
        // The grid shows exactly the set's rows.
        if (TableShown()) {
            const TSoubor &file = *form->ShownFile();
            const int expected = file.RowCount() + (file.Editable ? 1 : 0);
            if (Grid()->model()->rowCount() != expected)
                return Fail("grid rows differ from the set's rows",
                            "file " + std::to_string(file.Number) + ": grid " +
                                std::to_string(Grid()->model()->rowCount()) + ", set " + std::to_string(expected));
        }
        if (Broken wire = CheckSends())
            return wire;
        if (Broken links = m_links->Check())
            return links;
        if (m_options.RowNumbers)
            if (Broken numbers = CheckRecordNumbers())
                return numbers;
        if (m_options.CommandStates)
            if (Broken states = CheckCommandStates())
                return states;
        return std::nullopt;
    }

    Broken CheckRecordNumbers() const
    {
        TSoubory *set = form->OpenSet();
        if (set == nullptr)
            return std::nullopt;
        for (TSoubor *file : set->Files()) {
            if (!file->Numbered || file->Editable == false)
                continue;
            for (int r = 0; r < file->RowCount(); ++r)
                if (file->Row(r).GetCell(0) != std::to_string(r + 1))
                    return Fail("record numbers not 1..n", "file " + std::to_string(file->Number) + " row " +
                                                               std::to_string(r) + " holds \"" +
                                                               file->Row(r).GetCell(0) + "\"");
        }
        return std::nullopt;
    }

    Broken CheckCommandStates() const
    {
        if (!TableShown() || Editor() != nullptr)
            return std::nullopt;
        const CommandAvailability expected = CommandAvailability::ForTable(
            CommandAvailability::InputFor(*form->ShownFile(), true, form->Data().ClipboardEmpty(), false));
        for (const auto &[control, on] : expected.EnabledItems()) {
            if (!std::holds_alternative<ActionId>(control) || control == CommandControl{ActionId::TiskMenu})
                continue; // printing depends on the print feature being there
            const QAction *action = Action(std::string(ControlName(control)).c_str());
            if (action != nullptr && action->isEnabled() != on)
                return Fail("command state differs from the availability rules",
                            std::string(ControlName(control)) + (on ? " should be on" : " should be off") +
                                " for file " + std::to_string(form->ShownFile()->Number) + " with " +
                                std::to_string(form->ShownFile()->RowCount()) + " rows");
        }
        return std::nullopt;
    }

    // The capture of a register from byte `from` on.
    std::string CaptureFrom(const std::string &capture, std::size_t from) const
    {
        QFile file(QString::fromStdString(capture));
        if (!file.open(QIODevice::ReadOnly) || !file.seek(static_cast<qint64>(from)))
            return {};
        return file.readAll().toStdString();
    }
    std::size_t CaptureSize(bool faulty) const
    {
        return static_cast<std::size_t>(
            QFileInfo(QString::fromStdString((faulty ? m_faultyDir : m_dir) + "/capture.jsonl")).size());
    }

    // As a send's window opens: where both captures end, and the record image of every row of
    // the set as it is now, the rows that send must carry.
    void WatchSends()
    {
        TSoubory *set = form->OpenSet();
        if (set == nullptr)
            return;
        m_sendWatches.push_back(
            {{CaptureSize(false), CaptureSize(true)}, m_links->CaptureSizes()[WalkTransfers::Serial], {}, {}});
        std::map<int, std::vector<std::string>> &rowsNow = m_sendWatches.back().Rows;
        std::map<std::uint8_t, int> &fileOfByte = m_sendWatches.back().FileOfByte;
        for (TSoubor *file : set->Files()) {
            if (file->Interpreter == nullptr || file->ResetFlag || file->Number < 1 || file->Number > 99)
                continue;
            std::vector<std::string> &rows = rowsNow[file->Number];
            // A row that makes no record (a value too wide for its column) may stand in a file that
            // is not sent; one that is sent must have been refused before, and shows as a
            // difference on the wire.
            for (int r = 0; r < file->RowCount(); ++r) {
                try {
                    rows.push_back(BytesToHex(file->Interpreter->RowToRecord(file->Row(r))));
                } catch (const std::exception &e) {
                    rows.push_back(std::string("no record: ") + e.what());
                }
            }
            fileOfByte[PlainFileByte(file->Number)] = file->Number;
        }
        // The PLU table goes with a file byte of its own in each mode.
        if (TSoubor *plu = set->GetSoubor(3)) {
            fileOfByte[RequestFileByte(*plu, true, true)] = 3;
            fileOfByte[RequestFileByte(*plu, true, false)] = 3;
        }
        // The PLU of the current row goes alone, as record 1.
        m_links->AdjustSendRows(*set, form->KomDialog()->Order(), rowsNow);
    }

    // What every send of the step put on the wire equals the rows its file had when the send's
    // window opened: each whole send (its end frame came) of every file, to either register,
    // image by image. The rows after the step are not the measure: a PLU update asks to read the
    // table back, and the read brings the register's whole PLU list, the PLU it kept among them.
    Broken CheckSends()
    {
        const auto fromOf = [](const SendWatch &watch, WalkTransfers::Register r) {
            return r == WalkTransfers::Clean ? watch.From.first
                   : r == WalkTransfers::Faulty ? watch.From.second
                                                : watch.FromSerial;
        };
        for (std::size_t w = 0; w < m_sendWatches.size(); ++w)
            for (const WalkTransfers::Register r : {WalkTransfers::Clean, WalkTransfers::Faulty, WalkTransfers::Serial}) {
                const SendWatch &watch = m_sendWatches[w];
                const std::size_t from = fromOf(watch, r);
                std::string capture = CaptureFrom(m_links->Capture(r), from);
                if (w + 1 < m_sendWatches.size())
                    capture.resize(std::min(capture.size(), fromOf(m_sendWatches[w + 1], r) - from));
                if (Broken wrong = CheckSendsIn(capture, r, watch))
                    return wrong;
            }
        return std::nullopt;
    }

    Broken CheckSendsIn(const std::string &capture, WalkTransfers::Register where, const SendWatch &watch) const
    {
        std::vector<std::string> records;
        int number = 0; // the file a send runs for, 0 outside one
        std::istringstream lines(capture);
        std::string line;
        while (std::getline(lines, line)) {
            const QJsonObject frame = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            const QString kind = frame.value(QStringLiteral("kind")).toString();
            if (frame.value(QStringLiteral("dir")).toString() != QStringLiteral("rx"))
                continue;
            if (kind == QStringLiteral("request")) {
                const bool send = frame.value(QStringLiteral("cmd")).toString() == QStringLiteral("D0");
                const auto fb = static_cast<std::uint8_t>(
                    frame.value(QStringLiteral("file_byte")).toString().toUInt(nullptr, 16));
                const auto found = watch.FileOfByte.find(fb);
                number = send && found != watch.FileOfByte.end() ? found->second : 0;
                records.clear();
            } else if (number != 0 && kind == QStringLiteral("record") &&
                       !frame.contains(QStringLiteral("bad_check"))) {
                records.push_back(
                    frame.value(QStringLiteral("hex")).toString().remove(QLatin1Char(' ')).toStdString());
            } else if (number != 0 && kind == QStringLiteral("eof")) {
                if (Broken wrong = CompareSend(watch, number, where, records))
                    return wrong;
                number = 0;
            }
        }
        return std::nullopt;
    }

    Broken CompareSend(const SendWatch &watch, int number, WalkTransfers::Register where,
                       std::vector<std::string> records) const
    {
        const bool faulty = where == WalkTransfers::Faulty;
        const auto at = watch.Rows.find(number);
        if (at == watch.Rows.end())
            return std::nullopt;
        std::vector<std::string> rows = at->second;
        if (faulty) {
            // A record the register asked for again goes twice; so may a row, in a file without numbers.
            DropRepeats(records);
            DropRepeats(rows);
        }
        // A PLU send the user stopped ends after the row it was at.
        if (number == 3 && m_stoppedSends > 0 && records.size() < rows.size())
            rows.resize(records.size());
        if (records == rows)
            return std::nullopt;
        std::ostringstream detail;
        detail << (faulty ? "faulty register, " : where == WalkTransfers::Serial ? "serial register, " : "") << "file "
               << number << ": " << records.size()
               << " records on the wire, " << rows.size() << " rows";
        for (std::size_t i = 0; i < std::max(records.size(), rows.size()); ++i) {
            const std::string wire = i < records.size() ? records[i] : "-";
            const std::string row = i < rows.size() ? rows[i] : "-";
            if (wire != row) {
                detail << "; first difference at record " << i + 1 << ": wire " << wire.substr(0, 24) << " row "
                       << row.substr(0, 24);
                break;
            }
        }
        return Fail("records on the wire differ from the rows sent", detail.str());
    }

    Options m_options;
    std::string m_dir;
    std::string m_startFile;
    std::vector<std::string> m_savedFiles;
    std::vector<std::string> m_csvFiles;
    std::unique_ptr<transfer_test::RegSim> m_sim;
    std::unique_ptr<transfer_test::RegSim> m_faultySim;
    // How long this step and a modal window in it may take.
    int m_stepLimitMs = kStepLimitMs;
    std::string m_faultyDir;
    std::unique_ptr<widgets::ScopedMessageHandler> m_messages;
    std::unique_ptr<widgets::ScopedFileDialogHandler> m_fileDialogs;
    std::mt19937_64 m_random;
    std::ostringstream m_text;
    QObject m_answerContext; // the answerer's timers go with the walk
    bool m_answering = false;
    int m_answerRound = 0;
    std::unique_ptr<StepWatchdog> m_watchdog;
    std::unique_ptr<WalkTransfers> m_links;
    QElapsedTimer m_modalSince;
    QWidget *m_modal = nullptr;
    QWidget *m_modalActedOn = nullptr;
    bool m_earlyClose = false;
    std::string m_stuckModal;
    QMenu *m_popup = nullptr;
    QString m_findText;
    int m_genFrom = 1;
    int m_genTo = 1;
    int m_saveQuestions = 0;
    bool m_saveYes = false;
    bool m_closedWithoutQuestion = false;
    // Where the captures stood before this step's command that may send, the record images of
    // the rows then, and the file each request's file byte names.
    std::vector<SendWatch> m_sendWatches;
    std::unique_ptr<ShowWatcher> m_komShown;
    int m_stoppedSends = 0; // sends the user stopped in this step
    StepTouch m_touch;
    // The planted fault (Options::DropTypedRowFrom): on in this step, and the row last typed
    // into an empty row with its file (compared by address only: either may be gone).
    bool m_dropping = false;
    const TSoubor *m_typedFile = nullptr;
    const TRadek *m_typedRow = nullptr;
    ModemSession m_modem; // never dialled: the walk's links are TCP

public:
    // The connection as the user keeps it (a set opened reads the settings file again): the
    // faulty register, or the connection chosen last in the tool bar.
    void Connect(bool faulty = false) { m_links->Use(faulty); }
};

std::size_t g_runs = 0;

} // namespace

std::vector<int> FirstSteps(int count)
{
    std::vector<int> steps(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        steps[static_cast<std::size_t>(i)] = i;
    return steps;
}

RunResult Run(const Options &options, const std::vector<int> &steps)
{
    RunResult result;
    Walk walk(options, ++g_runs);
    if (!walk.Ready()) {
        result.Failure = Finding{0, -1, "register did not start", ""};
        return result;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string text;
        const auto broken = walk.Step(steps[i], text);
        result.Texts.push_back(text);
        result.Touches.push_back(walk.Touch());
        ++result.StepsRun;
        if (broken) {
            result.Failure = Finding{i, steps[i], broken->first, broken->second};
            break;
        }
    }
    return result;
}

namespace {

// The file a finding names ("file 3: ...", "faulty register, file 3: ..."); 0 when none.
int FileOfFinding(const Finding &finding)
{
    const std::string &detail = finding.Detail;
    const std::size_t at = detail.find("file ");
    if (at == std::string::npos)
        return 0;
    const std::size_t digits = at + 5;
    std::size_t end = digits;
    while (end < detail.size() && std::isdigit(static_cast<unsigned char>(detail[end])) != 0)
        ++end;
    return end > digits ? std::stoi(detail.substr(digits, end - digits)) : 0;
}

// The trials of one shrinking: each asks whether a sequence still breaks the same invariant; a
// sequence tried once is not tried again.
class Trials {
public:
    Trials(const StillFails &fails, int budgetMs) : m_fails(fails), m_budgetMs(budgetMs) { m_clock.start(); }
    bool InTime() const { return m_clock.elapsed() < m_budgetMs; }
    bool Fails(const std::vector<int> &steps)
    {
        const auto known = m_known.find(steps);
        if (known != m_known.end())
            return known->second;
        ++Runs;
        StepsRun += static_cast<long long>(steps.size());
        const bool fails = m_fails(steps);
        m_known.emplace(steps, fails);
        return fails;
    }
    long long Ms() const { return m_clock.elapsed(); }
    int Runs = 0;
    long long StepsRun = 0;

private:
    const StillFails &m_fails;
    int m_budgetMs;
    QElapsedTimer m_clock;
    std::map<std::vector<int>, bool> m_known;
};

// The failing step with the `before` steps before it.
std::vector<int> Suffix(const std::vector<int> &steps, std::size_t before)
{
    return {steps.end() - static_cast<std::ptrdiff_t>(std::min(before + 1, steps.size())), steps.end()};
}

// How much of what a failure in a file reads a cut keeps: the steps that changed the file's rows
// or the open set; then also the steps that went over the wire (the registers keep what they were
// sent); then every change of the shown file as well. Each kept step keeps what it read: the
// step that last changed the shown file before it (the table it typed into or sent), the last
// copy before a paste, the files written before an open or an import.
// Narrowest of all: the file's steps only from the last new set on (a set made from nothing
// forgets the rows before it; the registers and the saved files do not).
enum class Keep { SinceNewSet, TheFile, TransfersToo, EveryShowing };

// The steps of `steps` a cut keeps for a failure in `file`; the failing step last.
std::vector<int> Touching(const std::vector<int> &steps, const std::vector<StepTouch> &touches, int file, Keep keep)
{
    const std::size_t n = std::min(steps.size(), touches.size());
    std::vector<bool> kept(steps.size());
    std::size_t from = 0;
    if (keep == Keep::SinceNewSet)
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (touches[i].NewSet)
                from = i;
    for (std::size_t i = from; i < n; ++i) {
        const StepTouch &t = touches[i];
        const bool narrow = keep == Keep::SinceNewSet || keep == Keep::TheFile;
        kept[i] = t.Set || std::find(t.Files.begin(), t.Files.end(), file) != t.Files.end() || (!narrow && t.Wire) ||
                  (keep == Keep::EveryShowing && t.Shown);
    }
    kept.back() = true;
    // What the kept steps read, from the last one back.
    bool clipboard = false;
    bool disk = false;
    for (std::size_t i = steps.size(); i-- > 0;) {
        const StepTouch *t = i < n ? &touches[i] : nullptr;
        if (t != nullptr && !kept[i] && ((clipboard && t->Clipboard) || (disk && t->Disk))) {
            kept[i] = true;
            clipboard = clipboard && !t->Clipboard;
        }
        if (t != nullptr && kept[i]) {
            clipboard = clipboard || t->ReadsClipboard;
            disk = disk || t->ReadsDisk;
        }
    }
    std::vector<bool> showing = kept;
    std::ptrdiff_t lastShowing = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i] && lastShowing >= 0)
            showing[static_cast<std::size_t>(lastShowing)] = true;
        if (touches[i].Shown)
            lastShowing = static_cast<std::ptrdiff_t>(i);
    }
    std::vector<int> out;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (showing[i])
            out.push_back(steps[i]);
    return out;
}

// Delta debugging by taking chunks out: halves first, then quarters... down to single steps,
// never the failing step (the last).
std::vector<int> TakeChunksOut(std::vector<int> best, Trials &trials)
{
    for (std::size_t parts = 2; best.size() > 1 && trials.InTime();) {
        const std::size_t candidates = best.size() - 1;
        const std::size_t chunk = std::max<std::size_t>(1, (candidates + parts - 1) / parts);
        bool removed = false;
        for (std::size_t begin = 0; begin < best.size() - 1 && trials.InTime();) {
            const std::size_t end = std::min(begin + chunk, best.size() - 1);
            std::vector<int> candidate = best;
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(begin),
                            candidate.begin() + static_cast<std::ptrdiff_t>(end));
            if (trials.Fails(candidate)) {
                best = std::move(candidate);
                removed = true;
            } else {
                begin = end;
            }
        }
        if (chunk == 1 && !removed)
            break;
        if (!removed)
            parts = std::min(parts * 2, best.size() - 1);
    }
    return best;
}

} // namespace

Shrunk ShrinkSteps(const std::vector<int> &failing, const std::vector<StepTouch> &touches, int file,
                   const StillFails &fails, int budgetMs)
{
    Trials trials(fails, budgetMs);
    Shrunk out;
    std::vector<int> best = failing;
    const auto phase = [&](const char *name) {
        out.Phases.push_back(std::string(name) + ": " + std::to_string(best.size()) + " steps, " +
                             std::to_string(trials.Runs) + " runs, " + std::to_string(trials.Ms() / 1000) + " s");
    };
    // A fault of a long walk mostly needs only the steps just before it: the failing step with
    // the 1, 3, 7... steps before it, each run from a fresh window, until one fails. Short runs
    // are cheap, where a run of the whole prefix takes minutes.
    constexpr std::size_t kShortRun = 127;
    bool found = false;
    std::size_t before = 0;
    for (; before < kShortRun && before + 1 < best.size() && trials.InTime(); before = 2 * before + 1)
        if (trials.Fails(Suffix(best, before))) {
            best = Suffix(best, before);
            found = true;
            break;
        }
    phase("the steps just before");
    // Else the steps that touched nothing the failure reads go, all at once (see Keep), the
    // narrowest cut first.
    if (!found && file != 0 && touches.size() >= best.size())
        for (const Keep keep : {Keep::SinceNewSet, Keep::TheFile, Keep::TransfersToo, Keep::EveryShowing}) {
            if (!trials.InTime())
                break;
            const std::vector<int> touching = Touching(best, touches, file, keep);
            if (touching.size() < best.size() && trials.Fails(touching)) {
                best = touching;
                before = 0;
                break;
            }
        }
    phase("the steps that touch the failing file");
    // Then longer runs before the failing step, up to all that are left.
    for (; !found && before + 1 < best.size() && trials.InTime(); before = 2 * before + 1)
        if (trials.Fails(Suffix(best, before))) {
            best = Suffix(best, before);
            found = true;
        }
    phase("longer runs just before");
    best = TakeChunksOut(std::move(best), trials);
    phase("chunks out");
    out.Steps = std::move(best);
    out.Runs = trials.Runs;
    out.StepsRun = trials.StepsRun;
    out.Ms = trials.Ms();
    return out;
}

Shrunk Shrink(const Options &options, const std::vector<int> &failing, const RunResult &failingRun, int budgetMs)
{
    const Finding &first = *failingRun.Failure;
    // The faults used before each step of the failed walk, by the step's index.
    std::map<int, std::vector<int>> usedBefore;
    std::vector<int> used = options.FaultsUsed;
    used.resize(kFaultCount);
    for (std::size_t i = 0; i <= first.Position && i < failingRun.Touches.size(); ++i) {
        usedBefore.emplace(failing[i], used);
        const std::vector<int> &fired = failingRun.Touches[i].FaultsFired;
        for (std::size_t f = 0; f < fired.size() && f < used.size(); ++f)
            used[f] += fired[f];
    }
    const auto usedAt = [&](const std::vector<int> &steps) {
        const auto at = steps.empty() ? usedBefore.end() : usedBefore.find(steps.front());
        return at != usedBefore.end() ? at->second : options.FaultsUsed;
    };
    long long stepsRun = 0;
    const StillFails fails = [&](const std::vector<int> &steps) {
        Options from = options;
        from.FaultsUsed = usedAt(steps);
        const RunResult r = Run(from, steps);
        stepsRun += r.StepsRun;
        return r.Failure && r.Failure->Invariant == first.Invariant;
    };
    Shrunk out = ShrinkSteps({failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(first.Position) + 1},
                             failingRun.Touches, FileOfFinding(first), fails, budgetMs);
    out.StepsRun = stepsRun; // a run ends at its failure
    out.FaultsUsed = usedAt(out.Steps);
    if (std::all_of(out.FaultsUsed.begin(), out.FaultsUsed.end(), [](int n) { return n == 0; }))
        out.FaultsUsed.clear();
    return out;
}

std::string Report(const Options &options, const Finding &first, const std::vector<int> &shrunk,
                   const RunResult &shrunkRun)
{
    std::ostringstream out;
    out << "walk seed " << options.Seed << (options.RowNumbers ? " (row numbers)" : "")
        << (options.CommandStates ? " (command states)" : "")
        << ": step " << first.Step << " broke \"" << first.Invariant << "\" " << first.Detail << "\n";
    out << "shortest failing sequence, " << shrunk.size() << " steps:\n";
    for (std::size_t i = 0; i < shrunk.size(); ++i)
        out << "  step " << shrunk[i] << ": " << (i < shrunkRun.Texts.size() ? shrunkRun.Texts[i] : "?") << "\n";
    if (shrunkRun.Failure)
        out << "  -> " << shrunkRun.Failure->Invariant << " " << shrunkRun.Failure->Detail << "\n";
    out << "fixed case: {" << options.Seed << "u, {";
    for (std::size_t i = 0; i < shrunk.size(); ++i)
        out << (i ? ", " : "") << shrunk[i];
    out << "}";
    if (!options.FaultsUsed.empty() || options.DropTypedRowFrom >= 0) {
        out << ", \"...\", false, " << options.DropTypedRowFrom << ", {";
        for (std::size_t i = 0; i < options.FaultsUsed.size(); ++i)
            out << (i ? ", " : "") << options.FaultsUsed[i];
        out << "}";
    }
    out << "}\n";
    return out.str();
}

} // namespace main_walk
