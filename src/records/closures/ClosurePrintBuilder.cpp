/*
 * Reads the sections of a closure file into ClosureFileParts and turns them into print markup for
 * one of four reports. ReadParts walks the stream section by section and throws on a bad count or
 * a stream error. Build detects the version, calls ReadParts and builds the financial, journal,
 * card-payment or receipt-copy markup. Build catches each std::exception and turns it into Error
 * with a report-specific prefix, and a failed Result has empty Text.
 */
#include "records/closures/ClosurePrintBuilder.h"

#include "model/files/RegisterFileNo.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalPrintBuilder.h"
#include "records/print/PrintHelpers.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>

namespace {

constexpr int CardLine1StringId = 624; // "KARTA1"
constexpr int CardLine2StringId = 625; // "KARTA2"
constexpr int FinancialTitleStringId = 1815;
constexpr int JournalTitleStringId = 1816;
constexpr int CardPaymentsTitleStringId = 1817;
constexpr int JournalFailedStringId = 1894;
constexpr int NoJournalStringId = 1895;
constexpr int NoCardPaymentStringId = 1896;
constexpr int OlderFileStringId = 1897;
// The card payments' column heads, in their order.
constexpr int CardColumnStringIds[] = {1818, 1819, 1820, 1821}; // ui: 1818-1821

std::string WithPath(int id, const std::string &path)
{
    return WithValues(PrintLangString(id), {platform::FromQ(QString::fromStdString(path))});
}

std::string WithoutOuterBlanks(const std::string &text)
{
    // Only space, tab, CR and LF count as blanks; for example, "  12,50\r" gives "12,50", and an
    // all-blank text gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Characters from..to (1-based, inclusive) of text; shorter or empty where the text ends.
std::string Chars(const std::string &text, size_t from, size_t to)
{
    // substr clamps the count, so a range past the end gives the rest: on a 20-character text,
    // Chars(text, 18, 31) yields characters 18 to 20.
    if (from > text.size())
        return {};
    return text.substr(from - 1, to - from + 1);
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    // A prefix longer than text compares unequal, so the result is false without reading past the
    // end.
    return text.compare(0, prefix.size(), prefix) == 0;
}

int ReadPrintLineCount(TDataStream &stream)
{
    const std::string line = stream.ReadLine();
    // One to nine digits keep the value within int (at most 999999999). An empty line, a sign or
    // any other character raises, and Build reports that as the cause.
    bool ok = !line.empty() && line.size() <= 9;
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    if (!ok)
        throw std::runtime_error(
            platform::FromQ(QString::fromUtf8("\"%1\" není platný počet řádků (soubor \"%2\").")
                                .arg(platform::ToQ(line), QString::fromStdString(stream.FileName()))));
    return value;
}

std::string DateText(double closureTime)
{
    return LanguageFormats::DateTimeText(closure_time::ToDateTime(closureTime));
}

// The frame every print of one closure shares but the card payments.
void AddHead(PrintText &text, int size, const std::string &title, const std::string &productName)
{
    text.Add("TSKS1F[Courier New," + PrintSizeCode(0, size) + "][" + title + "]");
    text.Add("[TB0W100[CCW100]PF" + PrintSizeCode(-1, size) + "[[" + productName + "][#PP/#PT][#DT #TM]]");
    text.Add("[[~" + PrintSizeCode(4, size) + "B~" + title + "]]");
}

void AddFacts(PrintText &text, int size, const std::string &registerText, double closureTime)
{
    text.Add("[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]");
    text.Add("[[~" + PrintSizeCode(1, size) + "~" +
             PrintLangString(ClosurePrintBuilder::RegisterLabelStringId) + "][~B" + PrintSizeCode(2, size) +
             "~" + registerText + "]]");
    text.Add("[[~" + PrintSizeCode(1, size) + "~" + PrintLangString(ClosurePrintBuilder::DateLabelStringId) +
             "][~" + PrintSizeCode(1, size) + "~" + DateText(closureTime) + "]]");
    text.Add("]]]");
    for (int i = 0; i < 3; ++i)
        text.Add("[[]]");
}

void AddObligedLines(PrintText &text, int size, const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        text.Add("[[~" + PrintSizeCode(1, size) + "B~" + line + "]]");
}

// One stored report as a table; heading: with the row of captions.
void AddReportTable(PrintText &text, const ClosureFileParts::Report &report, bool heading)
{
    // There is one column per caption. A single caption makes a left-aligned column; two or more
    // make every column right-aligned. A trailing wide column closes each row.
    const size_t n = report.Captions.size();
    std::string widths, aligns;
    for (size_t i = 0; i < n; ++i) {
        widths += n == 1 ? "LCWMIN," : "RCWMIN,";
        aligns += n == 1 ? "LC," : "RC,";
    }
    text.Add("[[[TB0W100H[" + widths + "RCWMAX000][" + aligns + "RC]D[W050]");
    if (heading) {
        std::string row = "[H0";
        for (const std::string &caption : report.Captions)
            row += "[~IE02~" + WithoutOuterBlanks(caption) + "]";
        text.Add(row + "[]]");
    }
    for (const std::string &stored : report.Rows) {
        std::string row = "[";
        size_t start = 0;
        // Each cell ends at a '|', so text after the last bar is not printed: "A|B|" and "A|B|C"
        // both give cells A and B, and a row without a bar gives no cells.
        for (size_t bar = stored.find('|'); bar != std::string::npos; bar = stored.find('|', start)) {
            row += "[" + stored.substr(start, bar - start) + "]";
            start = bar + 1;
        }
        text.Add(row + "[]]");
    }
    // Without a heading, an empty report still prints one row of n empty cells, so the table is
    // never empty.
    if (!heading && report.Rows.empty()) {
        std::string row = "[";
        for (size_t i = 0; i < n; ++i)
            row += "[]";
        text.Add(row + "[]]");
    }
    text.Add("]]]");
}

void AddJournalPart(PrintText &text, int size, const std::vector<std::string> &obliged,
                    const std::vector<JournalRecordBlock> &records)
{
    text.Add("[PN");
    text.Add("[~" + PrintSizeCode(4, size) + "B~" + PrintLangString(JournalTitleStringId) + "]]");
    text.Add("[[]]");
    text.Add("[[[TB0W100[LCW100]D[W050]");
    AddObligedLines(text, size, obliged);
    text.Add("[[]]");
    // Main is always printed, even when empty; Second and Third are printed only when they hold
    // text.
    for (const JournalRecordBlock &record : records)
        for (const std::string *line : {&record.Main, &record.Second, &record.Third})
            if (line == &record.Main || !line->empty())
                text.Add("[[" + *line + "]]");
    text.Add("]]]");
}

std::string NoJournalText()
{
    return PrintLangString(NoJournalStringId);
}

PrintText Financial(const ClosureFileParts &parts, int size, const std::string &productName)
{
    PrintText text;
    const std::string title = PrintLangString(FinancialTitleStringId);
    AddHead(text, size, title, productName);
    text.Add("[[]]");
    bool first = true;
    std::vector<std::string> obliged;
    // Parts print in file order. An obliged-subject part only stores its lines, which the next
    // journal part prints at its top.
    for (const ClosureFileParts::Part &part : parts.Parts) {
        switch (part.What) {
        case ClosureFileParts::Part::Kind::Report:
            // The first report's heading opens with "[" and each later one with "[PN".
            text.Add((first ? "[" : "[PN") + std::string("[~") + PrintSizeCode(3, size) + "B~" + part.Table.Name +
                     "]]");
            text.Add("[[]]");
            AddReportTable(text, part.Table, true);
            first = false;
            break;
        case ClosureFileParts::Part::Kind::ObligedSubject:
            obliged = part.Lines;
            break;
        case ClosureFileParts::Part::Kind::Journal:
            AddJournalPart(text, size, obliged, part.Records);
            break;
        }
    }
    text.Add("]");
    return text;
}

bool Journal(const ClosureFileParts &parts, int size, const std::string &registerText, double closureTime,
             const std::string &productName, PrintText &text)
{
    AddHead(text, size, PrintLangString(JournalTitleStringId), productName);
    AddFacts(text, size, registerText, closureTime);
    bool found = false;
    // Version 1 keeps the journal as the journal register file's report table; later versions have
    // journal sections with records.
    if (parts.Version == 1) {
        if (const ClosureFileParts::Report *table = parts.JournalTable()) {
            AddReportTable(text, *table, false);
            found = true;
        }
    } else {
        std::vector<std::string> obliged;
        for (const ClosureFileParts::Part &part : parts.Parts) {
            if (part.What == ClosureFileParts::Part::Kind::ObligedSubject)
                obliged = part.Lines;
            if (part.What == ClosureFileParts::Part::Kind::Journal) {
                AddJournalPart(text, size, obliged, part.Records);
                found = true;
            }
        }
    }
    text.Add("]");
    // The text is filled even when nothing was found; Build clears it once it sets the error.
    return found;
}

} // namespace

bool ClosureFileParts::HasJournal() const
{
    if (Version == 1)
        return JournalTable() != nullptr;
    for (const Part &part : Parts)
        if (part.What == Part::Kind::Journal)
            return true;
    return false;
}

const ClosureFileParts::Report *ClosureFileParts::JournalTable() const
{
    // Takes the first report whose file number is the journal register file.
    for (const Part &part : Parts)
        if (part.What == Part::Kind::Report && part.Table.FileNumber == RegisterFile::Journal)
            return &part.Table;
    return nullptr;
}

std::vector<std::string> ClosureFileParts::ObligedLines() const
{
    std::vector<std::string> lines;
    for (const Part &part : Parts)
        if (part.What == Part::Kind::ObligedSubject)
            lines = part.Lines;
    return lines;
}

ClosureFileParts ClosurePrintBuilder::ReadParts(const std::string &path, const Pump &pump)
{
    ClosureFileParts parts;
    parts.Version = ClosureFileReader::DetectFileVersion(path);
    // The version is checked before opening, so a file of another kind fails with the format text
    // rather than a stream error.
    if (parts.Version == 0)
        throw std::runtime_error(ClosureFileReader::NotClosureFileText(path));
    auto tick = [&] {
        if (pump)
            pump();
    };
    TDataStream stream(path, parts.Version == 3 ? 1 : 0);
    stream.OpenRead();
    // The magic and title lines are read and dropped; sections start on the third line.
    stream.ReadLine(); // the magic
    stream.ReadLine(); // the title
    const std::string prefix = ClosureReportWriter::SectionPrefix;
    for (std::string line = stream.ReadLine();; line = stream.ReadLine()) {
        // pump runs for each section line, each report row and each journal record, so the caller
        // regains control during a long read.
        tick();
        ClosureFileParts::Part part;
        if (StartsWith(line, prefix)) {
            // A '0' right after the prefix ends the walk, whatever follows it.
            if (line.size() > prefix.size() && line[prefix.size()] == '0')
                break; // "~FILE0" ends the file
            const std::string digits = line.substr(prefix.size());
            // Up to three digits are taken as the register file number, so "12" gives 12; an
            // empty, longer or non-numeric suffix gives -1.
            part.Table.FileNumber = digits.empty() || digits.size() > 3 ||
                                            digits.find_first_not_of("0123456789") != std::string::npos
                                        ? -1
                                        : std::atoi(digits.c_str());
            part.Table.Name = stream.ReadLine();
            for (int i = ReadPrintLineCount(stream); i > 0; --i)
                part.Table.Captions.push_back(stream.ReadLine());
            for (int i = ReadPrintLineCount(stream); i > 0; --i) {
                part.Table.Rows.push_back(stream.ReadLine());
                tick();
            }
        } else if (line == ClosureReportWriter::ObligedSubject) {
            part.What = ClosureFileParts::Part::Kind::ObligedSubject;
            // The first line after the marker is kept and the next two are skipped; a counted list
            // of lines follows, with double-size marks blanked.
            part.Lines.push_back(stream.ReadLine());
            stream.ReadLine();
            stream.ReadLine();
            for (int i = ReadPrintLineCount(stream); i > 0; --i)
                part.Lines.push_back(DoubleSizeMarksBlanked(stream.ReadLine()));
        } else if (line == ClosureReportWriter::JournalSection) {
            part.What = ClosureFileParts::Part::Kind::Journal;
            JournalFileReader reader(stream, 2);
            JournalRecordBlock block;
            while (reader.ReadRecord(block)) {
                part.Records.push_back(std::move(block));
                tick();
            }
        } else {
            // Any other line ends the walk without error, and the parts read so far are returned.
            break; // a line no section starts with: what follows is not ours
        }
        parts.Parts.push_back(std::move(part));
    }
    stream.Close();
    return parts;
}

double ClosurePrintBuilder::ParseAmount(const std::string &text)
{
    std::string number = WithoutOuterBlanks(text);
    for (char &c : number)
        if (c == ',')
            c = '.';
    // Commas become points first, so "12,50" and "12.50" both parse; any character other than a
    // sign, digit or point, as in "1 234", gives 0.
    if (number.empty() || number.find_first_not_of("+-0123456789.") != std::string::npos)
        return 0;
    // strtod follows the C locale, which the program never changes: "." is the point.
    char *end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The whole text must be consumed and the value finite: "1.2.3" stops at the second point and
    // so gives 0.
    return end == number.c_str() + number.size() && std::isfinite(value) ? value : 0;
}

bool ClosurePrintBuilder::ParseCardLine(const std::string &text, CardLine *line)
{
    const bool first = StartsWith(text, LoadLangString(CardLine1StringId));
    if (!first && !StartsWith(text, LoadLangString(CardLine2StringId)))
        return false;
    line->Card = Chars(text, 11, 16);
    const double a = ParseAmount(Chars(text, 18, 31));
    // Fixed columns: card at 11 to 16, amount at 18 to 31, balance at 33 to 46. For the first kind
    // the change is the amount; for the second it is balance minus amount, so amount 100 and
    // balance 250 give 150.
    line->Change = first ? a : ParseAmount(Chars(text, 33, 46)) - a;
    line->Balance = WithoutOuterBlanks(Chars(text, 33, 46));
    return true;
}

ClosurePrintBuilder::Result ClosurePrintBuilder::Build(Report report, const std::string &path,
                                                       const std::string &registerText, double closureTime,
                                                       int sizeItem, const std::string &productName,
                                                       const Pump &pump)
{
    Result result;
    const int version = ClosureFileReader::DetectFileVersion(path);
    if (version == 0) {
        result.Error = ClosureFileReader::NotClosureFileText(path);
        return result;
    }
    // Receipt copies need a file of version 2 or 3; a version 1 file gets the older-file text.
    if (report == Report::ReceiptCopies && version == 1) {
        result.Error = WithPath(OlderFileStringId, path);
        return result;
    }
    // The financial report gets the financial view's failure text as its prefix; every other
    // report gets the journal's.
    const std::string failure =
        PrintLangString(report == Report::Financial ? ShowFailedStringId : JournalFailedStringId) + " ";
    try {
        const ClosureFileParts parts = ReadParts(path, pump);
        PrintText &text = result.Text;
        switch (report) {
        case Report::Financial:
            text = Financial(parts, sizeItem, productName);
            break;
        case Report::Journal:
            if (!Journal(parts, sizeItem, registerText, closureTime, productName, text))
                result.Error = NoJournalText();
            break;
        case Report::CardPayments: {
            if (!parts.HasJournal()) {
                result.Error = NoJournalText();
                break;
            }
            std::vector<std::string> texts;
            if (parts.Version == 1) {
                // Version 1 takes each journal table row up to its first '|', or the whole row
                // when it has none.
                for (const std::string &row : parts.JournalTable()->Rows)
                    texts.push_back(row.substr(0, row.find('|')));
            } else {
                for (const ClosureFileParts::Part &part : parts.Parts)
                    for (const JournalRecordBlock &record : part.Records)
                        texts.push_back(record.Main);
            }
            const std::string title = PrintLangString(CardPaymentsTitleStringId);
            text.Add("TSKS1[" + title + "]");
            text.Add("[TB0W100[CCW100]PF-1[[" + PrintedByText() + " " + productName + "][#PP/#PT][#DT #TM]]");
            text.Add("[[~+04B~" + title + "]]");
            text.Add("[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]");
            text.Add("[[" + PrintLangString(ClosurePrintBuilder::RegisterLabelStringId) + "][~B+02~" +
                     registerText + "]]");
            text.Add("[[" + PrintLangString(ClosurePrintBuilder::DateLabelStringId) + "][" +
                     DateText(closureTime) + "]]");
            text.Add("[[][]]");
            text.Add("]]]");
            text.Add("[[]]");
            text.Add("[[[TB0W100H[LCWMIN,RCWMIN,RCWMIN,RCWMIN,RCWMAX000][LC,RC,RC,RC,RC]D[W050]");
            std::string heads = "[H0";
            for (int id : CardColumnStringIds)
                heads += "[~E02~" + PrintLangString(id) + "]";
            text.Add(heads + "[]]");
            int found = 0;
            for (const std::string &journalText : texts) {
                CardLine card;
                if (!ParseCardLine(journalText, &card))
                    continue;
                const std::string change = FormatFixed(2, card.Change);
                // A negative change goes in the third column and any other change, zero included,
                // in the second; the balance text prints as it stood in the line.
                const bool down = card.Change < 0;
                text.Add("[[" + card.Card + "][" + (down ? "" : change) + "][" + (down ? change : "") + "][" +
                         card.Balance + "][]]");
                ++found;
            }
            // If no card line was found, the report fails and the closing rows are never added.
            if (found == 0) {
                result.Error = PrintLangString(NoCardPaymentStringId);
                break;
            }
            text.Add("]]]");
            text.Add("]");
            break;
        }
        case Report::ReceiptCopies: {
            if (!parts.HasJournal()) {
                result.Error = NoJournalText();
                break;
            }
            AddHead(text, sizeItem, JournalPrintBuilder::ReceiptCopiesTitle(), productName);
            AddFacts(text, sizeItem, registerText, closureTime);
            const std::vector<std::string> obliged = parts.ObligedLines();
            if (!obliged.empty()) {
                text.Add("[[[TB0W100[LCW100]D[W050]");
                AddObligedLines(text, sizeItem, obliged);
                text.Add("]]]");
            }
            JournalPrintList list;
            for (const ClosureFileParts::Part &part : parts.Parts)
                for (const JournalRecordBlock &record : part.Records) {
                    // Each line gets a three-character prefix: a blank, then the first two raw
                    // characters, with blanks where the raw text is shorter; for example, raw
                    // "AB..." gives " AB".
                    std::string prefix(3, ' ');
                    prefix[1] = record.Raw.size() > 0 ? record.Raw[0] : ' ';
                    prefix[2] = record.Raw.size() > 1 ? record.Raw[1] : ' ';
                    list.push_back(prefix + record.Main);
                    if (!record.Second.empty())
                        list.push_back(prefix + record.Second);
                    if (!record.Third.empty())
                        list.push_back(prefix + record.Third);
                }
            // JournalMarkReceipts runs over the whole list before AppendReceiptCopyGrid lays it
            // out in the column count of the chosen print size.
            JournalMarkReceipts(list);
            AppendReceiptCopyGrid(text, list, JournalPrintSizeFor(sizeItem).Columns);
            text.Add("]");
            break;
        }
        }
    } catch (const std::exception &e) {
        // Any std::exception from reading or building, including those from the stream and
        // ReadPrintLineCount, becomes the cause after the report's failure prefix.
        result.Error = failure + e.what();
    }
    if (!result.Ok())
        result.Text = PrintText();
    return result;
}
