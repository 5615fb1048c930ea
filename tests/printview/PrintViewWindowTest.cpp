#include "printview/app/PrintViewWindow.h"

#include "printview/PrintMarkupParser.h"

#include "platform/CodePage.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>

using namespace printview;

namespace {

std::unique_ptr<PrintLayout> LayoutOf(const std::string &utf8Markup)
{
    static const QtTextMeasure measure(FontFamilyFor(QString()));
    return std::make_unique<PrintLayout>(PrintMarkupParser::Parse(platform::FromQ(QString::fromUtf8(utf8Markup))),
                                         measure);
}

std::string ThreePages()
{
    std::string m = "TSKS1[Tři strany][TB0W100[CCW100]PF[[#PP/#PT]]";
    for (int i = 0; i < 3; ++i)
        m += std::string(i ? "[PN" : "[") + "[strana " + std::to_string(i + 1) + "]]";
    return m + "]";
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(PrintViewWindow, TitlePagesAndNavigation)
{
    PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"));
    window.show();
    window.Preview()->updatePreview();
    Settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tři strany"));
    EXPECT_EQ(window.PageCount(), 3);
    EXPECT_EQ(window.CurrentPage(), 1);
    window.NextPageAction()->trigger();
    window.NextPageAction()->trigger();
    EXPECT_EQ(window.CurrentPage(), 3);
    window.NextPageAction()->trigger();
    EXPECT_EQ(window.CurrentPage(), 3) << "no page after the last";
    window.PreviousPageAction()->trigger();
    EXPECT_EQ(window.CurrentPage(), 2);
}

// Save as PDF: the file dialog is answered by the test; the PDF holds every page. A file that
// cannot be written gives a warning and no file.
TEST(PrintViewWindow, SaveAsPdf)
{
    QTemporaryDir dir;
    PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"));
    QString suggested;
    QString answer = QDir(dir.path()).filePath(QStringLiteral("vystup.pdf"));
    window.SetSaveFileChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return answer;
    });
    ScriptedMessages messages;
    window.SavePdfAction()->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Tři strany.pdf")));
    EXPECT_TRUE(messages.asked.empty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {answer});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Pages:           3")));

    answer = QDir(dir.path()).filePath(QStringLiteral("chybi/vystup.pdf"));
    window.SavePdfAction()->trigger();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("vystup.pdf")));
    EXPECT_FALSE(QFile::exists(answer));

    // Cancelled: nothing happens.
    answer.clear();
    window.SavePdfAction()->trigger();
    EXPECT_EQ(messages.asked.size(), 1u);
}

namespace {

QImage Grab(const PrintDocument &doc)
{
    const QtTextMeasure measure(FontFamilyFor(platform::ToQ(doc.fontName)));
    PrintViewWindow window(std::make_unique<PrintLayout>(doc, measure), platform::ToQ(doc.title));
    window.show();
    window.Preview()->updatePreview();
    Settle();
    return window.grab().toImage();
}

int DarkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    return dark;
}

} // namespace

// The previews of the four kinds of print a user looks at most, saved into the build folder
// for a look by eye; each shows more ink than the preview of an empty print.
TEST(PrintViewWindow, ScreenshotsOfTypicalPrints)
{
    const QString out = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    const int blank = DarkPixels(Grab(PrintMarkupParser::Parse("TSKS1")));
    const char *samples[] = {"journal-whole", "table-print-ph", "label-sheet", "closure-hourly"};
    for (const char *name : samples) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(VITM_SAMPLES_DIR "/%1.txt").arg(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QImage image = Grab(PrintMarkupParser::Parse(file.readAll().toStdString()));
        ASSERT_TRUE(image.save(QStringLiteral("%1/printview-%2.png").arg(out, QString::fromLatin1(name))));
        EXPECT_GT(DarkPixels(image), blank + 100) << "the page shows its text";
    }
}

// Opening a file that cannot be read: a warning naming it, and no window.
TEST(PrintViewWindow, UnreadableFileGivesAWarningAndNoWindow)
{
    QTemporaryDir dir;
    ScriptedMessages messages;
    EXPECT_EQ(PrintViewWindow::Open(QDir(dir.path()).filePath(QStringLiteral("tisk.tmp"))), nullptr);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("tisk.tmp")));

    const QString path = QDir(dir.path()).filePath(QStringLiteral("ok.tmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TSKS1[N\xe1hled]");
    file.close();
    const auto window = PrintViewWindow::Open(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Náhled"));
    EXPECT_EQ(messages.asked.size(), 1u);
}
