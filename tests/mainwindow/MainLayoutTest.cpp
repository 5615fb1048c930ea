#include "mainwindow/MainLayout.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

// Uses its own section so that it never meets the window tests' values.
class MainLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    void Clear()
    {
        for (const char *name : {"Stav", "X", "Y", "Sirka", "Vyska", "Strom", "KlavLupa", "Napoveda",
                                 "FinOLX", "FinOLY", "ZurnalOLX", "ZurnalOLY", "ZurnalOLW", "ZurnalOLH",
                                 "PluOLX", "PluOLY", "StolyOLX", "StolyOLY", "StolyOLW", "StolyOLH",
                                 "ZurnalSifra", "ZurnalTiskPismo", "SkladTrideni", "SkladNacteni"})
            reg.DeleteValue(name);
        for (int i = 0; i < 10; ++i) {
            reg.DeleteValue("SklDefWidth" + std::to_string(i));
            reg.DeleteValue("SklSezWidth" + std::to_string(i));
        }
    }
    platform::Registry reg{"LayoutTest"};
    LayoutScreen screen; // 1280 x 1024 at 96 dpi
};

TEST_F(MainLayoutTest, DefaultsOnAnEmptyRegistry)
{
    screen.FinOLSize = QSize(250, 150);
    MainLayout l = MainLayout::Read(reg, screen);
    EXPECT_EQ(l.State, MainLayout::WindowState::Normal);
    EXPECT_EQ(l.Bounds, QRect(30, 30, 1220, 964));
    EXPECT_EQ(l.TreeWidth, 200);
    EXPECT_DOUBLE_EQ(l.KlavScale, 0.378); // round(96 / 254 * 10000) = 3780
    EXPECT_EQ(l.FinOL, QPoint(1280 - 250 - 30, 1024 - 150 - 60));
    EXPECT_EQ(l.ZurnalOL, QRect(1280 - 380 - 30, 60, 380, 1024 - 120));
    EXPECT_EQ(l.StolyOL, QRect(1280 - 300 - 30, 1024 - 904 - 60, 300, 904));
    EXPECT_FALSE(l.ZurnalSifra);
    EXPECT_EQ(l.SklDefWidths, (std::array<int, 5>{50, 150, 30, 100, 200})); // 3 and 4 swapped
    EXPECT_EQ(l.SklSezWidths, (std::array<int, 10>{80, 150, 30, 90, 90, 90, 90, 90, 90, 120}));
    EXPECT_EQ(l.SkladTrideni, 0);
    EXPECT_EQ(l.SkladNacteni, 0);
}

TEST_F(MainLayoutTest, RoundTripKeepsEveryValue)
{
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
    EXPECT_EQ(reg.ReadInteger("KlavLupa"), 5123);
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
    for (const Case &c :
         {Case{"0", 0.378}, Case{"-20", 0.378}, Case{"abc", 0.378}, Case{"5000", 0.5}, Case{"99", 0.378},
          Case{"100", 0.01}, Case{"100000", 10.0}, Case{"100001", 0.378}}) {
        reg.WriteString("KlavLupa", c.value);
        EXPECT_DOUBLE_EQ(MainLayout::Read(reg, screen).KlavScale, c.scale) << c.value;
    }
    reg.WriteString("Stav", "Sideways");
    reg.WriteString("Sirka", "wide");
    MainLayout l = MainLayout::Read(reg, screen);
    EXPECT_EQ(l.State, MainLayout::WindowState::Normal);
    EXPECT_EQ(l.Bounds.width(), 1220);
}

TEST(MainLayout, BoundsAreMovedOntoTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect stored, fitted;
    };
    for (const Case &c : {
             Case{QRect(30, 30, 1220, 964), QRect(30, 30, 1220, 964)},
             Case{QRect(3000, 40, 800, 600), QRect(480, 40, 800, 600)},   // a second screen gone
             Case{QRect(-900, -50, 800, 600), QRect(0, 0, 800, 600)},
             Case{QRect(10, 10, 2560, 1440), QRect(0, 0, 1280, 1024)},    // larger than the screen
         })
        EXPECT_EQ(MainLayout::FitInside(c.stored, screen), c.fitted) << c.stored.x();
}

} // namespace
