#include "printview/app/PrintViewWindow.h"

#include "printview/PrintMarkupParser.h"

#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/ScriptedMessages.h"
#include "widgets/FileDialog.h"
#include "widgets/LanguageRules.h"
#include "widgets/QtTranslations.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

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

namespace {

QStringList ToolTexts(const PrintViewWindow &window)
{
    QStringList texts;
    for (const QAction *action : window.ToolBar()->actions())
        if (!action->isSeparator() && !action->text().isEmpty())
            texts << action->text();
    for (const QLabel *label : window.ToolBar()->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Stores a language the way the program does, and forgets it when the test ends.
class StoredLanguage {
public:
    explicit StoredLanguage(int stored) { platform::Registry("Ver2").WriteInteger("Jazyk", stored); }
    ~StoredLanguage() { platform::Registry("Ver2").DeleteValue("Jazyk"); }
};

} // namespace

// The viewer speaks the language the program stored: the texts of its tool bar, its page
// counter, its messages and the dates of its prints. Its table has every text in all four.
TEST(PrintViewWindow, SpeaksTheLanguageTheProgramStored)
{
    EXPECT_EQ(ViewerTexts::Incomplete(), QStringList());
    EXPECT_GE(ViewerTexts::Names().size(), 15);
    struct Case {
        int stored; // registry value "Jazyk"
        int base;
        QStringList tools;
        const char *date; // 14 December 2026 in the language's short form
        const char *cannotRead;
    };
    const Case cases[] = {
        {5000,
         widgets::kCzechBase,
         {QStringLiteral("Tisk…"), QStringLiteral("Uložit jako PDF…"), QStringLiteral("První"),
          QStringLiteral("Předchozí"), QStringLiteral("Další"), QStringLiteral("Poslední"),
          QStringLiteral("Zvětšit"), QStringLiteral("Zmenšit"), QStringLiteral("Celá strana"),
          QStringLiteral("Na šířku"), QStringLiteral("Strana 1 z 3")},
         "14.12.26",
         "Nemohu přečíst tiskový soubor"},
        {15000,
         widgets::kSlovakBase,
         {QStringLiteral("Tlač…"), QStringLiteral("Uložiť ako PDF…"), QStringLiteral("Prvá"),
          QStringLiteral("Predchádzajúca"), QStringLiteral("Ďalšia"), QStringLiteral("Posledná"),
          QStringLiteral("Zväčšiť"), QStringLiteral("Zmenšiť"), QStringLiteral("Celá strana"),
          QStringLiteral("Na šírku"), QStringLiteral("Strana 1 z 3")},
         "14. 12. 2026",
         "Nemôžem prečítať tlačový súbor"},
        {10000,
         widgets::kEnglishBase,
         {QStringLiteral("Print…"), QStringLiteral("Save as PDF…"), QStringLiteral("First"),
          QStringLiteral("Previous"), QStringLiteral("Next"), QStringLiteral("Last"),
          QStringLiteral("Zoom in"), QStringLiteral("Zoom out"), QStringLiteral("Whole page"),
          QStringLiteral("Fit width"), QStringLiteral("Page 1 of 3")},
         "14/12/2026",
         "Cannot read the print file"},
        {20000,
         widgets::kGermanBase,
         {QStringLiteral("Drucken…"), QStringLiteral("Als PDF speichern…"), QStringLiteral("Erste"),
          QStringLiteral("Vorherige"), QStringLiteral("Nächste"), QStringLiteral("Letzte"),
          QStringLiteral("Vergrößern"), QStringLiteral("Verkleinern"), QStringLiteral("Ganze Seite"),
          QStringLiteral("Seitenbreite"), QStringLiteral("Seite 1 von 3")},
         "14.12.26",
         "Die Druckdatei"},
    };
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const StoredLanguage stored(c.stored);
        const ViewerTexts texts = ViewerTexts::Stored();
        EXPECT_EQ(texts.Base(), c.base);

        PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"), texts);
        window.show();
        window.Preview()->updatePreview();
        Settle();
        EXPECT_EQ(ToolTexts(window), c.tools);
        EXPECT_FALSE(window.windowIcon().isNull());

        static const QtTextMeasure measure(FontFamilyFor(QString()));
        const PrintLayout dated(PrintMarkupParser::Parse("TSKS1[TB0W100[CCW100]PF[[#DT #TM]][[x]]]"), measure,
                                now, texts.Locale());
        EXPECT_NE(dated.Dump().find(std::string(" ") + c.date + " 09:30\n"), std::string::npos)
            << dated.Dump();

        ScriptedMessages messages;
        QTemporaryDir dir;
        EXPECT_EQ(PrintViewWindow::Open(QDir(dir.path()).filePath(QStringLiteral("tisk.tmp")), texts),
                  nullptr);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_TRUE(messages.asked[0].text.startsWith(QString::fromUtf8(c.cannotRead)))
            << messages.asked[0].text.toStdString();
    }
    // No language chosen yet: the program's first language.
    EXPECT_EQ(ViewerTexts::Stored().Base(), widgets::kCzechBase);
}

// Qt's own save dialog speaks the language too, where Qt's catalogue of it is installed
// (qt6-translations-l10n), and opens in the documents folder with the print's title proposed.
TEST(PrintViewWindow, SavePdfDialogInTheProgramsLanguage)
{
    if (!widgets::QtTranslations::Follow(widgets::kCzechBase))
        GTEST_SKIP() << "Qt's Czech catalogue is not installed";
    // A user with a documents folder (the test's home has none of its own).
    ASSERT_TRUE(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"),
                           ViewerTexts(widgets::kCzechBase));
    QString title, accept, cancel, proposed, folder;
    QTimer::singleShot(200, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        const auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        accept = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)->text()
                                                         : buttons->buttons().value(0)->text();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        proposed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTimer::singleShot(5000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    window.SavePdfAction()->trigger();
    widgets::QtTranslations::Follow(widgets::kEnglishBase);
    EXPECT_EQ(title, QStringLiteral("Uložit jako PDF"));
    EXPECT_EQ(accept.remove(QLatin1Char('&')), QStringLiteral("Uložit"));
    EXPECT_EQ(cancel.remove(QLatin1Char('&')), QStringLiteral("Zrušit"));
    EXPECT_EQ(proposed, QStringLiteral("Tři strany.pdf"));
    const QString documents = QDir(platform::PathToQ(widgets::DocumentsFolder())).absolutePath();
    EXPECT_TRUE(documents.endsWith(QStringLiteral("/Documents"))) << documents.toStdString();
    EXPECT_EQ(folder.toStdString(), documents.toStdString());
}

// A keyboard user: Tab from the pages reaches every button of the tool bar, Escape closes.
TEST(PrintViewWindow, ToolBarByTabAndEscapeCloses)
{
    PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"),
                           ViewerTexts(widgets::kEnglishBase));
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    Settle();
    window.Preview()->setFocus(Qt::OtherFocusReason);
    Settle();
    QSet<QWidget *> reached;
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        reached.insert(QApplication::focusWidget());
    }
    int buttons = 0;
    for (QToolButton *button : window.ToolBar()->findChildren<QToolButton *>()) {
        if (!button->isVisible() || button->defaultAction() == nullptr)
            continue;
        ++buttons;
        EXPECT_TRUE(reached.contains(button)) << button->text().toStdString();
    }
    EXPECT_EQ(buttons, 10);

    ASSERT_TRUE(window.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &window, &escape);
    EXPECT_FALSE(window.isVisible());

    // Ctrl+W closes it too, as it closes a document window, wherever the focus is.
    window.show();
    QApplication::setActiveWindow(&window);
    Settle();
    window.Preview()->setFocus(Qt::OtherFocusReason);
    Settle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_W,
                    Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

// The page shows when it has the keys (arrows and Page Up/Down scroll it): a frame in the
// highlight colour around it, gone when Tab moves on to the tool bar.
TEST(PrintViewWindow, ThePageShowsAFocusFrameWhileItHasTheFocus)
{
    PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"),
                           ViewerTexts(widgets::kEnglishBase));
    window.show();
    QApplication::setActiveWindow(&window);
    Settle();
    window.Preview()->setFocus(Qt::TabFocusReason);
    Settle();
    auto *page = qobject_cast<QGraphicsView *>(QApplication::focusWidget());
    ASSERT_NE(page, nullptr) << "the page takes the focus";
    const QColor highlight = page->palette().color(QPalette::Highlight);
    const auto edge = [page] {
        const QImage picture = page->grab().toImage();
        return picture.pixelColor(0, picture.height() / 2);
    };
    EXPECT_EQ(edge(), highlight);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(page, &tab);
    ASSERT_NE(QApplication::focusWidget(), page);
    EXPECT_NE(edge(), highlight);
}

namespace {

// The part of widget that shows, in global coordinates.
QRect GlobalRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

// The viewer on the screen it opens on: CTest runs this case on 1024 x 768, and at 200 %
// (QT_SCALE_FACTOR=2) on 2880 x 1800 and on 1440 x 900. The window with its frame and every
// control lie within the usable area, in English and in German (the longest texts). Where the
// screen has room for the whole tool bar, every button of it shows; where it has not, the tool
// bar's extension button shows the rest.
TEST(PrintViewWindowOnScreen, EveryControlLiesInsideTheUsableArea)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(std::to_string(available.width()) + "x" + std::to_string(available.height()));
    for (int base : {widgets::kEnglishBase, widgets::kGermanBase}) {
        SCOPED_TRACE(base);
        PrintViewWindow window(LayoutOf(ThreePages()), QStringLiteral("Tři strany"), ViewerTexts(base));
        window.show();
        window.Preview()->updatePreview();
        Settle();
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << window.frameGeometry().height() << " high at " << window.frameGeometry().y();
        const QRect inside = GlobalRect(window);

        std::vector<QWidget *> controls{window.Preview()};
        for (QWidget *child : window.findChildren<QWidget *>())
            if (child->isVisible() &&
                (qobject_cast<QAbstractButton *>(child) || qobject_cast<QLabel *>(child)))
                controls.push_back(child);
        for (const QWidget *control : controls) {
            EXPECT_TRUE(inside.contains(GlobalRect(*control)) && available.contains(GlobalRect(*control)))
                << control->metaObject()->className() << " " << control->objectName().toStdString() << " "
                << control->property("text").toString().toStdString();
        }

        QToolBar *bar = window.ToolBar();
        const int frameWidth = window.frameGeometry().width() - window.width();
        const bool room = bar->sizeHint().width() + frameWidth <= available.width();
        const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        int buttons = 0;
        for (QAction *action : bar->actions()) {
            const QWidget *button = bar->widgetForAction(action);
            if (action->isSeparator() || button == nullptr)
                continue;
            ++buttons;
            const bool shown = button->isVisible() && inside.contains(GlobalRect(*button));
            const bool behindExtension = !room && extension != nullptr && extension->isVisible();
            EXPECT_TRUE(shown || behindExtension)
                << action->text().toStdString() << (room ? ": the screen has room for it" : "");
        }
        EXPECT_EQ(buttons, 11);
    }
}
