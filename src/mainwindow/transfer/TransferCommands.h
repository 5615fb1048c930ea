#pragma once

#include "link/TransferOrder.h"

#include <functional>
#include <optional>
#include <vector>

class IClosureBracket;
class IOpenFileSet;
class ITransferHost;
class TSoubor;
class TSoubory;

// The main window's commands that exchange register files with the register: send or receive
// the shown table with the files it needs, all tables or a group, one PLU typed in or taken from
// the grid, the reset requests and the network initialisation. It builds the order, checks the
// tables before they go, runs the transfer window through its host and takes a received set's
// model variant over. The lists and checks come from MainTransferRules; the open set and the
// shown file belong to the window. Texts are code page 1250.
class TransferCommands {
public:
    TransferCommands(IClosureBracket &closures, IOpenFileSet &files, ITransferHost &host);

    void OdeslatButtonClick();
    void NacistButtonClick();
    // group 0 = all, else the group of the file tree.
    void SendTables(int group);
    void ReceiveTables(int group);
    // Adds a PLU typed in a small form and sends it at once (the PLU table must be shown).
    void PridatPLUButtonClick();
    // Sends the PLU of the current row of the PLU table at once, in update mode.
    void OdeslatPLUButtonClick();
    // Sends the network initialisation (the set's last reset command) to the register.
    void F21InitButtonClick();
    // The reset button's tag chooses the reset requests.
    void Res1ButtonClick(int tag);

    // An order for files of a set as the main window's transfers go: the set's model and codes,
    // the model code the last transfer left, the confirmation setting, the compare switch, the
    // current connection's network id and, for a keyboard sent, the key position it needs.
    // The caller adds what its command asks (its model code, a PLU update, short time-outs).
    TransferOrder NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const;
    // The checks of a table before it goes: its cells, then the order of its keys. A table that
    // fails is named in a warning and the grid's cursor goes to the cell; showFile first makes
    // its tree node the current one. True when the table may go.
    bool CheckBeforeSend(TSoubor &file, bool updateMode, bool showFile);

    // Asks the PLU send mode; false when cancelled. The host's dialog unless a test answers.
    std::function<bool(bool &updateMode)> AskPluSendMode;

private:
    // Runs the order in the transfer window; nothing when it did not start (busy, no connection).
    std::optional<TransferResults> RunTransfer(const TransferOrder &order);
    void AfterReceive(const TransferResults &results);
    void AskPluReadBack();
    // The shown file when a set is open and it is no reset request; else nullptr.
    TSoubor *ShownRegisterFile();
    // The files of the numbers the rules list for file, file itself in its place.
    std::vector<TSoubor *> WithCompanions(TSoubor &file, const std::vector<int> &numbers);
    // The warning that the logged-in user lacks the right.
    void WarnNoRight();
    // Sends the new-PLU copy of the set in update mode.
    std::optional<TransferResults> SendNewPlu(TSoubor &newPlu);

    IClosureBracket &m_closures;
    IOpenFileSet &m_files;
    ITransferHost &m_host;
};
