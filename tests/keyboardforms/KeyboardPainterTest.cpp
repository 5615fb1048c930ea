#include "keyboardforms/KeyboardPainter.h"
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyColours.h"
#include "keyboardforms/KeyboardSets.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cstdio>

namespace {

const QColor Background(255, 0, 255);

using keyboard_test::AddDesign;
using keyboard_test::FromWin;

// A file set of the model with its default keyboard and a key-code file whose k-th code
// is 1000 + k in decimal digits. By hand: "New" makes no model variant.
std::unique_ptr<TSoubory> VariantSetOf(const std::string &model, int variant = 0)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->ModelVariant = variant;
    set->ApplyModel();
    set->BuildDefaultKeyboard();
    keyboard_test::AddNumberedKeyCodes(*set);
    return set;
}

QImage Render(TSoubory &set, int level, double zoom, std::vector<DrawnKey> *drawn = nullptr)
{
    QImage image(set.Keyboard ? KeyboardPaintSize(*set.Keyboard, zoom) : QSize(50, 50), QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    const auto keys = KeyboardPainter::Paint(painter, set, level, zoom);
    if (drawn)
        *drawn = keys;
    return image;
}

QPoint CentreOf(const TKlavesnice &k, int index, double zoom)
{
    const KeyRectangle r = k.KeyRect(index, zoom, zoom);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST(KeyboardPainter, KeysWearTheirStoredDesignsOrTheDefaultLook)
{
    auto set = VariantSetOf("ECR 511T");
    AddDesign(*set, "BON", 0x00C000);
    AddDesign(*set, "1001", 0x123456); // the first coded key
    AddDesign(*set, "1002", 0x654321);
    set->Keyboard->Keys[8].Selected = true;
    const double zoom = 0.5;
    std::vector<DrawnKey> drawn;
    const QImage image = Render(*set, 0, zoom, &drawn);
    const TKlavesnice &k = *set->Keyboard;
    EXPECT_EQ(drawn.size(), 52u);
    EXPECT_EQ(k.Keys[2].Code, "1001");

    // The double-width receipt-feed key spans both cells.
    const KeyRectangle feed = k.KeyRect(0, zoom, zoom);
    EXPECT_EQ(image.pixelColor(feed.Left + 3, (feed.Top + feed.Bottom) / 2), FromWin(0x00C000));
    EXPECT_EQ(image.pixelColor(feed.Right - 4, (feed.Top + feed.Bottom) / 2), FromWin(0x00C000));
    EXPECT_EQ(image.pixelColor(CentreOf(k, 2, zoom).x() + 20, CentreOf(k, 2, zoom).y() + 20),
              FromWin(0x123456));
    const KeyRectangle third = k.KeyRect(8, zoom, zoom);
    EXPECT_EQ(image.pixelColor(third.Left + 3, third.Top + 3), FromWin(0x654321));
    // Selected, square corners: the highlight frame round the whole key.
    EXPECT_EQ(image.pixelColor(third.Left - 2, third.Top - 2),
              QGuiApplication::palette().color(QPalette::Highlight));
    // A key without a design: black frame, face in its code's colour, never the background.
    const KeyRectangle plain = k.KeyRect(9, zoom, zoom);
    EXPECT_EQ(image.pixelColor(plain.Left, (plain.Top + plain.Bottom) / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(plain.Left - 2, plain.Top - 2),
              QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(plain.Left + 2, plain.Top + 2),
              FromWin(set->KeyFunctions.KeyCodeToColor("1005", 0)));
    // An empty cell (column 3 of row 0) stays background.
    const int cellX = static_cast<int>((3 * (k.Width1 + k.GapX) + k.Width1 / 2) * zoom) + 5;
    const int cellY = static_cast<int>(k.Height1 / 2 * zoom) + 5;
    EXPECT_EQ(image.pixelColor(cellX, cellY), Background);
}

TEST(KeyboardPainter, UpperLevelsUseTheirOwnDesignsAndRoundedKeys)
{
    auto set = VariantSetOf("ECR 906F");
    AddDesign(*set, "1001", 0x111111);  // level 0 name
    AddDesign(*set, "11221", 0x222222); // level 1: code read at 485, suffix "1"
    AddDesign(*set, "ZUR", 0x333333);
    const double zoom = 0.4;
    std::vector<DrawnKey> drawn;
    const QImage image = Render(*set, 1, zoom, &drawn);
    const TKlavesnice &k = *set->Keyboard;
    EXPECT_EQ(drawn.size(), 72u);
    EXPECT_EQ(k.Level, 1);
    EXPECT_EQ(k.Keys[2].Code, "1122");
    const KeyRectangle r = k.KeyRect(2, zoom, zoom);
    EXPECT_EQ(image.pixelColor(r.Left + 5, r.Top + 3), FromWin(0x222222));
    EXPECT_EQ(image.pixelColor(r.Left - 2, r.Top - 2), Background); // rounded corner
    const KeyRectangle zur = k.KeyRect(1, zoom, zoom);
    EXPECT_EQ(image.pixelColor(zur.Left + 5, zur.Top + 3), FromWin(0x333333));
    // Columns right of the upper level are not drawn.
    EXPECT_EQ(image.pixelColor(CentreOf(k, 12, zoom)), Background);
}

TEST(KeyboardPainter, NoKeyboardDrawsNothing)
{
    auto set = VariantSetOf("ECR 999");
    ASSERT_EQ(set->Keyboard, nullptr);
    std::vector<DrawnKey> drawn{{1, 1}};
    const QImage image = Render(*set, 0, 1.0, &drawn);
    EXPECT_TRUE(drawn.empty());
    QImage blank(image.size(), image.format());
    blank.fill(Background);
    EXPECT_EQ(image, blank);
}

TEST(KeyboardPainter, EveryDrawnKeyGoesToTheCommunicationLog)
{
    const std::string log = testing_env::ProgramDir() + "painter-gol.txt";
    CommLog commLog(log);
    const CommLog::Use inCommLog(commLog);
    auto set = VariantSetOf("ECR 21T");
    Render(*set, 0, 0.2);
    commLog.SetFileName({});
    const std::string text = testing_env::ReadFile(log);
    EXPECT_EQ(text.rfind(" 1 ", 0), 0u) << text.substr(0, 40); // the receipt-feed key: no code
    EXPECT_NE(text.find("\n1001 5 "), std::string::npos);
    EXPECT_NE(text.find("\n1039 157 "), std::string::npos); // the last of 40 keys
}

} // namespace
