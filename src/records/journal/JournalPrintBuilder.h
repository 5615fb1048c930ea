#pragma once

#include "records/print/PrintText.h"

#include <string>
#include <vector>

class JournalFileReader;

// A journal on its way to paper: one print line per decoded journal line, each a 3-character
// prefix and the text. Prefix character 1 is the mark: ' ' not printed, '*' printed as part of
// the current receipt, '#' printed and starting a new receipt copy. Characters 2 and 3 are the
// record type (the first two hexadecimal digits of the raw record; two blanks in a version-1
// file). Continuation lines carry the prefix of their main line.
using JournalPrintList = std::vector<std::string>;

// The fonts of a journal print for an item of the print-size box.
struct JournalPrintSize {
    std::string FontSize;   // "9", "7" or "5"
    std::string FooterCode; // "PF-01", "PF+00" or "PF+02"
    std::string TitleStyle; // "+04B", "+06B" or "+08B"
    int Columns = 1;        // receipt copies side by side: 1, 2 or 3
};

// Item 2 large, item 1 medium, any other item small.
JournalPrintSize JournalPrintSizeFor(int sizeItem);

// The record type of print line index (characters 2 and 3); empty past the end of the list.
std::string JournalPrintTypeAt(const JournalPrintList &list, std::size_t index);

// The marking passes. The whole journal marks every line; the receipt copies run the four
// passes in order (JournalMarkReceipts), each of which only ever sets marks.
void JournalMarkAll(JournalPrintList &list);
// Pass 1: a receipt opens at type "40" and closes after type "80".
void JournalMarkOpenedBy40(JournalPrintList &list);
// Pass 2: a receipt started at type "41" counts only when type "80" closes it ("81" drops it).
void JournalMarkOpenedBy41(JournalPrintList &list);
// Pass 3: type "43" opens a receipt unless the next line's type begins with "4"; "80" closes.
void JournalMarkOpenedBy43(JournalPrintList &list);
// Pass 4: every line of type "43" starts a copy.
void JournalMarkEvery43(JournalPrintList &list);
void JournalMarkReceipts(JournalPrintList &list);

// The head of a journal print: font, page footer, title, and the table the header lines go in
// (left open for the caller).
void AppendJournalPrintHead(PrintText &text, const JournalPrintSize &size, const std::string &title,
                            const std::string &productName);
// The bodies of the two prints from a marked list.
void AppendJournalBody(PrintText &text, const JournalPrintList &list);
void AppendReceiptCopyGrid(PrintText &text, const JournalPrintList &list, int columns);

// What a journal print comes to: the text for the viewer, or the UI string that refuses it
// and, for UI 641, the cause shown after it (code page 1250).
struct JournalPrintResult {
    PrintText Text;
    int RefusalId = 0;  // 0: Text is ready
    std::string Detail; // UI 641 only

    bool Refused() const { return RefusalId != 0; }
};

// Builds the print of a journal file saved on the PC, or of a plain journal text.
class JournalPrintBuilder {
public:
    enum class Kind { Whole = 1, ReceiptCopies = 2 };

    // path: native (UTF-8) path of the file; fiscal: the open data set's fiscal flag; sizeItem:
    // the print-size box's item; productName: UI 236. Never throws: every fault of reading
    // becomes UI 641 with its text.
    static JournalPrintResult Build(const std::string &path, bool fiscal, Kind kind, int sizeItem,
                                    const std::string &productName);

    // Adds the print lines of the record blocks up to the end line; every mark blank.
    static void ReadPrintList(JournalFileReader &reader, JournalPrintList &list);

    // "Kopie účtenek" in the UI language.
    static std::string ReceiptCopiesTitle();
    // The heading of a fiscal register's subject lines, "Povinný subjekt (DIČ, DKP):" in the UI language.
    static std::string FiscalHeaderTitle();
};
