/*
 * Checks KeyboardPrinter::Print and KeyboardPrintCommand::KlavTiskButtonClick. Print draws a
 * keyboard's base level within a page's printable rectangle and returns the geometry it used. It
 * is given the dpi and the width and height changes in tenths; key rectangles in the returned
 * geometry are relative to the printable area, so the checks add page.left() and page.top(). The
 * command runs the print dialog through a callback in place of exec and prints into the chosen PDF
 * file. CountingBracket records that automatic closure is suspended before the dialog and resumed
 * on each path these tests take. Each test holds CzechTexts for its lifetime.
 */
#include "keyboardforms/KeyboardPrinter.h"
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/KeyboardPrintCommand.h"
#include "keyboardforms/KeyColours.h"
#include "keyboardforms/KeyboardSets.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "model/files/TSoubory.h"
#include "records/closures/IClosureBracket.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QColor Paper(Qt::white);

using keyboard_test::AddDesign;
using keyboard_test::FromWin;
using keyboard_test::SetOf;

TEST(KeyboardPrinter, DrawsTheBaseLevelCentredWithFrameAndKeyFaces)
{
    const CzechTexts czech;
    auto set = SetOf("ECR 906F");
    AddDesign(*set, "1002", 0x123456);  // the first coded key (after the two feed keys), level 0
    AddDesign(*set, "11221", 0x00FF00); // a level-1 design is never printed
    set->Keyboard->Level = 1;
    // A page at 100 dpi with a printable area that starts 10 dots in.
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(Paper);
    const QRect page(10, 20, 1160, 760);
    QPainter painter(&image);
    // The page is 100 dpi in both directions and no size change is asked for.
    const auto g = KeyboardPrinter::Print(painter, page, 100, 100, *set, 0, 0);
    painter.end();
    // Print draws level 0 even though the keyboard is set to level 1, and leaves Level as it found
    // it.
    EXPECT_EQ(set->Keyboard->Level, 1); // the page keeps its level
    EXPECT_EQ(set->Keyboard->Keys[2].Code, "1002");
    // 2873 tenths x 100 / 254 = 1131.1, rounded to 1131; ox is then (1160 - 1131) / 2 = 14.
    EXPECT_EQ(g.Wp, 1131); // round(2873 x 100 / 254)
    EXPECT_EQ(g.ox, (1160 - 1131) / 2);

    // The frame runs round the printed area, in page coordinates moved by the printable area.
    const int left = page.left() + g.ox, top = page.top() + g.oy;
    // The frame is one dot wide on each edge: the first and last columns of the printed area are
    // black, and the dots just outside are still paper.
    EXPECT_EQ(image.pixelColor(left, top + g.Hp / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(left + g.Wp - 1, top + g.Hp / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(left + g.Wp / 2, top), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(left + g.Wp / 2, top - 1), Paper);
    EXPECT_EQ(image.pixelColor(left - 1, top + g.Hp / 2), Paper);
    EXPECT_EQ(image.pixelColor(left + g.Wp, top + g.Hp / 2), Paper);
    // Centred in the printable area: as much paper left of the frame as right of it (within a dot).
    EXPECT_LE(std::abs(g.ox - (page.width() - g.ox - g.Wp)), 1);

    // Key faces: the designed key and a key with its default look.
    const auto face = [&](int index) {
        // Samples a dot four in from the key's left edge at half its height, moved into image
        // coordinates by the printable area's origin.
        const KeyRectangle r = g.Keys[static_cast<size_t>(index)].Rect;
        return image.pixelColor(page.left() + r.Left + 4, page.top() + r.Top + (r.Bottom - r.Top) / 2);
    };
    // Index ties a printed key back to its position in Keyboard->Keys; for key 2 they match.
    EXPECT_EQ(g.Keys[2].Index, 2);
    EXPECT_EQ(face(2), FromWin(0x123456));
    // A key with no design is filled with its code's colour at level 0.
    EXPECT_EQ(face(20), FromWin(set->KeyFunctions.KeyCodeToColor(set->Keyboard->Keys[20].Code, 0)));
    // Whatever key 12 carries, the level-1 design's colour must not appear, as only level 0 is
    // printed.
    EXPECT_NE(face(12), FromWin(0x00FF00));
}

TEST(KeyboardPrinter, SquareKeysGetNoFrameAndChangesResizeThePrint)
{
    const CzechTexts czech;
    auto set = SetOf("ECR 511T");
    QImage image(1000, 700, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter painter(&image);
    // Here the page is the whole image, so page offsets are zero; the width is reduced by 500
    // tenths and the height enlarged by 200.
    const auto g = KeyboardPrinter::Print(painter, image.rect(), 100, 100, *set, -500, 200);
    painter.end();
    EXPECT_FALSE(g.Frame);
    // For this model W is 15 key widths of 128 and 14 gaps of 59.
    EXPECT_EQ(g.W, 15 * 128 + 14 * 59);
    // Changes apply in tenths before scaling: Wp is round((W - 500) x 100 / 254), and Hp is the
    // same with H + 200.
    EXPECT_EQ(g.Wp, static_cast<int>(std::nearbyint((g.W - 500) * 100 / 254.0)));
    EXPECT_EQ(g.Hp, static_cast<int>(std::nearbyint((g.H + 200) * 100 / 254.0)));
    // No frame line across the middle of the left edge (the cell there is empty paper or a key).
    EXPECT_NE(image.pixelColor(g.ox, g.oy + g.Hp / 2), QColor(Qt::black));
}

TEST(KeyboardPrinter, NoKeyboardPrintsNothing)
{
    const CzechTexts czech;
    TSoubory set;
    set.ModelName = "ECR 999";
    set.ApplyModel();
    set.BuildDefaultKeyboard();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter painter(&image);
    // This model builds no keyboard, so Print returns no keys and draws nothing, and the image
    // still equals plain paper.
    EXPECT_TRUE(KeyboardPrinter::Print(painter, image.rect(), 100, 100, set, 0, 0).Keys.empty());
    painter.end();
    QImage blank(image.size(), image.format());
    blank.fill(Paper);
    EXPECT_EQ(image, blank);
}

// Counts the bracket's calls.
class CountingBracket : public IClosureBracket {
public:
    int suspended = 0, resumed = 0;
    void SuspendAutoClosure() override { ++suspended; }
    void ResumeAutoClosure() override { ++resumed; }
    // Always reports communication as free and never busy, so only the suspend and resume counts
    // vary.
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
};

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so the %PDF check below fails rather than
    // the read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(KeyboardPrintCommand, PrintsOneLandscapePageIntoThePdfFileChosen)
{
    const CzechTexts czech;
    auto set = SetOf("ECR 906F");
    CountingBracket services;
    TTiskKlavesniceDialog dialog;
    ASSERT_TRUE(dialog.PrintsToPdf()); // no printer queue here
    ScriptedFileDialogs files;
    const QString pdf = QString::fromStdString(testing_env::ProgramDir()) + QStringLiteral("keyboard.pdf");
    QFile::remove(pdf);
    files.Choose(pdf);
    int shown = 0;
    const bool printed =
        KeyboardPrintCommand::KlavTiskButtonClick(services, set.get(), dialog, QFont(), [&](QDialog &d) {
            ++shown;
            EXPECT_EQ(services.suspended, 1);
            EXPECT_EQ(services.resumed, 0);
            d.show(); // activation fills the controls
            dialog.SirkaCombo->setCurrentIndex(1);
            dialog.SirkaEdit->setText(QStringLiteral("5"));
            dialog.OKButton->click();
            return d.result();
        });
    EXPECT_TRUE(printed);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(services.resumed, 1);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].save);

    const QByteArray bytes = ReadAll(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // A page object is "/Type /Page" followed by a line end or a space; these three counts leave
    // out "/Type /Pages", whose next character is 's'.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    // A MediaBox wider than it is high means a landscape page.
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble()); // landscape
    // pdfinfo and pdftoppm are used only when found on the path; without them these checks are
    // skipped.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {pdf});
        ASSERT_TRUE(info.waitForFinished(10000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // The PDF's title is the dialog's window title.
        EXPECT_TRUE(text.contains(QStringLiteral("Title:           ") + dialog.windowTitle()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << text.toStdString();
    }

    // A picture of the page for a look by eye.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty()) {
        const QString out = ScreenshotPath("keyboard-print-page");
        EXPECT_EQ(
            QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, out}),
            0);
        QImage page(out + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height());
    }
}

TEST(KeyboardPrintCommand, NothingWithoutKeyboardOrWhenCancelled)
{
    const CzechTexts czech;
    CountingBracket services;
    TTiskKlavesniceDialog dialog;
    int shown = 0;
    const auto cancel = [&](QDialog &) {
        ++shown;
        return int(QDialog::Rejected);
    };
    // With no file set, or one whose model builds no keyboard, the command returns false before
    // showing the dialog, so shown stays 0.
    EXPECT_FALSE(KeyboardPrintCommand::KlavTiskButtonClick(services, nullptr, dialog, QFont(), cancel));
    TSoubory noKeyboard;
    noKeyboard.ModelName = "ECR 999";
    EXPECT_FALSE(KeyboardPrintCommand::KlavTiskButtonClick(services, &noKeyboard, dialog, QFont(), cancel));
    EXPECT_EQ(shown, 0);
    auto set = SetOf("ECR 21T");
    EXPECT_FALSE(KeyboardPrintCommand::KlavTiskButtonClick(services, set.get(), dialog, QFont(), cancel));
    EXPECT_EQ(shown, 1);
    // Each of the three calls, the two that stop early included, suspends and resumes automatic
    // closure once.
    EXPECT_EQ(services.suspended, 3);
    EXPECT_EQ(services.resumed, 3);
}

TEST(KeyboardPrintCommand, AnUnwritableFileIsReportedNotPrinted)
{
    const CzechTexts czech;
    auto set = SetOf("ECR 21T");
    CountingBracket services;
    TTiskKlavesniceDialog dialog;
    ScriptedFileDialogs files;
    // A file in a folder that does not exist cannot be written. The command warns with the path in
    // the text, returns false and still resumes closure.
    files.Choose(QStringLiteral("/nonexistent-folder/sub/keyboard.pdf"));
    ScriptedMessages messages;
    const bool printed =
        KeyboardPrintCommand::KlavTiskButtonClick(services, set.get(), dialog, QFont(), [&](QDialog &d) {
            d.show();
            dialog.OKButton->click();
            return d.result();
        });
    EXPECT_FALSE(printed);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("/nonexistent-folder/sub/keyboard.pdf")))
        << messages.asked[0].text.toStdString();
    EXPECT_EQ(services.resumed, 1);
}

} // namespace
