#include "printview/PrintTreeDump.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace printview {

namespace {

std::string Utf8(const std::string &cp1250) { return platform::ToQ(cp1250).toStdString(); }

std::string Signed2(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d", value < 0 ? '-' : '+', value < 0 ? -value : value);
    return buffer;
}

char AlignLetter(Align align) { return align == Align::Right ? 'R' : align == Align::Center ? 'C' : 'L'; }

std::string ColumnText(const ColumnSpec &col)
{
    std::string out;
    out += AlignLetter(col.align);
    out += col.valign == VAlign::Top ? 'T' : 'C';
    out += 'W';
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", col.value);
    switch (col.width) {
    case ColumnSpec::Width::Percent:
        out += digits;
        break;
    case ColumnSpec::Width::Min:
        out += "MIN";
        break;
    case ColumnSpec::Width::Max:
        out += "MAX";
        out += digits;
        break;
    }
    return out;
}

const char *KindText(RowKind kind)
{
    switch (kind) {
    case RowKind::Heading:
        return "row H0";
    case RowKind::FirstData:
        return "row D";
    case RowKind::Label:
        return "row L";
    case RowKind::NewPage:
        return "row PN";
    case RowKind::KeepTogether:
        return "row PA";
    case RowKind::Normal:
        break;
    }
    return "row";
}

void WriteTable(const Table &table, int indent, std::string &out);

void WriteRow(const Row &row, const char *name, int indent, std::string &out)
{
    out.append(static_cast<size_t>(indent), ' ');
    out += name;
    std::vector<const Table *> nested;
    for (const Cell &cell : row.cells) {
        out += " |";
        const std::string codes = PrintTreeDump::StyleCodes(cell.style);
        if (!codes.empty())
            out += "~" + codes + "~";
        if (cell.table) {
            out += "<table>";
            nested.push_back(cell.table.get());
        } else {
            out += Utf8(cell.text);
        }
    }
    out += '\n';
    for (const Table *table : nested)
        WriteTable(*table, indent + 2, out);
}

void WriteTable(const Table &table, int indent, std::string &out)
{
    out.append(static_cast<size_t>(indent), ' ');
    out += "table " + std::to_string(table.style) + " W" + std::to_string(table.width);
    if (table.hasHeading)
        out += " H";
    if (!table.columns.empty()) {
        out += " cols=";
        for (size_t i = 0; i < table.columns.size(); ++i)
            out += (i ? "," : "") + ColumnText(table.columns[i]);
    }
    if (!table.headerAligns.empty()) {
        out += " head=";
        for (size_t i = 0; i < table.headerAligns.size(); ++i) {
            out += i ? "," : "";
            out += AlignLetter(table.headerAligns[i].align);
            out += table.headerAligns[i].valign == VAlign::Top ? 'T' : 'C';
        }
    }
    out += " rule=" + std::to_string(table.ruleWeight);
    if (table.rulesAboveBelow)
        out += " FTFB";
    out += '\n';
    if (table.hasFooter)
        WriteRow(table.footer, ("footer " + Signed2(table.footerSizeDelta)).c_str(), indent + 1, out);
    for (const Row &row : table.rows)
        WriteRow(row, KindText(row.kind), indent + 1, out);
}

} // namespace

std::string PrintTreeDump::StyleCodes(const CellStyle &style)
{
    std::string out;
    if (style.bold)
        out += 'B';
    if (style.italic)
        out += 'I';
    if (style.sizeDelta != 0)
        out += Signed2(style.sizeDelta);
    if (style.ruleUnder != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "E%02d", style.ruleUnder);
        out += digits;
    }
    if (style.shaded)
        out += "C01";
    if (style.grey)
        out += 'X';
    if (style.alignLeft)
        out += "ALC";
    return out;
}

std::string PrintTreeDump::Write(const PrintDocument &doc)
{
    std::string out = doc.hasMagic ? "TSKS1" : "no-magic";
    if (!doc.fontName.empty() || doc.fontSize != 10) {
        char size[32];
        std::snprintf(size, sizeof size, "%g", doc.fontSize);
        out += " F[" + Utf8(doc.fontName) + "," + size + "]";
    }
    out += doc.landscape ? " PH" : " PV";
    out += '\n';
    if (doc.labels) {
        const LabelSheet &l = *doc.labels;
        out += "labels " + std::to_string(l.across) + "x" + std::to_string(l.down) + " margins " +
               std::to_string(l.top) + " " + std::to_string(l.bottom) + " " + std::to_string(l.left) + " " +
               std::to_string(l.right) + '\n';
    }
    if (!doc.title.empty())
        out += "title " + Utf8(doc.title) + '\n';
    for (const auto &table : doc.body)
        WriteTable(*table, 0, out);
    for (const std::string &warning : doc.warnings)
        out += "warning: " + Utf8(warning) + '\n';
    return out;
}

} // namespace printview
