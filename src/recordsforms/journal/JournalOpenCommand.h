#pragma once

#include <string>

class IRecordsShell;
class TZurnalDialog;
class TZurnalSouborDialog;

// Zurnal4Button / Zurnal5Button: opens a journal table text file, shows it decoded in the
// viewer and offers to save it as readable text (every decoded line, CR LF, code page 1250) in
// the journal folder, which it then remembers. The automatic closures wait meanwhile.
// tempFolder: where the decoded text is kept while the journal is open; empty: the user's
// cache folder.
void RunJournalOpen(IRecordsShell &shell, TZurnalDialog &viewer, TZurnalSouborDialog &choice,
                    const std::string &tempFolder = {});
