// Windows placed by stored or default rectangles end up wholly on the usable screen area.

#include "widgets/ScreenPlacement.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char *name;
    QRect bounds;
    QRect available;
    QRect expected;
};

const QRect k1024(0, 0, 1024, 738);  // 1024 x 768 with a 30-pixel task bar
const QRect k1600(0, 0, 1600, 960);  // 1600 x 1000 with a 40-pixel task bar
const QRect kSecond(1600, 0, 1024, 768); // a second screen right of the first

const FitCase kFitCases[] = {
    {"inside stays", QRect(100, 100, 300, 200), k1024, QRect(100, 100, 300, 200)},
    {"touching the corner stays", QRect(724, 538, 300, 200), k1024, QRect(724, 538, 300, 200)},
    // FinOLX=1270 written on a 1600-pixel screen, read on a 1024-pixel one.
    {"off the right edge moves left", QRect(1270, 100, 300, 200), k1024, QRect(724, 100, 300, 200)},
    {"off the bottom moves up", QRect(100, 700, 300, 200), k1024, QRect(100, 538, 300, 200)},
    {"off left and top moves in", QRect(-400, -50, 300, 200), k1024, QRect(0, 0, 300, 200)},
    {"larger than the area shrinks to it", QRect(40, 40, 900, 1000), k1024, QRect(40, 0, 900, 738)},
    {"print preview on the small screen", QRect(0, 40, 900, 1000), k1024, QRect(0, 0, 900, 738)},
    {"print preview on the large screen", QRect(0, 40, 900, 1000), k1600, QRect(0, 0, 900, 960)},
    {"wider and higher than the area", QRect(-10, -10, 2000, 1200), k1600, k1600},
    {"on the large screen a 1270 place fits", QRect(1270, 700, 300, 200), k1600, QRect(1270, 700, 300, 200)},
    {"far right on the large screen", QRect(1500, 900, 300, 200), k1600, QRect(1300, 760, 300, 200)},
    {"onto a second screen", QRect(100, 100, 300, 200), kSecond, QRect(1600, 100, 300, 200)},
    {"no area: unchanged", QRect(5000, 5000, 300, 200), QRect(), QRect(5000, 5000, 300, 200)},
};

class FitInside : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInside, GivesTheRectangleWhollyInsideTheArea)
{
    const FitCase &c = GetParam();
    const QRect fitted = widgets::FitInside(c.bounds, c.available);
    EXPECT_EQ(fitted, c.expected) << fitted.x() << "," << fitted.y() << " " << fitted.width() << "x"
                                  << fitted.height();
    if (!c.available.isEmpty()) {
        EXPECT_TRUE(c.available.contains(fitted));
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FitInside, ::testing::ValuesIn(kFitCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// A window not shown yet keeps room for its title bar and borders; shown, its own frame counts.
TEST(KeepInside, MovesAndShrinksAWindowWithItsFrameIntoTheArea)
{
    const QMargins frame = widgets::FrameAllowance();
    for (const QRect &area : {k1024, k1600}) {
        QDialog window;
        window.setGeometry(1270, 700, 420, 300);
        widgets::KeepInside(window, area);
        EXPECT_TRUE(area.contains(window.geometry().marginsAdded(frame)));
        EXPECT_EQ(window.size(), QSize(420, 300)) << "only moved";

        window.setGeometry(0, 40, 900, 1000);
        widgets::KeepInside(window, area);
        EXPECT_TRUE(area.contains(window.geometry().marginsAdded(frame)));
        EXPECT_EQ(window.height(), area.height() - frame.top() - frame.bottom());

        window.show();
        window.move(3000, 3000);
        widgets::KeepInside(window, area);
        EXPECT_TRUE(area.contains(window.frameGeometry())) << "shown";
    }
}

} // namespace
