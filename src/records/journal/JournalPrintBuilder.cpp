/*
 * Builds the print text for a journal file, either the whole journal or copies of its receipts,
 * and returns a refusal id instead of text when the file does not suit. A plain text file is
 * printed as it stands. A journal file is read into a list whose lines carry a three-character
 * prefix: a print mark at position 0 and the record type, the first two raw digits, at positions 1
 * and 2. The marking passes set the marks, and only marked lines reach the print, either one per
 * row or grouped into a receipt grid.
 */
#include "records/journal/JournalPrintBuilder.h"

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/journal/EJournalFileError.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalFileReader.h"
#include "records/print/PrintHelpers.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr int TitleStringId = 69;
constexpr int ReceiptCopiesTitleStringId = 1822;
constexpr int FiscalHeaderTitleStringId = 1899;
constexpr int CopiesNeedVersion2Id = 892;
constexpr int FiscalFileForNonFiscalId = 894;
constexpr int NonFiscalFileForFiscalId = 895;
constexpr int ConversionFailedId = 641;

// NoMark is the prefix's first value and is never printed; Starts opens a receipt in the grid, and
// Continues prints a line as part of the current receipt.
constexpr char NoMark = ' ';
constexpr char Continues = '*';
constexpr char Starts = '#';

bool TypeIs(const std::string &line, const char *type)
{
    // Lines shorter than 3 never match, so an empty line has no type.
    return line.size() >= 3 && line[1] == type[0] && line[2] == type[1];
}

void Mark(std::string &line, char mark)
{
    if (!line.empty())
        line[0] = mark;
}

std::string_view TextOf(const std::string &line)
{
    // The printable text behind the prefix; a line of three characters or fewer has none.
    return line.size() <= 3 ? std::string_view{} : std::string_view(line).substr(3);
}

// The lines of a plain text file as stored (code page 1250), CR LF or LF ended.
std::vector<std::string> ReadTextLines(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": " + std::strerror(errno));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error(path + ": " + std::strerror(errno));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on LF and drops one CR before it; a last line without LF is kept and a trailing LF
    // adds no empty line: "a\r\nb" gives "a" and "b".
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.push_back(bytes.substr(start, end - start));
        start = next;
    }
    return lines;
}

JournalPrintResult Refusal(int id, std::string detail = {})
{
    JournalPrintResult result;
    result.RefusalId = id;
    result.Detail = std::move(detail);
    return result;
}

} // namespace

std::string JournalPrintBuilder::ReceiptCopiesTitle()
{
    return PrintLangString(ReceiptCopiesTitleStringId);
}

std::string JournalPrintBuilder::FiscalHeaderTitle()
{
    return PrintLangString(FiscalHeaderTitleStringId);
}

void AppendJournalPrintHead(PrintText &text, const JournalPrintSize &size, const std::string &title,
                            const std::string &productName)
{
    text.Add("TSKS1F[Courier New," + size.FontSize + "][" + title + "]");
    text.Add("[TB0W100[CCW100]" + size.FooterCode + "[[" + productName + "][#PP/#PT][#DT #TM]]");
    text.Add("[[~" + size.TitleStyle + "~" + title + "]]");
    text.Add("[[]]");
    text.Add("[[[TB0W100[LCWMAX000]D[FTFBW050]");
}

JournalPrintSize JournalPrintSizeFor(int sizeItem)
{
    JournalPrintSize size;
    size.FontSize = PrintSizeCode(0, sizeItem);
    size.FooterCode = "PF" + PrintSizeCode(-1, sizeItem);
    size.TitleStyle = PrintSizeCode(4, sizeItem) + "B";
    // Item 2 gives one column, item 1 gives two, and any other item gives three.
    size.Columns = sizeItem == 2 ? 1 : sizeItem == 1 ? 2 : 3;
    return size;
}

std::string JournalPrintTypeAt(const JournalPrintList &list, std::size_t index)
{
    if (index >= list.size() || list[index].size() < 3)
        return {};
    return list[index].substr(1, 2);
}

void JournalMarkAll(JournalPrintList &list)
{
    for (std::string &line : list)
        Mark(line, Continues);
}

void JournalMarkOpenedBy40(JournalPrintList &list)
{
    // A 40 line starts a receipt, and every line after it continues the receipt up to and
    // including the next 80: the types 40,42,80,42 are marked #,*,*, and the last one is left
    // unmarked.
    bool open = false;
    for (std::string &line : list) {
        if (TypeIs(line, "40")) {
            open = true;
            Mark(line, Starts);
        } else if (open) {
            Mark(line, Continues);
        }
        if (TypeIs(line, "80"))
            open = false;
    }
}

void JournalMarkOpenedBy41(JournalPrintList &list)
{
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    // Lines from a 41 are marked only once an 80 closes them, and an 81 before that drops the
    // pending run: 41,42,81,80 stays unmarked while 41,42,80 becomes #,*,*. A later 41 moves the
    // start.
    std::size_t start = None;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (TypeIs(list[i], "41")) {
            start = i;
        } else if (TypeIs(list[i], "81")) {
            start = None;
        } else if (TypeIs(list[i], "80") && start != None) {
            Mark(list[start], Starts);
            for (std::size_t j = start + 1; j <= i; ++j)
                Mark(list[j], Continues);
            start = None;
        }
    }
}

void JournalMarkOpenedBy43(JournalPrintList &list)
{
    bool open = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string &line = list[i];
        const std::string next = JournalPrintTypeAt(list, i + 1);
        // A 43 starts a receipt only when the next line's type does not begin with 4 or the next
        // line has no type; a 43 followed by a 44 is marked Continues only if a receipt is already
        // open.
        if (TypeIs(line, "43") && (next.empty() || next[0] != '4')) {
            open = true;
            Mark(line, Starts);
        } else if (open) {
            Mark(line, Continues);
        }
        if (TypeIs(line, "80"))
            open = false;
    }
}

void JournalMarkEvery43(JournalPrintList &list)
{
    for (std::string &line : list)
        if (TypeIs(line, "43"))
            Mark(line, Starts);
}

void JournalMarkReceipts(JournalPrintList &list)
{
    // Order matters: each pass overwrites marks set by the ones before it, and the last pass makes
    // every 43 line a start whatever the others set.
    JournalMarkOpenedBy40(list);
    JournalMarkOpenedBy41(list);
    JournalMarkOpenedBy43(list);
    JournalMarkEvery43(list);
}

void AppendJournalBody(PrintText &text, const JournalPrintList &list)
{
    text.Add("[[[TB0W100[LCW100]D[FTFBW050]");
    // Lines still marked NoMark are left out; the rest are printed without their prefix.
    for (const std::string &line : list)
        if (!line.empty() && line[0] != NoMark)
            text.Add("[[" + std::string(TextOf(line)) + "]]");
    text.Add("[[]]");
    text.Add("]]]");
}

void AppendReceiptCopyGrid(PrintText &text, const JournalPrintList &list, int columns)
{
    // k holds the column count within 1 to 3, and c the number of receipts already in the current
    // row.
    const int k = columns >= 3 ? 3 : columns == 2 ? 2 : 1;
    text.Add(k == 1   ? "[[[TB1W100[LTW100]"
             : k == 2 ? "[[[TB1W100[LTW050,LTW050]"
                      : "[[[TB1W100[LTW033,LTW033,LTW034]");
    int c = 0;
    for (const std::string &line : list) {
        if (line.empty())
            continue;
        const std::string_view body = TextOf(line);
        // A start opens the first row when c is 0, closes a full row and opens the next when c
        // equals k, and otherwise opens the next cell of the same row.
        if (line[0] == Starts) {
            if (c == 0) {
                text.Add("[PA[" + std::string(body));
                c = 1;
            } else if (c == k) {
                text.Add("]][PA[" + std::string(body));
                c = 1;
            } else {
                text.Add("][" + std::string(body));
                ++c;
            }
        } else if (line[0] == Continues) {
            text.Add("$" + std::string(body));
        }
    }
    if (c == 0) {
        text.Add("[[");
        c = 1;
    }
    // Empty cells fill the last row: with k 3, a c of 1 adds two and a c of 2 adds one, so four
    // starts in three columns end with two empty cells.
    text.Add(k - c == 2 ? "][][]]" : k - c == 1 ? "][]]" : "]]");
    text.Add("]]]");
}

void JournalPrintBuilder::ReadPrintList(JournalFileReader &reader, JournalPrintList &list)
{
    JournalRecordBlock block;
    while (reader.ReadRecord(block)) {
        // The mark starts as a space; a version-1 file has no raw record, so its type stays blank
        // and no type test matches its lines.
        std::string prefix(3, ' ');
        if (reader.Version() >= 2) {
            prefix[1] = block.Raw.size() > 0 ? block.Raw[0] : ' ';
            prefix[2] = block.Raw.size() > 1 ? block.Raw[1] : ' ';
        }
        // Main, second and third each become a line of their own with the same prefix, so
        // continuation lines carry the record's type.
        list.push_back(prefix + block.Main);
        if (!block.Second.empty())
            list.push_back(prefix + block.Second);
        if (!block.Third.empty())
            list.push_back(prefix + block.Third);
    }
}

JournalPrintResult JournalPrintBuilder::Build(const std::string &path, bool fiscal, Kind kind, int sizeItem,
                                              const std::string &productName)
{
    const JournalPrintSize size = JournalPrintSizeFor(sizeItem);
    const JournalFileHeader header = ReadJournalFileHeader(path);
    JournalPrintResult result;
    PrintText &text = result.Text;
    try {
        // ReadJournalFileHeader gives an empty magic for anything it cannot read as a journal,
        // including a file that fails to open; ReadTextLines then throws and the catch below turns
        // that into a refusal.
        if (header.Magic.empty()) {
            // A plain journal text: printed whole as it is; it carries no record types.
            if (kind == Kind::ReceiptCopies)
                return Refusal(CopiesNeedVersion2Id);
            const std::vector<std::string> lines = ReadTextLines(path);
            AppendJournalPrintHead(text, size, LoadLangString(TitleStringId), productName);
            for (const std::string &line : lines)
                text.Add("[[" + line + "]]");
            text.Add("]]]");
            text.Add("]");
            return result;
        }
        // The fiscal setting and the file's coding must agree; after these checks the stream mode
        // below matches the file.
        if (fiscal && !header.Enciphered)
            return Refusal(NonFiscalFileForFiscalId);
        if (!fiscal && header.Enciphered)
            return Refusal(FiscalFileForNonFiscalId);

        TDataStream stream(path, fiscal ? 1 : 0);
        std::string magic;
        // A failed open or read leaves the magic empty: receipt copies are then refused, and
        // otherwise NotJournal is thrown and caught below.
        try {
            stream.OpenRead();
            magic = stream.ReadLine();
        } catch (const EDataStreamReadError &) {
            magic.clear();
        }
        if (kind == Kind::ReceiptCopies && magic != journal_file::MagicVersion2)
            return Refusal(CopiesNeedVersion2Id);
        int version = 0;
        if (magic == journal_file::MagicVersion2)
            version = 2;
        else if (magic == journal_file::MagicVersion1)
            version = 1;
        else
            throw EJournalFileError(EJournalFileError::Fault::NotJournal,
                                    LoadLangString(journal_file::BadFormatStringId));

        const std::string title = kind == Kind::Whole ? LoadLangString(TitleStringId) : ReceiptCopiesTitle();
        AppendJournalPrintHead(text, size, title, productName);
        JournalFileReader reader(stream, version);
        // The fiscal title, then each header line in title style; the head table is then closed
        // and followed by three empty rows.
        if (version == 2) {
            const std::vector<std::string> headerLines = reader.ReadHeader();
            if (fiscal)
                text.Add("[[~" + size.TitleStyle + "~" + FiscalHeaderTitle() + "]]");
            for (const std::string &line : headerLines)
                text.Add("[[~" + size.TitleStyle + "~" + DoubleSizeMarksBlanked(line) + "]]");
            text.Add("]]]");
            for (int i = 0; i < 3; ++i)
                text.Add("[[]]");
        }
        // A version-1 file has no header block: the table opened above stays open, as the
        // viewer has always been given it.
        JournalPrintList list;
        ReadPrintList(reader, list);
        stream.Close();
        if (kind == Kind::Whole) {
            JournalMarkAll(list);
            AppendJournalBody(text, list);
        } else {
            JournalMarkReceipts(list);
            AppendReceiptCopyGrid(text, list, size.Columns);
        }
        text.Add("]");
        return result;
    } catch (const std::exception &e) {
        return Refusal(ConversionFailedId, e.what());
    }
}
