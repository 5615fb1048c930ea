#pragma once

#include "widgets/FileDialog.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class MainRecordsShell;
class QWidget;
class TMainForm;
class TSoubory;
struct TransferOrder;

namespace transfer_test {
class RegSim;
}

namespace main_walk {

// What the walk does over the register links beyond the send and receive of the shown table:
// a third register on a serial line (a pseudo-terminal behind a by-id style name, odd parity),
// the connection switch of the tool bar, the PLU send modes, the journal read and keys typed
// while a transfer window is open; and what each of them must leave.
//
// Its steps are chosen from a stream of their own (seed, step), so that a step the table of
// the plain actions picks does what it did before these were added.
class WalkTransfers {
public:
    // The registers, in the order of the connections the walk keeps.
    enum Register { Clean = 0, Serial = 1, Faulty = 2, RegisterCount = 3 };
    using Broken = std::optional<std::pair<std::string, std::string>>;

    // dir: the clean register's folder (the faulty one's is dir/faulty); model and models: the
    // registers' model and its definitions. Made before the walk answers the PLU mode question.
    WalkTransfers(TMainForm &form, const std::string &dir, const std::string &model, const std::string &models,
                  int cleanPort, int faultyPort, std::function<int(int)> pick, std::ostringstream &text);
    ~WalkTransfers();
    WalkTransfers(const WalkTransfers &) = delete;
    WalkTransfers &operator=(const WalkTransfers &) = delete;

    // Before the window goes: no more looks at its transfer window. The rest goes after it.
    void Detach();
    bool Ready() const;
    std::string StartError() const;
    std::string Capture(Register r) const;
    // Where the captures end now.
    std::vector<std::size_t> CaptureSizes() const;

    // The connections (clean TCP, serial, faulty TCP), kept in the settings file as a user keeps
    // them; a transfer of the plain table goes to the faulty register or to the connection the
    // user chose last in the tool bar.
    void Use(bool faulty);

    // Called first in every step: which of these actions, if any, the step is (the weights of
    // the action table's link entries; 0 for none).
    void BeginStep(std::uint64_t seed, int index, const std::vector<int> &linkWeights);
    int LinkAction() const { return m_linkAction; }

    // The actions.
    void SwitchConnection();
    void SendPluInMode();
    void ReadJournal();
    void TypeWhileTransferring();

    // The PLU send mode question goes to the real window in the steps that ask for it.
    bool RealPluDialog() const { return m_realPluDialog; }
    bool AskPluSendMode(bool &update) { return m_realAsk(update); }
    // A modal window these actions answer themselves (the PLU mode choice, keys typed into a
    // running transfer); false leaves it to the walk.
    bool AnswerModal(QWidget *modal);
    std::optional<widgets::FileDialogResult> AnswerFile(const widgets::FileDialogRequest &request);
    // The record images a send of the set must carry when the order sends a one-record copy of
    // a table (the PLU of the current row): put in place of that file's rows.
    void AdjustSendRows(const TSoubory &set, const TransferOrder &order,
                        std::map<int, std::vector<std::string>> &rows) const;

    // Called before an action that may take longer than a plain step (a send of all tables, any
    // transfer with the faulty register).
    std::function<void(int ms)> LongStep; // the step's limit becomes at least ms

    // After the step: what these actions must leave.
    Broken Check();

private:
    class WindowWatcher;
    struct Shown;
    void KeepConnections();
    void TransferShown();
    void TransferHidden();
    bool Trigger(const char *name);
    // The errors of a transfer window shown since shownBefore windows, in the step's text.
    void NoteResults(std::size_t shownBefore);
    bool ShowFileNode(int number);
    std::map<int, std::vector<std::string>> RowTexts() const;
    Broken CheckSwitch();
    Broken CheckPluModes() const;
    Broken CheckJournal() const;
    std::vector<std::pair<std::string, std::string>> RequestsSince(Register r, std::size_t from) const;
    int Pick(int n) { return m_pick(n); }
    bool Chance(int percent) { return Pick(100) < percent; }

    TMainForm &m_form;
    std::string m_dir;
    std::function<int(int)> m_pick;
    std::ostringstream &m_text;
    std::function<bool(bool &)> m_realAsk;
    std::unique_ptr<MainRecordsShell> m_shell;
    std::unique_ptr<transfer_test::RegSim> m_serialSim;
    std::string m_serialDir;
    std::string m_byIdLink;
    std::unique_ptr<WindowWatcher> m_watcher;
    int m_cleanPort = 0;
    int m_faultyPort = 0;

    int m_chosen = Clean;   // the connection the user chose last in the tool bar
    std::set<int> m_allowed; // the registers this step's transfers may reach; empty: not known
    int m_linkAction = 0;
    std::vector<std::size_t> m_stepFrom; // the captures at the start of the step
    std::vector<Shown> m_shown;          // the transfer windows of this step, in order
    std::string m_windowBroken;          // found while a window was open
    std::vector<std::string> m_failedTransfers; // the errors of transfers that ended with some

    // The connection switch of this step: the index chosen, -1 none.
    int m_switchedTo = -1;
    // The PLU send mode chosen in the real window: 0 none asked, 1 overwrite, 2 update, 3 Storno.
    bool m_realPluDialog = false;
    int m_pluMode = 0;
    // The PLU of the current row sent alone: its record image as the walk makes it.
    std::optional<std::string> m_oneRowImage;
    // Keys go into the windows while a transfer runs.
    bool m_typing = false;
    // The journal read of this step: its target, the set's rows before.
    bool m_journal = false;
    std::string m_journalTarget;
    const TSoubory *m_journalSet = nullptr;
    std::map<int, std::vector<std::string>> m_journalRowsBefore;
};

} // namespace main_walk
