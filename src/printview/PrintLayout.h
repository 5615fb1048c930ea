#pragma once

#include "printview/PrintDocument.h"
#include "printview/TextMeasure.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <string>
#include <vector>

namespace printview {

// Positions on a page are millimetres from its top left corner.
struct TextRun {
    double x = 0;
    double y = 0; // top of the line
    double width = 0;
    double height = 0; // line height
    double ascent = 0;
    FontKey font;
    bool grey = false;
    // A text wider than its box is drawn cut at the box.
    bool clipped = false;
    double clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    QString text;
};

struct RuleLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double widthPt = 0.5;
};

struct Fill {
    double x = 0, y = 0, w = 0, h = 0;
    int grey = 230; // 0 black .. 255 white
};

struct LaidOutPage {
    std::vector<Fill> fills;
    std::vector<RuleLine> lines;
    std::vector<TextRun> texts;
    int section = 0;     // counts "PN" rows before the page
    int sectionPage = 1; // 1-based page number inside the section
};

// Lays a document out on A4 pages: every text as a positioned run, every rule and fill.
// Two passes: rows become bands, bands are cut into pages; only then are the footers
// written, so "#PT" knows the page count. The layout owns its pages; the document may
// be dropped after construction.
class PrintLayout {
public:
    static constexpr double kMargin = 10;
    static constexpr double kPadX = 0.8;
    static constexpr double kPadY = 0.3;
    static constexpr double kMinFontPt = 4;

    // The footer's "#DT" is the date of now in the locale's short format.
    PrintLayout(const PrintDocument &doc, const TextMeasure &measure,
                const QDateTime &now = QDateTime::currentDateTime(), const QLocale &locale = QLocale());

    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    bool Landscape() const { return pageWidth_ > pageHeight_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const LaidOutPage &Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    // The family every text is drawn with (see FontFamilyFor).
    const QString &FontFamily() const { return family_; }
    const std::vector<std::string> &Warnings() const { return warnings_; }

    // Per page "page N/M", then one line per text run: "x_mm y_mm size_pt flags text"
    // (flags: B bold, I italic, X grey, or "-"), UTF-8.
    std::string Dump() const;

private:
    friend class LayoutBuilder;
    double pageWidth_ = 210;
    double pageHeight_ = 297;
    QString family_;
    std::vector<LaidOutPage> pages_;
    std::vector<std::string> warnings_;
};

} // namespace printview
