#include "printview/PrintMarkupParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace printview {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string WithoutLineEnds(const std::string &bytes, size_t from)
{
    std::string out;
    out.reserve(bytes.size() - std::min(from, bytes.size()));
    for (size_t i = from; i < bytes.size(); ++i)
        if (!IsLineEnd(bytes[i]))
            out.push_back(bytes[i]);
    return out;
}

bool IsBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

class Reader {
public:
    Reader(std::string text, PrintDocument &doc) : s_(std::move(text)), doc_(doc) {}

    void ReadDocument()
    {
        ReadPageOptions();
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '[') {
                if (StartsWith(pos_ + 1, "TB")) {
                    doc_.body.push_back(ReadTable(1));
                    loose_ = nullptr;
                } else if (!titleSeen_ && doc_.body.empty()) {
                    ++pos_;
                    doc_.title = ReadLiteral();
                    titleSeen_ = true;
                } else {
                    Warn("row outside any table");
                    LooseTable().rows.push_back(ReadRow(1, nullptr));
                }
            } else if (c == ']') {
                Warn("stray \"]\" ignored");
                ++pos_;
            } else {
                const size_t end = s_.find_first_of("[]", pos_);
                const std::string text = s_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
                pos_ = end == std::string::npos ? s_.size() : end;
                if (!IsBlank(text)) {
                    Warn("text outside any table");
                    Row row;
                    row.cells.push_back(TextCell(text));
                    LooseTable().rows.push_back(std::move(row));
                }
            }
        }
    }

private:
    void Warn(const std::string &text)
    {
        auto &w = doc_.warnings;
        if (static_cast<int>(w.size()) < PrintMarkupParser::kMaxWarnings) {
            w.push_back(text);
            return;
        }
        ++dropped_;
        w.back() = "and " + std::to_string(dropped_) + " more warnings";
    }

    bool StartsWith(size_t at, const char *text) const { return s_.compare(at, std::char_traits<char>::length(text), text) == 0; }
    char At(size_t at) const { return at < s_.size() ? s_[at] : '\0'; }

    void ReadPageOptions()
    {
        for (;;) {
            if (StartsWith(pos_, "F[")) {
                const size_t end = s_.find(']', pos_ + 2);
                const std::string inner = s_.substr(pos_ + 2, end == std::string::npos ? std::string::npos : end - pos_ - 2);
                pos_ = end == std::string::npos ? s_.size() : end + 1;
                const size_t comma = inner.rfind(',');
                doc_.fontName = inner.substr(0, comma);
                if (comma != std::string::npos) {
                    const double size = std::atof(inner.c_str() + comma + 1);
                    if (size >= 1 && size <= 200)
                        doc_.fontSize = size;
                    else
                        Warn("font size \"" + inner.substr(comma + 1) + "\" not understood");
                }
            } else if (StartsWith(pos_, "PH")) {
                doc_.landscape = true;
                pos_ += 2;
            } else if (StartsWith(pos_, "PV")) {
                doc_.landscape = false;
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    Table &LooseTable()
    {
        if (!loose_) {
            doc_.body.push_back(std::make_unique<Table>());
            loose_ = doc_.body.back().get();
        }
        return *loose_;
    }

    // Text up to the "]" that closes the bracket just read; brackets inside are kept as
    // text when they pair up. The closing "]" is consumed.
    std::string ReadLiteral()
    {
        std::string out;
        int open = 0;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == ']') {
                if (open == 0)
                    return out;
                --open;
            } else if (c == '[') {
                ++open;
            }
            out.push_back(c);
        }
        Warn("unclosed \"[\" closed at the end");
        return out;
    }

    Cell TextCell(const std::string &raw)
    {
        Cell cell;
        size_t start = 0;
        if (raw.size() >= 2 && raw[0] == '~') {
            const size_t close = raw.find('~', 1);
            if (close != std::string::npos) {
                cell.style = PrintMarkupParser::ParseStyleCodes(raw.substr(1, close - 1));
                start = close + 1;
            }
        }
        cell.text = raw.substr(start);
        return cell;
    }

    static bool IsAlignLetter(char c) { return c == 'L' || c == 'R' || c == 'C'; }
    static bool IsVAlignLetter(char c) { return c == 'C' || c == 'T'; }

    bool ColumnListAt(size_t at) const
    {
        return IsAlignLetter(At(at)) && IsVAlignLetter(At(at + 1)) && At(at + 2) == 'W';
    }
    bool HeaderListAt(size_t at) const
    {
        return IsAlignLetter(At(at)) && IsVAlignLetter(At(at + 1)) && (At(at + 2) == ',' || At(at + 2) == ']');
    }

    // The entries of a "[...,...]" list; pos_ stands on the "[".
    std::vector<std::string> ReadList()
    {
        ++pos_;
        std::vector<std::string> items(1);
        while (pos_ < s_.size() && s_[pos_] != ']' && s_[pos_] != '[') {
            if (s_[pos_] == ',')
                items.emplace_back();
            else
                items.back().push_back(s_[pos_]);
            ++pos_;
        }
        if (At(pos_) == ']')
            ++pos_;
        else
            Warn("unclosed list");
        return items;
    }

    static Align AlignOf(char c) { return c == 'R' ? Align::Right : c == 'C' ? Align::Center : Align::Left; }

    ColumnSpec ColumnOf(const std::string &code)
    {
        ColumnSpec col;
        if (code.size() < 3 || !IsAlignLetter(code[0]) || !IsVAlignLetter(code[1]) || code[2] != 'W') {
            Warn("column \"" + code + "\" not understood");
            col.width = ColumnSpec::Width::Max;
            return col;
        }
        col.align = AlignOf(code[0]);
        col.valign = code[1] == 'T' ? VAlign::Top : VAlign::Center;
        const std::string width = code.substr(3);
        size_t digitsAt = 0;
        if (width.compare(0, 3, "MIN") == 0) {
            col.width = ColumnSpec::Width::Min;
            return col;
        }
        if (width.compare(0, 3, "MAX") == 0) {
            col.width = ColumnSpec::Width::Max;
            digitsAt = 3;
        }
        int value = 0;
        int digits = 0;
        for (size_t i = digitsAt; i < width.size() && digits < 3 && IsDigit(width[i]); ++i, ++digits)
            value = value * 10 + (width[i] - '0');
        if (digits == 0 && col.width == ColumnSpec::Width::Percent) {
            Warn("column width \"" + width + "\" not understood");
            col.width = ColumnSpec::Width::Max;
        }
        col.value = value;
        return col;
    }

    void ReadDataOptions(Table &table)
    {
        const size_t end = s_.find(']', pos_ + 2);
        const std::string inner = s_.substr(pos_ + 2, end == std::string::npos ? std::string::npos : end - pos_ - 2);
        pos_ = end == std::string::npos ? s_.size() : end + 1;
        for (size_t i = 0; i < inner.size();) {
            if (inner[i] == 'W') {
                int value = 0;
                size_t j = i + 1;
                for (; j < inner.size() && j < i + 4 && IsDigit(inner[j]); ++j)
                    value = value * 10 + (inner[j] - '0');
                table.ruleWeight = value;
                i = j;
            } else if (inner.compare(i, 4, "FTFB") == 0) {
                table.rulesAboveBelow = true;
                i += 4;
            } else {
                ++i;
            }
        }
    }

    // A sign and up to two digits ("-01", "+00", "-1"); none gives 0.
    int ReadSizeCode()
    {
        const char sign = At(pos_);
        if (sign != '+' && sign != '-')
            return 0;
        ++pos_;
        int value = 0;
        for (int digits = 0; digits < 2 && IsDigit(At(pos_)); ++digits, ++pos_)
            value = value * 10 + (s_[pos_] - '0');
        return sign == '-' ? -value : value;
    }

    // pos_ stands on the "[" of "[TB".
    std::unique_ptr<Table> ReadTable(int depth)
    {
        auto table = std::make_unique<Table>();
        pos_ += 3;
        if (IsDigit(At(pos_)))
            table->style = s_[pos_++] - '0';
        if (At(pos_) == 'W') {
            ++pos_;
            int value = 0;
            int digits = 0;
            for (; digits < 3 && IsDigit(At(pos_)); ++digits, ++pos_)
                value = value * 10 + (s_[pos_] - '0');
            table->width = value >= 1 && value <= 100 ? value : 100;
            if (value < 1 || value > 100)
                Warn("table width taken as 100");
        }
        if (At(pos_) == 'H') {
            table->hasHeading = true;
            ++pos_;
        }
        bool columnsSeen = false;
        bool headerSeen = false;
        bool strayText = false;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == ']') {
                ++pos_;
                return table;
            }
            if (c == '[') {
                if (!columnsSeen && table->rows.empty() && ColumnListAt(pos_ + 1)) {
                    for (const std::string &code : ReadList())
                        table->columns.push_back(ColumnOf(code));
                    columnsSeen = true;
                } else if (columnsSeen && !headerSeen && table->rows.empty() && HeaderListAt(pos_ + 1)) {
                    for (const std::string &code : ReadList()) {
                        HeaderAlign align;
                        if (!code.empty())
                            align.align = AlignOf(code[0]);
                        if (code.size() > 1 && code[1] == 'T')
                            align.valign = VAlign::Top;
                        table->headerAligns.push_back(align);
                    }
                    headerSeen = true;
                } else {
                    table->rows.push_back(ReadRow(depth, table.get()));
                }
            } else if (c == 'D' && At(pos_ + 1) == '[') {
                ReadDataOptions(*table);
            } else if (c == 'P' && At(pos_ + 1) == 'F') {
                pos_ += 2;
                table->footerSizeDelta = ReadSizeCode();
                if (At(pos_) == '[') {
                    table->footer = ReadRow(depth, nullptr);
                    table->footer.kind = RowKind::Normal;
                    table->hasFooter = true;
                } else {
                    Warn("page footer without its row");
                }
            } else {
                if (!strayText && c != ' ')
                    Warn("text between the rows of a table ignored");
                strayText = strayText || c != ' ';
                ++pos_;
            }
        }
        Warn("unclosed table closed at the end");
        return table;
    }

    bool PrefixAt(size_t at, size_t length) const
    {
        const char next = At(at + length);
        return next == '[' || next == ']' || at + length >= s_.size();
    }

    // pos_ stands on the row's "[". table: the table the row belongs to (for its columns).
    Row ReadRow(int depth, const Table *table)
    {
        Row row;
        ++pos_;
        if (StartsWith(pos_, "H0") && PrefixAt(pos_, 2)) {
            row.kind = RowKind::Heading;
            pos_ += 2;
        } else if (StartsWith(pos_, "PN") && PrefixAt(pos_, 2)) {
            row.kind = RowKind::NewPage;
            pos_ += 2;
        } else if (StartsWith(pos_, "PA") && PrefixAt(pos_, 2)) {
            row.kind = RowKind::KeepTogether;
            pos_ += 2;
        } else if (At(pos_) == 'D' && PrefixAt(pos_, 1)) {
            row.kind = RowKind::FirstData;
            ++pos_;
        } else if (At(pos_) == 'L' && PrefixAt(pos_, 1)) {
            row.kind = RowKind::Label;
            ++pos_;
        }
        bool closed = false;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == ']') {
                ++pos_;
                closed = true;
                break;
            }
            if (c == '[') {
                row.cells.push_back(ReadCell(depth));
                continue;
            }
            const size_t end = s_.find_first_of("[]", pos_);
            const std::string text = s_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
            pos_ = end == std::string::npos ? s_.size() : end;
            if (!IsBlank(text)) {
                Warn("text outside a cell taken as a cell");
                row.cells.push_back(TextCell(text));
            }
        }
        if (!closed)
            Warn("unclosed row closed at the end");
        if (table && !table->columns.empty()) {
            const size_t columns = table->columns.size();
            if (row.cells.size() > columns) {
                Warn("surplus cells dropped");
                row.cells.resize(columns);
            }
            while (row.cells.size() < columns)
                row.cells.emplace_back();
        }
        return row;
    }

    // pos_ stands on the cell's "[".
    Cell ReadCell(int depth)
    {
        ++pos_;
        if (StartsWith(pos_, "[TB")) {
            if (depth < PrintMarkupParser::kMaxNesting) {
                Cell cell;
                cell.table = ReadTable(depth + 1);
                const size_t start = pos_;
                const std::string rest = ReadLiteral();
                if (!IsBlank(rest) && start < s_.size())
                    Warn("text after a nested table ignored");
                return cell;
            }
            Warn("tables nested too deep read as text");
        }
        return TextCell(ReadLiteral());
    }

    std::string s_;
    size_t pos_ = 0;
    PrintDocument &doc_;
    bool titleSeen_ = false;
    Table *loose_ = nullptr;
    int dropped_ = 0;
};

// The six numbers after "TSKS1L", read from the bytes as written: a number alone on its
// line is taken whole (a margin of 100 mm), digits run together are read two at a time.
// Returns where the rest of the text starts.
size_t ReadLabelNumbers(const std::string &bytes, size_t from, std::vector<int> &numbers)
{
    size_t p = from;
    while (numbers.size() < 6 && p < bytes.size()) {
        if (IsLineEnd(bytes[p])) {
            ++p;
            continue;
        }
        if (!IsDigit(bytes[p]))
            break;
        size_t q = p;
        while (q < bytes.size() && IsDigit(bytes[q]))
            ++q;
        const bool ownLine = (q == bytes.size() || IsLineEnd(bytes[q])) && (p == 0 || IsLineEnd(bytes[p - 1]));
        if (ownLine && q - p <= 3) {
            numbers.push_back(std::atoi(bytes.substr(p, q - p).c_str()));
            p = q;
            continue;
        }
        while (p < q && numbers.size() < 6) {
            const size_t take = std::min<size_t>(2, q - p);
            numbers.push_back(std::atoi(bytes.substr(p, take).c_str()));
            p += take;
        }
    }
    return p;
}

} // namespace

CellStyle PrintMarkupParser::ParseStyleCodes(const std::string &codes)
{
    CellStyle style;
    auto twoDigits = [&](size_t at, int &value) {
        int digits = 0;
        value = 0;
        while (digits < 2 && at + digits < codes.size() && IsDigit(codes[at + digits])) {
            value = value * 10 + (codes[at + digits] - '0');
            ++digits;
        }
        return static_cast<size_t>(digits);
    };
    for (size_t i = 0; i < codes.size();) {
        const char c = codes[i];
        int value = 0;
        if (c == 'B') {
            style.bold = true;
            ++i;
        } else if (c == 'I') {
            style.italic = true;
            ++i;
        } else if (c == 'X') {
            style.grey = true;
            ++i;
        } else if (c == '+' || c == '-') {
            const size_t digits = twoDigits(i + 1, value);
            if (digits > 0)
                style.sizeDelta = c == '-' ? -value : value;
            i += 1 + digits;
        } else if (c == 'E') {
            const size_t digits = twoDigits(i + 1, value);
            style.ruleUnder = digits > 0 ? value : 1;
            i += 1 + digits;
        } else if (c == 'C') {
            const size_t digits = twoDigits(i + 1, value);
            if (digits > 0)
                style.shaded = value == 1;
            i += 1 + digits;
        } else if (c == 'A' && i + 1 < codes.size()) {
            if (codes[i + 1] == 'L')
                style.alignLeft = true;
            i += (i + 2 < codes.size() && (codes[i + 2] == 'C' || codes[i + 2] == 'T')) ? 3 : 2;
        } else {
            ++i;
        }
    }
    return style;
}

PrintDocument PrintMarkupParser::Parse(const std::string &bytes)
{
    PrintDocument doc;
    const std::string flat = WithoutLineEnds(bytes, 0);
    size_t restFrom = 0; // in bytes
    if (flat.compare(0, 6, "TSKS1L") == 0) {
        doc.hasMagic = true;
        // Find the raw position just past "TSKS1L" (line ends may stand inside it).
        size_t seen = 0;
        size_t p = 0;
        while (p < bytes.size() && seen < 6) {
            if (!IsLineEnd(bytes[p]))
                ++seen;
            ++p;
        }
        std::vector<int> numbers;
        restFrom = ReadLabelNumbers(bytes, p, numbers);
        LabelSheet sheet;
        if (numbers.size() < 6)
            doc.warnings.push_back("label sheet with " + std::to_string(numbers.size()) + " of its six numbers");
        numbers.resize(6, 0);
        sheet.across = numbers[0];
        sheet.down = numbers[1];
        sheet.top = numbers[2];
        sheet.bottom = numbers[3];
        sheet.left = numbers[4];
        sheet.right = numbers[5];
        if (sheet.across < 1 || sheet.down < 1)
            doc.warnings.push_back("labels across or down of 0 taken as 1");
        sheet.across = std::max(1, sheet.across);
        sheet.down = std::max(1, sheet.down);
        doc.labels = sheet;
        Reader reader(WithoutLineEnds(bytes, restFrom), doc);
        reader.ReadDocument();
        return doc;
    }
    std::string text = flat;
    if (text.compare(0, 5, "TSKS1") == 0) {
        doc.hasMagic = true;
        text.erase(0, 5);
    } else {
        doc.warnings.push_back("no \"TSKS1\" at the start");
    }
    Reader reader(std::move(text), doc);
    reader.ReadDocument();
    return doc;
}

} // namespace printview
