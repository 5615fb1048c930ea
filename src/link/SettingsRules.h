#pragma once

#include "link/TMoneyPokladna.h"

#include <optional>
#include <string>
#include <vector>

// Rules of the settings window that need no window: the COM port text, the barcode reader's
// line parameters as the combo boxes hold them, the check run before OK and before the reader
// test, and the check of the accounting folders of the register entries.
namespace SettingsRules {

// Items of the baud-rate, data-bits and stop-bits lists of the settings, connection and
// register windows, in list order.
const std::vector<std::string> &BaudItems();
const std::vector<std::string> &DatBitItems();
const std::vector<std::string> &StopBitItems();
// Index of the item whose text is value in decimal; -1 when no item has it.
int ItemIndex(const std::vector<std::string> &items, long long value);
// The number an item text stands for; 0 for an index outside the list.
int ItemValue(const std::vector<std::string> &items, int index);

// Parity lists: index 0 'E', 1 'O', 2 'N', 3 'M', 4 'S'. Another letter gives -1, an index
// outside 0..4 a blank.
int ParityIndex(char parity);
char ParityLetter(int index);

// "COM" (exact case) and a whole decimal number 1..255, nothing else: the number; else -1.
int ComPortFromText(const std::string &text);
std::string ComPortText(int port);

// The reader page as the window holds it; an index of -1 is a list without a selection.
struct BcrFields {
    std::string ComText;
    int BaudIndex = -1;
    int DatBitIndex = -1;
    int ParityIndex = -1;
    int StopBitIndex = -1;
};

// Which control a finding is about (the window switches to the reader page and focuses it).
enum class BcrControl { ComEdit, BaudCombo, DatBitCombo, ParityCombo, StopBitCombo };

struct Finding {
    int MessageId = 0; // UI string
    BcrControl Control = BcrControl::ComEdit;
};

// The checks in their order (port 208, baud 209, data bits 210, parity 211, stop bits 212);
// the first failure, none when all pass. They run whether or not a reader is marked.
std::optional<Finding> ValidateInput(const BcrFields &fields);

// Every pair of entries in list order, export folders before import folders, folders
// compared as exact texts. Entries without a folder never clash: an empty folder is one that
// is not set, and two of them are not the same folder. Returns the message of the first
// clashing pair (code page 1250), empty when there is none.
std::string CheckMoneyFolders(const std::vector<TMoneyPokladna> &entries);

} // namespace SettingsRules
