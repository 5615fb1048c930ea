/*
 * Turns the main window's send, receive, PLU and reset commands into transfer orders and runs
 * them. Each command first checks that a set is open and that the user has the right. It then
 * takes its file list from the main_transfer rules, read over a FileFacts snapshot of the set, and
 * checks tables with CheckBeforeSend before any send. The order from NewTransferOrder goes to
 * RunTransfer, which refuses it while communication is busy or no connection is chosen. A receive
 * that ran ends in AfterReceive, which takes the register's model variant over and marks the set
 * modified.
 */
#include "mainwindow/transfer/TransferCommands.h"

#include "link/MainTransferRules.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "mainwindow/transfer/ITransferHost.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "users/TManUser.h"

#include <algorithm>
#include <map>

namespace {

// Language string ids for the two warnings this file shows most often.
constexpr int NoConnectionTextId = 1945;
constexpr int NoRightTextId = 759;
constexpr int NetworkInitReset = 18; // the last reset command: initialise the network

// The facts the rules need of the open set's register files 1..99.
class FileFacts {
public:
    // A null set leaves the map empty, so the lookup answers nullptr for every number. Reset
    // requests and numbers outside 1..99 are skipped, and a later file with the same number
    // replaces an earlier one's facts. Row counts are copied now, so the facts do not follow later
    // edits.
    explicit FileFacts(const TSoubory *set)
    {
        if (set == nullptr)
            return;
        for (const TSoubor *file : set->Files()) {
            if (file->ResetFlag || file->Number < 1 || file->Number > 99)
                continue;
            m_facts[file->Number] = {file->Number,      file->Group,        file->Editable,
                                     file->SystemTable, file->RequiredRows, file->RowCount()};
        }
    }
    // The returned function captures this and hands out pointers into m_facts, so it may only be
    // called while this FileFacts lives; each command keeps its facts in a local for as long as it
    // uses the lookup.
    TransferFileLookup Lookup() const
    {
        return [this](int number) -> const TransferFileFacts * {
            const auto it = m_facts.find(number);
            return it == m_facts.end() ? nullptr : &it->second;
        };
    }

private:
    std::map<int, TransferFileFacts> m_facts;
};

// Gives the texts of the ids in order, separated by a blank line: ids {5, 7} give text 5, "\n\n",
// text 7. No ids give an empty string.
std::string Joined(const std::vector<int> &ids)
{
    std::string text;
    for (int id : ids) {
        if (!text.empty())
            text += "\n\n";
        text += LoadLangString(id);
    }
    return text;
}

} // namespace

// AskPluSendMode starts as the host's dialog. Every PLU send-mode question in this class goes
// through this public member, so replacing it changes all of them.
TransferCommands::TransferCommands(IClosureBracket &closures, IOpenFileSet &files, ITransferHost &host)
    : m_closures(closures), m_files(files), m_host(host)
{
    AskPluSendMode = [this](bool &updateMode) { return m_host.AskPluSendMode(updateMode); };
}

// --- Running the transfer window --------------------------------------------------------------

TransferOrder TransferCommands::NewTransferOrder(const TSoubory &set, bool send,
                                                 std::vector<TSoubor *> files) const
{
    // For fills in the set's own part of the order; the fields set below come from the host's
    // state at the time of the call.
    TransferOrder order = TransferOrder::For(set, send, std::move(files));
    // A command without a model code of its own goes on with the one the last transfer left.
    order.ModelCode = m_host.LastModelCode();
    order.AutoStart = m_host.Settings().NotConfirm;
    order.CompareMode = m_host.CompareMode();
    // Without a current connection, Irc keeps what For gave it; RunTransfer refuses such an order
    // anyway.
    if (const TPripojeni *connection = m_host.Settings().CurrentConnection())
        order.Irc = connection->IRC;
    // A keyboard sent asks for the key in the position its table needs.
    if (send && std::any_of(order.Files.begin(), order.Files.end(), [](const TSoubor *f) {
            // Only a real Messages2 file counts, not a reset request that carries the same number.
            return !f->ResetFlag && f->Number == RegisterFile::Messages2;
        }))
        order.Options.KeyOffRequirement = LoadLangString(1065);
    return order;
}

std::optional<TransferResults> TransferCommands::RunTransfer(const TransferOrder &order)
{
    // Checked first: when communication is busy, no connection warning is shown and the connection
    // is not looked at.
    if (!m_closures.CheckCommunicationFree())
        return std::nullopt;
    // The network id comes from the chosen connection; without one nothing may go out.
    if (m_host.Settings().CurrentConnection() == nullptr) {
        m_host.Warn(LoadLangString(NoConnectionTextId));
        return std::nullopt;
    }
    // Scoped to this call, so it ends when RunTransferWindow returns, whether or not the transfer
    // succeeded.
    CommBusyScope busy(m_closures);
    return m_host.RunTransferWindow(order);
}

bool TransferCommands::CheckBeforeSend(TSoubor &file, bool updateMode, bool showFile)
{
    // Key order is checked only when the cells pass, so one call reports one kind of fault.
    // updateMode reaches CheckKeyOrder only for the PLU file.
    const TValidationResult found = file.Validate();
    const int order =
        found.Code == 0 ? file.CheckKeyOrder(file.Number == RegisterFile::Plu && updateMode) : 0;
    // Zero from both checks means the table may go; nothing is selected or shown then.
    if (found.Code == 0 && order == 0)
        return true;
    // The tree node is selected before the warning, so the named table is the current one while
    // the warning is up.
    if (showFile)
        m_host.SelectFileNode(file.Number);

    int gridRow = -1;
    int gridColumn = -1;
    std::string text;
    if (found.Code != 0) {
        text = Joined(TSoubor::ValidationMessageIds(found.Code));
        // The grid row is one past the validation's row index: a fault in row 3 puts the cursor on
        // grid row 4.
        gridRow = found.Row + 1;
        gridColumn = found.Column;
    } else {
        std::string title = m_host.GridColumnTitle(file, file.KeyColumn);
        // Falls back to the column's own caption when the grid has no title for the key column.
        if (title.empty())
            if (const TSloupec *column = file.GetColumn(file.KeyColumn))
                title = column->Caption;
        // The sign of CheckKeyOrder's result picks the message. A result of -4 and a result of 4
        // both point at grid row 5, but with different texts.
        if (order < 0) {
            text = LoadLangString(98) + " \"" + title + "\".\n\n" + LoadLangString(99);
            gridRow = -order + 1;
        } else {
            text = LoadLangString(100);
            // Only the first "%s" is replaced; a text without one is shown as loaded.
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, title);
            gridRow = order + 1;
        }
        gridColumn = file.KeyColumn;
    }
    m_host.Warn(text);
    // The offending cell, when the grid shows the file and the cell lies inside it.
    m_host.SelectGridCell(file, gridRow, gridColumn);
    return false;
}

void TransferCommands::AskPluReadBack()
{
    // Two language texts joined by a blank line. When the user agrees, the shown file is received
    // again through NacistButtonClick, with all of its right and busy checks.
    const std::string text = LoadLangString(101) + "\n\n" + LoadLangString(102);
    if (m_host.AskReadBack(text))
        NacistButtonClick();
}

void TransferCommands::AfterReceive(const TransferResults &results)
{
    // Reached only after a receive on an open set, so OpenSet is used without a null check.
    TSoubory &set = *m_files.OpenSet();
    const main_transfer::VariantAdoption adoption =
        main_transfer::AdoptModelVariant(set.ModelName, set.ModelVariant, results.ModelCode);
    // The variant is stored only when the rules report a change, and the default keyboard is
    // rebuilt only when they ask for it.
    if (adoption.Changed) {
        set.ModelVariant = adoption.Code;
        if (adoption.RebuildKeyboard)
            set.BuildDefaultKeyboard();
    }
    // The shown file is displayed again after the receive.
    if (m_files.ShownFile() != nullptr)
        m_files.ShowFile();
    // Set after every receive that ran, even when the variant stayed the same.
    set.Modified = true;
}

void TransferCommands::WarnNoRight()
{
    m_host.Warn(LoadLangString(NoRightTextId));
}

std::optional<TransferResults> TransferCommands::SendNewPlu(TSoubor &newPlu)
{
    // The order lists only the copy; callers run CheckBeforeSend on it before calling this.
    TransferOrder order = NewTransferOrder(*m_files.OpenSet(), true, {&newPlu});
    order.Options.PluUpdateMode = true;
    return RunTransfer(order);
}

// --- Commands -------------------------------------------------------------------------------------

TSoubor *TransferCommands::ShownRegisterFile()
{
    TSoubor *shown = m_files.ShownFile();
    // A shown reset request counts as no file, so the single-table send and receive commands do
    // nothing while one is shown.
    return m_files.OpenSet() != nullptr && shown != nullptr && !shown->ResetFlag ? shown : nullptr;
}

std::vector<TSoubor *> TransferCommands::WithCompanions(TSoubor &file, const std::vector<int> &numbers)
{
    std::vector<TSoubor *> files;
    for (int number : numbers)
        files.push_back(number == file.Number ? &file : m_files.OpenSet()->GetSoubor(number));
    return files;
}

void TransferCommands::OdeslatButtonClick()
{
    TSoubor *shown = ShownRegisterFile();
    if (shown == nullptr)
        return;
    TSoubory *set = m_files.OpenSet();
    AutoClosureBracket bracket(m_closures);
    TSoubor &file = *shown;
    // The right is checked before any question or table check, so a user without it is never asked
    // the PLU mode.
    if (!m_host.User().CanAccessFile(file.Number)) {
        WarnNoRight();
        return;
    }
    bool updateMode = false;
    // Only the PLU file asks for the mode; cancelling ends the command before any check.
    if (file.Number == RegisterFile::Plu && !AskPluSendMode(updateMode))
        return;
    if (!CheckBeforeSend(file, updateMode, false))
        return;

    const FileFacts facts(set);
    TransferOrder order =
        NewTransferOrder(*set, true, WithCompanions(file, main_transfer::SendCurrentList(facts.Lookup(), file.Number)));
    // A send carries the set's own variant instead of the code left by the last transfer.
    order.ModelCode = set->ModelVariant;
    order.Options.PluUpdateMode = updateMode;
    const std::optional<TransferResults> results = RunTransfer(order);
    // Ends when the transfer did not start or the file is not the PLU table; only a PLU send may
    // lead to the read-back question.
    if (!results || file.Number != RegisterFile::Plu)
        return;
    if (main_transfer::AsksPluReadBack(results->Finished, results->ErrorCount, updateMode,
                                       m_host.Settings().AktualPLU))
        AskPluReadBack();
}

void TransferCommands::SendTables(int group)
{
    TSoubory *set = m_files.OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    const TManUser &user = m_host.User();
    bool updateMode = false;
    // The mode is asked once for the whole send, and only when group is 0 or 1 and the user may
    // access the PLU file; otherwise updateMode stays false.
    if ((group == 0 || group == 1) && user.CanAccessFile(FileNo(RegisterFile::Plu)) &&
        !AskPluSendMode(updateMode))
        return;

    const FileFacts facts(set);
    const std::vector<int> eligible =
        main_transfer::SendAllEligible(facts.Lookup(), group, m_host.Settings().SendSystem);
    // Every eligible table is checked before any goes, including those the user may not access.
    // The first failure selects its node and ends the command with nothing sent.
    for (int number : eligible)
        if (!CheckBeforeSend(*set->GetSoubor(number), updateMode, true))
            return;

    std::vector<TSoubor *> files;
    // Only now are tables the user cannot access dropped; if none remain, warning 764 is shown and
    // nothing goes.
    for (int number : eligible)
        if (user.CanAccessFile(number))
            files.push_back(set->GetSoubor(number));
    if (files.empty()) {
        m_host.Warn(LoadLangString(764));
        return;
    }
    // The names of the tables about to go are written to the communication log between two equal
    // marker lines.
    WriteCommLog("Budu odesilat");
    for (const TSoubor *file : files)
        WriteCommLog(file->Name);
    WriteCommLog("Budu odesilat");
    TransferOrder order = NewTransferOrder(*set, true, std::move(files));
    order.ModelCode = set->ModelVariant;
    order.Options.PluUpdateMode = updateMode;
    // The model name decides which tags get short time-outs on this bulk send.
    order.Options.ShortTimeoutTags = main_transfer::ShortTimeoutTags(set->ModelName);
    RunTransfer(order);
}

void TransferCommands::NacistButtonClick()
{
    TSoubor *shown = ShownRegisterFile();
    if (shown == nullptr)
        return;
    TSoubory *set = m_files.OpenSet();
    AutoClosureBracket bracket(m_closures);
    TSoubor &file = *shown;
    // Receiving uses CanReceiveFile, which also weighs the file's group, not CanAccessFile.
    if (!m_host.User().CanReceiveFile(file.Number, file.Group)) {
        WarnNoRight();
        return;
    }
    // Checked here before the facts and the list are built; RunTransfer checks again before the
    // window opens.
    if (!m_closures.CheckCommunicationFree())
        return;
    const FileFacts facts(set);
    TransferOrder order = NewTransferOrder(
        *set, false, WithCompanions(file, main_transfer::ReceiveCurrentList(facts.Lookup(), file.Number)));
    // A receive asks with model code 0. The code in the results is what AfterReceive adopts.
    order.ModelCode = 0;
    if (const std::optional<TransferResults> results = RunTransfer(order))
        AfterReceive(*results);
}

void TransferCommands::ReceiveTables(int group)
{
    TSoubory *set = m_files.OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    if (!m_closures.CheckCommunicationFree())
        return;
    WriteCommLog("Budu nacitat");
    const FileFacts facts(set);
    const TManUser &user = m_host.User();
    main_transfer::ReceiveAllOptions options;
    options.LoadReports = m_host.Settings().LoadReports;
    options.LoadSystem = m_host.Settings().LoadSystem;
    // Captures the host's user by reference; the options are only used during this call.
    options.CanReceive = [&user](int number, int fileGroup) {
        return user.CanReceiveFile(number, fileGroup);
    };
    // The taken list only decides which names are logged; the full list decides which files are
    // received.
    const std::vector<int> taken = main_transfer::ReceiveAllTaken(facts.Lookup(), group, options);
    std::vector<TSoubor *> files;
    for (int number : main_transfer::ReceiveAllList(facts.Lookup(), group, options)) {
        TSoubor *file = set->GetSoubor(number);
        // Only files that are also in the taken list are logged between the start marker and
        // "Konec", but every listed file goes into the order.
        if (std::find(taken.begin(), taken.end(), number) != taken.end())
            WriteCommLog(file->Name);
        files.push_back(file);
    }
    WriteCommLog("Konec");
    TransferOrder order = NewTransferOrder(*set, false, std::move(files));
    order.ModelCode = 0;
    order.Options.ShortTimeoutTags = main_transfer::ShortTimeoutTags(set->ModelName);
    if (const std::optional<TransferResults> results = RunTransfer(order))
        AfterReceive(*results);
}

void TransferCommands::PridatPLUButtonClick()
{
    TSoubory *set = m_files.OpenSet();
    TSoubor *shown = m_files.ShownFile();
    // Works only while the shown file is the set's PLU file itself.
    if (set == nullptr || shown == nullptr || shown != set->GetSoubor(RegisterFile::Plu))
        return;
    AutoClosureBracket bracket(m_closures);
    if (!m_host.User().CanAccessFile(FileNo(RegisterFile::Plu))) {
        WarnNoRight();
        return;
    }
    // The set's new-PLU copy receives the typed row; if there is none, the command ends without a
    // word.
    TSoubor *newPlu = set->NamedCopy(TSoubory::CopyNewPlu);
    if (newPlu == nullptr)
        return;
    // Asked only after the copy exists; cancelling the form ends the command.
    const std::optional<ITransferHost::NewPlu> typed = m_host.AskNewPlu(*shown);
    if (!typed)
        return;

    // Guarantees a row 0 to write into.
    if (newPlu->RowCount() == 0)
        newPlu->AddRow(-1, "");
    TRadek &row = newPlu->Row(0);
    // Cell 0 is "1", and cells 1..14 take Cells[0..13] as far as the copy has columns. With 10
    // columns, cells 1..9 take Cells[0..8] and the price is not set.
    row.SetCell(0, "1");
    for (int i = 1; i <= 14 && i < newPlu->ColumnCount(); ++i)
        row.SetCell(i, typed->Cells[static_cast<size_t>(i - 1)]);
    // The price goes to column 15 only when the copy has at least 16 columns.
    if (newPlu->ColumnCount() > 15)
        row.SetCell(15, typed->Price);
    // No cell may hold the data file's field separator.
    for (int i = 1; i < newPlu->ColumnCount(); ++i) {
        // The first cell holding the set's separator stops the command; the warning names that
        // character and nothing is sent.
        if (row.GetCell(i).find(set->Separator) != std::string::npos) {
            std::string text = LoadLangString(1907);
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, std::string(1, set->Separator));
            m_host.Warn(text);
            return;
        }
    }
    // The row goes through the same checks as a table: a malformed price or a separator in
    // the name must not reach the register.
    if (!CheckBeforeSend(*newPlu, true, false))
        return;

    const std::optional<TransferResults> results = SendNewPlu(*newPlu);
    if (!results)
        return;
    if (main_transfer::AsksPluReadBack(results->Finished, results->ErrorCount, true,
                                       m_host.Settings().AktualPLU))
        AskPluReadBack();
}

void TransferCommands::OdeslatPLUButtonClick()
{
    TSoubory *set = m_files.OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    if (!m_host.User().CanAccessFile(FileNo(RegisterFile::Plu))) {
        WarnNoRight();
        return;
    }
    // The cell editor is closed before the busy check and before the row is read.
    m_host.CloseCellEditor();
    if (!m_closures.CheckCommunicationFree())
        return;
    TSoubor *shown = m_files.ShownFile();
    if (shown == nullptr || shown != set->GetSoubor(RegisterFile::Plu))
        return;
    // The grid's current record must be a row of the shown PLU table.
    const int record = m_host.CurrentRecord();
    if (record < 0 || record >= shown->RowCount())
        return;
    TSoubor *newPlu = set->NamedCopy(TSoubory::CopyNewPlu);
    if (newPlu == nullptr)
        return;
    if (newPlu->RowCount() == 0)
        newPlu->AddRow(-1, "");
    const TRadek &source = shown->Row(record);
    TRadek &row = newPlu->Row(0);
    row.SetCell(0, "1");
    // Copies cells 1 up to the smaller of the two column counts: a 20-column table into a
    // 16-column copy gives cells 1..15.
    for (int i = 1; i < shown->ColumnCount() && i < newPlu->ColumnCount(); ++i)
        row.SetCell(i, source.GetCell(i));
    // A cell that an import or an older file let through invalid must not reach the register.
    if (!CheckBeforeSend(*newPlu, true, false))
        return;
    // The results are not looked at; unlike a typed PLU, no read-back question follows.
    SendNewPlu(*newPlu);
}

void TransferCommands::F21InitButtonClick()
{
    TSoubory *set = m_files.OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    // The initialisation is a reset like any other: it needs the right to send resets.
    if (!m_host.User().HasRight(UserRight::Resets)) {
        WarnNoRight();
        return;
    }
    // When the set has no such reset command, the command ends without a word.
    TSoubor *init = set->ResetCommand(NetworkInitReset);
    if (init == nullptr)
        return;
    // The order keeps the model code of the last transfer, as NewTransferOrder set it.
    RunTransfer(NewTransferOrder(*set, true, {init}));
}

void TransferCommands::Res1ButtonClick(int tag)
{
    TSoubory *set = m_files.OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    if (!m_host.User().HasRight(UserRight::Resets)) {
        WarnNoRight();
        return;
    }
    std::vector<TSoubor *> resets;
    // ResetRange picks the reset numbers from the tag, the fiscal flag and the model; numbers the
    // set has no command for are skipped.
    for (int k : main_transfer::ResetRange(tag, set->Fiscal, set->ModelName))
        if (TSoubor *reset = set->ResetCommand(k))
            resets.push_back(reset);
    // With no commands at all, no transfer window opens.
    if (resets.empty())
        return;
    RunTransfer(NewTransferOrder(*set, true, std::move(resets)));
}
