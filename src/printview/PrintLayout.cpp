#include "printview/PrintLayout.h"

#include "platform/CodePage.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace printview {

namespace {

// A horizontal slice of the print that the page breaker moves as a whole: one table row,
// or a rule. Positions inside are relative to the band's top.
struct Band {
    double height = 0;
    std::vector<Fill> fills;
    std::vector<RuleLine> lines;
    std::vector<TextRun> texts;
    int keepGroup = -1;       // bands of one "PA" row stay on one page when they can
    bool breakBefore = false; // a "PN" row
    int heading = -1;         // the heading band repeated above this band on a new page
    int footer = -1;          // the page footer in force
};

struct FooterDef {
    const Row *row = nullptr;
    FontKey font;
    double height = 0;
};

// What an enclosing table hands down to the rows of a nested one.
struct Context {
    int heading = -1;
    int footer = -1;
    int keepGroup = -1;
    bool breakBefore = false;
};

// A cell line that is a number (an amount, a code, a count, a date or time): digits with an
// optional sign and single separators between them, and an optional "%". Such a line is never
// wrapped or cut, since a part of a number reads as another number.
bool IsNumber(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([ .,:/'-][0-9]+)*%?$"));
    return number.match(line.trimmed()).hasMatch();
}

void Shift(Band &band, double dx, double dy)
{
    for (Fill &f : band.fills) {
        f.x += dx;
        f.y += dy;
    }
    for (RuleLine &l : band.lines) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    }
    for (TextRun &t : band.texts) {
        t.x += dx;
        t.y += dy;
        t.clipX += dx;
        t.clipY += dy;
    }
}

void Append(Band &into, const Band &from, double dy)
{
    Band copy = from;
    Shift(copy, 0, dy);
    into.fills.insert(into.fills.end(), copy.fills.begin(), copy.fills.end());
    into.lines.insert(into.lines.end(), copy.lines.begin(), copy.lines.end());
    into.texts.insert(into.texts.end(), std::make_move_iterator(copy.texts.begin()),
                      std::make_move_iterator(copy.texts.end()));
}

// Cuts a band taller than a page at `cut` (or above, so no text line is split); returns
// the part below the cut, moved up to start at 0.
Band SplitBand(Band &band, double cut)
{
    double c = cut;
    for (const TextRun &t : band.texts)
        if (t.y < c && t.y + t.height > c + 1e-6 && t.y > 0)
            c = std::min(c, t.y);
    if (c <= 0)
        c = cut;
    Band rest;
    rest.keepGroup = band.keepGroup;
    rest.heading = band.heading;
    rest.footer = band.footer;
    rest.height = band.height - c;
    std::vector<TextRun> keep;
    for (TextRun &t : band.texts) {
        if (t.y >= c - 1e-6) {
            t.y -= c;
            t.clipY -= c;
            rest.texts.push_back(std::move(t));
        } else {
            keep.push_back(std::move(t));
        }
    }
    band.texts = std::move(keep);
    std::vector<RuleLine> keepLines;
    for (RuleLine l : band.lines) {
        const double top = std::min(l.y1, l.y2);
        const double bottom = std::max(l.y1, l.y2);
        if (bottom <= c) {
            keepLines.push_back(l);
        } else if (top >= c) {
            l.y1 -= c;
            l.y2 -= c;
            rest.lines.push_back(l);
        } else { // a vertical line across the cut
            RuleLine upper = l;
            upper.y1 = top;
            upper.y2 = c;
            keepLines.push_back(upper);
            l.y1 = 0;
            l.y2 = bottom - c;
            rest.lines.push_back(l);
        }
    }
    band.lines = std::move(keepLines);
    std::vector<Fill> keepFills;
    for (Fill f : band.fills) {
        if (f.y + f.h <= c) {
            keepFills.push_back(f);
        } else if (f.y >= c) {
            f.y -= c;
            rest.fills.push_back(f);
        } else {
            Fill upper = f;
            upper.h = c - f.y;
            keepFills.push_back(upper);
            f.h = f.y + f.h - c;
            f.y = 0;
            rest.fills.push_back(f);
        }
    }
    band.fills = std::move(keepFills);
    band.height = c;
    return rest;
}

QString ReplaceAll(QString text, const char *what, const QString &with)
{
    return text.replace(QLatin1String(what), with);
}

} // namespace

class LayoutBuilder {
public:
    LayoutBuilder(PrintLayout &out, const PrintDocument &doc, const TextMeasure &measure,
                  const QDateTime &now, const QLocale &locale)
        : out_(out), doc_(doc), m_(measure), now_(now), locale_(locale)
    {
        base_.sizePt = doc.fontSize;
    }

    void Run()
    {
        out_.family_ = FontFamilyFor(platform::ToQ(doc_.fontName));
        if (doc_.landscape) {
            out_.pageWidth_ = 297;
            out_.pageHeight_ = 210;
        }
        if (doc_.labels) {
            LayLabels(*doc_.labels);
            return;
        }
        const double width = out_.pageWidth_ - 2 * PrintLayout::kMargin;
        for (const auto &table : doc_.body)
            LayTable(*table, 0, width, Context{}, bands_);
        Paginate();
        WriteFooters();
        if (out_.pages_.empty())
            out_.pages_.emplace_back();
    }

private:
    FontKey CellFont(const CellStyle &style, bool bold) const
    {
        FontKey f = base_;
        f.bold = bold || style.bold;
        f.italic = style.italic;
        f.sizePt = std::max(PrintLayout::kMinFontPt, base_.sizePt + style.sizeDelta);
        return f;
    }

    static std::vector<QString> SplitLines(const QString &text)
    {
        std::vector<QString> lines;
        qsizetype start = 0;
        for (;;) {
            const qsizetype at = text.indexOf(QLatin1Char('$'), start);
            if (at < 0) {
                lines.push_back(text.mid(start));
                return lines;
            }
            lines.push_back(text.mid(start, at - start));
            start = at + 1;
        }
    }

    // Breaks one line at blanks so that it fits maxWidth; a word wider than that stands on
    // a line of its own (and is cut when drawn).
    void Wrap(const QString &line, const FontKey &font, double maxWidth, std::vector<QString> &out,
              std::vector<double> &widths) const
    {
        const double whole = line.isEmpty() ? 0 : m_.Width(line, font);
        if (whole <= maxWidth) {
            out.push_back(line);
            widths.push_back(whole);
            return;
        }
        const QStringList words = line.split(QLatin1Char(' '));
        QString current;
        double currentWidth = 0;
        bool started = false;
        for (const QString &word : words) {
            const QString candidate = started ? current + QLatin1Char(' ') + word : word;
            const double width = m_.Width(candidate, font);
            if (!started || width <= maxWidth) {
                current = candidate;
                currentWidth = width;
                started = true;
            } else {
                out.push_back(current);
                widths.push_back(currentWidth);
                current = word;
                currentWidth = m_.Width(word, font);
            }
        }
        out.push_back(current);
        widths.push_back(currentWidth);
    }

    struct Columns {
        std::vector<double> x;
        std::vector<double> w;
    };

    double MinContentWidth(const Table &table, size_t column) const
    {
        double widest = 0;
        for (const Row &row : table.rows) {
            if (column >= row.cells.size())
                continue;
            const Cell &cell = row.cells[column];
            if (cell.table || cell.text.empty())
                continue;
            const FontKey font = CellFont(cell.style, row.kind == RowKind::Heading);
            for (const QString &line : SplitLines(platform::ToQ(cell.text)))
                widest = std::max(widest, m_.Width(line, font));
        }
        return widest + 2 * PrintLayout::kPadX;
    }

    Columns ColumnWidths(const Table &table, size_t count, double x0, double tableWidth) const
    {
        std::vector<ColumnSpec> specs = table.columns;
        if (specs.size() != count) {
            specs.assign(count, ColumnSpec{});
            for (ColumnSpec &s : specs)
                s.value = static_cast<int>(100 / count);
        }
        Columns cols;
        cols.w.assign(count, 0);
        double fixed = 0;
        double weights = 0;
        int maxCount = 0;
        for (size_t i = 0; i < count; ++i) {
            const ColumnSpec &s = specs[i];
            if (s.width == ColumnSpec::Width::Percent)
                cols.w[i] = tableWidth * s.value / 100.0;
            else if (s.width == ColumnSpec::Width::Min)
                cols.w[i] = MinContentWidth(table, i);
            else {
                weights += s.value;
                ++maxCount;
                continue;
            }
            fixed += cols.w[i];
        }
        if (fixed > tableWidth && fixed > 0) {
            const double scale = tableWidth / fixed;
            for (size_t i = 0; i < count; ++i)
                if (specs[i].width != ColumnSpec::Width::Max)
                    cols.w[i] *= scale;
            fixed = tableWidth;
        }
        const double rest = tableWidth - fixed;
        if (maxCount > 0) {
            for (size_t i = 0; i < count; ++i) {
                const ColumnSpec &s = specs[i];
                if (s.width != ColumnSpec::Width::Max)
                    continue;
                if (weights <= 0)
                    cols.w[i] = rest / maxCount;
                else
                    cols.w[i] = s.value > 0 ? rest * s.value / weights : 0;
            }
            // Weight 000 beside weighted columns: as narrow as its content, taken from the others.
            if (weights > 0) {
                for (size_t i = 0; i < count; ++i) {
                    if (specs[i].width == ColumnSpec::Width::Max && specs[i].value == 0) {
                        const double need = std::min(MinContentWidth(table, i), rest);
                        const double scale = rest > 0 ? (rest - need) / rest : 0;
                        for (size_t j = 0; j < count; ++j)
                            if (specs[j].width == ColumnSpec::Width::Max && specs[j].value > 0)
                                cols.w[j] *= scale;
                        cols.w[i] = need;
                    }
                }
            }
        }
        double x = x0;
        for (size_t i = 0; i < count; ++i) {
            cols.x.push_back(x);
            x += cols.w[i];
        }
        return cols;
    }

    static Align CellAlign(const Table &table, const Row &row, size_t column, const Cell &cell)
    {
        if (cell.style.alignLeft)
            return Align::Left;
        if (row.kind == RowKind::Heading && column < table.headerAligns.size())
            return table.headerAligns[column].align;
        if (column < table.columns.size())
            return table.columns[column].align;
        return Align::Left;
    }

    static VAlign CellVAlign(const Table &table, const Row &row, size_t column)
    {
        if (row.kind == RowKind::Heading && column < table.headerAligns.size())
            return table.headerAligns[column].valign;
        if (column < table.columns.size())
            return table.columns[column].valign;
        return VAlign::Center;
    }

    // Lays out a text cell's lines into the box (x, w) from y = 0; returns the content height.
    struct CellText {
        std::vector<QString> lines;
        std::vector<double> widths; // measured, or empty: measure when placed
        FontKey font;
        double lineHeight = 0;
    };

    CellText PrepareText(const Cell &cell, bool heading, double width) const
    {
        CellText ct;
        ct.font = CellFont(cell.style, heading);
        ct.lineHeight = m_.LineHeight(ct.font);
        const double inner = std::max(0.0, width - 2 * PrintLayout::kPadX);
        for (const QString &line : SplitLines(platform::ToQ(cell.text))) {
            if (IsNumber(line)) {
                ct.lines.push_back(line);
                ct.widths.push_back(m_.Width(line, ct.font));
            } else {
                Wrap(line, ct.font, inner, ct.lines, ct.widths);
            }
        }
        return ct;
    }

    void PlaceText(const CellText &ct, const Cell &cell, Align align, double x, double w, double top,
                   double clipTop, double clipHeight, Band &band) const
    {
        const double left = x + PrintLayout::kPadX;
        const double inner = std::max(0.0, w - 2 * PrintLayout::kPadX);
        double y = top;
        const double ascent = m_.Ascent(ct.font);
        for (size_t l = 0; l < ct.lines.size(); ++l) {
            const QString &line = ct.lines[l];
            if (y >= clipTop + clipHeight - 1e-6 && l > 0)
                break; // wholly below the box
            if (!line.trimmed().isEmpty()) {
                TextRun run;
                run.font = ct.font;
                run.grey = cell.style.grey;
                run.text = line;
                run.width = l < ct.widths.size() ? ct.widths[l] : m_.Width(line, ct.font);
                run.height = ct.lineHeight;
                run.ascent = ascent;
                run.y = y;
                if (run.width > inner + 1e-6 && IsNumber(line))
                    FitNumber(run, inner);
                if (run.width > inner + 1e-6) {
                    run.x = left;
                    run.clipped = true;
                } else if (align == Align::Right) {
                    run.x = left + inner - run.width;
                } else if (align == Align::Center) {
                    run.x = left + (inner - run.width) / 2;
                } else {
                    run.x = left;
                }
                run.clipX = x;
                run.clipW = w;
                run.clipY = clipTop;
                run.clipH = clipHeight;
                if (run.y + run.height > clipTop + clipHeight + 1e-6)
                    run.clipped = true;
                band.texts.push_back(std::move(run));
            }
            y += ct.lineHeight;
        }
    }

    // A number wider than its cell: drawn smaller, down to half its size (and never below the
    // smallest size); below that the cell is filled with "#" marks, as a spreadsheet shows a
    // number that does not fit. The line keeps its place and height.
    void FitNumber(TextRun &run, double inner) const
    {
        const double smallest = std::max(PrintLayout::kMinFontPt, run.font.sizePt / 2);
        FontKey font = run.font;
        font.sizePt = run.font.sizePt * inner / run.width;
        for (int attempt = 0; attempt < 8 && font.sizePt >= smallest; ++attempt) {
            const double width = m_.Width(run.text, font);
            if (width <= inner + 1e-6) {
                run.font = font;
                run.width = width;
                return;
            }
            font.sizePt *= 0.97;
        }
        const double mark = m_.Width(QStringLiteral("#"), run.font);
        const int marks = mark > 0 ? std::max(1, static_cast<int>((inner + 1e-6) / mark)) : 1;
        run.text = QString(marks, QLatin1Char('#'));
        run.width = m_.Width(run.text, run.font);
    }

    static void Frame(Band &band, double x, double y, double w, double h, double weightPt)
    {
        band.lines.push_back({x, y, x + w, y, weightPt});
        band.lines.push_back({x, y + h, x + w, y + h, weightPt});
        band.lines.push_back({x, y, x, y + h, weightPt});
        band.lines.push_back({x + w, y, x + w, y + h, weightPt});
    }

    // One row that moves as a whole; nested tables in it are laid out inside their cells.
    Band RowBand(const Table &table, const Row &row, const Columns &cols, int depth)
    {
        Band band;
        const size_t count = cols.w.size();
        const bool heading = row.kind == RowKind::Heading;
        std::vector<CellText> texts(count);
        std::vector<Band> nested(std::any_of(row.cells.begin(), row.cells.end(),
                                             [](const Cell &c) { return c.table != nullptr; })
                                     ? count
                                     : 0);
        std::vector<bool> isTable(count, false);
        double height = 0;
        for (size_t i = 0; i < count; ++i) {
            const Cell *cell = i < row.cells.size() ? &row.cells[i] : nullptr;
            if (cell && cell->table) {
                isTable[i] = true;
                nested[i] = NestedBand(*cell->table, cols.x[i], cols.w[i], depth + 1);
                height = std::max(height, nested[i].height);
            } else {
                static const Cell empty;
                texts[i] = PrepareText(cell ? *cell : empty, heading, cols.w[i]);
                height = std::max(height, texts[i].lines.size() * texts[i].lineHeight + 2 * PrintLayout::kPadY);
            }
        }
        band.height = height;
        const double weight = table.ruleWeight / 100.0;
        for (size_t i = 0; i < count; ++i) {
            static const Cell empty;
            const Cell &cell = i < row.cells.size() ? row.cells[i] : empty;
            if (cell.style.shaded || (heading && table.style == 2))
                band.fills.push_back({cols.x[i], 0, cols.w[i], height, heading && table.style == 2 ? 215 : 230});
            if (isTable[i]) {
                Append(band, nested[i], 0);
            } else {
                const CellText &ct = texts[i];
                const double content = ct.lines.size() * ct.lineHeight;
                double top = PrintLayout::kPadY;
                if (CellVAlign(table, row, i) == VAlign::Center)
                    top = (height - content) / 2;
                PlaceText(ct, cell, CellAlign(table, row, i, cell), cols.x[i], cols.w[i], top, 0, height, band);
            }
            if (table.style == 1)
                Frame(band, cols.x[i], 0, cols.w[i], height, weight);
            else if (table.style == 2)
                band.lines.push_back({cols.x[i], 0, cols.x[i], height, weight});
            if (cell.style.ruleUnder > 0) {
                const double y = height - PrintLayout::kPadY / 2;
                band.lines.push_back({cols.x[i] + PrintLayout::kPadX / 2, y,
                                      cols.x[i] + cols.w[i] - PrintLayout::kPadX / 2, y, cell.style.ruleUnder * 0.25});
            }
        }
        if (table.style == 2 && count > 0) {
            const double left = cols.x.front();
            const double right = cols.x.back() + cols.w.back();
            band.lines.push_back({right, 0, right, height, weight});
            band.lines.push_back({left, 0, right, 0, weight});
            band.lines.push_back({left, height, right, height, weight});
        }
        return band;
    }

    // A table inside one cell, as one block.
    Band NestedBand(const Table &table, double x, double width, int depth)
    {
        std::vector<Band> parts;
        LayTable(table, x, width, Context{}, parts, depth, false);
        Band band;
        for (const Band &part : parts) {
            Append(band, part, band.height);
            band.height += part.height;
        }
        return band;
    }

    static bool IsEmptyCell(const Cell &cell) { return !cell.table && cell.text.find_first_not_of(' ') == std::string::npos; }

    int AddFooter(const Table &table)
    {
        FooterDef def;
        def.row = &table.footer;
        def.font = base_;
        def.font.sizePt = std::max(PrintLayout::kMinFontPt, base_.sizePt + table.footerSizeDelta);
        double height = 0;
        for (const Cell &cell : table.footer.cells) {
            FontKey f = def.font;
            f.bold = cell.style.bold;
            f.italic = cell.style.italic;
            f.sizePt = std::max(PrintLayout::kMinFontPt, def.font.sizePt + cell.style.sizeDelta);
            height = std::max(height, m_.LineHeight(f) * static_cast<double>(SplitLines(platform::ToQ(cell.text)).size()));
        }
        // A footer never takes more than a third of the page; the rest of it is cut.
        def.height = std::min(height, (out_.pageHeight_ - 2 * PrintLayout::kMargin) / 3);
        footers_.push_back(def);
        return static_cast<int>(footers_.size()) - 1;
    }

    void LayTable(const Table &table, double x0, double available, Context ctx, std::vector<Band> &out, int depth = 0,
                  bool flow = true)
    {
        size_t count = table.columns.size();
        if (count == 0)
            for (const Row &row : table.rows)
                count = std::max(count, row.cells.size());
        if (count == 0)
            return;
        const double tableWidth = available * table.width / 100.0;
        const Columns cols = ColumnWidths(table, count, x0, tableWidth);
        if (table.hasFooter && flow)
            ctx.footer = AddFooter(table);
        const double weight = table.ruleWeight / 100.0;
        // Rules above and below run under the columns, which may not fill the table.
        const double usedWidth = cols.x.back() + cols.w.back() - x0;
        bool firstData = true;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const Row &row = table.rows[r];
            Context rowCtx = ctx;
            if (row.kind == RowKind::NewPage)
                rowCtx.breakBefore = true;
            if (row.kind == RowKind::KeepTogether)
                rowCtx.keepGroup = nextGroup_++;
            if (table.rulesAboveBelow && firstData && row.kind != RowKind::Heading) {
                Band rule;
                rule.lines.push_back({x0, 0, x0 + usedWidth, 0, weight});
                Emit(std::move(rule), rowCtx, out);
                rowCtx.breakBefore = false;
                firstData = false;
            }
            // A row whose one filled cell holds a table lets that table run on over pages.
            size_t tableCell = count;
            bool othersEmpty = true;
            for (size_t i = 0; i < row.cells.size() && i < count; ++i) {
                if (row.cells[i].table && tableCell == count)
                    tableCell = i;
                else if (!IsEmptyCell(row.cells[i]))
                    othersEmpty = false;
            }
            if (flow && tableCell < count && othersEmpty && depth < kMaxFlowDepth) {
                LayTable(*row.cells[tableCell].table, cols.x[tableCell], cols.w[tableCell], rowCtx, out, depth + 1,
                         true);
            } else {
                Band band = RowBand(table, row, cols, depth);
                const bool heading = row.kind == RowKind::Heading;
                const int index = Emit(std::move(band), rowCtx, out);
                if (heading && flow)
                    ctx.heading = index;
            }
            ctx.breakBefore = false;
        }
        if (table.rulesAboveBelow) {
            Band rule;
            rule.lines.push_back({x0, 0, x0 + usedWidth, 0, weight});
            Emit(std::move(rule), ctx, out);
        }
    }

    int Emit(Band band, const Context &ctx, std::vector<Band> &out)
    {
        band.heading = ctx.heading;
        band.footer = ctx.footer;
        band.keepGroup = ctx.keepGroup;
        band.breakBefore = ctx.breakBefore;
        out.push_back(std::move(band));
        return static_cast<int>(out.size()) - 1;
    }

    // Deeper than the parser ever nests; keeps the recursion bounded whatever the tree.
    static constexpr int kMaxFlowDepth = 64;

    double FooterHeight(int footer) const
    {
        if (footer < 0)
            return 0;
        return footers_[static_cast<size_t>(footer)].height + 2;
    }

    void Paginate()
    {
        const double top = PrintLayout::kMargin;
        const double fullHeight = out_.pageHeight_ - 2 * PrintLayout::kMargin;
        double y = 0;
        double limit = fullHeight;
        bool empty = true;
        int section = 0;
        auto newPage = [&](int footer) {
            out_.pages_.emplace_back();
            pageFooters_.push_back(footer);
            out_.pages_.back().section = section;
            limit = fullHeight - FooterHeight(footer);
            y = 0;
            empty = true;
        };
        auto place = [&](const Band &band) {
            const double dx = PrintLayout::kMargin;
            const double dy = top + y;
            LaidOutPage &page = out_.pages_.back();
            for (Fill f : band.fills) {
                f.x += dx;
                f.y += dy;
                page.fills.push_back(f);
            }
            for (RuleLine l : band.lines) {
                l.x1 += dx;
                l.x2 += dx;
                l.y1 += dy;
                l.y2 += dy;
                page.lines.push_back(l);
            }
            for (const TextRun &t : band.texts) {
                page.texts.push_back(t);
                TextRun &placed = page.texts.back();
                placed.x += dx;
                placed.y += dy;
                placed.clipX += dx;
                placed.clipY += dy;
            }
            y += band.height;
            if (band.height > 0 || !band.texts.empty() || !band.lines.empty())
                empty = false;
        };
        auto breakTo = [&](size_t i) {
            const Band &b = bands_[i];
            newPage(b.footer);
            // A heading row is repeated unless it would take half the page itself.
            if (b.heading >= 0 && static_cast<size_t>(b.heading) != i &&
                bands_[static_cast<size_t>(b.heading)].height < limit / 2)
                place(bands_[static_cast<size_t>(b.heading)]);
            empty = true;
        };
        for (size_t i = 0; i < bands_.size(); ++i) {
            Band &b = bands_[i];
            if (out_.pages_.empty())
                newPage(b.footer);
            if (b.breakBefore) {
                if (!empty || out_.pages_.size() > 1 || y > 0) {
                    ++section;
                    if (!empty)
                        newPage(b.footer);
                    out_.pages_.back().section = section;
                }
            }
            if (b.keepGroup >= 0 && (i == 0 || bands_[i - 1].keepGroup != b.keepGroup)) {
                double groupHeight = 0;
                for (size_t j = i; j < bands_.size() && bands_[j].keepGroup == b.keepGroup; ++j)
                    groupHeight += bands_[j].height;
                if (!empty && y + groupHeight > limit && groupHeight <= fullHeight - FooterHeight(b.footer))
                    breakTo(i);
            }
            if (!empty && y + b.height > limit + 1e-6)
                breakTo(i);
            if (y + b.height <= limit + 1e-6 || b.height <= 0) {
                place(b);
                continue;
            }
            Band piece = b;
            while (y + piece.height > limit + 1e-6 && piece.height > 0) {
                Band rest = SplitBand(piece, std::max(1.0, limit - y));
                place(piece);
                piece = std::move(rest);
                breakTo(i);
            }
            place(piece);
        }
    }

    void WriteFooters()
    {
        const int pages = static_cast<int>(out_.pages_.size());
        // Pages per section, and each page's number in its section.
        std::vector<int> sectionPages;
        for (LaidOutPage &page : out_.pages_) {
            if (page.section >= static_cast<int>(sectionPages.size()))
                sectionPages.resize(static_cast<size_t>(page.section) + 1, 0);
            page.sectionPage = ++sectionPages[static_cast<size_t>(page.section)];
        }
        const QString date = locale_.toString(now_.date(), QLocale::ShortFormat);
        const QString time = now_.toString(QStringLiteral("hh:mm"));
        const double width = out_.pageWidth_ - 2 * PrintLayout::kMargin;
        for (int p = 0; p < pages; ++p) {
            const int footer = pageFooters_[static_cast<size_t>(p)];
            if (footer < 0)
                continue;
            LaidOutPage &page = out_.pages_[static_cast<size_t>(p)];
            const FooterDef &def = footers_[static_cast<size_t>(footer)];
            const size_t count = def.row->cells.size();
            if (count == 0)
                continue;
            const double cellWidth = width / static_cast<double>(count);
            const double top = out_.pageHeight_ - PrintLayout::kMargin - def.height;
            Band band;
            for (size_t i = 0; i < count; ++i) {
                const Cell &cell = def.row->cells[i];
                QString text = platform::ToQ(cell.text);
                text = ReplaceAll(text, "#PP", QString::number(p + 1));
                text = ReplaceAll(text, "#PT", QString::number(pages));
                text = ReplaceAll(text, "#TP", QString::number(page.sectionPage));
                text = ReplaceAll(text, "#TT", QString::number(sectionPages[static_cast<size_t>(page.section)]));
                text = ReplaceAll(text, "#DT", date);
                text = ReplaceAll(text, "#TM", time);
                Cell filled;
                filled.style = cell.style;
                filled.text = platform::FromQ(text);
                CellText ct;
                ct.font = def.font;
                ct.font.bold = cell.style.bold;
                ct.font.italic = cell.style.italic;
                ct.font.sizePt = std::max(PrintLayout::kMinFontPt, def.font.sizePt + cell.style.sizeDelta);
                ct.lineHeight = m_.LineHeight(ct.font);
                ct.lines = SplitLines(text);
                const Align align = count == 1 ? Align::Left
                                    : i == 0  ? Align::Left
                                    : i + 1 == count ? Align::Right
                                                     : Align::Center;
                PlaceText(ct, filled, align, PrintLayout::kMargin + cellWidth * static_cast<double>(i), cellWidth, top,
                          top, def.height, band);
            }
            page.texts.insert(page.texts.end(), band.texts.begin(), band.texts.end());
        }
    }

    void LayLabels(const LabelSheet &sheet)
    {
        const double left = std::min<double>(sheet.left, out_.pageWidth_ - 1);
        const double top = std::min<double>(sheet.top, out_.pageHeight_ - 1);
        const double width = std::max(1.0, out_.pageWidth_ - left - sheet.right);
        const double height = std::max(1.0, out_.pageHeight_ - top - sheet.bottom);
        const double boxWidth = width / sheet.across;
        const double boxHeight = height / sheet.down;
        if (sheet.left + sheet.right >= out_.pageWidth_ || sheet.top + sheet.bottom >= out_.pageHeight_)
            out_.warnings_.push_back("label margins leave no room");
        int labelRow = 0;
        for (const auto &table : doc_.body) {
            for (const Row &row : table->rows) {
                const int onPage = labelRow % sheet.down;
                if (onPage == 0)
                    out_.pages_.emplace_back();
                LaidOutPage &page = out_.pages_.back();
                const double y = top + onPage * boxHeight;
                for (int i = 0; i < sheet.across && i < static_cast<int>(row.cells.size()); ++i) {
                    const Cell &cell = row.cells[static_cast<size_t>(i)];
                    const double x = left + i * boxWidth;
                    Band band;
                    if (cell.table) {
                        band = NestedBand(*cell.table, x, boxWidth, 1);
                    } else {
                        const CellText ct = PrepareText(cell, false, boxWidth);
                        PlaceText(ct, cell, Align::Left, x, boxWidth,
                                  PrintLayout::kPadY, 0, boxHeight, band);
                    }
                    ClipToBox(band, x, boxWidth, boxHeight);
                    Shift(band, 0, y);
                    page.fills.insert(page.fills.end(), band.fills.begin(), band.fills.end());
                    page.lines.insert(page.lines.end(), band.lines.begin(), band.lines.end());
                    page.texts.insert(page.texts.end(), band.texts.begin(), band.texts.end());
                }
                ++labelRow;
            }
        }
        if (out_.pages_.empty())
            out_.pages_.emplace_back();
    }

    // Keeps what starts inside the label's box; cuts what runs out of it.
    static void ClipToBox(Band &band, double x, double w, double h)
    {
        std::vector<TextRun> texts;
        for (TextRun &t : band.texts) {
            if (t.y >= h)
                continue;
            const double clipRight = std::min(t.clipX + t.clipW, x + w);
            t.clipX = std::max(t.clipX, x);
            t.clipW = std::max(0.0, clipRight - t.clipX);
            t.clipY = std::max(t.clipY, 0.0);
            t.clipH = std::min(t.clipH, h - t.clipY);
            if (t.y + t.height > h || t.x + t.width > x + w || t.x < x)
                t.clipped = true;
            texts.push_back(std::move(t));
        }
        band.texts = std::move(texts);
        std::vector<RuleLine> lines;
        for (RuleLine l : band.lines) {
            if (std::min(l.y1, l.y2) >= h)
                continue;
            l.y1 = std::min(l.y1, h);
            l.y2 = std::min(l.y2, h);
            lines.push_back(l);
        }
        band.lines = std::move(lines);
        std::vector<Fill> fills;
        for (Fill f : band.fills) {
            if (f.y >= h)
                continue;
            f.h = std::min(f.h, h - f.y);
            fills.push_back(f);
        }
        band.fills = std::move(fills);
    }

    PrintLayout &out_;
    const PrintDocument &doc_;
    const TextMeasure &m_;
    QDateTime now_;
    QLocale locale_;
    FontKey base_;
    std::vector<Band> bands_;
    std::vector<FooterDef> footers_;
    std::vector<int> pageFooters_;
    int nextGroup_ = 0;
};

PrintLayout::PrintLayout(const PrintDocument &doc, const TextMeasure &measure, const QDateTime &now,
                         const QLocale &locale)
{
    LayoutBuilder builder(*this, doc, measure, now, locale);
    builder.Run();
}

std::string PrintLayout::Dump() const
{
    std::string out;
    char buffer[64];
    for (size_t p = 0; p < pages_.size(); ++p) {
        out += "page " + std::to_string(p + 1) + "/" + std::to_string(pages_.size()) + "\n";
        for (const TextRun &t : pages_[p].texts) {
            std::string flags;
            if (t.font.bold)
                flags += 'B';
            if (t.font.italic)
                flags += 'I';
            if (t.grey)
                flags += 'X';
            if (flags.empty())
                flags = "-";
            std::snprintf(buffer, sizeof buffer, "%.1f %.1f %g ", t.x, t.y, t.font.sizePt);
            out += buffer + flags + " " + t.text.toStdString() + "\n";
        }
    }
    return out;
}

} // namespace printview
