#pragma once

#include <QFont>

#include <functional>
#include <string>
#include <string_view>

// Column widths of a table: the widest text of a column's cells (title row included) plus
// 8 pixels, the same as measuring every cell, without measuring every cell. Each text's width
// is first estimated as the sum of its characters' advances (a table lookup); only the few
// texts whose estimate comes near the widest are measured. The grid font has kerning off, so
// the estimate is the width itself; the margin covers rounding.
class ColumnSizer {
public:
    explicit ColumnSizer(const QFont &font);

    // count texts, text(i) gives text i (code page 1250); the view need only live until the
    // next call.
    int Width(int count, const std::function<std::string_view(int)> &text) const;
    // Width of one text as the font measures it.
    int TextWidth(const std::string &text) const;

    static constexpr int Padding = 8;

private:
    qreal Estimate(std::string_view text) const;

    QFont m_font;
    qreal m_advance[256] = {};
};
