/*
 * Tests the key design editor's static helpers and its binding to one TKlavesaDesign record. The
 * helpers covered are the size-entry mapping, the half-scale centred preview, the label and
 * letter-case texts, fitting a picture in its row, and the listing of the picture folder. Each
 * editor is built over a local design, and the test reads that design's fields right after calling
 * a setter, so every check shows exactly what one control writes. The picture tests save real
 * image files under the test program folder, point the keyboard picture folder at one of them and
 * set it back to empty at the end.
 */
#include "keyboardforms/KeyDesignEditor.h"
#include "keyboard/KeyboardPictureFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

namespace {

TEST(KeyDesignEditor, SizeEntriesRunFromSmallestToLargestWithCodeFourLast)
{
    // Entries are listed by stored code, with code 5 placed before code 4. So index 4 holds code 5
    // and index 5 holds code 4, and the loop checks the mapping in both directions.
    const int codes[] = {0, 1, 2, 3, 5, 4};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(KeyDesignEditor::SizeCodeOfIndex(index), codes[index]) << index;
        EXPECT_EQ(KeyDesignEditor::SizeIndexOfCode(codes[index]), index) << index;
    }
    EXPECT_EQ(KeyDesignEditor::SizeIndexOfCode(4), 5);
    EXPECT_EQ(KeyDesignEditor::SizeCodeOfIndex(4), 5);
    EXPECT_EQ(KeyDesignEditor::SizeIndexOfCode(17), 0); // damaged record: first entry
    // A negative index falls back to code 0, just as an unknown code falls back to the first
    // entry.
    EXPECT_EQ(KeyDesignEditor::SizeCodeOfIndex(-1), 0);
}

// Traced from the first case: the key 173x125 halves to 86x62 with integer division, which puts it
// at ((240-86)/2, (200-62)/2) = (77, 69). The preview height is h/2, here 125/2 = 62. The odd
// 241x201 group gives 77.5 and 69.5, which truncate to the same box.
TEST(KeyDesignEditor, PreviewIsHalfTheKeyCentredInTheGroup)
{
    struct Case {
        int width, height, h;
        QSize group;
        QRect box;
        int previewH;
    };
    const Case cases[] = {
        {173, 125, 125, {240, 200}, {77, 69, 86, 62}, 62},   // ECR 906F key
        {315, 128, 128, {240, 200}, {41, 68, 157, 64}, 64},  // double width
        {340, 340, 140, {240, 200}, {35, 15, 170, 170}, 70}, // 2 x 2 key
        {173, 125, 125, {241, 201}, {77, 69, 86, 62}, 62},   // odd group: integer halves
    };
    for (const Case &c : cases) {
        const auto p = KeyDesignEditor::PreviewFor(c.width, true, c.h, c.height, c.group);
        EXPECT_EQ(p.Box, c.box) << c.width << "x" << c.height;
        EXPECT_EQ(p.H, c.previewH);
        EXPECT_TRUE(p.Rounded);
    }
    // Rounded follows the second argument, so false gives square corners whatever the sizes are.
    EXPECT_FALSE(KeyDesignEditor::PreviewFor(128, false, 128, 128, {240, 200}).Rounded);
}

TEST(KeyDesignEditor, LabelsAndCaptionTexts)
{
    // Each '|' becomes one space, so every separator turns into a space between the label's parts.
    EXPECT_EQ(KeyDesignEditor::KeyLabel(QStringLiteral("-%|VKLAD")), QStringLiteral("-% VKLAD"));
    EXPECT_EQ(KeyDesignEditor::KeyLabel(QStringLiteral("a|b|c")), QStringLiteral("a b c"));
    // Every '~' is removed, including one at either end.
    EXPECT_EQ(KeyDesignEditor::WithoutTilde(QStringLiteral("~A~B~")), QStringLiteral("AB"));
    EXPECT_EQ(KeyDesignEditor::UpperCaseCz(QStringLiteral("žluťoučký kůň €5")),
              QStringLiteral("ŽLUŤOUČKÝ KŮŇ €5"));
    EXPECT_EQ(KeyDesignEditor::LowerCaseCz(QStringLiteral("ŽLUŤOUČKÝ KŮŇ")), QStringLiteral("žluťoučký kůň"));
    // Letters outside the code page stay as typed.
    EXPECT_EQ(KeyDesignEditor::UpperCaseCz(QStringLiteral("ɐж")), QStringLiteral("ɐж"));
}

// A fresh design and editor are built for every case. Size2, Style1 and Align1 therefore still
// being 0 shows that a setter wrote only its own field.
TEST(KeyDesignEditor, EveryControlChangesItsFieldOfTheDesign)
{
    struct Case {
        const char *what;
        std::function<void(KeyDesignEditor &)> act;
        std::function<bool(const TKlavesaDesign &)> check;
    };
    const Case cases[] = {
        {"line 2 text", [](auto &e) { e.SetLine(2, QStringLiteral("Káva")); },
         [](auto &d) { return d.Line2 == "K\xE1va"; }},
        {"line 3 text drops ~", [](auto &e) { e.SetLine(3, QStringLiteral("a~b")); },
         [](auto &d) { return d.Line3 == "ab"; }},
        {"size entry 4 stores code 5", [](auto &e) { e.SetSizeIndex(1, 4); },
         [](auto &d) { return d.Size1 == 5; }},
        {"size entry 5 stores code 4", [](auto &e) { e.SetSizeIndex(3, 5); },
         [](auto &d) { return d.Size3 == 4; }},
        {"style", [](auto &e) { e.SetStyle(2, 3); }, [](auto &d) { return d.Style2 == 3; }},
        {"alignment", [](auto &e) { e.SetAlign(3, 2); }, [](auto &d) { return d.Align3 == 2; }},
        {"rule 1", [](auto &e) { e.SetRule(1, true); }, [](auto &d) { return d.Rule1 && !d.Rule2; }},
        {"rule 2", [](auto &e) { e.SetRule(2, true); }, [](auto &d) { return d.Rule2 && !d.Rule1; }},
        {"arrow", [](auto &e) { e.SetPictureCode(6); }, [](auto &d) { return d.PictureCode == 6; }},
        {"picture alignment", [](auto &e) { e.SetPictureAlign(2); },
         [](auto &d) { return d.PictureAlign == 2; }},
        {"no picture picked", [](auto &e) { e.PickPicture({}); },
         [](auto &d) { return d.PictureCode == 0 && d.PictureFile.empty() && !d.Picture; }},
    };
    for (const Case &c : cases) {
        TKlavesaDesign design;
        KeyDesignEditor editor(design);
        c.act(editor);
        EXPECT_TRUE(c.check(design)) << c.what;
        // Nothing else changed.
        EXPECT_EQ(design.Size2, 0) << c.what;
        EXPECT_EQ(design.Style1, 0) << c.what;
        EXPECT_EQ(design.Align1, 0) << c.what;
    }
    // The getters read the design at the moment of the call: fields changed directly after the
    // editor was built come back through it.
    TKlavesaDesign design;
    KeyDesignEditor editor(design);
    editor.SetPictureCode(9);
    // The picture-alignment control is hidden for picture code 9 and shown for code 8.
    EXPECT_FALSE(editor.PictureAlignShown());
    editor.SetPictureCode(8);
    EXPECT_TRUE(editor.PictureAlignShown());
    design.Size2 = 4, design.Style3 = 1, design.Align1 = 2, design.Line1 = "\x8E";
    // Stored size code 4 reads back as entry 5, the reverse of the swap the setters make.
    EXPECT_EQ(editor.SizeIndex(2), 5);
    EXPECT_EQ(editor.Style(3), 1);
    EXPECT_EQ(editor.Align(1), 2);
    EXPECT_EQ(editor.Line(1), QStringLiteral("Ž"));
}

// The picture is scaled into the row's inner area, which is inset by 2 pixels. When height limits,
// the picture gets full height at the right edge: 40x20 becomes 52x26 at x = 2+196-52 = 146. When
// width limits, it gets full width centred vertically: 392x26 becomes 196x13 at y = 12+(26-13)/2 =
// 18. A zero-width picture gives an empty rectangle.
TEST(KeyDesignEditor, PicturesFitTheirRowKeepingTheirShape)
{
    struct Case {
        QSize picture;
        QRect expected;
    };
    const QRect row(0, 10, 200, 30); // inner 196 x 26 at (2, 12)
    const Case cases[] = {
        {{40, 20}, {146, 12, 52, 26}}, // 40:20 is relatively taller than 196:26
        {{13, 26}, {185, 12, 13, 26}}, // tall: full height at the right edge
        {{392, 26}, {2, 18, 196, 13}}, // wide: full width, centred vertically
        {{196, 26}, {2, 12, 196, 26}}, // the row's own shape
        {{0, 10}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FitPictureInRow(row, c.picture), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(KeyDesignEditor, PictureFolderListsReadableBitmapsInAnyLetterCaseSorted)
{
    const QString folder =
        QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("pictures-list/");
    // The folder is removed first, so files left by an earlier run cannot change the count.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("zebra.BMP"), "BMP"));
    ASSERT_TRUE(red.save(folder + QStringLiteral("Arrow.bmp"), "BMP"));
    ASSERT_TRUE(red.save(folder + QStringLiteral("photo.png"), "PNG"));
    QFile broken(folder + QStringLiteral("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM this is no picture");
    broken.close();

    // Only files ending in .bmp, in either letter case, are listed. The PNG file and the file with
    // a bitmap-like header that does not decode are skipped. The order ignores letter case, so
    // "Arrow" comes before "zebra".
    const auto pictures = LoadKeyPictures(folder);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].FileName, QStringLiteral("Arrow.bmp"));
    // The list text is the file name without its extension.
    EXPECT_EQ(pictures[0].ListText(), QStringLiteral("Arrow"));
    EXPECT_EQ(pictures[1].FileName, QStringLiteral("zebra.BMP"));
    EXPECT_EQ(pictures[1].Picture.size(), QSize(8, 4));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(LoadKeyPictures(folder + QStringLiteral("missing/")).empty());
}

TEST(KeyDesignEditor, PickingAPictureSetsTheBitmapEntryAndLoadsIt)
{
    const QString folder =
        QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("pictures-pick/");
    QDir().mkpath(folder);
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(folder + QStringLiteral("Sipka.bmp"), "BMP"));
    SetKeyboardPictureFolder(folder.toStdString());
    TKlavesaDesign design;
    KeyDesignEditor editor(design);
    // Picking a file sets picture code 9, stores the file name and loads the bitmap from the
    // configured folder.
    editor.PickPicture(QStringLiteral("Sipka.bmp"));
    EXPECT_EQ(design.PictureCode, 9);
    EXPECT_EQ(design.PictureFile, "Sipka.bmp");
    ASSERT_NE(design.Picture, nullptr);
    EXPECT_EQ(design.Picture->size(), QSize(6, 6));
    // An empty name clears both the code and the loaded picture.
    editor.PickPicture({});
    EXPECT_EQ(design.PictureCode, 0);
    EXPECT_EQ(design.Picture, nullptr);
    // Resetting the folder keeps later tests from reading pictures from this one.
    SetKeyboardPictureFolder({});
}

} // namespace
