#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the main window's send and receive commands decide before anything goes on the wire:
// which register files a command lists and in which order, the companion files a report needs
// for its names, the short answer time-outs of some models, the reset requests of a reset
// button, and the model variant a receive adopts. Plain functions over plain facts, so the window only gathers the facts and runs the
// transfer.

// What the rules need to know of one register file of the open set.
struct TransferFileFacts {
    int Number = 0;
    int Group = 0;             // 1 programming, 2 reports, 3 system
    bool Editable = false;     // the file can be sent
    bool SystemTable = false;  // the register's own fixed rows
    bool RequiredRows = false; // sent only with rows; never read by receive-all
    int RowCount = 0;
};

// The files of the open set by number; nullptr for a file the model lacks.
using TransferFileLookup = std::function<const TransferFileFacts *(int number)>;

namespace main_transfer {

// Files that send-all and receive-all never take (25, 67, 69, 86 to 92).
bool NeverInBulkTransfer(int number);

// Send-all of group 0 (all) or 1..3: the files eligible in number order, before the user's
// rights are asked.
std::vector<int> SendAllEligible(const TransferFileLookup &files, int group, bool sendSystem);

// Receive-all of group 0 (all) or 1..3: the files taken in number order, then the companion
// files of each (each once, at the end, not expanded themselves).
struct ReceiveAllOptions {
    bool LoadReports = false;
    bool LoadSystem = false;
    std::function<bool(int number, int group)> CanReceive; // empty: every file
};
std::vector<int> ReceiveAllTaken(const TransferFileLookup &files, int group, const ReceiveAllOptions &options);
std::vector<int> ReceiveAllList(const TransferFileLookup &files, int group, const ReceiveAllOptions &options);

// Companion files a report file needs for its names, in transfer order; empty for others.
std::vector<int> CompanionFiles(int number);

// Receiving the current file: its companions the model has and that have no rows yet, the file
// itself, then 8 and 40 after the keyboard (15) and 3 after the stock (65) when the model has them.
std::vector<int> ReceiveCurrentList(const TransferFileLookup &files, int current);

// Sending the current file: the file, and after the PLU file (3) the long PLU names (25) when
// the model has them with at least one row.
std::vector<int> SendCurrentList(const TransferFileLookup &files, int current);

// "[43]" for the models with short answer time-outs, "[43][21]" for 702T, 707T and 708T.
std::string ShortTimeoutTags(const std::string &modelName);

// Reset requests of a reset button by its tag, in ascending order.
std::vector<int> ResetRange(int tag, bool fiscal, const std::string &modelName);

// The model variant code the open set takes after a receive that reported `reported`.
struct VariantAdoption {
    bool Changed = false;
    std::int32_t Code = 0;        // the code to store
    bool RebuildKeyboard = false; // the default keyboard follows the new code
};
VariantAdoption AdoptModelVariant(const std::string &modelName, std::int32_t stored, std::int32_t reported);

// The read-back question after a PLU send: asked only after an update send that ended without
// errors, and only when the settings do not suppress it.
bool AsksPluReadBack(bool finished, int errorCount, bool updateMode, bool aktualPlu);

} // namespace main_transfer
