#pragma once

#include <functional>

class PrintText;
class IRecordsShell;

// Where a finished print goes; empty: PrintTextViaViewer above the shell's window.
using JournalPrintHandOff = std::function<void(const PrintText &)>;

// The journal page's print (Zurnal3Button Tag 1: the whole journal, Zurnal6Button Tag 2: the
// receipt copies): keeps the print size in "ZurnalTiskPismo", asks for the journal file in
// the journal folder (which it does not write back), builds the print and hands it to the
// viewer, or says in a warning why not. The automatic closures wait meanwhile.
void RunJournalPrint(IRecordsShell &shell, int tag, int sizeItem, const JournalPrintHandOff &handOff = {});
