#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printview {

// The document tree of one print file, as PrintMarkupParser builds it. Texts stay code
// page 1250 bytes exactly as the file holds them (a "$" in a cell text is still a "$");
// the layout converts them. Every table owns its rows, every row its cells, and a cell
// owns the table nested in it.

enum class Align { Left, Right, Center };
enum class VAlign { Center, Top };

struct ColumnSpec {
    enum class Width { Percent, Min, Max };
    Align align = Align::Left;
    VAlign valign = VAlign::Center;
    Width width = Width::Percent;
    int value = 0; // per cent for Percent, weight for Max
};

struct HeaderAlign {
    Align align = Align::Left;
    VAlign valign = VAlign::Center;
};

// The codes of a cell's "~...~" group.
struct CellStyle {
    bool bold = false;
    bool italic = false;
    int sizeDelta = 0;   // points relative to the base font
    int ruleUnder = 0;   // quarter points; 0 = no rule
    bool shaded = false; // light grey background
    bool grey = false;   // grey text
    bool alignLeft = false;

    bool operator==(const CellStyle &) const = default;
};

struct Table;

struct Cell {
    CellStyle style;
    std::string text;             // without the style group; "$" breaks lines
    std::unique_ptr<Table> table; // a nested table (then text is empty)
};

enum class RowKind { Normal, Heading, FirstData, Label, NewPage, KeepTogether };

struct Row {
    RowKind kind = RowKind::Normal;
    std::vector<Cell> cells;
};

struct Table {
    int style = 0;
    int width = 100; // per cent of the space the table stands in
    bool hasHeading = false;
    std::vector<ColumnSpec> columns;
    std::vector<HeaderAlign> headerAligns;
    int ruleWeight = 50; // hundredths of a point
    bool rulesAboveBelow = false;
    bool hasFooter = false;
    int footerSizeDelta = 0;
    Row footer;
    std::vector<Row> rows;
};

struct LabelSheet {
    int across = 1;
    int down = 1;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

struct PrintDocument {
    bool hasMagic = false;
    std::string fontName; // empty: the default sans
    double fontSize = 10;
    bool landscape = false;
    std::optional<LabelSheet> labels;
    std::string title;
    // Top-level tables in order; text found outside any table becomes a one-cell row of a
    // plain table of its own, so every printable thing sits in some table.
    std::vector<std::unique_ptr<Table>> body;
    std::vector<std::string> warnings;
};

} // namespace printview
