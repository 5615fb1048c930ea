#pragma once

#include "records/journal/JournalFileFormat.h"
#include "records/print/PrintText.h"

#include <functional>
#include <string>
#include <vector>

// The stored parts of one closure file in file order, as the prints of a single closure read
// them: report tables, the obliged-subject lines and the journal records.
struct ClosureFileParts {
    struct Report {
        int FileNumber = 0;
        std::string Name;
        std::vector<std::string> Captions;
        std::vector<std::string> Rows; // as stored: cells each ended by "|"
    };
    struct Part {
        enum class Kind { Report, ObligedSubject, Journal } What = Kind::Report;
        Report Table;                           // Kind::Report
        std::vector<std::string> Lines;         // Kind::ObligedSubject: first line, then the list ("^" as blanks)
        std::vector<JournalRecordBlock> Records; // Kind::Journal
    };
    int Version = 0;
    std::vector<Part> Parts;

    bool HasJournal() const;
    // Version 1 keeps its journal as register file 87; null when there is none.
    const Report *JournalTable() const;
    // The obliged-subject lines; empty when the file has none.
    std::vector<std::string> ObligedLines() const;
};

// Builds the four prints of one stored closure: all its financial reports, its journal, the
// card payments of its journal and its receipt copies. Every builder opens the file itself
// (enciphered for version 3, masked otherwise), never throws and gives either the print text
// or the message the window shows (code page 1250). The caller's pump runs after every
// stored line and journal record, so a window can move its progress bar.
class ClosurePrintBuilder {
public:
    enum class Report { Financial, Journal, CardPayments, ReceiptCopies };
    using Pump = std::function<void()>;

    // Texts the closure reports share with these prints: "Pokladna:", "Datum:" and "Při zobrazování
    // finančních zpráv došlo k chybě:".
    static constexpr int RegisterLabelStringId = 1812;
    static constexpr int DateLabelStringId = 1813;
    static constexpr int ShowFailedStringId = 1893;

    struct Result {
        PrintText Text;
        std::string Error; // empty: Text is ready
        bool Ok() const { return Error.empty(); }
    };

    // path: the closure file (native, UTF-8); registerText: as the facts row shows it (code
    // page 1250); closureTime: days since 30.12.1899; sizeItem: the print-size box's item;
    // productName: UI 236.
    static Result Build(Report report, const std::string &path, const std::string &registerText,
                        double closureTime, int sizeItem, const std::string &productName, const Pump &pump = {});

    // Reads every part of the file up to "~FILE0"; throws the stream's or the journal's error.
    static ClosureFileParts ReadParts(const std::string &path, const Pump &pump = {});

    // Card payment rows of journal texts: number of the card, change and balance. A text that
    // is not a card line gives false.
    struct CardLine {
        std::string Card;
        double Change = 0;
        std::string Balance;
    };
    static bool ParseCardLine(const std::string &text, CardLine *line);
    // A number as the journal decoder writes it ("." as the point, "," taken too); anything
    // that is no number counts 0.
    static double ParseAmount(const std::string &text);
};
