#pragma once

#include <string>
#include <vector>

class TSoubory;

// The texts of the message files 24 and 28 as their pages show them: the grids' cells, which
// entry a cell stands for, how an edit of it starts and how it is written back, the defaults of
// file 24 and the print text of either page. No window is needed; the pages draw what this gives.
//
// A text cell holds the entry's kind letter first ("G" heading, "N" fixed, "O" framed, "E" with
// the euro character, " " plain) and the text after it; the pages and the print strip it.
namespace textpages {

using TextGrid = std::vector<std::vector<std::string>>; // rows of cells

// How an edit of an entry starts.
struct EditStart {
    bool Refused = false; // a heading or a fixed text: UI 623 and no edit
    std::string Content;  // what the edit shows
    int MaxLength = 0;
    bool operator==(const EditStart &) const = default;
};

// --- File 24 ---
constexpr int F24Columns = 6;
// Rows of the file-24 grid for n entries: ceil(n / 3).
int F24Rows(int entries);
// Whether the text columns are 30 characters wide (138 entries and more) instead of 20.
bool F24WideTexts(int entries);
// The grid: entry i in pair i div rows, row i mod rows, its number i + 1 in the even column and
// its caption in the odd one; the rest of the last pair empty numbers and "N".
TextGrid F24Cells(const TSoubory &set);
// The entry of a text cell (from 0), or -1 when the cell is no text cell of an entry.
int F24EntryAt(const TextGrid &cells, int row, int column, int entries);
EditStart F24StartEdit(const TSoubory &set, int entry);
// Writes the edit's text into file 24 by the entry's kind and marks the set modified. Nothing
// happens without the entry or the file.
void F24ApplyEdit(TSoubory &set, int entry, const std::string &editText);
// Every entry's default text (its caption; headings write nothing) back into file 24, the
// records renumbered 1, 2, ... and the set marked modified.
void F24Defaults(TSoubory &set);

// --- File 28 ---
// Whether the page has anything to show: the set holds file 28.
bool HasFile28(const TSoubory &set);
// Rows of texts: entries div 4.
int F28TextRows(const TSoubory &set);
// The grid: row 0 the header ("" and UI 1064 + " #1" .. " #4"), row k entries k-1, k-1+r,
// k-1+2r, k-1+3r; column 0 empty for a heading, else "LCD n" or UI 129 + " n".
TextGrid F28Cells(const TSoubory &set);
// The caption of language column 1..4 (header and print menu).
std::string F28LanguageCaption(int language);
// The entry of a cell, or -1 when the cell is no text cell of an entry.
int F28EntryAt(const TSoubory &set, int row, int column);
EditStart F28StartEdit(const TSoubory &set, int entry);
// Sets both texts of the entry and lays file 28 out anew; marks the set modified. When the
// layout refuses (EText28Error) the entry and the file stay as they were and the error's text
// comes back; empty on success.
std::string F28ApplyEdit(TSoubory &set, int entry, const std::string &editText);

// --- Translation files ---
// Whether file 24 of the model goes out and in as a translation file (else as CSV).
bool F24TranslationModel(const std::string &modelName);

// --- Print ---
// The print text of a page, line by line. file28: column 0 beside the language column
// (1..4; any other prints nothing of the rows); file 24: the three column pairs.
std::vector<std::string> TextPagePrintLines(const std::string &productName, const std::string &fileName,
                                            bool file28, const TextGrid &cells, int language = 1);

} // namespace textpages
