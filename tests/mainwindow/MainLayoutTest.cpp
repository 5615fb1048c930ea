/*
 * Checks MainLayout. It reads the main window's layout from a registry section, measured against a
 * LayoutScreen, writes it back, and fits stored bounds to a screen. Each TEST_F works in the
 * "LayoutTest" section, which is cleared before and after, so no stored value carries from one
 * test to the next. Read on an empty section with the default 1280 x 1024 screen gives the
 * defaults, Write stores each field under its value name, and a later Read gives the fields back.
 * The two plain TESTs call FitInside and FitOnScreen directly with rectangles and screens, and the
 * second also goes through Read.
 */
#include "mainwindow/MainLayout.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

// Uses its own section so that it never meets the window tests' values.
class MainLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Deletes every value name that Read or Write touches, including the ten column widths of both
    // stock grids, so a value left by a failed test cannot turn a default check into a read of old
    // data.
    void Clear()
    {
        for (const char *name : {"Stav", "X", "Y", "Sirka", "Vyska", "Strom", "KlavLupa", "Napoveda",
                                 "FinOLX", "FinOLY", "ZurnalOLX", "ZurnalOLY", "ZurnalOLW", "ZurnalOLH",
                                 "PluOLX", "PluOLY", "StolyOLX", "StolyOLY", "StolyOLW", "StolyOLH",
                                 "ZurnalSifra", "ZurnalTiskPismo", "SkladTrideni", "SkladNacteni"})
            reg.DeleteValue(name);
        // The loop runs to 10 for the ten SklSezWidths columns; the five-column SklDefWidths uses
        // only names 0 to 4.
        for (int i = 0; i < 10; ++i) {
            reg.DeleteValue("SklDefWidth" + std::to_string(i));
            reg.DeleteValue("SklSezWidth" + std::to_string(i));
        }
    }
    // A named section keeps these values apart from the window tests, which use the default
    // Registry.
    platform::Registry reg{"LayoutTest"};
    LayoutScreen screen; // 1280 x 1024 at 96 dpi
};

TEST_F(MainLayoutTest, DefaultsOnAnEmptyRegistry)
{
    // Giving the financial window a size lets its default place be worked out: x = 1280 - 250 - 30
    // = 1000, y = 1024 - 150 - 60 = 814.
    screen.FinOLSize = QSize(250, 150);
    MainLayout l = MainLayout::Read(reg, screen);
    EXPECT_EQ(l.State, MainLayout::WindowState::Normal);
    // The default bounds leave 30 pixels on each side: 1280 - 60 = 1220 wide and 1024 - 60 = 964
    // high.
    EXPECT_EQ(l.Bounds, QRect(30, 30, 1220, 964));
    EXPECT_EQ(l.TreeWidth, 200);
    EXPECT_DOUBLE_EQ(l.KlavScale, 0.378); // round(96 / 254 * 10000) = 3780
    EXPECT_EQ(l.FinOL, QPoint(1280 - 250 - 30, 1024 - 150 - 60));
    // ZurnalOL defaults to a 380-wide column, 30 from the right edge and 60 from the top and
    // bottom: x = 870, height 1024 - 120 = 904.
    EXPECT_EQ(l.ZurnalOL, QRect(1280 - 380 - 30, 60, 380, 1024 - 120));
    // StolyOL is 300 wide with the same 904 height and sits 60 above the bottom, so y = 1024 - 904
    // - 60 = 60.
    EXPECT_EQ(l.StolyOL, QRect(1280 - 300 - 30, 1024 - 904 - 60, 300, 904));
    EXPECT_FALSE(l.ZurnalSifra);
    EXPECT_EQ(l.SklDefWidths, (std::array<int, 5>{50, 150, 30, 100, 200})); // 3 and 4 swapped
    EXPECT_EQ(l.SklSezWidths, (std::array<int, 10>{80, 150, 30, 90, 90, 90, 90, 90, 90, 120}));
    EXPECT_EQ(l.SkladTrideni, 0);
    EXPECT_EQ(l.SkladNacteni, 0);
}

// The financial and PLU windows' default places follow their own sizes, known only once they are
// made: what was not stored (missing or unreadable) is marked, put again for the real size, and
// not written, so the next start puts it again.
TEST_F(MainLayoutTest, AnOnlineWindowsPlaceNotStoredFollowsItsSizeAndIsNotWritten)
{
    // FinOLY is stored and FinOLX is absent. PluOLX holds text that cannot be read as an integer
    // and PluOLY is absent, so both PLU coordinates are marked.
    reg.WriteInteger("FinOLY", 400);
    reg.WriteString("PluOLX", "left");
    MainLayout l = MainLayout::Read(reg, screen);
    EXPECT_TRUE(l.FinOLDefault.X);
    EXPECT_FALSE(l.FinOLDefault.Y);
    EXPECT_TRUE(l.PluOLDefault.X);
    EXPECT_TRUE(l.PluOLDefault.Y);
    // Until the window is made, FinOL.x uses a width of 300: 1280 - 300 - 30 = 950, while y keeps
    // the stored 400.
    EXPECT_EQ(l.FinOL, QPoint(1280 - 300 - 30, 400)); // the size the screen gives until made
    // For recomputes only the marked coordinate from the real size: x becomes 1280 - 250 - 30 =
    // 1000 and y stays 400.
    EXPECT_EQ(l.FinOLDefault.For(l.FinOL, QSize(250, 150)), QPoint(1280 - 250 - 30, 400));
    // Both PLU coordinates are marked, so both follow the 420 x 330 size and give (830, 634).
    EXPECT_EQ(l.PluOLDefault.For(l.PluOL, QSize(420, 330)), QPoint(1280 - 420 - 30, 1024 - 330 - 60));
    // Write skips marked coordinates. FinOLX stays absent and PluOLX keeps its unreadable text,
    // while the unmarked FinOLY is written.
    l.Write(reg);
    EXPECT_FALSE(reg.ValueExists("FinOLX"));
    EXPECT_EQ(reg.ReadInteger("FinOLY"), 400);
    EXPECT_EQ(reg.ReadString("PluOLX"), "left");
    EXPECT_FALSE(reg.ValueExists("PluOLY"));
    // A window that took its place writes it.
    l.PluOL = QPoint(10, 20);
    // Clearing the marks is what lets Write store PluOL; after that, Read finds both values and
    // sets no mark.
    l.PluOLDefault = {};
    l.Write(reg);
    EXPECT_EQ(reg.ReadInteger("PluOLX"), 10);
    EXPECT_EQ(reg.ReadInteger("PluOLY"), 20);
    EXPECT_FALSE(MainLayout::Read(reg, screen).PluOLDefault.Any());
}

TEST_F(MainLayoutTest, RoundTripKeepsEveryValue)
{
    // Starting from the defaults gives every field a value to round-trip, including the fields
    // this test does not set.
    MainLayout l = MainLayout::Read(reg, screen);
    l.State = MainLayout::WindowState::Maximized;
    l.Bounds = QRect(40, 50, 900, 700);
    l.TreeWidth = 260;
    l.KlavScale = 0.5123;
    l.ZurnalSifra = true;
    l.SklDefWidths = {11, 12, 13, 14, 15};
    l.SklSezWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    l.SkladTrideni = 1;
    l.SkladNacteni = 1;
    l.ZurnalOL = QRect(1, 2, 300, 400);
    l.Write(reg);
    EXPECT_EQ(reg.ReadString("Stav"), "Maxi");
    // KlavLupa holds the scale times 10000, so 0.5123 is stored as 5123.
    EXPECT_EQ(reg.ReadInteger("KlavLupa"), 5123);
    // Write stores SklDefWidths[4] under SklDefWidth3 and [3] under SklDefWidth4, so 15 and 14
    // trade places in the registry and Read swaps them back.
    EXPECT_EQ(reg.ReadInteger("SklDefWidth3"), 15); // column 4 under "SklDefWidth3"
    EXPECT_EQ(reg.ReadInteger("SklDefWidth4"), 14);
    MainLayout back = MainLayout::Read(reg, screen);
    EXPECT_EQ(back.State, l.State);
    EXPECT_EQ(back.Bounds, l.Bounds);
    EXPECT_EQ(back.TreeWidth, 260);
    EXPECT_DOUBLE_EQ(back.KlavScale, 0.5123);
    EXPECT_TRUE(back.ZurnalSifra);
    EXPECT_EQ(back.SklDefWidths, l.SklDefWidths);
    EXPECT_EQ(back.SklSezWidths, l.SklSezWidths);
    EXPECT_EQ(back.ZurnalOL, l.ZurnalOL);
    EXPECT_EQ(back.SkladTrideni, 1);
}

TEST_F(MainLayoutTest, BadValuesFallBackToTheirDefaults)
{
    struct Case {
        const char *value;
        double scale;
    };
    // Of these cases, 100, 5000 and 100000 are read as 0.01, 0.5 and 10.0. The values 0, -20,
    // "abc", 99 and 100001 each give the screen's default of 0.378.
    for (const Case &c :
         {Case{"0", 0.378}, Case{"-20", 0.378}, Case{"abc", 0.378}, Case{"5000", 0.5}, Case{"99", 0.378},
          Case{"100", 0.01}, Case{"100000", 10.0}, Case{"100001", 0.378}}) {
        reg.WriteString("KlavLupa", c.value);
        EXPECT_DOUBLE_EQ(MainLayout::Read(reg, screen).KlavScale, c.scale) << c.value;
    }
    // An unknown Stav text gives Normal, and an unreadable Sirka gives the default width of 1220.
    reg.WriteString("Stav", "Sideways");
    reg.WriteString("Sirka", "wide");
    MainLayout l = MainLayout::Read(reg, screen);
    EXPECT_EQ(l.State, MainLayout::WindowState::Normal);
    EXPECT_EQ(l.Bounds.width(), 1220);
}

TEST(MainLayout, BoundsAreMovedOntoTheScreen)
{
    // FitInside moves a rectangle onto the screen and shrinks it only when it is larger than the
    // screen.
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect stored, fitted;
    };
    // Worked: x 3000 with width 800 moves to 1280 - 800 = 480, a negative x or y is raised to 0,
    // and 2560 x 1440 is cut to the screen's 1280 x 1024 at the origin.
    for (const Case &c : {
             Case{QRect(30, 30, 1220, 964), QRect(30, 30, 1220, 964)},
             Case{QRect(3000, 40, 800, 600), QRect(480, 40, 800, 600)},   // a second screen gone
             Case{QRect(-900, -50, 800, 600), QRect(0, 0, 800, 600)},
             Case{QRect(10, 10, 2560, 1440), QRect(0, 0, 1280, 1024)},    // larger than the screen
         })
        EXPECT_EQ(MainLayout::FitInside(c.stored, screen), c.fitted) << c.stored.x();
}

// Bounds stored on a larger screen (a run at 200 % on 2880 x 1800) or on a screen that is gone
// come back with the title bar and the borders on the screen the window opens on.
TEST(MainLayout, StoredBoundsComeBackWithTheirFrameOnScreen)
{
    LayoutScreen screen;
    screen.Width = 1024;
    screen.Height = 768;
    // Frame is the margin around the window: 4 on the sides and bottom, 28 on top. A client area
    // that fits the 1024 x 768 screen is therefore at most 1016 x 736, placed at (4, 28).
    screen.Frame = QMargins(4, 28, 4, 4);
    const QRect second(1024, 0, 1920, 1080);
    struct Case {
        const char *what;
        QRect stored;
        bool secondScreen;
        QRect placed;
    };
    // Worked: a stored 2880 x 1800 rectangle, or one the size of the whole screen, becomes (4, 28,
    // 1016, 736). A y of 10 is raised to 28 so the title bar is on screen. With no second screen,
    // x 1500 is brought to 1024 - 800 - 4 = 220.
    for (const Case &c : {
             Case{"from a larger screen", QRect(0, 0, 2880, 1800), false, QRect(4, 28, 1016, 736)},
             Case{"the whole screen's inside", QRect(0, 0, 1024, 768), false, QRect(4, 28, 1016, 736)},
             Case{"title bar above the screen", QRect(100, 10, 600, 400), false, QRect(100, 28, 600, 400)},
             Case{"fits with its frame", QRect(30, 40, 800, 600), false, QRect(30, 40, 800, 600)},
             Case{"on the second screen", QRect(1500, 100, 800, 600), true, QRect(1500, 100, 800, 600)},
             Case{"the second screen gone", QRect(1500, 100, 800, 600), false, QRect(220, 100, 800, 600)},
         }) {
        // OtherAreas lists the areas of the other screens; when the second screen is listed,
        // bounds inside it are kept as they are.
        screen.OtherAreas = c.secondScreen ? std::vector<QRect>{second} : std::vector<QRect>{};
        const QRect placed = MainLayout::FitOnScreen(c.stored, screen);
        EXPECT_EQ(placed, c.placed) << c.what;
        const QRect area = c.secondScreen ? second : QRect(0, 0, 1024, 768);
        // Checks that the rectangle, with its frame added, lies wholly inside the area it was
        // placed on.
        EXPECT_TRUE(area.contains(placed.marginsAdded(screen.Frame))) << c.what;
    }
    // As the registry gives them.
    platform::Registry reg{"LayoutTest"};
    // Read gets the same 2880 x 1800 bounds as strings and must give the same fitted rectangle.
    reg.WriteString("X", "0");
    reg.WriteString("Y", "0");
    reg.WriteString("Sirka", "2880");
    reg.WriteString("Vyska", "1800");
    EXPECT_EQ(MainLayout::Read(reg, screen).Bounds, QRect(4, 28, 1016, 736));
    // This plain TEST has no fixture to clear the section, so it deletes its own values.
    for (const char *name : {"X", "Y", "Sirka", "Vyska"})
        reg.DeleteValue(name);
}

} // namespace
