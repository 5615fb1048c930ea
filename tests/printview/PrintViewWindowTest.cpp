#include "printview/app/PrintViewWindow.h"

#include "printview/PrintMarkupParser.h"

#include "platform/CodePage.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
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
