// The main window of the program with every page installed, as a keyboard or mouse user meets
// it on a small screen and at 200 %: every control of the tool bar and of each page's tool rows
// whole inside the window, and a name for every control.

#include "link/TNastaveni.h"
#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "recordsforms/ProgramWindow.h"
#include "recordsforms/RecordsLanguageWindows.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "recordsforms/textpages/TextPageInstaller.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "widgets/AccessibleNames.h"
#include "widgets/LanguageRules.h"
#include "widgets/LanguageWindows.h"
#include "widgets/QtTranslations.h"
#include "widgets/WindowWidths.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Screen {
    const char *name;
    QSize window; // the screen in device-independent pixels, less the window manager's title
};

// 1024 x 768, and 1440 x 900 at 200 % (720 x 450 device-independent pixels).
constexpr Screen kScreens[] = {{"1024x768", {1024, 738}}, {"1440x900@200%", {720, 420}}};
constexpr int kLanguages[] = {12000, 27000, 39000, 51000};

// The scroll area a page of the main window sits in, in the page host; null for a control
// outside the pages.
QScrollArea *PageScrollOf(const QWidget &widget)
{
    for (QWidget *p = widget.parentWidget(); p != nullptr; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p);
            scroll != nullptr && scroll->parentWidget() != nullptr &&
            scroll->parentWidget()->objectName() == QLatin1String("PageHost"))
            return scroll;
    return nullptr;
}

// A control inside a scrolled area of its page (a grid, the key canvas) is reached by scrolling
// (focus scrolls it into view). The page's own scroll area is not such an area: a page's tool
// rows wrap to its width.
bool InScrolledArea(const QWidget &widget, const QWidget &top)
{
    const QScrollArea *page = PageScrollOf(widget);
    for (const QWidget *p = widget.parentWidget(); p != nullptr && p != &top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) != nullptr && p != page)
            return true;
    return false;
}

// The shown controls below root that a user clicks: buttons and combo boxes.
std::vector<QWidget *> ShownControls(QWidget &root, const QWidget &window)
{
    std::vector<QWidget *> controls;
    for (QWidget *child : root.findChildren<QWidget *>()) {
        if (!child->isVisible() || InScrolledArea(*child, window))
            continue;
        if (qobject_cast<QAbstractButton *>(child) != nullptr || qobject_cast<QComboBox *>(child) != nullptr)
            controls.push_back(child);
    }
    return controls;
}

// Names of the controls that are not whole inside the window: cut by a parent, beyond the
// window's edge or covered by another control.
std::vector<std::string> CutControls(QWidget &root, QWidget &window, const std::string &where)
{
    std::vector<std::string> cut;
    for (QWidget *control : ShownControls(root, window)) {
        // A page larger than the room beside the tree scrolls: its control is whole once the
        // page is scrolled to it.
        if (QScrollArea *page = PageScrollOf(*control))
            page->ensureWidgetVisible(control, 0, 0);
        const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        const bool whole =
            control->visibleRegion() == QRegion(control->rect()) && window.rect().contains(inWindow);
        if (!whole)
            cut.push_back(where + ": " + control->objectName().toStdString() + " " +
                          control->metaObject()->className());
    }
    return cut;
}

// Every page node of the tree: the files and the pages of the fixed groups, not the online
// windows.
std::vector<QTreeWidgetItem *> PageNodes(QTreeWidget &tree)
{
    const QString online = platform::ToQ(LoadLangString(67));
    std::vector<QTreeWidgetItem *> nodes;
    for (int g = 0; g < tree.topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree.topLevelItem(g);
        if (group->text(0) == online)
            continue;
        for (int i = 0; i < group->childCount(); ++i)
            nodes.push_back(group->child(i));
    }
    return nodes;
}

// Runs check on the program's window with every page, in each language, with the set of the
// most pages and with the surgery set (for the surgery pages).
void ForEachLanguageAndSet(const std::function<void(TMainForm &form, const char *model, int base)> &check)
{
    for (const char *model : {"ECR 904F", "ECR 22T/24T"})
        for (int base : kLanguages) {
            SCOPED_TRACE(std::string(model) + " " + std::to_string(base));
            LanguageScope language(base);
            ProgramWindow program;
            program.form.ApplyLanguage(base);
            check(program.form, model, base);
        }
}

class ToolRowsReach : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
};

TEST_P(ToolRowsReach, EveryToolControlIsWholeInsideTheWindowInEachLanguage)
{
    const Screen screen = GetParam();
    ForEachLanguageAndSet([&](TMainForm &form, const char *model, int) {
        form.resize(screen.window);
        form.SetOpenSet(ShopSet(model));
        form.BuildFileTree();
        form.show();
        QApplication::processEvents();
        // The window keeps to the screen: nothing of it is pushed beyond the edge.
        EXPECT_LE(form.width(), screen.window.width());
        EXPECT_LE(form.height(), screen.window.height());

        auto *toolPanel = form.findChild<QFrame *>(QStringLiteral("MainToolPanel"));
        ASSERT_NE(toolPanel, nullptr);
        std::vector<std::string> cut = CutControls(*toolPanel, form, "tool bar");
        EXPECT_GE(ShownControls(*toolPanel, form).size(), 8u);

        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        auto *page = form.findChild<QWidget *>(QStringLiteral("TablePage"));
        ASSERT_NE(page, nullptr);
        int pages = 0;
        for (QTreeWidgetItem *node : PageNodes(*tree)) {
            tree->setCurrentItem(node);
            QApplication::processEvents();
            const std::vector<std::string> onPage = CutControls(*page, form, node->text(0).toStdString());
            cut.insert(cut.end(), onPage.begin(), onPage.end());
            ++pages;
        }
        EXPECT_GE(pages, 20);
        EXPECT_EQ(cut, std::vector<std::string>{}) << screen.name;
    });
}

// The room of the tree and the window while the pages are shown one after another, on the
// screen the test runs on: CTest runs this case on 1024 x 768 and on 1920 x 1080 at 200 %
// (QT_SCALE_FACTOR=2), too. A page larger than the room beside the tree scrolls; it neither
// narrows the tree nor grows the window's frame past the screen's usable area.
TEST(PageRoomOnScreen, NoPageNarrowsTheTreeOrGrowsTheWindow)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::string> faults;
    ForEachLanguageAndSet([&](TMainForm &form, const char *model, int base) {
        form.show();
        QApplication::processEvents();
        // The whole screen, the window manager's frame included.
        const QMargins frame(form.geometry().left() - form.frameGeometry().left(),
                             form.geometry().top() - form.frameGeometry().top(),
                             form.frameGeometry().right() - form.geometry().right(),
                             form.frameGeometry().bottom() - form.geometry().bottom());
        form.setGeometry(available.marginsRemoved(frame));
        QApplication::processEvents();
        form.SetOpenSet(ShopSet(model));
        form.BuildFileTree();
        QApplication::processEvents();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        ASSERT_NE(tree, nullptr);
        // The width the names of the tree need, as far as a quarter of the screen allows:
        // the file numbers and the German names stay readable.
        int widest = 0;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            widest = std::max(widest, widgets::TreeItemWidth(*tree, **it));
        const int usable = std::min(widest, available.width() / 4);
        const int treeWidth = tree->width();
        EXPECT_GE(treeWidth, usable);
        size_t pages = 0;
        for (QTreeWidgetItem *node : PageNodes(*tree)) {
            tree->setCurrentItem(node);
            QApplication::processEvents();
            const std::string where = std::to_string(base) + " " + node->text(0).toStdString() + ": ";
            if (tree->width() != treeWidth)
                faults.push_back(where + "tree " + std::to_string(treeWidth) + " -> " +
                                 std::to_string(tree->width()));
            const QRect frame = form.frameGeometry();
            if (!available.contains(frame))
                faults.push_back(where + "window " + std::to_string(frame.width()) + "x" +
                                 std::to_string(frame.height()));
            ++pages;
        }
        EXPECT_GE(pages, 20u);
        // A user who drags the splitter or narrows the window keeps a readable tree.
        EXPECT_GE(tree->minimumWidth(), usable);
    });
    std::string list;
    for (const std::string &fault : faults)
        list += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " pages on " << available.width() << "x"
                                << available.height() << ":" << list;
}

// Every focusable control of every window and of every page of the main window has a name a
// screen reader announces: its caption, its label (buddy) or a name from the language table.
// The link windows first of all: the register and the connection window.
TEST(AccessibleNames, EveryFocusableControlOfTheNamedWindowsHasAName)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    // What lacks a name in any of the four languages.
    std::map<std::string, std::set<std::string>> unnamed;
    for (int base : kLanguages) {
        SCOPED_TRACE(base);
        LanguageScope language(base);
        ProgramWindow program;
        size_t windows = 0;
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            if (!entry.create)
                continue;
            const std::unique_ptr<QWidget> window = entry.create();
            const widgets::LanguageRuleSet rules = widgets::LanguageRules(base);
            widgets::ApplyWindowTexts(*window, entry.texts());
            widgets::ApplyShownControls(*window, rules);
            if (entry.rules)
                entry.rules(*window, rules);
            for (const std::string &control : widgets::UnnamedControls(*window))
                unnamed[entry.className].insert(control + " in " + std::to_string(base));
            unnamed[entry.className];
            ++windows;
        }
        EXPECT_GE(windows, 60u);

        TMainForm &form = program.form;
        form.ApplyLanguage(base);
        form.resize(1024, 738);
        form.SetOpenSet(ShopSet("ECR 904F"));
        form.BuildFileTree();
        form.show();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        for (QTreeWidgetItem *node : PageNodes(*tree)) {
            tree->setCurrentItem(node);
            QApplication::processEvents();
            for (const std::string &control : widgets::UnnamedControls(form))
                unnamed["main window"].insert(control);
        }
        // Each page whole, also the controls it shows only in some state (the lists of a model
        // with more P-registers, the history of the system information).
        auto *host = form.findChild<QStackedWidget *>(QStringLiteral("PageHost"));
        ASSERT_NE(host, nullptr);
        size_t pages = 0;
        for (int i = 0; i < host->count(); ++i) {
            auto *scroll = qobject_cast<QScrollArea *>(host->widget(i));
            ASSERT_NE(scroll, nullptr);
            QWidget &page = *scroll->widget();
            for (const std::string &control :
                 widgets::UnnamedControls(page, widgets::ControlsWalked::ShownOrHidden))
                unnamed["page " + page.objectName().toStdString()].insert(control + " in " +
                                                                          std::to_string(base));
            ++pages;
        }
        EXPECT_GE(pages, 20u);
    }
    std::string list;
    for (const auto &[window, controls] : unnamed) {
        for (const std::string &control : controls)
            list += "\n  " + window + ": " + control;
    }
    EXPECT_TRUE(list.empty()) << "without a name:" << list;
    EXPECT_TRUE(unnamed.contains("TPokladnaDialog") && unnamed.contains("TPripojeniDialog"));
}

// The file tree takes the width its names need, up to a third of the window, and a name it
// still cuts shows whole as its tool tip; a small dialog is at least as wide as its title.
TEST(WindowWidths, TreeNamesAndDialogTitlesShowWhole)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    for (int base : kLanguages) {
        SCOPED_TRACE(base);
        LanguageScope language(base);
        ProgramWindow program;
        TMainForm &form = program.form;
        form.ApplyLanguage(base);
        form.resize(1024, 738);
        form.show();
        QApplication::processEvents();
        form.SetOpenSet(ShopSet("ECR 904F"));
        form.BuildFileTree();
        QApplication::processEvents();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        tree->expandAll();
        int widest = 0;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            widest = std::max(widest, widgets::TreeItemWidth(*tree, **it));
        EXPECT_GE(tree->width(), std::min(widest, 1024 / 3 - 20)) << "the tree widens to its names";
        EXPECT_LE(tree->width(), 1024 / 3 + 1) << "at most a third of the window";
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if (widgets::TreeItemWidth(*tree, **it) > tree->viewport()->width()) {
                EXPECT_EQ((*it)->toolTip(0), (*it)->text(0)) << "a cut name shows whole as its tool tip";
            }
        }

        size_t dialogs = 0;
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            if (!entry.create || entry.texts().caption == 0)
                continue;
            const std::unique_ptr<QWidget> window = entry.create();
            if (qobject_cast<QDialog *>(window.get()) == nullptr)
                continue;
            widgets::ApplyWindowTexts(*window, entry.texts());
            window->show();
            QApplication::processEvents();
            const int needed =
                std::min(widgets::TitleBarWidth(window->windowTitle()), window->maximumWidth());
            EXPECT_GE(window->width(), needed)
                << entry.className << ": " << window->windowTitle().toStdString();
            window->hide();
            ++dialogs;
        }
        EXPECT_GE(dialogs, 30u);
    }
}

// What an English, German or Slovak user reads in every window of the language list and on
// every page of the main window, with the set of the most pages and the surgery set open: no
// Czech text under English and German, and no Czech or English text under Slovak and German
// where the language has a text of its own. Data of the set are not texts of the program.
TEST(UserLanguage, NoWindowOrPageShowsAnotherLanguagesText)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    std::set<std::string> foreign;
    for (int base : {27000, 51000, 39000}) {
        SCOPED_TRACE(base);
        // A first start in the language: the default connection is named in it (it is data
        // afterwards, kept in the settings).
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        LanguageScope language(base);
        ProgramWindow program;
        size_t windows = 0;
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            for (const std::string &text : widgets::UntranslatedTexts(entry, *tables, base))
                foreign.insert(text);
            ++windows;
        }
        EXPECT_GE(windows, 60u);

        TMainForm &form = program.form;
        form.ApplyLanguage(base);
        form.resize(1024, 738);
        form.show();
        size_t pages = 0;
        for (const char *model : {"ECR 904F", "ECR 22T/24T"}) {
            form.SetOpenSet(ShopSet(model));
            form.BuildFileTree();
            auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
            tree->expandAll();
            for (QTreeWidgetItem *node : PageNodes(*tree)) {
                tree->setCurrentItem(node);
                QApplication::processEvents();
                for (const std::string &text : widgets::ForeignTexts(form, *tables, base))
                    foreign.insert("main window in " + std::to_string(base) + ": " + text);
                ++pages;
            }
        }
        EXPECT_GE(pages, 40u);
    }
    std::string list;
    for (const std::string &text : foreign)
        list += "\n  " + text;
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " texts in another language:" << list;
}

// The windows that once spoke Czech in every language, in English and German: the register
// window, the accounting page of the settings, the closure list and the surgery page. Each
// speaks the language, and leaves a picture for a person to look at (on an X server the whole
// screen with the window manager's frame): build/screenshots/language_<window>_<en|de>.png.
TEST(UserLanguage, TheWindowsThatSpokeCzechSpeakTheLanguage)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    for (int base : {27000, 51000}) {
        SCOPED_TRACE(base);
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        LanguageScope language(base);
        // Qt's own texts in the language, as the program puts them.
        widgets::QtTranslations::Follow(base);
        ProgramWindow program;
        const std::string suffix = base == 27000 ? "en" : "de";
        auto shoot = [&](QWidget &window, const std::string &name, const std::vector<std::string> &ownNames = {}) {
            window.show();
            window.raise();
            window.activateWindow();
            for (int i = 0; i < 20; ++i) {
                QApplication::processEvents();
                QThread::msleep(25);
            }
            const bool onScreen = QGuiApplication::platformName() != QLatin1String("offscreen");
            const QPixmap picture = onScreen ? window.screen()->grabWindow(0) : window.grab();
            const std::string file = "language_" + name + "_" + suffix + ".png";
            EXPECT_TRUE(picture.save(ScreenshotPath(file.c_str()))) << file;
            EXPECT_EQ(widgets::ForeignTexts(window, *tables, base, ownNames), std::vector<std::string>{}) << name;
        };
        auto built = [&](const char *className) {
            for (const widgets::LanguageWindow &entry : widgets::LanguageWindows())
                if (entry.className == className) {
                    std::unique_ptr<QWidget> window = entry.create();
                    widgets::ApplyWindowTexts(*window, entry.texts());
                    if (entry.rules)
                        entry.rules(*window, widgets::LanguageRules(base));
                    return window;
                }
            ADD_FAILURE() << className << " is not in the language list";
            return std::unique_ptr<QWidget>(new QWidget);
        };

        const std::unique_ptr<QWidget> registerWindow = built("TPokladnaDialog");
        shoot(*registerWindow, "register");
        registerWindow->hide();

        const std::unique_ptr<QWidget> settings = built("TNastaveniDialog");
        auto *pages = settings->findChild<QTabWidget *>(QStringLiteral("PageControl"));
        QWidget *money = settings->findChild<QWidget *>(QStringLiteral("MoneySheet"));
        ASSERT_TRUE(pages != nullptr && money != nullptr);
        pages->setTabVisible(pages->indexOf(money), true);
        pages->setCurrentWidget(money);
        shoot(*settings, "accounting", {"JazykCombo"});
        settings->hide();

        const std::unique_ptr<QWidget> closures = built("TUzaverkyDialog");
        shoot(*closures, "closures");
        closures->hide();

        TMainForm &form = program.form;
        form.ApplyLanguage(base);
        form.resize(1024, 738);
        form.SetOpenSet(ShopSet("ECR 22T/24T"));
        form.BuildFileTree();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        const QString surgery = platform::ToQ(LoadLangString(1035));
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItem *page : PageNodes(*tree))
            if (page->parent() && page->parent()->text(0) == surgery && node == nullptr)
                node = page;
        ASSERT_NE(node, nullptr) << "no surgery page";
        tree->setCurrentItem(node);
        shoot(form, "surgery");
        form.hide();
    }
    widgets::QtTranslations::Follow(12000);
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolRowsReach, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen> &info) {
                             return info.index == 0 ? std::string("Small") : std::string("DoubleScale");
                         });

} // namespace
