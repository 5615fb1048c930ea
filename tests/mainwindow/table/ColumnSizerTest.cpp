#include "mainwindow/table/ColumnSizer.h"

#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// What measuring every cell gives.
int MeasureAll(const QFont &font, const std::vector<std::string> &texts)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const std::string &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(platform::ToQ(text)));
    return widest + 8;
}

std::vector<std::string> Column(int kind, int rows, std::mt19937 &random)
{
    std::vector<std::string> texts = {"Caption"};
    const std::string letters = "AaBbWwMmiIl.1 ^\xE8\xF8\x9A\xC8";
    for (int r = 0; r < rows; ++r) {
        std::string text;
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) {
            if (kind == 0)
                text.push_back(static_cast<char>('0' + random() % 10));
            else
                text.push_back(letters[random() % letters.size()]);
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(ColumnSizer, GivesTheWidthOfMeasuringEveryCell)
{
    std::mt19937 random(18);
    QFont plain = QGuiApplication::font();
    QFont grid = plain;
    grid.setKerning(false);
    QFont large = grid;
    large.setPointSizeF(grid.pointSizeF() * 2.5);
    large.setItalic(true);
    for (const QFont &font : {grid, plain, large}) {
        const ColumnSizer sizer(font);
        for (int kind : {0, 1}) {
            for (int trial = 0; trial < 20; ++trial) {
                const std::vector<std::string> texts = Column(kind, 300, random);
                EXPECT_EQ(sizer.Width(static_cast<int>(texts.size()),
                                      [&](int i) { return std::string_view(texts[static_cast<size_t>(i)]); }),
                          MeasureAll(font, texts))
                    << "kind " << kind << " trial " << trial;
            }
        }
        EXPECT_EQ(sizer.Width(0, [](int) { return std::string_view(); }), 8);
    }
}

} // namespace
