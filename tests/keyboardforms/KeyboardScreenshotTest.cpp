// Pictures of three keyboards with designs of every kind, saved into the build folder for a
// look by eye (build/screenshots/keyboard-*.png); the checks make sure they show something.
#include "keyboard/KeyboardPaintSize.h"
#include "keyboard/KeyboardPictureFolder.h"
#include "keyboardforms/KeyboardPainter.h"
#include "model/files/TSoubory.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cstdio>

namespace {

// Key codes: every seventh a function, the rest PLUs 1, 2, 3 ... (c3 = '8').
std::string KeyCodeText(int keys)
{
    std::string text;
    char code[8];
    for (int k = 0; k < keys; ++k) {
        // Each key takes four characters. When k % 7 is 3, the code is 1 + k % 40 in two hex
        // digits followed by "00". Otherwise it is (k + 1) % 100 in two decimal digits, then '8',
        // then the hundreds digit of k + 1. For example, k = 0 gives "0180", k = 3 gives "0400"
        // and k = 123 gives "2481".
        if (k % 7 == 3)
            std::snprintf(code, sizeof code, "%02X00", 1 + k % 40);
        else
            std::snprintf(code, sizeof code, "%02d8%d", (k + 1) % 100, (k + 1) / 100 % 10);
        text += code;
    }
    return text;
}

TKlavesaDesign &AddStyledDesign(TSoubory &set, const std::string &name, WinColor face, WinColor ink)
{
    // The design is owned by a unique_ptr in KeyDesigns, so the returned reference stays valid
    // when later designs grow the vector; the test keeps several such references at once.
    auto d = std::make_unique<TKlavesaDesign>();
    d->Name = name;
    d->KeyColor = face;
    d->TextColor = ink;
    d->Size1 = d->Size2 = d->Size3 = 1;
    d->Align1 = d->Align2 = d->Align3 = 1;
    set.KeyDesigns.push_back(std::move(d));
    return *set.KeyDesigns.back();
}

TEST(KeyboardScreenshots, ThreeModelsWithDesignsOfEveryKind)
{
    const std::string pictures = testing_env::ProgramDir() + "Klavesy/";
    QDir().mkpath(QString::fromStdString(pictures));
    // A 40 x 20 bitmap, with its top-left quarter in a second colour, is saved as flag.bmp in this
    // folder. The folder is then made the keyboard picture folder, so a design can load the bitmap
    // by file name alone.
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 128, 0));
    QPainter(&bitmap).fillRect(0, 0, 20, 10, QColor(255, 200, 0));
    ASSERT_TRUE(bitmap.save(QString::fromStdString(pictures + "flag.bmp"), "BMP"));
    SetKeyboardPictureFolder(pictures);

    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const char *model : {"ECR 906F", "ECR 511T", "ECR 841/841R"}) {
        SCOPED_TRACE(model);
        TSoubory set;
        set.ModelName = model;
        set.ApplyModel();
        set.LoadDescriptions();
        set.ApplyModelKeyFunctions();
        set.BuildDefaultKeyboard();
        ASSERT_NE(set.Keyboard, nullptr);
        // 300 codes of four characters make 1200 characters, stored in file 15 as 15 numbered rows
        // of 80, each written as "n|text|".
        const std::string text = KeyCodeText(300);
        for (size_t at = 0; at < text.size(); at += 80)
            set.GetSoubor(15)->AddRow(-1, std::to_string(at / 80 + 1) + "|" + text.substr(at, 80) + "|");

        // Designs for the first coded keys, whatever their grid positions: read at 1, 5, 9 ...
        const auto code = [&text](int pos) { return text.substr(static_cast<size_t>(pos - 1), 4); };
        TKlavesaDesign &bon = AddStyledDesign(set, "BON", 0x00FFFF, 0);
        bon.Line1 = "Posun", bon.Line2 = "\xFA\xE8tenky", bon.Rule1 = true; // "účtenky"
        bon.PictureCode = 6, bon.PictureAlign = 0, bon.Align1 = bon.Align2 = 0;
        TKlavesaDesign &three = AddStyledDesign(set, code(1), 0x80FF80, 0);
        three.Line1 = "K\xE1va", three.Line2 = "velk\xE1", three.Line3 = "25 K\xE8"; // Káva velká 25 Kč
        three.Rule1 = three.Rule2 = true, three.Style1 = 2, three.Size1 = 2, three.Align3 = 2;
        AddStyledDesign(set, code(5), 0xFF8080, 0xFFFFFF).PictureCode = 1;
        TKlavesaDesign &small = AddStyledDesign(set, code(9), 0xC0C0C0, 0x0000FF);
        small.Line1 = "Nahoru", small.PictureCode = 7, small.PictureAlign = 2, small.Align1 = 0;
        TKlavesaDesign &big = AddStyledDesign(set, code(13), 0x0000FF, 0xFFFFFF);
        big.Line1 = "\x8ELU\x8DOU\xC8K\xDD", big.Line2 = "k\xF9\xF2", big.Size1 = 3,
        big.Style2 = 1; // ŽLUŤOUČKÝ kůň
        TKlavesaDesign &picture = AddStyledDesign(set, code(17), 0xFFFFFF, 0);
        picture.PictureCode = TKlavesaDesign::BitmapPicture, picture.PictureFile = "flag.bmp";
        // LoadPicture reads flag.bmp from the picture folder set above; the assert stops the pass
        // if it could not be read.
        picture.LoadPicture();
        ASSERT_NE(picture.Picture, nullptr);
        AddStyledDesign(set, code(21), 0xFFFFFF, 0).PictureCode = 4;
        AddStyledDesign(set, code(25), 0xFFFFFF, 0x008000).PictureCode = 8;

        // Two keys are selected so the highlight shows in the picture.
        set.Keyboard->Keys[4].Selected = set.Keyboard->Keys[5].Selected = true;
        // 96 dots per inch over 254 tenths of a millimetre per inch gives screen dots per tenth,
        // enlarged by a quarter.
        const double zoom = 96.0 / 254 * 1.25;
        QImage image(KeyboardPaintSize(*set.Keyboard, zoom), QImage::Format_RGB32);
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        image.fill(window);
        QPainter painter(&image);
        const auto drawn = KeyboardPainter::Paint(painter, set, 0, zoom);
        painter.end();
        EXPECT_GT(drawn.size(), 50u);
        int painted = 0;
        // Sampling every third dot in both directions takes about width x height / 9 dots; more
        // than a third of those must differ from the window colour.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                painted += image.pixelColor(x, y) != window;
        EXPECT_GT(painted, image.width() * image.height() / 9 / 3); // the keys cover much of it
        QString name = QString::fromLatin1(model).toLower();
        // Lower case, with '/' and ' ' turned into '-', so "ECR 841/841R" is saved as
        // keyboard-ecr-841-841r.png.
        name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(' '), QLatin1Char('-'));
        EXPECT_TRUE(image.save(folder + QStringLiteral("/keyboard-") + name + QStringLiteral(".png")));
    }
    // The picture folder is cleared so later tests do not find this one.
    SetKeyboardPictureFolder({});
}

} // namespace
