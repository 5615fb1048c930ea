/*
 * Tests TKlavesaDesignDialog, the editor for a key's look: three text lines with size, style and
 * alignment, two rules, key and text colours, and a built-in picture or a bitmap file shown in a
 * scaled preview. ScriptedColours replaces the colour dialog so that colour picks can be scripted
 * and counted. The ShownDialog fixture fills a design, calls SetKey, shows the dialog and flushes
 * painting, so each test starts from a painted preview. Each control test acts on one widget and
 * then checks both the Design() field and a rise in PreviewPaintCount. The picture tests point the
 * keyboard picture folder at a fresh folder and reset it to empty at the end.
 */
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboard/KeyboardPictureFolder.h"
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/KeyColours.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "widgets/Mnemonics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <deque>
#include <functional>

namespace {

using keyboard_test::FromWin;

// Answers the colour dialog from a script and counts the questions.
class ScriptedColours : public KeyColorChooser {
public:
    // Queued replies, one per question; a nullopt entry, like an empty queue, acts as a cancelled
    // dialog.
    std::deque<std::optional<WinColor>> answers;
    // The starting colour passed with each question, kept so tests can see which colour the dialog
    // opened on.
    std::vector<WinColor> asked;
    std::optional<WinColor> Choose(QWidget *, WinColor initial) override
    {
        asked.push_back(initial);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A picture folder with two bitmaps in mixed letter case and one broken file.
QString PictureFolder()
{
    // The folder is wiped first, so files left by an earlier run cannot change the list count.
    const QString folder =
        QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("Klavesy-dialog/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QImage wide(60, 20, QImage::Format_RGB32);
    wide.fill(QColor(0, 128, 0));
    // The temporary painter is destroyed at the end of this statement, which finishes the painting
    // before the image is saved; the rest of the image stays green, the colour checked in the
    // preview later.
    QPainter(&wide).fillRect(0, 0, 30, 10, QColor(255, 200, 0));
    // The upper-case extension checks that listing ignores letter case, while PictureFile later
    // keeps the name exactly as on disk.
    EXPECT_TRUE(wide.save(folder + QStringLiteral("Vlajka.BMP"), "BMP"));
    QImage tall(10, 40, QImage::Format_RGB32);
    tall.fill(QColor(200, 0, 0));
    EXPECT_TRUE(tall.save(folder + QStringLiteral("kava.bmp"), "BMP"));
    // A file named like a bitmap but with other content; the list is expected to show only the two
    // readable pictures.
    QFile broken(folder + QStringLiteral("rozbity.bmp"));
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    return folder;
}

void FlushPaint()
{
    // Delivers pending update and paint events, so PreviewPaintCount reflects the changes made
    // just before.
    QCoreApplication::processEvents();
}

// A dialog shown with a key: a design with size code 4 on line 1 and white text on blue.
struct ShownDialog {
    CzechTexts czech;
    TKlavesaDesignDialog dialog;
    // Ownership passes to the dialog in the constructor; the fixture keeps this raw pointer to
    // queue answers and read the questions.
    ScriptedColours *colours = new ScriptedColours;

    ShownDialog()
    {
        dialog.SetColorChooser(std::unique_ptr<KeyColorChooser>(colours));
        TKlavesaDesign &d = dialog.Design();
        d.Line1 = "-%";
        d.Line2 = "VKLAD";
        // Size code 4 appears as combo index 5, and index 4 stores code 5, so these two entries
        // are swapped between code and position.
        d.Size1 = 4;
        d.Size2 = 1;
        d.Style2 = 2;
        d.Align1 = d.Align2 = 1;
        d.KeyColor = 0xFF0000;
        d.TextColor = 0xFFFFFF;
        d.PictureCode = 6;
        d.PictureAlign = 2;
        dialog.SetKey(QStringLiteral("-%|VKLAD"), 173, true, 125, 125);
        dialog.show();
        // Making the dialog the active window lets the focus moves in the picture-list tests take
        // effect.
        QApplication::setActiveWindow(&dialog);
        FlushPaint();
    }
};

TEST(TKlavesaDesignDialog, SetKeyShowsTheKeyAndItsDesign)
{
    ShownDialog s;
    TKlavesaDesignDialog &dialog = s.dialog;
    EXPECT_EQ(dialog.KlavesaLabel->text(), QStringLiteral("-% VKLAD"));
    EXPECT_EQ(dialog.KlavesaPaint->size(), QSize(86, 62));
    const QSize group = dialog.UkazkaGroup->size();
    // The preview is centred inside the sample group box.
    EXPECT_EQ(dialog.KlavesaPaint->pos(), QPoint((group.width() - 86) / 2, (group.height() - 62) / 2));
    EXPECT_EQ(dialog.PreviewH(), 62);
    EXPECT_TRUE(dialog.PreviewRounded());
    EXPECT_EQ(dialog.RadekEdit[0]->text(), QStringLiteral("-%"));
    EXPECT_EQ(dialog.RadekEdit[1]->text(), QStringLiteral("VKLAD"));
    EXPECT_EQ(dialog.VelikostCombo[0]->currentIndex(), 5); // size code 4: the largest
    EXPECT_EQ(dialog.VelikostCombo[1]->currentIndex(), 1);
    EXPECT_EQ(dialog.TypCombo[1]->currentIndex(), 2);
    EXPECT_EQ(dialog.ZarovCombo[0]->currentIndex(), 1);
    EXPECT_EQ(dialog.GrafikaCombo->currentIndex(), 6);
    EXPECT_EQ(dialog.GrafikaZarovCombo->currentIndex(), 2);
    EXPECT_TRUE(dialog.GrafikaZarovCombo->isVisible());
    EXPECT_GT(dialog.PreviewPaintCount(), 0);
    // Filling the controls changed nothing.
    EXPECT_EQ(dialog.Design().Size1, 4);
    EXPECT_EQ(dialog.Design().Line2, "VKLAD");
    // The preview draws the key face in its colour.
    const QImage preview = dialog.KlavesaPaint->grab().toImage();
    // A pixel at mid-height near the left edge lies outside any text and shows the key colour.
    EXPECT_EQ(preview.pixelColor(4, 31), FromWin(0xFF0000));
}

TEST(TKlavesaDesignDialog, EveryControlChangesTheDesignAndRepaints)
{
    struct Case {
        const char *what;
        std::function<void(TKlavesaDesignDialog &, ScriptedColours &)> act;
        std::function<bool(const TKlavesaDesign &)> check;
    };
    // setCurrentIndex alone never emits activated, which Qt sends only for a user choice, so
    // emitting it stands in for the user picking the entry.
    const auto choose = [](QComboBox *combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    const Case cases[] = {
        {"line 1 edit", [](auto &d, auto &) { d.RadekEdit[0]->setText(QStringLiteral("Káva")); },
         [](auto &x) { return x.Line1 == "K\xE1va"; }},
        {"line 3 edit swallows ~", [](auto &d, auto &) { d.RadekEdit[2]->setText(QStringLiteral("a~b")); },
         [](auto &x) { return x.Line3 == "ab"; }},
        {"size entry 4 stores 5", [&](auto &d, auto &) { choose(d.VelikostCombo[1], 4); },
         [](auto &x) { return x.Size2 == 5; }},
        {"size entry 5 stores 4", [&](auto &d, auto &) { choose(d.VelikostCombo[2], 5); },
         [](auto &x) { return x.Size3 == 4; }},
        {"style", [&](auto &d, auto &) { choose(d.TypCombo[0], 1); }, [](auto &x) { return x.Style1 == 1; }},
        {"alignment", [&](auto &d, auto &) { choose(d.ZarovCombo[2], 2); },
         [](auto &x) { return x.Align3 == 2; }},
        {"rule 1", [](auto &d, auto &) { d.Radek1Check->click(); }, [](auto &x) { return x.Rule1; }},
        {"rule 2", [](auto &d, auto &) { d.Radek2Check->click(); }, [](auto &x) { return x.Rule2; }},
        {"picture", [&](auto &d, auto &) { choose(d.GrafikaCombo, 1); },
         [](auto &x) { return x.PictureCode == 1; }},
        {"picture alignment", [&](auto &d, auto &) { choose(d.GrafikaZarovCombo, 0); },
         [](auto &x) { return x.PictureAlign == 0; }},
        {"text colour",
         [](auto &d, auto &c) {
             c.answers.push_back(0x00FF00);
             d.BarvaPismaButton->click();
         },
         [](auto &x) { return x.TextColor == 0x00FF00 && x.KeyColor == 0xFF0000; }},
        {"key colour",
         [](auto &d, auto &c) {
             c.answers.push_back(0x0000FF);
             d.BarvaKlavButton->click();
         },
         [](auto &x) { return x.KeyColor == 0x0000FF && x.TextColor == 0xFFFFFF; }},
    };
    // A fresh fixture per case makes every change start from the same design and a fresh paint
    // count.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShownDialog s;
        // The baseline count, taken after the fixture's own paint, against which the repaint is
        // checked.
        const int painted = s.dialog.PreviewPaintCount();
        c.act(s.dialog, *s.colours);
        FlushPaint();
        EXPECT_TRUE(c.check(s.dialog.Design()));
        EXPECT_GT(s.dialog.PreviewPaintCount(), painted);
    }
}

TEST(TKlavesaDesignDialog, CancelledColourDialogChangesNothing)
{
    ShownDialog s;
    // No answer is queued, so Choose returns nullopt, as a cancelled dialog would.
    s.dialog.BarvaKlavButton->click();
    ASSERT_EQ(s.colours->asked.size(), 1u);
    EXPECT_EQ(s.colours->asked[0], 0xFF0000); // opened on the key colour
    EXPECT_EQ(s.dialog.Design().KeyColor, 0xFF0000);
}

TEST(TKlavesaDesignDialog, BitmapEntryHidesThePictureAlignment)
{
    ShownDialog s;
    // Entry 9 is the picture-from-file choice, the last of the ten picture entries.
    s.dialog.GrafikaCombo->setCurrentIndex(9);
    emit s.dialog.GrafikaCombo->activated(9);
    EXPECT_FALSE(s.dialog.GrafikaZarovLabel->isVisible());
    EXPECT_FALSE(s.dialog.GrafikaZarovCombo->isVisible());
    // Without a picked file: code 9, no picture, and the preview shows a bare key face.
    EXPECT_EQ(s.dialog.Design().PictureCode, 9);
    EXPECT_EQ(s.dialog.Design().Picture, nullptr);
    const QImage preview = s.dialog.KlavesaPaint->grab().toImage();
    // Every pixel more than 4 pixels inside the edge must be the key colour, which means no text
    // or picture is drawn.
    for (int y = 4; y < preview.height() - 4; ++y)
        for (int x = 4; x < preview.width() - 4; ++x)
            ASSERT_EQ(preview.pixelColor(x, y), FromWin(0xFF0000)) << x << "," << y;
    s.dialog.GrafikaCombo->setCurrentIndex(8);
    emit s.dialog.GrafikaCombo->activated(8);
    EXPECT_TRUE(s.dialog.GrafikaZarovLabel->isVisible());
}

// Sends a press followed by a release at the item's centre in viewport coordinates, holding the
// left button only during the press, as a real click does.
void ReleaseOn(QListWidget *list, int row)
{
    QWidget *viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

TEST(TKlavesaDesignDialog, PictureListShowsTheFolderAndPickingSetsTheBitmap)
{
    SetKeyboardPictureFolder(PictureFolder().toStdString());
    ShownDialog s;
    TKlavesaDesignDialog &dialog = s.dialog;
    dialog.LoadBitmapList();
    QListWidget *list = dialog.BitmapListBox;
    // The list has only the two readable pictures, shown without extensions. Plain byte order
    // would put Vlajka first, so the expected order does not follow it.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("kava"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Vlajka"));
    EXPECT_FALSE(list->isVisible());

    dialog.BitmapButton->click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list);
    // Each list row is expected to be 30 pixels high.
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 30);
    const QImage shot = dialog.grab().toImage();
    EXPECT_TRUE(shot.save(ScreenshotPath("key-design-dialog-pictures.png")));

    // Releasing on the second row picks the file, closes the list, switches to picture code 9 and
    // hides the picture alignment.
    ReleaseOn(list, 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialog.Design().PictureFile, "Vlajka.BMP");
    EXPECT_EQ(dialog.Design().PictureCode, 9);
    ASSERT_NE(dialog.Design().Picture, nullptr);
    EXPECT_EQ(dialog.GrafikaCombo->currentIndex(), 9);
    EXPECT_FALSE(dialog.GrafikaZarovCombo->isVisible());
    FlushPaint();
    // The picture fills the preview's width: its green shows in the middle.
    const QImage preview = dialog.KlavesaPaint->grab().toImage();
    // The middle of the 86 by 62 preview falls in the green part of the scaled picture.
    EXPECT_EQ(preview.pixelColor(60, 31), QColor(0, 128, 0));
    EXPECT_TRUE(dialog.grab().toImage().save(ScreenshotPath("key-design-dialog.png")));

    // Reloading empties the list first.
    dialog.LoadBitmapList();
    EXPECT_EQ(list->count(), 2);
    // Resets the shared folder setting, so later tests do not read this test's pictures.
    SetKeyboardPictureFolder({});
}

TEST(TKlavesaDesignDialog, PictureListHidesWhenFocusLeavesExceptToItsButton)
{
    SetKeyboardPictureFolder(PictureFolder().toStdString());
    ShownDialog s;
    TKlavesaDesignDialog &dialog = s.dialog;
    dialog.LoadBitmapList();
    QListWidget *list = dialog.BitmapListBox;

    dialog.BitmapButton->click();
    ASSERT_TRUE(list->isVisible());
    dialog.BitmapButton->setFocus();
    EXPECT_TRUE(list->isVisible()); // the button toggles it itself
    dialog.BitmapButton->click();
    EXPECT_FALSE(list->isVisible());

    dialog.BitmapButton->click();
    ASSERT_TRUE(list->isVisible());
    // Moving focus to any other control closes the list.
    dialog.RadekEdit[0]->setFocus();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialog.Design().PictureCode, 6); // leaving picks nothing
    SetKeyboardPictureFolder({});
}

TEST(TKlavesaDesignDialog, CaseButtonsUseTheCzechTable)
{
    ShownDialog s;
    // The case buttons act on every line: the unchanged second line is converted too, and the
    // third line's edit shows the new text.
    s.dialog.RadekEdit[0]->setText(QStringLiteral("žluťoučký"));
    s.dialog.RadekEdit[2]->setText(QStringLiteral("kůň"));
    s.dialog.KapitalkyButton->click();
    EXPECT_EQ(s.dialog.Design().Line1, "\x8ELU\x8DOU\xC8K\xDD");
    EXPECT_EQ(s.dialog.Design().Line2, "VKLAD");
    EXPECT_EQ(s.dialog.RadekEdit[2]->text(), QStringLiteral("KŮŇ"));
    s.dialog.MaleButton->click();
    EXPECT_EQ(s.dialog.Design().Line1, "\x9Elu\x9Dou\xE8k\xFD");
    EXPECT_EQ(s.dialog.Design().Line2, "vklad");
    EXPECT_EQ(s.dialog.Design().Line3, "k\xF9\xF2");
}

TEST(TKlavesaDesignDialog, OkHandsTheDesignBackAndStornoLeavesTheCallersDesign)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Storno");
        CzechTexts czech;
        TKlavesaDesignDialog dialog;
        // The caller's way: copy in, show, copy back on OK.
        TKlavesaDesign stored;
        stored.Name = "1002";
        stored.Line1 = "PLU2";
        stored.KeyColor = 0xFFFFFF;
        // Assign copies the stored design in; the Name field survives the edits because no control
        // changes it.
        dialog.Design().Assign(stored);
        dialog.SetKey(QStringLiteral("PLU2"), 173, true, 125, 125);
        dialog.show();
        dialog.RadekEdit[0]->setText(QStringLiteral("Chléb"));
        dialog.Radek1Check->click();
        (ok ? dialog.OKButton : dialog.StornoButton)->click();
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (dialog.result() == QDialog::Accepted)
            stored.Assign(dialog.Design());
        EXPECT_EQ(stored.Name, "1002");
        // Split after the escape so the following "b" is not read as another hex digit of it.
        EXPECT_EQ(stored.Line1, ok ? "Chl\xE9"
                                     "b"
                                   : "PLU2");
        EXPECT_EQ(stored.Rule1, ok);
    }
}

TEST(TKlavesaDesignDialog, TextsAndControls)
{
    CzechTexts czech;
    TKlavesaDesignDialog dialog;
    // An empty result means every control named in the language texts exists in the dialog.
    EXPECT_TRUE(widgets::MissingControls(dialog, TKlavesaDesignDialog::LanguageTexts()).empty());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Design klávesy"));
    EXPECT_EQ(dialog.VelikostCombo[2]->count(), 6);
    EXPECT_EQ(dialog.VelikostCombo[2]->itemText(4), QStringLiteral("velmi velké"));
    EXPECT_EQ(dialog.GrafikaCombo->count(), 10);
    EXPECT_EQ(dialog.GrafikaCombo->itemText(9), QStringLiteral("obrázek ze souboru"));
    // The title carries a mnemonic marker, which is stripped before the text is compared.
    EXPECT_EQ(widgets::WithoutMnemonic(dialog.UkazkaGroup->title()), QStringLiteral("Ukázka"));
}

} // namespace
