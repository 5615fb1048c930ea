#include "model/textpages/TextPageModel.h"

#include "model/descriptions/TPopisText.h"
#include "model/descriptions/TPopisText28.h"
#include "model/descriptions/Text28Layout.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"

#include <algorithm>

namespace textpages {
namespace {

constexpr int LanguageStringId = 1064;
constexpr int PrintStringId = 129;

char KindLetter(const std::string &kind)
{
    return kind.empty() ? ' ' : kind[0];
}

bool Refused(char kind)
{
    return kind == 'G' || kind == 'N';
}

const TPopisText *F24Entry(const TSoubory &set, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(set.PopisTexty.size()))
        return nullptr;
    return &set.PopisTexty[static_cast<size_t>(entry)];
}

// The characters a file-28 entry holds in the rows: a display text gives its first one to the
// gap before it.
int F28Length(const TPopisText28 &entry)
{
    if (entry.Number <= 0)
        return 0;
    return entry.Kind == TPopisText28::DisplayKind ? entry.Number - 1 : entry.Number;
}

std::string Inner(const std::string &text)
{
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

std::string Framed(const std::string &old, const std::string &inner)
{
    if (old.empty())
        return inner;
    return old.front() + inner + old.back();
}

std::string CutTo(std::string text, int length)
{
    if (length >= 0 && static_cast<int>(text.size()) > length)
        text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

int F24Rows(int entries)
{
    return entries <= 0 ? 0 : (entries + 2) / 3;
}

bool F24WideTexts(int entries)
{
    return entries >= 138;
}

TextGrid F24Cells(const TSoubory &set)
{
    const int n = static_cast<int>(set.PopisTexty.size());
    const int rows = F24Rows(n);
    TextGrid cells(static_cast<size_t>(rows), std::vector<std::string>(F24Columns));
    const TSoubor *file = set.GetSoubor(RegisterFile::Messages);
    for (int i = 0; i < 3 * rows; ++i) {
        auto &row = cells[static_cast<size_t>(i % rows)];
        const size_t column = static_cast<size_t>(2 * (i / rows));
        if (i >= n) {
            row[column] = "";
            row[column + 1] = "N";
            continue;
        }
        const TPopisText &entry = set.PopisTexty[static_cast<size_t>(i)];
        const char kind = KindLetter(entry.Kind);
        row[column] = std::to_string(i + 1);
        if (kind == 'G') {
            row[column + 1] = "G" + entry.Caption;
            continue;
        }
        const std::string text = file != nullptr ? entry.GetText(*file) : std::string();
        row[column + 1] = kind + (kind == 'E' ? EuroToText(text) : text);
    }
    return cells;
}

int F24EntryAt(const TextGrid &cells, int row, int column, int entries)
{
    if (row < 0 || row >= static_cast<int>(cells.size()) || column < 1 || column >= F24Columns ||
        column % 2 == 0)
        return -1;
    const std::string &number = cells[static_cast<size_t>(row)][static_cast<size_t>(column - 1)];
    if (number.empty() || number.size() > 6 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int value = std::stoi(number);
    return value >= 1 && value <= entries ? value - 1 : -1;
}

EditStart F24StartEdit(const TSoubory &set, int entry)
{
    const TPopisText *text = F24Entry(set, entry);
    const char kind = text != nullptr ? KindLetter(text->Kind) : 'N';
    if (text == nullptr || Refused(kind))
        return {true, {}, 0};
    const TSoubor *file = set.GetSoubor(RegisterFile::Messages);
    const std::string current = file != nullptr ? text->GetText(*file) : std::string();
    if (kind == 'O')
        return {false, Inner(current), std::max(0, text->Length - 2)};
    if (kind == 'E')
        return {false, EuroToText(current), text->Length + 2};
    return {false, current, text->Length};
}

void F24ApplyEdit(TSoubory &set, int entry, const std::string &editText)
{
    const TPopisText *text = F24Entry(set, entry);
    TSoubor *file = set.GetSoubor(RegisterFile::Messages);
    if (text == nullptr || file == nullptr || Refused(KindLetter(text->Kind)))
        return;
    const char kind = KindLetter(text->Kind);
    std::string value = editText;
    if (kind == 'O')
        value = Framed(text->GetText(*file), editText);
    else if (kind == 'E')
        value = CutTo(TextToEuro(editText), text->Length);
    text->SetText(*file, value);
    set.Modified = true;
}

void F24Defaults(TSoubory &set)
{
    TSoubor *file = set.GetSoubor(RegisterFile::Messages);
    if (file == nullptr)
        return;
    for (const TPopisText &text : set.PopisTexty)
        if (text.Length > 0 && KindLetter(text.Kind) != 'G')
            text.SetText(*file, text.Caption);
    for (int r = 0; r < file->RowCount(); ++r)
        file->Row(r).SetCell(0, std::to_string(r + 1));
    set.Modified = true;
}

bool HasFile28(const TSoubory &set)
{
    return set.GetSoubor(RegisterFile::Messages2) != nullptr;
}

int F28TextRows(const TSoubory &set)
{
    return static_cast<int>(set.Texts28.Entries().size()) / Text28Layout::SectionCount;
}

std::string F28LanguageCaption(int language)
{
    return LoadLangString(LanguageStringId) + " #" + std::to_string(language);
}

TextGrid F28Cells(const TSoubory &set)
{
    const int r = F28TextRows(set);
    TextGrid cells(static_cast<size_t>(r + 1), std::vector<std::string>(1 + Text28Layout::SectionCount));
    for (int c = 1; c <= Text28Layout::SectionCount; ++c)
        cells[0][static_cast<size_t>(c)] = F28LanguageCaption(c);
    const auto &entries = set.Texts28.Entries();
    for (int k = 1; k <= r; ++k) {
        auto &row = cells[static_cast<size_t>(k)];
        for (int c = 1; c <= Text28Layout::SectionCount; ++c)
            row[static_cast<size_t>(c)] = entries[static_cast<size_t>(k - 1 + (c - 1) * r)].Caption();
        const TPopisText28 &first = entries[static_cast<size_t>(k - 1)];
        if (first.IsHeading())
            row[0] = "";
        else if (first.Kind == TPopisText28::DisplayKind)
            row[0] = "LCD " + std::to_string(first.RunningNumber);
        else
            row[0] = LoadLangString(PrintStringId) + " " + std::to_string(first.RunningNumber);
    }
    return cells;
}

int F28EntryAt(const TSoubory &set, int row, int column)
{
    const int r = F28TextRows(set);
    if (row < 1 || row > r || column < 1 || column > Text28Layout::SectionCount)
        return -1;
    if (set.Texts28.Entries()[static_cast<size_t>(row - 1)].IsHeading())
        return -1; // column 0 of a heading row is empty
    return row - 1 + (column - 1) * r;
}

EditStart F28StartEdit(const TSoubory &set, int entry)
{
    const auto &entries = set.Texts28.Entries();
    if (entry < 0 || entry >= static_cast<int>(entries.size()))
        return {true, {}, 0};
    const TPopisText28 &text = entries[static_cast<size_t>(entry)];
    const char kind = text.IsHeading() ? 'G' : KindLetter(text.KindLetter);
    if (Refused(kind))
        return {true, {}, 0};
    const int length = F28Length(text);
    if (kind == 'O')
        return {false, Inner(text.Shown), std::max(0, length - 2)};
    if (text.EuroFlag)
        return {false, text.Shown, length + 2};
    return {false, text.Shown, length};
}

std::string F28ApplyEdit(TSoubory &set, int entry, const std::string &editText)
{
    auto &entries = set.Texts28.Entries();
    if (set.GetSoubor(RegisterFile::Messages2) == nullptr || entry < 0 ||
        entry >= static_cast<int>(entries.size()))
        return {};
    TPopisText28 &text = entries[static_cast<size_t>(entry)];
    const char kind = text.IsHeading() ? 'G' : KindLetter(text.KindLetter);
    if (Refused(kind))
        return {};
    const TPopisText28 before = text;
    std::string value = editText;
    if (kind == 'O')
        value = Framed(text.Shown, editText);
    else if (text.EuroFlag)
        value = CutTo(TextToEuro(editText), F28Length(text));
    text.Characters = value;
    text.Shown = text.EuroFlag ? EuroToText(value) : value;
    try {
        set.Text28ToRecords();
    } catch (const EText28Error &e) {
        text = before;
        return e.what();
    }
    set.Modified = true;
    return {};
}

bool F24TranslationModel(const std::string &modelName)
{
    static const char *const models[] = {"KX-620/622", "ECR 22T/24T", "ECR 707T/707TF", "ECR 708T/708TF",
                                         "ECR 702T/702TF"};
    return std::any_of(std::begin(models), std::end(models), [&](const char *m) { return modelName == m; });
}

namespace {

// "[" + style A + first cell + "][" + style B + text + "]"
std::string PrintCell(const std::string &first, const std::string &cell, bool file28)
{
    const char kind = cell.empty() ? ' ' : cell[0];
    std::string text = cell.empty() ? std::string() : cell.substr(1);
    std::replace(text.begin(), text.end(), '^', ' ');
    if (file28 && kind == 'O')
        text = "|" + Inner(text) + "|";
    const std::string styleA = kind == 'N' ? "~X~" : "";
    const std::string styleB = kind == 'G' ? "~B~" : "";
    return "[" + styleA + first + "][" + styleB + text + "]";
}

} // namespace

std::vector<std::string> TextPagePrintLines(const std::string &productName, const std::string &fileName,
                                            bool file28, const TextGrid &cells, int language)
{
    if (file28 && (language < 1 || language > Text28Layout::SectionCount))
        return {};
    std::vector<std::string> lines;
    lines.push_back("TSKS1F[Courier New,9]");
    lines.push_back("[" + productName + " - " + fileName + "][TB0W100[CCW100]");
    lines.push_back("[[~+04B~" + fileName + "]]");
    lines.push_back("[[ ]]");
    lines.push_back(file28 ? "[[[TB2W100[RCWMIN,LCWMAX000]"
                           : "[[[TB2W100[RCWMIN,LCWMAX033,RCWMIND,LCWMAX033,RCWMIND,LCWMAX0034]");
    // The header row of file 28 names the languages; the print names its file instead.
    for (size_t r = file28 ? 1 : 0; r < cells.size(); ++r) {
        const auto &row = cells[r];
        auto at = [&row](size_t c) { return c < row.size() ? row[c] : std::string(); };
        lines.push_back("[");
        if (file28)
            lines.push_back(PrintCell(at(0), at(static_cast<size_t>(language)), true));
        else
            for (size_t c = 0; c < F24Columns; c += 2)
                lines.push_back(PrintCell(at(c), at(c + 1), false));
        lines.push_back("]");
    }
    lines.push_back("]]]");
    lines.push_back("]");
    return lines;
}

} // namespace textpages
