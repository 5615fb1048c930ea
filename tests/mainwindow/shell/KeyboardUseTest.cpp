// A keyboard-only user in the main window: the desktop's keys of the file commands, the way
// out of the grid, F10 to the menus and a marked letter in every menu item, in each language.

#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/shell/MainMenus.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "widgets/Mnemonics.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLanguages[] = {12000, 27000, 39000, 51000};

// A main window with the PLU table of an ECR 904F set shown, in language base.
class KeyboardUse : public ::testing::Test {
protected:
    void Open(int base)
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form.reset();
        language.reset(); // the language before goes back before the next is put in
        language = std::make_unique<LanguageScope>(base);
        form = std::make_unique<TMainForm>();
        form->ApplyLanguage(base);
        form->resize(1100, 600);
        form->SetFileTreeUser(AllRights());
        auto set = ShopSet("ECR 904F");
        TSoubor *plu = set->GetSoubor(3);
        plu->ClearRows();
        plu->AddRow(-1, "1|101|CAJ|");
        plu->AddRow(-1, "2|102|KAVA|");
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        QApplication::setActiveWindow(form.get());
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))
            ->setCurrentItem(form->FileTree().FileNode(3));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        language.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    void PutCursor(int row, int column)
    {
        Grid()->setFocus();
        Grid()->setCurrentIndex(Grid()->model()->index(row, column));
        ASSERT_EQ(QApplication::focusWidget(), Grid());
    }
    bool FocusInGrid() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus == Grid() || Grid()->isAncestorOf(focus);
    }

    std::unique_ptr<LanguageScope> language;
    std::unique_ptr<TMainForm> form;
};

// New, Open, Save, Save As and Exit have the desktop's keys; no key means two things, and none
// takes a key the grid uses for itself.
TEST_F(KeyboardUse, FileCommandsHaveTheStandardKeysAndNoKeyIsTakenTwice)
{
    Open(27000);
    const std::map<std::string, QKeySequence> standard = {
        {"NovyMenu", MainMenus::StandardKey(QKeySequence::New, Qt::CTRL | Qt::Key_N)},
        {"OtevritMenu", MainMenus::StandardKey(QKeySequence::Open, Qt::CTRL | Qt::Key_O)},
        {"UlozitMenu", MainMenus::StandardKey(QKeySequence::Save, Qt::CTRL | Qt::Key_S)},
        {"UlozitJakoMenu", MainMenus::StandardKey(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"KonecMenu", MainMenus::StandardKey(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q)},
        {"PopisMenu", QKeySequence(Qt::Key_F1)},
        {"TiskMenu", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"CopyMenu", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"PasteMenu", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    };
    for (const auto &[name, key] : standard) {
        ASSERT_NE(Action(name.c_str()), nullptr) << name;
        EXPECT_FALSE(key.isEmpty()) << name;
        EXPECT_EQ(Action(name.c_str())->shortcut(), key) << name;
    }
    // Every key the window's actions and shortcuts answer, and who answers it.
    std::map<QKeySequence, std::vector<std::string>> owners;
    for (QAction *action : form->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            owners[key].push_back(action->objectName().toStdString());
    for (QShortcut *shortcut : form->findChildren<QShortcut *>())
        for (const QKeySequence &key : shortcut->keys())
            owners[key].push_back(shortcut->objectName().toStdString());
    for (const auto &[key, names] : owners)
        EXPECT_EQ(names.size(), 1u) << key.toString().toStdString() << ": " << testing::PrintToString(names);
    // The grid's own keys: cell editing, the row keys and the moves to the first and last row.
    const QKeySequence gridKeys[] = {
        QKeySequence(Qt::Key_Delete),
        QKeySequence(Qt::Key_Insert),
        QKeySequence(Qt::Key_F2),
        QKeySequence(Qt::Key_Return),
        QKeySequence(Qt::CTRL | Qt::Key_PageUp),
        QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown),
        QKeySequence(Qt::CTRL | Qt::Key_Tab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
    };
    for (const QKeySequence &key : gridKeys)
        EXPECT_FALSE(owners.contains(key)) << key.toString().toStdString();

    // The key works with the focus in the grid: the set is saved where it was opened from.
    QTemporaryDir folder;
    form->OpenSet()->FileName = folder.filePath(QStringLiteral("shop.zfd")).toStdString();
    PutCursor(0, 1);
    QSignalSpy saved(Action("UlozitMenu"), &QAction::triggered);
    QTest::keyClick(Grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("shop.zfd"))));
}

// Tab moves from cell to cell; Ctrl+Tab, Ctrl+Shift+Tab, Tab on the last cell and Shift+Tab on
// the first lead out of the grid to the controls beside it.
TEST_F(KeyboardUse, TheGridHasAWayOutForTheKeyboard)
{
    Open(12000);
    const int lastRow = Grid()->model()->rowCount() - 1;
    const int lastColumn = Grid()->model()->columnCount() - 1;
    struct Case {
        const char *name;
        int row, column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool staysInGrid;
    };
    const Case cases[] = {
        {"Tab moves to the next cell", 0, 0, Qt::Key_Tab, Qt::NoModifier, true},
        {"Shift+Tab inside the grid moves back a cell", 0, 1, Qt::Key_Backtab, Qt::ShiftModifier, true},
        {"Ctrl+Tab leaves", 0, 1, Qt::Key_Tab, Qt::ControlModifier, false},
        {"Ctrl+Shift+Tab leaves backwards", 0, 1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         false},
        {"Tab on the last cell leaves", lastRow, lastColumn, Qt::Key_Tab, Qt::NoModifier, false},
        {"Shift+Tab on the first cell leaves backwards", 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PutCursor(c.row, c.column);
        QTest::keyClick(Grid(), c.key, c.modifiers);
        EXPECT_EQ(FocusInGrid(), c.staysInGrid);
        if (!c.staysInGrid) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->window(), form.get()) << "the focus stays in the window";
        }
    }
    PutCursor(0, 0);
    QTest::keyClick(Grid(), Qt::Key_Tab);
    EXPECT_EQ(Grid()->currentIndex().column(), 1) << "Tab inside the grid still moves the cell";

    // Typing opens the cell's editor; Ctrl+Tab leaves from there too, and the typed value stays.
    PutCursor(0, 1);
    QTest::keyClick(Grid(), Qt::Key_X, Qt::NoModifier);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor != nullptr && Grid()->isAncestorOf(editor)) << "typing opens the editor";
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(FocusInGrid());
    EXPECT_EQ(Grid()->model()->index(0, 1).data().toString().toUpper(), QStringLiteral("X"));
}

// F10 opens the first menu from anywhere in the window, the grid too.
TEST_F(KeyboardUse, F10ReachesTheMenuBar)
{
    Open(27000);
    PutCursor(0, 1);
    QTest::keyClick(Grid(), Qt::Key_F10);
    QMenuBar *bar = form->menuBar();
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction(), bar->actions().front());
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Every item of every menu, in each language: its text as the table writes it, one letter of it
// marked, no letter twice in a menu; the bar's titles likewise.
TEST_F(KeyboardUse, EveryMenuItemHasALetterOfItsOwnInEachLanguage)
{
    for (int base : kLanguages) {
        SCOPED_TRACE(base);
        Open(base);
        std::vector<std::pair<std::string, QList<QAction *>>> menus{{"menu bar", form->menuBar()->actions()}};
        for (QMenu *menu : form->findChildren<QMenu *>())
            menus.emplace_back(menu->objectName().toStdString(), menu->actions());
        size_t marked = 0;
        for (const auto &[name, actions] : menus) {
            std::set<QChar> letters;
            std::vector<const QAction *> unmarked;
            for (const QAction *action : actions) {
                if (action->isSeparator() || action->text().isEmpty())
                    continue;
                const QChar letter = widgets::MnemonicOf(action->text());
                if (letter.isNull()) {
                    if (action->isVisible())
                        unmarked.push_back(action);
                    continue;
                }
                EXPECT_TRUE(letters.insert(letter).second)
                    << name << ": " << action->text().toStdString() << " takes a letter taken before";
                ++marked;
            }
            // A shown item goes without a letter only where the menu has more items than its
            // texts have letters: every letter of it is another item's.
            for (const QAction *action : unmarked) {
                for (QChar c : action->text()) {
                    if (c.isLetterOrNumber()) {
                        EXPECT_TRUE(letters.contains(c.toCaseFolded()))
                            << name << ": " << action->text().toStdString() << " could have "
                            << QString(c).toStdString();
                    }
                }
            }
        }
        EXPECT_GE(marked, 60u);
        // The texts stay as written: only the mark is added.
        for (const widgets::TextBinding &binding : MainMenus::LanguageTexts().controls) {
            const QAction *action = Action(binding.objectName);
            if (action == nullptr)
                continue;
            QString expected = widgets::LookUpText(binding.caption);
            if (binding.ellipsis)
                expected += QStringLiteral("...");
            EXPECT_EQ(widgets::WithoutMnemonic(action->text()).toStdString(), expected.toStdString())
                << binding.objectName;
        }
    }
}

// The start page shows when it has the focus (the keys scroll it): a frame in the highlight
// colour around it, gone when the focus moves on to the tree.
TEST(StartPage, ShowsAFocusFrameWhileItHasTheFocus)
{
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    LanguageScope language(12000);
    TMainForm form;
    form.ApplyLanguage(12000);
    form.resize(1024, 738);
    form.show();
    QApplication::setActiveWindow(&form);
    auto *start = form.findChild<QWidget *>(QStringLiteral("HelpScrollBox"));
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    ASSERT_TRUE(start != nullptr && tree != nullptr);
    ASSERT_TRUE(start->isVisible());
    const QColor highlight = start->palette().color(QPalette::Highlight);
    const auto edge = [start] {
        const QImage picture = start->grab().toImage();
        return picture.pixelColor(0, picture.height() / 2);
    };
    start->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(start->hasFocus());
    EXPECT_EQ(edge(), highlight);
    tree->setFocus(Qt::TabFocusReason);
    EXPECT_NE(edge(), highlight);
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
}

} // namespace
