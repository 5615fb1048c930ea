/*
 * Drives the table editing of the main window offscreen, in English, through real key and mouse
 * events. It covers the cell editor and its keys, the empty row for new records, Escape, refused
 * values, key filters, the clipboard, find, sort, PLU generation, tool buttons mirroring their
 * actions, the clerk options dialog, header dragging, hint panels and screenshots. Each test gets
 * a fresh TMainForm showing PLU file 3 with three records and an unmodified set. Key sends the
 * shortcut override first, as QtGui does. AnswerDialog queues a zero-delay timer that fills the
 * next modal dialog once its event loop runs.
 */
#include "link/TNastaveni.h"
#include "mainwindow/CellHintPanels.h"
#include "mainwindow/EditDialogs.h"
#include "mainwindow/OptionDialogs.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/FileTreeBuilder.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/AllRights.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "widgets/FileDialog.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest> // qt_sendShortcutOverrideEvent: QtGui's own dispatch of a key to the shortcuts
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// An English main window, offscreen, with the PLU table of an ECR 904F set shown.
class TableEditing : public ::testing::Test {
protected:
    // The member scope is built before SetUp and released only after TearDown, so the whole test
    // runs under base 27000.
    LanguageScope m_language{27000};
    void SetUp() override
    {
        // Any settings file left by an earlier run is deleted before the window is built; TearDown
        // deletes it again.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        auto set = ShopSet("ECR 904F");
        TSoubor *plu = set->GetSoubor(3);
        plu->ClearRows();
        // The row text is cells joined by '|'. Cell 1 is the code and cell 2 the name, which Cp
        // converts from UTF-8 to the register's code page. The caret in the third name is a bold
        // mark that the sort ignores.
        plu->AddRow(-1, "1|101|" + Cp("ČAJ NA CESTU") + "|");
        plu->AddRow(-1, "2|102|KAVA|");
        plu->AddRow(-1, "3|103|^ASTRA|");
        form = std::make_unique<TMainForm>();
        form->resize(1100, 600);
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        // Popup menus are stored in `popup` instead of being run. A right click or the sort button
        // then returns at once, and the test can inspect the menu.
        form->SetMenuPopupForTesting([this](QMenu *menu, const QPoint &) { popup = menu; });
        form->show();
        // Making the form the active window lets its shortcuts receive the keys that Key sends.
        QApplication::setActiveWindow(form.get());
        // Selecting node 3 in the file tree shows the PLU table in the grid.
        form->FileTree().FileTreeChange(form->FileTree().FileNode(3));
        QApplication::processEvents();
        // Loading and showing the set may mark it modified. Clearing the flag lets each test see
        // only its own changes.
        form->OpenSet()->Modified = false;
    }
    void TearDown() override
    {
        // The window goes before the settings file is removed, so the next test starts without
        // one.
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    TSoubor &Plu() const { return *form->GetSoubor(3); }
    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    // The open cell editor (null when no cell is being edited).
    QLineEdit *Editor() const { return form->TableEditor().Edit.CellEditor(); }
    // The editor widget can exist while hidden; a cell counts as being edited only while the
    // editor is visible.
    bool Editing() const { return Editor() != nullptr && Editor()->isVisible(); }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // Takes 1-based grid coordinates. Select(1, 2) becomes model index (0, 1): the name of the
    // first record, which is cell 2. Focus goes to the grid so that the following keys reach it.
    void Select(int gridRow, int gridColumn)
    {
        const auto *model = Grid()->model();
        // PLU: column 0 is the vertical header, so the model's column c is grid column c+1.
        Grid()->setCurrentIndex(model->index(gridRow - 1, gridColumn - 1));
        Grid()->setFocus();
    }
    // Returns the same 1-based grid coordinates, so model index (2, 1) reads as (3, 2).
    std::pair<int, int> Cursor() const
    {
        const QModelIndex index = Grid()->currentIndex();
        return {index.row() + 1, index.column() + 1};
    }
    // As a real key: the window's shortcuts first (unless the focused control takes the key for
    // itself), then the key press.
    static void Key(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A true result means a shortcut or the focused control's override consumed the key, so no
        // key press follows.
        if (qt_sendShortcutOverrideEvent(target, 0, key, mods, text))
            return;
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
    }
    void Type(QWidget *target, const char *utf8)
    {
        // Each character goes as key code 0 carrying only its text, so "Č" arrives the way a typed
        // character would.
        for (QChar c : QString::fromUtf8(utf8))
            Key(target, 0, QString(c));
    }
    // Answers the next modal dialog of type D.
    template <typename D> void AnswerDialog(std::function<void(D &)> fill)
    {
        // The zero-delay timer fires inside the modal loop of the dialog the command opens next.
        // It therefore has to be queued before that command is called. If the active modal widget
        // is not a D, fill is not called.
        QTimer::singleShot(0, [fill] {
            if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget()))
                fill(*dialog);
        });
    }

    std::unique_ptr<TMainForm> form;
    QMenu *popup = nullptr;
};

TEST_F(TableEditing, TypingOverACellEnterStaysTabAdvancesArrowsLeaveAtTheEnds)
{
    ASSERT_EQ(form->ShownFile(), &Plu());
    // Typing a printable key on the grid opens the editor with that character already in it.
    Select(1, 2);
    Type(Grid(), "X");
    ASSERT_TRUE(Editing());
    Type(Editor(), "Y");
    // Every keystroke is written to the record at once, before the editor closes.
    EXPECT_EQ(Plu().Row(0).GetCell(2), "XY") << "stored while typing";
    EXPECT_TRUE(form->OpenSet()->Modified);
    // The bold command is enabled only while the editor is open over a text cell.
    EXPECT_TRUE(Action("TucneMenu")->isEnabled());
    Key(Editor(), Qt::Key_Return);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Cursor(), std::make_pair(1, 2)) << "Enter stays";

    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    Key(Editor(), Qt::Key_Tab);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Cursor(), std::make_pair(1, 3)) << "Tab goes to the next cell";

    // This is the model's column count, so Select(1, last) reaches model column last - 1, the
    // rightmost cell of the row.
    const int last = Grid()->model()->columnCount();
    Select(1, last);
    Key(Grid(), Qt::Key_F2);
    Key(Editor(), Qt::Key_Tab);
    // Tab from the rightmost column wraps: (1, last) goes to (2, 1).
    EXPECT_EQ(Cursor(), std::make_pair(2, 1)) << "from the last column to the next row's first column";

    // Right leaves only from the end of the text with nothing selected; Left only from 0.
    Select(2, 2);
    Key(Grid(), Qt::Key_F2);
    // F2 selects the whole text. The first Right only collapses the selection to the end, and the
    // second one leaves the cell.
    Key(Editor(), Qt::Key_Right); // the whole text was selected: the caret moves
    EXPECT_TRUE(Editing());
    Key(Editor(), Qt::Key_Right);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Cursor(), std::make_pair(2, 3));
    Key(Grid(), Qt::Key_F2);
    // With the caret at 0, Left leaves to the previous column instead of moving the caret.
    Editor()->setCursorPosition(0);
    Key(Editor(), Qt::Key_Left);
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));
    Key(Grid(), Qt::Key_F2);
    Key(Editor(), Qt::Key_Down);
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
}

// The grid keeps one empty row below the records: typing there (or F2 and typing) makes the
// record, an editor left unchanged makes none, and an empty table offers that row too.
TEST_F(TableEditing, TheEmptyRowBelowTheRecordsTakesANewRecord)
{
    Plu().ClearRows();
    form->ShowFile();
    // Even with no records the model reports one row, the one to type into.
    ASSERT_EQ(Grid()->model()->rowCount(), 1) << "an empty table shows one row to type into";
    EXPECT_EQ(Plu().RowCount(), 0);

    // F2 opens the editor; leaving it unchanged adds nothing.
    Select(1, 2);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    Key(Editor(), Qt::Key_Return);
    EXPECT_FALSE(Editing());
    // Closing an editor opened by F2 on the empty row adds no record and leaves the set
    // unmodified.
    EXPECT_EQ(Plu().RowCount(), 0) << "an unchanged empty row makes no record";
    EXPECT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_FALSE(form->OpenSet()->Modified);

    // Typing into it makes the record, and a new empty row appears below.
    Select(1, 2);
    Type(Grid(), "R");
    ASSERT_TRUE(Editing());
    // The first typed key already created record 1, so the rest of the name goes into that record.
    Type(Editor(), "OHLIK");
    ASSERT_EQ(Plu().RowCount(), 1);
    EXPECT_EQ(Plu().Row(0).GetCell(2), "ROHLIK");
    EXPECT_TRUE(form->OpenSet()->Modified);
    Key(Editor(), Qt::Key_Return);
    // After the first record the grid shows records plus one: 1 + 1 = 2 rows.
    EXPECT_EQ(Grid()->model()->rowCount(), 2) << "the record and a fresh empty row";
    EXPECT_EQ(Grid()->model()->data(Grid()->model()->index(0, 1)).toString(), QStringLiteral("ROHLIK"));
    EXPECT_TRUE(Grid()->model()->data(Grid()->model()->index(1, 1)).toString().isEmpty());

    // F2 on the new empty row, then typing: the second record.
    Select(2, 2);
    Key(Grid(), Qt::Key_F2);
    Type(Editor(), "CHLEBA");
    Key(Editor(), Qt::Key_Return);
    ASSERT_EQ(Plu().RowCount(), 2);
    EXPECT_EQ(Plu().Row(1).GetCell(2), "CHLEBA");
    // Two records, plus the empty row, make three grid rows.
    EXPECT_EQ(Grid()->model()->rowCount(), 3);

    // Down from the last record reaches the empty row.
    Select(2, 2);
    Key(Grid(), Qt::Key_F2);
    Key(Editor(), Qt::Key_Down);
    // Down from the last record moves onto the empty row without creating a third record.
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
    EXPECT_EQ(Plu().RowCount(), 2);
}

// Esc ends the edit and puts the cell back: a record typed into the empty row goes again and
// the set is as unmodified as it was.
TEST_F(TableEditing, EscapePutsTheCellBack)
{
    Select(1, 2);
    Type(Grid(), "X");
    ASSERT_TRUE(Editing());
    // The editor uses the same font as the grid, so the register text looks the same while being
    // typed.
    EXPECT_EQ(Editor()->font(), Grid()->font()) << "typed in the register-text font of the cells";
    Type(Editor(), "Y");
    EXPECT_EQ(Plu().Row(0).GetCell(2), "XY");
    // Escape is sent with the escape character as its text, as a real key press carries.
    Key(Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(Editing());
    // Escape restores the cell's code-page text from before the edit, even though typing had
    // already stored "XY".
    EXPECT_EQ(Plu().Row(0).GetCell(2), Cp("ČAJ NA CESTU"));
    EXPECT_EQ(Grid()->model()->data(Grid()->model()->index(0, 1)).toString(), QString::fromUtf8("ČAJ NA CESTU"));
    EXPECT_FALSE(form->OpenSet()->Modified);
    EXPECT_FALSE(Action("TucneMenu")->isEnabled());
    EXPECT_EQ(Cursor(), std::make_pair(1, 2)) << "the cursor stays";
    EXPECT_EQ(form->focusWidget(), Grid());

    // Grid row 4 is the empty row below three records. Typing there makes record 4, and the grid
    // grows to 5 rows.
    Select(4, 2);
    Type(Grid(), "N");
    ASSERT_EQ(Plu().RowCount(), 4);
    EXPECT_EQ(Grid()->model()->rowCount(), 5);
    Key(Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    // Escape removes the record that typing created, and the grid goes back to records plus one.
    EXPECT_EQ(Plu().RowCount(), 3) << "no record from a cancelled edit";
    EXPECT_EQ(Grid()->model()->rowCount(), 4);
    EXPECT_FALSE(form->OpenSet()->Modified);
}

// What the model refuses is told as before: a separator in the status bar, a new record beyond
// the file's maximum in the warning box of the insert command.
TEST_F(TableEditing, RefusedValuesAreToldAsBefore)
{
    Select(1, 2);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    // A separator typed into the editor is refused, and the refusal text goes to the status bar.
    Type(Editor(), "|");
    EXPECT_EQ(platform::FromQ(form->statusBar()->currentMessage()),
              TRadek::CellTextFaultMessage(TCellTextFault::RowSeparator, '|'));
    Key(Editor(), Qt::Key_Return);

    ScriptedMessages messages;
    // With the maximum set to the three existing records, typing in the empty row would make a
    // fourth record. ScriptedMessages captures the warning box instead of showing it.
    Plu().MaxRows = 3;
    Select(4, 2);
    Type(Grid(), "N");
    EXPECT_EQ(Plu().RowCount(), 3);
    ASSERT_EQ(messages.asked.size(), 1u);
    // The refusal is language strings 760 and 761 joined by a blank line, the same text the insert
    // command shows.
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(760) + "\n\n" + LoadLangString(761));
    // The test does not require an editor to remain open. If one is open, it is closed, and the
    // counts below must still hold.
    if (Editing())
        Key(Editor(), Qt::Key_Return);
    EXPECT_EQ(Plu().RowCount(), 3);
    EXPECT_EQ(Grid()->model()->rowCount(), 4);
}

TEST_F(TableEditing, KeyFilterPerColumnType)
{
    // Grid column 1 is the code column and takes only digits. A refused first key does not open
    // the editor.
    Select(2, 1); // the code: digits; a refused first key opens nothing
    Type(Grid(), "a");
    EXPECT_FALSE(Editing());
    Type(Grid(), "1");
    // Within the editor the filter keeps refusing letters: "1" then "2a4" stores "124".
    Type(Editor(), "2a4");
    Key(Editor(), Qt::Key_Return);
    EXPECT_EQ(Plu().Row(1).GetCell(1), "124");
    Select(2, 2);
    // The name column accepts a national character but refuses the '|' separator, which leaves
    // "Ča".
    Type(Grid(), "Č");
    Type(Editor(), "|a");
    Key(Editor(), Qt::Key_Return);
    EXPECT_EQ(Plu().Row(1).GetCell(2), Cp("Ča")) << "the separator is refused";
}

TEST_F(TableEditing, ADuplicateCodeKeepsTheEditorOnTheCell)
{
    ScriptedMessages messages;
    // Row 2's code is edited to 101, which record 1 already has.
    Select(2, 1);
    Type(Grid(), "1");
    Type(Editor(), "01");
    // Tab triggers the check on leaving the cell. The events are processed so that the queued
    // warning box appears.
    Key(Editor(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(platform::FromQ(messages.asked[0].text).find("101"), std::string::npos);
    // After the duplicate warning the editor stays open on the same cell, so the code can be
    // corrected.
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Cursor(), std::make_pair(2, 1));
}

TEST_F(TableEditing, GridKeysInsertDeleteJumpCopyAndPaste)
{
    Select(1, 2);
    // Insert adds an empty record after the current one: from row 1 the new record is row index 1,
    // and the cursor follows it to row 2.
    Key(Grid(), Qt::Key_Insert);
    EXPECT_EQ(Plu().RowCount(), 4);
    EXPECT_EQ(Plu().Row(1).GetCell(2), "");
    EXPECT_EQ(Cursor().first, 2) << "the cursor lands on the new row";
    EXPECT_TRUE(form->OpenSet()->Modified);

    form->OpenSet()->Modified = false;
    Select(1, 2);
    // Delete on a cell without an open editor clears the cell, and the set must be saved again.
    Key(Grid(), Qt::Key_Delete);
    EXPECT_EQ(Plu().Row(0).GetCell(2), "");
    EXPECT_TRUE(form->OpenSet()->Modified) << "a cleared cell is a change to save";

    // Ctrl+PageDown goes to the last record, not to the empty row: with 4 records the cursor lands
    // on row 4.
    Key(Grid(), Qt::Key_PageDown, {}, Qt::ControlModifier);
    EXPECT_EQ(Cursor().first, 4);

    // Copy one code, paste it over three codes.
    Select(4, 1);
    // Ctrl+Insert copies and Shift+Insert pastes. Grid cell (4, 1) is row index 3, whose code is
    // 103 after the inserted row.
    Key(Grid(), Qt::Key_Insert, {}, Qt::ControlModifier);
    EXPECT_TRUE(Action("PasteMenu")->isEnabled());
    const auto *model = Grid()->model();
    // A single copied cell is repeated over a one-column selection of three cells, so each of the
    // three codes becomes 103.
    Grid()->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(2, 0)),
                                     QItemSelectionModel::ClearAndSelect);
    Key(Grid(), Qt::Key_Insert, {}, Qt::ShiftModifier);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Plu().Row(r).GetCell(1), "103");

    // A 2x1 block does not tile a 3x1 selection.
    ScriptedMessages messages;
    // Model cells (0,0) and (0,1) form a block two cells wide. It is then pasted over cells (1,0)
    // to (1,2), three wide. The refusal contains language string 82.
    Grid()->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(0, 1)),
                                     QItemSelectionModel::ClearAndSelect);
    Key(Grid(), Qt::Key_Insert, {}, Qt::ControlModifier);
    Grid()->selectionModel()->select(QItemSelection(model->index(1, 0), model->index(1, 2)),
                                     QItemSelectionModel::ClearAndSelect);
    Key(Grid(), Qt::Key_Insert, {}, Qt::ShiftModifier);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(platform::FromQ(messages.asked[0].text).find(LoadLangString(82)), std::string::npos);
}

TEST_F(TableEditing, CopyAndPasteKeysWorkAnywhereInTheWindowButInATextField)
{
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    // The tree shows the PLU node while holding the focus. Copy and paste must still act on the
    // grid's current cell.
    tree->setCurrentItem(form->FileTree().FileNode(3));
    Select(1, 1);
    tree->setFocus();
    Key(tree, Qt::Key_Insert, {}, Qt::ControlModifier);
    // The copy taken with focus in the tree holds one cell.
    ASSERT_EQ(form->TableEditor().Clipboard.Cells().Width(), 1);
    Select(2, 1);
    tree->setFocus();
    Key(tree, Qt::Key_Insert, {}, Qt::ShiftModifier);
    EXPECT_EQ(Plu().Row(1).GetCell(1), "101") << "pasted with the focus in the tree";
    EXPECT_TRUE(form->OpenSet()->Modified);

    // In the cell editor the key pastes text into the editor, not the copied cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("777"));
    Select(3, 1);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    ASSERT_TRUE(Editor()->hasFocus());
    Key(Editor(), Qt::Key_Insert, {}, Qt::ShiftModifier);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Editor()->text(), QStringLiteral("777"));
    EXPECT_EQ(Plu().Row(2).GetCell(1), "777");
}

TEST_F(TableEditing, InsertOnASystemTableWarns)
{
    TSoubor *system = nullptr;
    // Looks for an editable system table listed in the tree that is neither a page file nor a
    // report file.
    for (TSoubor *file : form->OpenSet()->Files())
        if (file->SystemTable && file->Editable && form->FileTree().FileNode(file->Number) &&
            !TablePageHooks::IsPageFile(file->Number) && !TablePageHooks::IsReportFile(file->Number)) {
            system = file;
            break;
        }
    ASSERT_NE(system, nullptr);
    form->FileTree().FileTreeChange(form->FileTree().FileNode(system->Number));
    ASSERT_EQ(form->ShownFile(), system);
    // Its insert action is disabled, but the Insert key still reaches the command. The command
    // answers with the maximum-rows warning and adds nothing.
    ASSERT_FALSE(Action("VlozitMenu")->isEnabled());
    ScriptedMessages messages;
    const int rows = system->RowCount();
    Grid()->setFocus();
    Key(Grid(), Qt::Key_Insert);
    EXPECT_EQ(system->RowCount(), rows);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(760) + "\n\n" + LoadLangString(761));
}

TEST_F(TableEditing, FindThenFindNextToTheEnd)
{
    ScriptedMessages messages;
    // The search starts with the cursor on row 3, below the only match.
    Select(3, 3);
    AnswerDialog<THledatDialog>([](THledatDialog &dialog) {
        dialog.HledatEdit->setText(QString::fromUtf8("čaj"));
        dialog.OKButton->click();
    });
    form->TableEditor().Find.HledatMenuClick();
    // "čaj" is found in record 1's name, ignoring case. The cursor moves to (1, 2), and find-next
    // becomes available.
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    EXPECT_TRUE(Action("HledatDalsiMenu")->isEnabled());
    form->TableEditor().Find.HledatDalsiMenuClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    // Find-next without a further match reports the search text in quotes, in the code page, and
    // then disables itself.
    EXPECT_EQ(platform::FromQ(messages.asked[0].text).find(Cp("\"čaj\"")) != std::string::npos, true);
    EXPECT_FALSE(Action("HledatDalsiMenu")->isEnabled());
}

TEST_F(TableEditing, SortByNameAndGeneratePluUpToTheMaximum)
{
    // Sorts by cell 2. "^ASTRA" comes first because the caret mark is left out of the comparison.
    form->TableEditor().Sort.SortCurrentFile(2);
    EXPECT_EQ(Plu().Row(0).GetCell(2), "^ASTRA") << "names compare without their marks";
    EXPECT_TRUE(form->OpenSet()->Modified);

    Plu().MaxRows = 5;
    AnswerDialog<TGenPLUDialog>([](TGenPLUDialog &dialog) {
        // OK stays disabled until both the from and the to number are filled.
        EXPECT_FALSE(dialog.OKButton->isEnabled());
        dialog.CisloOdEdit->setText(QStringLiteral("1"));
        EXPECT_FALSE(dialog.OKButton->isEnabled());
        dialog.CisloDoEdit->setText(QStringLiteral("9"));
        dialog.OKButton->click();
    });
    ScriptedMessages messages;
    form->TableEditor().Rows.GenPLUMenuClick();
    // Numbers 1 to 9 were asked for. With three records and a maximum of five, only two are
    // generated, and the box reports that count.
    EXPECT_EQ(Plu().RowCount(), 5);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(platform::FromQ(messages.asked[0].text).find("2"), std::string::npos) << "two of the five numbers within the maximum";
    EXPECT_EQ(Grid()->model()->rowCount(), 5 + 1) << "the records and the empty row for a new one";
}

// Receive and send on the table page, import and export on the main tool bar: captioned and
// hinted from the language table, enabled with their menu items, and running them.
TEST_F(TableEditing, ReceiveSendImportAndExportButtonsFollowTheirMenuItems)
{
    struct Case {
        const char *button;
        const char *menu;
        int caption;
        int hint;
        const char *icon;
    };
    // Each entry gives the button, the action it mirrors, the language strings of its caption and
    // hint, and a theme icon name.
    const Case cases[] = {
        {"NacistButton", "NacistMenu", 7, 8, "go-down"},
        {"OdeslatButton", "OdeslatMenu", 9, 10, "go-up"},
        {"ImportButton", "ImportMenu", 18, 17, "insert-object"},
        {"ExportButton", "ExportMenu", 6, 5, "document-send"},
    };
    auto button = [&](const char *name) { return form->findChild<QToolButton *>(QString::fromLatin1(name)); };
    auto check = [&](const std::string &when) {
        for (const Case &c : cases) {
            ASSERT_NE(button(c.button), nullptr) << c.button;
            EXPECT_EQ(button(c.button)->isEnabled(), Action(c.menu)->isEnabled()) << c.button << " " << when;
        }
    };
    for (const Case &c : cases) {
        ASSERT_NE(button(c.button), nullptr) << c.button;
        EXPECT_EQ(button(c.button)->text(), platform::ToQ(LoadLangString(c.caption))) << c.button;
        EXPECT_EQ(button(c.button)->toolTip(), platform::ToQ(LoadLangString(c.hint))) << c.button;
        EXPECT_TRUE(button(c.button)->isVisible()) << c.button;
        // The icon is checked only where the platform theme provides it. Without a theme, a
        // text-only button is accepted.
        if (QIcon::hasThemeIcon(QString::fromLatin1(c.icon))) {
            EXPECT_EQ(button(c.button)->icon().name(), QString::fromLatin1(c.icon)) << c.button;
            EXPECT_NE(button(c.button)->toolButtonStyle(), Qt::ToolButtonTextOnly) << c.button;
        }
    }
    // Receive and send sit on the data page's strip; import and export sit on the main tool panel.
    EXPECT_EQ(button("NacistButton")->parentWidget()->objectName(), QStringLiteral("DataToolStrip"));
    EXPECT_EQ(button("ImportButton")->parentWidget()->objectName(), QStringLiteral("MainToolPanel"));

    check("PLU shown");
    EXPECT_TRUE(button("NacistButton")->isEnabled());
    EXPECT_TRUE(button("OdeslatButton")->isEnabled()) << "the PLU table is editable";
    EXPECT_TRUE(button("ImportButton")->isEnabled()) << "a set is open";
    EXPECT_TRUE(button("ExportButton")->isEnabled()) << "a file is shown";

    // A report of the register: receive yes, send no.
    TSoubor *readOnly = nullptr;
    // Looks for a file listed in the tree that is not a page file and has neither Editable nor
    // ResetFlag set.
    for (TSoubor *file : form->OpenSet()->Files())
        if (!file->Editable && !file->ResetFlag && form->FileTree().FileNode(file->Number) &&
            !TablePageHooks::IsPageFile(file->Number)) {
            readOnly = file;
            break;
        }
    ASSERT_NE(readOnly, nullptr);
    form->FileTree().FileTreeChange(form->FileTree().FileNode(readOnly->Number));
    check("read-only file shown");
    EXPECT_TRUE(button("NacistButton")->isEnabled());
    EXPECT_FALSE(button("OdeslatButton")->isEnabled());

    // The buttons run their menu items.
    form->FileTree().FileTreeChange(form->FileTree().FileNode(3));
    for (const Case &c : cases) {
        int runs = 0;
        // Counts the action's triggers for this button only; the connection is dropped after each
        // click.
        const auto connection = QObject::connect(Action(c.menu), &QAction::triggered, [&runs] { ++runs; });
        // The commands ask or refuse; every question, file dialog and transfer window is
        // answered "cancel".
        ScriptedMessages messages;
        // The commands may ask questions, open file dialogs or transfer windows. File dialogs
        // return an empty result, and the 50 ms timer rejects any modal QDialog, so each click
        // returns.
        widgets::ScopedFileDialogHandler noFile(
            [](QWidget *, const widgets::FileDialogRequest &) { return widgets::FileDialogResult{}; });
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(50);
        button(c.button)->click();
        QObject::disconnect(connection);
        // Each button must trigger its action exactly once, whatever the command then decides.
        EXPECT_EQ(runs, 1) << c.button;
    }
}

TEST_F(TableEditing, ToolButtonsFollowTheirMenuItemsAndThePluSortAsksByWhat)
{
    // Each pair is a tool button and the action whose enabled state it must copy.
    const std::pair<const char *, const char *> pairs[] = {
        {"VlozitButton", "VlozitMenu"}, {"OdebratButton", "OdebratMenu"}, {"NahoruButton", "NahoruMenu"},
        {"DoluButton", "DoluMenu"},     {"CutButton", "CutMenu"},         {"CopyButton", "CopyMenu"},
        {"PasteButton", "PasteMenu"},   {"VymazatButton", "VymazatMenu"}, {"HledatButton", "HledatMenu"},
        {"SetriditButton", "SetriditMenu"}, {"TucneButton", "TucneMenu"},
    };
    auto button = [&](const char *name) { return form->findChild<QToolButton *>(QString::fromLatin1(name)); };
    auto check = [&](const char *when) {
        for (const auto &[b, m] : pairs) {
            ASSERT_NE(button(b), nullptr) << b;
            EXPECT_EQ(button(b)->isEnabled(), Action(m)->isEnabled()) << b << " " << when;
            EXPECT_TRUE(button(b)->isVisible()) << b;
        }
    };
    check("PLU shown");
    EXPECT_TRUE(button("VlozitButton")->isEnabled());
    EXPECT_FALSE(button("PasteButton")->isEnabled()) << "nothing copied yet";
    // The find button takes its caption from language string 16 and its hint from 14.
    EXPECT_EQ(button("HledatButton")->text(), platform::ToQ(LoadLangString(16)));
    EXPECT_EQ(button("HledatButton")->toolTip(), platform::ToQ(LoadLangString(14)));

    // Bold only while the editor is over a text cell.
    Select(1, 2);
    Key(Grid(), Qt::Key_F2);
    // The bold button follows its action: enabled while F2 has the editor open over the name,
    // disabled after Enter closes it.
    EXPECT_TRUE(button("TucneButton")->isEnabled());
    Key(Editor(), Qt::Key_Return);
    EXPECT_FALSE(button("TucneButton")->isEnabled());

    // A button runs its command: insert a row after the first.
    Select(1, 2);
    // The insert button inserts after the current record, as the Insert key does: 3 records become
    // 4, and the empty one is row index 1.
    button("VlozitButton")->click();
    EXPECT_EQ(Plu().RowCount(), 4);
    EXPECT_EQ(Plu().Row(1).GetCell(2), "");
    Select(2, 2);
    button("OdebratButton")->click();
    EXPECT_EQ(Plu().RowCount(), 3);
    check("after insert and remove");

    // The PLU sort asks under the button; the menu item sorts by the code at once.
    button("SetriditButton")->click();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("TriditMenu"));
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(widgets::WithoutMnemonic(popup->actions()[0]->text()), platform::ToQ(LoadLangString(1730)));
    EXPECT_EQ(widgets::WithoutMnemonic(popup->actions()[1]->text()), platform::ToQ(LoadLangString(904)));
    popup->adjustSize();
    EXPECT_TRUE(popup->grab().save(ScreenshotPath("sort-popup.png")));
    popup->actions()[1]->trigger();
    EXPECT_EQ(Plu().Row(0).GetCell(2), "^ASTRA");
    // Sorting by name leaves the table's key column at 1.
    EXPECT_EQ(Plu().KeyColumn, 1);
    popup = nullptr;
    // The menu action sorts by the code at once, without a popup.
    Action("SetriditMenu")->trigger();
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(Plu().Row(0).GetCell(1), "101");
    EXPECT_EQ(Plu().Row(1).GetCell(1), "102");
    EXPECT_EQ(Plu().Row(2).GetCell(1), "103");

    // Other tables sort by their key column straight from the button: the long PLU names.
    TSoubor *names = form->GetSoubor(25);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->KeyColumn, 1);
    names->ClearRows();
    // The codes are added out of order, 200 before 100, so the sort has something to reorder.
    names->AddRow(-1, "1|200|B|");
    names->AddRow(-1, "2|100|A|");
    // File 25 is not listed in this model's tree, so it is shown directly through the data area.
    form->Data().SetShownFile(names); // not listed in the tree of this model
    form->ShowFile();
    ASSERT_TRUE(button("SetriditButton")->isEnabled());
    button("SetriditButton")->click();
    EXPECT_EQ(popup, nullptr);
    // Outside PLU the button sorts by the key column straight away: "100" moves before "200".
    EXPECT_EQ(names->Row(0).GetCell(1), "100");
}

TEST_F(TableEditing, BoldMarksNeedASelectionAndRoom)
{
    ScriptedMessages messages;
    Select(2, 2);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    Editor()->setCursorPosition(0);
    // With only a caret and no selection, bold is refused with language string 106.
    form->TableEditor().Edit.TucneMenuClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(106));
    Editor()->setSelection(0, 2);
    form->TableEditor().Edit.TucneMenuClick();
    // Each selected character gets a caret in front of it. Selecting "KA" of "KAVA" gives
    // "^K^AVA", two characters longer.
    EXPECT_EQ(Plu().Row(1).GetCell(2), "^K^AVA");
    EXPECT_EQ(messages.asked.size(), 1u);
    // A text already at the editor's maximum length leaves no room for marks, so bold is refused
    // with string 107.
    Editor()->setText(QString(Editor()->maxLength(), QLatin1Char('A')));
    Editor()->setSelection(0, 1);
    form->TableEditor().Edit.TucneMenuClick();
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(platform::FromQ(messages.asked[1].text), LoadLangString(107));
}

TEST_F(TableEditing, EnterInTheTreeGoesIntoTheTable)
{
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    tree->setCurrentItem(form->FileTree().FileNode(3));
    tree->setFocus();
    ASSERT_TRUE(Grid()->isVisible());
    // Enter on the selected tree node moves the focus into the table.
    Key(tree, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), Grid());
}

TEST_F(TableEditing, TheClerkDialogWritesCellsSixToEight)
{
    TSoubor *clerks = form->GetSoubor(6);
    ASSERT_NE(clerks, nullptr);
    ASSERT_TRUE(clerks->OptionSwitches);
    ASSERT_FALSE(clerks->OptionSwitches->Switches().empty());
    clerks->ClearRows();
    clerks->AddRow(-1, "1|ANNA|");
    // Cells 6 to 8 are joined so that a change in any of them is detected.
    const std::string before = clerks->Row(0).GetCell(6) + clerks->Row(0).GetCell(7) + clerks->Row(0).GetCell(8);
    form->FileTree().FileTreeChange(form->FileTree().FileNode(6));
    ASSERT_EQ(form->ShownFile(), clerks);
    form->OpenSet()->Modified = false;
    // Model column 5 is grid column 6, the first cell written by the dialog.
    Grid()->setCurrentIndex(Grid()->model()->index(0, 5)); // grid column 6
    Grid()->setFocus();
    // ECR 904F clerks take the switches of their own model, not those of file 6: the model's
    // set is told apart by the captions of its row-1 switches.
    QStringList modelCaptions, shownCaptions;
    // Option set 5 holds the switches of the register model. Prefixing its row-1 captions with
    // "904F " makes them tell apart from the switches of file 6 when the dialog lists them.
    for (TPoklRegistr &option : form->OpenSet()->OptionSet(5).Switches())
        if (option.Row == 1) {
            option.Caption = "904F " + option.Caption;
            modelCaptions << platform::ToQ(option.Caption);
        }
    ASSERT_FALSE(modelCaptions.isEmpty());
    int shownLists = 0;
    QString clerk;
    // The dialog answer checks the widget names, records the clerk caption, saves a screenshot,
    // collects the first list's captions and counts the visible lists. It then inverts every check
    // box and confirms with OK.
    AnswerDialog<TOptionDialog>([&](TOptionDialog &dialog) {
        EXPECT_EQ(dialog.ListViews[0]->objectName(), QStringLiteral("F061ListView"));
        EXPECT_EQ(dialog.Labels[2]->objectName(), QStringLiteral("F063Label"));
        clerk = dialog.ObslPopLabel->text() + QLatin1Char(' ') + dialog.ObsluhaLabel->text();
        dialog.adjustSize();
        EXPECT_TRUE(dialog.grab().save(ScreenshotPath("clerk-options.png")));
        for (int i = 0; i < dialog.ListViews[0]->count(); ++i)
            shownCaptions << dialog.ListViews[0]->item(i)->text();
        for (QListWidget *list : dialog.ListViews)
            shownLists += list->isVisibleTo(&dialog) ? 1 : 0;
        for (QListWidget *list : dialog.ListViews)
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(list->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        dialog.OKButton->click();
    });
    // F2 on this column opens the options dialog instead of the cell editor.
    Key(Grid(), Qt::Key_F2);
    EXPECT_EQ(shownLists, 3) << "ECR 904F has the third status column";
    EXPECT_EQ(shownCaptions, modelCaptions);
    EXPECT_FALSE(Editing());
    const std::string after = clerks->Row(0).GetCell(6) + clerks->Row(0).GetCell(7) + clerks->Row(0).GetCell(8);
    EXPECT_NE(after, before);
    EXPECT_TRUE(form->OpenSet()->Modified);
    // The clerk caption is string 512, followed by the record's number and name.
    EXPECT_EQ(clerk, platform::ToQ(LoadLangString(512)) + QStringLiteral(" 1 - ANNA"));

    // A register without the third column: two lists, cell 8 stays as it was.
    form->OpenSet()->ModelName = "ECR 21T";
    const std::string cell8 = clerks->Row(0).GetCell(8);
    const std::string cells67 = clerks->Row(0).GetCell(6) + clerks->Row(0).GetCell(7);
    shownLists = 0;
    AnswerDialog<TOptionDialog>([&](TOptionDialog &dialog) {
        for (QListWidget *list : dialog.ListViews)
            shownLists += list->isVisibleTo(&dialog) ? 1 : 0;
        for (QListWidget *list : dialog.ListViews)
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(list->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        dialog.OKButton->click();
    });
    Key(Grid(), Qt::Key_F2);
    EXPECT_EQ(shownLists, 2);
    EXPECT_EQ(clerks->Row(0).GetCell(8), cell8);
    EXPECT_NE(clerks->Row(0).GetCell(6) + clerks->Row(0).GetCell(7), cells67);
}

// A press, a move or a release of the left button at a point; a move with the button held
// unless hover is set.
void Mouse(QWidget *target, QEvent::Type type, const QPoint &at, bool hover = false)
{
    // The left button counts as held for a press and for a plain move. A release or a hover move
    // carries no held button.
    const bool held = type != QEvent::MouseButtonRelease && !hover;
    // A move is reported with NoButton as its triggering button and the held buttons separately,
    // as Qt reports a drag.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(TableEditing, DraggingOverTheHeadersSelectsWholeColumnsAndRows)
{
    Plu().AddRow(-1, "4|104|MLEKO|");
    form->ShowFile();
    QHeaderView *columns = Grid()->horizontalHeader();
    QHeaderView *rows = Grid()->verticalHeader();
    // Aims at the middle of a header section, 5 pixels into the header, in the header viewport's
    // coordinates.
    auto columnPoint = [&](int modelColumn) {
        return QPoint(columns->sectionViewportPosition(modelColumn) + columns->sectionSize(modelColumn) / 2, 5);
    };
    auto rowPoint = [&](int modelRow) {
        return QPoint(5, rows->sectionViewportPosition(modelRow) + rows->sectionSize(modelRow) / 2);
    };
    const auto *model = Grid()->model();
    auto selected = [&] {
        std::vector<std::pair<int, int>> cells;
        for (const QModelIndex &index : Grid()->selectionModel()->selectedIndexes())
            cells.emplace_back(index.row(), index.column());
        // Sorted so that the comparison does not depend on the order in which the selection model
        // lists its indexes.
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    auto block = [&](int top, int bottom, int left, int right) {
        std::vector<std::pair<int, int>> cells;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                cells.emplace_back(r, c);
        return cells;
    };

    // Column titles 2 to 4 (model columns 1 to 3), dragged from right to left.
    Mouse(columns->viewport(), QEvent::MouseButtonPress, columnPoint(3));
    // The press alone already selects the whole of model column 3, across every model row
    // including the empty one.
    EXPECT_EQ(selected(), block(0, model->rowCount() - 1, 3, 3)) << "the pressed column at once";
    Mouse(columns->viewport(), QEvent::MouseMove, columnPoint(1));
    Mouse(columns->viewport(), QEvent::MouseButtonRelease, columnPoint(1));
    // Dragging left to column 1 extends the selection to model columns 1 to 3 in every row.
    EXPECT_EQ(selected(), block(0, model->rowCount() - 1, 1, 3));

    // Row headers 2 to 3.
    Mouse(rows->viewport(), QEvent::MouseButtonPress, rowPoint(1));
    Mouse(rows->viewport(), QEvent::MouseMove, rowPoint(2));
    Mouse(rows->viewport(), QEvent::MouseButtonRelease, rowPoint(2));
    // Dragging over row headers 1 to 2 selects those two model rows across all columns.
    EXPECT_EQ(selected(), block(1, 2, 0, model->columnCount() - 1));

    // Whole rows go to the clipboard as a block of the rows' cells.
    Key(Grid(), Qt::Key_Insert, {}, Qt::ControlModifier);
    // Copying whole rows takes a block two rows high.
    EXPECT_EQ(form->TableEditor().Clipboard.Cells().Height(), 2);
}

TEST_F(TableEditing, ThePressOnTheSettingsColumnOpensTheClerkDialogUnderAHand)
{
    TSoubor *clerks = form->GetSoubor(6);
    ASSERT_NE(clerks, nullptr);
    clerks->ClearRows();
    clerks->AddRow(-1, "1|ANNA|");
    form->FileTree().FileTreeChange(form->FileTree().FileNode(6));
    ASSERT_EQ(form->ShownFile(), clerks);
    const auto *model = Grid()->model();
    // The settings column follows the file's own columns; column 0 is the row header.
    const int settings = clerks->ColumnCount() - 1;
    ASSERT_LT(settings, model->columnCount());
    Grid()->scrollTo(model->index(0, settings));
    QWidget *viewport = Grid()->viewport();
    const QPoint onSettings = Grid()->visualRect(model->index(0, settings)).center();
    const QPoint onName = Grid()->visualRect(model->index(0, 0)).center();
    Mouse(viewport, QEvent::MouseMove, onName, true);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    Mouse(viewport, QEvent::MouseMove, onSettings, true);
    // Hovering over the settings cell shows a pointing hand, while other cells keep the arrow.
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);

    bool opened = false;
    AnswerDialog<TOptionDialog>([&](TOptionDialog &dialog) {
        opened = true;
        dialog.StornoButton->click();
    });
    // The press alone opens the dialog, before any release. The queued answer closes it with
    // Storno.
    Mouse(viewport, QEvent::MouseButtonPress, onSettings);
    EXPECT_TRUE(opened);
    Mouse(viewport, QEvent::MouseButtonRelease, onSettings);

    // Other columns open nothing on a press.
    opened = false;
    Mouse(viewport, QEvent::MouseButtonPress, onName);
    Mouse(viewport, QEvent::MouseButtonRelease, onName);
    EXPECT_FALSE(opened);
    // Events still queued by the presses are handled while the window exists.
    QApplication::processEvents();
}

TEST_F(TableEditing, HintPanelsShowOverTheirColumnsAndHideOnAKeyOrOnLeaving)
{
    ASSERT_GT(Plu().ColumnCount(), 14);
    const auto *model = Grid()->model();
    auto *dataPanel = form->findChild<QWidget *>(QStringLiteral("DataPanel"));
    ASSERT_NE(dataPanel, nullptr);
    // Scrolls the cell into view and sends a right press at its middle. It returns the point in
    // DataPanel coordinates, which is the space where the hint panels are placed.
    auto rightClick = [&](int modelRow, int modelColumn) {
        Grid()->scrollTo(model->index(modelRow, modelColumn));
        const QPoint at = Grid()->visualRect(model->index(modelRow, modelColumn)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Grid()->viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(Grid()->viewport(), &press);
        return Grid()->viewport()->mapTo(dataPanel, at);
    };
    using ExtDataItems::CellPanel;
    QFrame *haloLalo = form->TableEditor().Edit.HintPanels().Panel(CellPanel::HaloLalo);
    QFrame *objKuch = form->TableEditor().Edit.HintPanels().Panel(CellPanel::ObjKuch);
    ASSERT_NE(haloLalo, nullptr);
    ASSERT_EQ(haloLalo->objectName(), QStringLiteral("HALOLALOPanel"));
    ASSERT_NE(haloLalo->findChild<QLabel *>(QStringLiteral("LALO8Label")), nullptr);
    // The texts came with the file tree from the set's keyed texts: odd keys HALO, even LALO.
    auto text = [](QFrame *panel, const QString &name) {
        const auto *label = panel->findChild<QLabel *>(name);
        return label == nullptr ? QStringLiteral("(missing)") : label->text();
    };
    // Key HLnn goes to label (n + 1) / 2, which is HALO for odd n and LALO for even n. HL03 lands
    // in HALO2Label and HL04 in LALO2Label.
    for (int i = 1; i <= 16; ++i) {
        const std::string key = (i < 10 ? "HL0" : "HL") + std::to_string(i);
        const QString name = QStringLiteral("%1%2Label").arg(i % 2 ? QStringLiteral("HALO") : QStringLiteral("LALO")).arg((i + 1) / 2);
        ASSERT_FALSE(form->OpenSet()->FindKeyedText(key).empty()) << key;
        EXPECT_EQ(text(haloLalo, name), platform::ToQ(form->OpenSet()->FindKeyedText(key))) << key;
    }
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(text(form->TableEditor().Edit.HintPanels().Panel(CellPanel::MenaStat), QStringLiteral("MenaStat%1Label").arg(i)),
                  platform::ToQ(form->OpenSet()->FindKeyedText("MES" + std::to_string(i))));
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(text(objKuch, QStringLiteral("ObjKuch%1Label").arg(i)),
                  platform::ToQ(form->OpenSet()->FindKeyedText("PLO" + std::to_string(i))));
    EXPECT_FALSE(text(objKuch, QStringLiteral("ObjKuch2Label")).isEmpty());

    // PLU column 9 (model column 8): the HALO/LALO panel at the point, the popup list not at all.
    const QPoint at = rightClick(0, 8);
    EXPECT_TRUE(haloLalo->isVisible());
    EXPECT_EQ(popup, nullptr);
    EXPECT_TRUE(dataPanel->rect().contains(haloLalo->geometry())) << "kept inside the data panel";
    // The expected position comes from PlacePanel, given the click point, the panel's size and the
    // data panel's size.
    const auto origin = ExtDataItems::PlacePanel(at.x(), at.y(), haloLalo->width(), haloLalo->height(),
                                                 dataPanel->width(), dataPanel->height());
    EXPECT_EQ(haloLalo->pos(), QPoint(origin.X, origin.Y));
    QLineEdit *edit = form->TableEditor().Edit.HintPanels().Edit(CellPanel::HaloLalo);
    EXPECT_EQ(edit->objectName(), QStringLiteral("HALOLALOEdit"));
    // The panel's edit takes the focus, so the next key goes to it and not to the grid.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(form->grab().save(ScreenshotPath("halo-lalo-panel.png")));

    // Any key hides it and does nothing else: Delete does not clear the cell.
    const std::string limit = Plu().Row(0).GetCell(9);
    // Delete only hides the panel and returns the focus to the grid; cell 9 keeps its value.
    Key(edit, Qt::Key_Delete);
    EXPECT_FALSE(haloLalo->isVisible());
    EXPECT_TRUE(Grid()->hasFocus());
    EXPECT_EQ(Plu().Row(0).GetCell(9), limit);

    // Leaving the edit hides it as well; column 14 has the kitchen printers' panel.
    rightClick(0, 13);
    ASSERT_TRUE(objKuch->isVisible());
    EXPECT_FALSE(haloLalo->isVisible());
    form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setFocus();
    EXPECT_FALSE(objKuch->isVisible());

    // Near the lower right corner the panel moves left and up into the data panel.
    Grid()->scrollTo(model->index(model->rowCount() - 1, 8));
    const QRect last = Grid()->visualRect(model->index(model->rowCount() - 1, 8));
    // A right press at the bottom-right corner of the last row's cell checks that placement still
    // keeps the panel inside the data panel.
    QMouseEvent press(QEvent::MouseButtonPress, last.bottomRight(), Grid()->viewport()->mapToGlobal(last.bottomRight()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(Grid()->viewport(), &press);
    ASSERT_TRUE(haloLalo->isVisible());
    EXPECT_TRUE(dataPanel->rect().contains(haloLalo->geometry()));
    Key(form->TableEditor().Edit.HintPanels().Edit(CellPanel::HaloLalo), Qt::Key_Escape);
    ASSERT_FALSE(haloLalo->isVisible());

    // The foreign-currency status column of file 16 has the currency panel.
    TSoubor *currencies = form->GetSoubor(16);
    ASSERT_NE(currencies, nullptr);
    ASSERT_NE(form->FileTree().FileNode(16), nullptr);
    currencies->ClearRows();
    currencies->AddRow(-1, "1|EUR|");
    form->FileTree().FileTreeChange(form->FileTree().FileNode(16));
    ASSERT_EQ(form->ShownFile(), currencies);
    // Model column 1 of file 16 is the foreign-currency status column, which has the MenaStat
    // panel.
    rightClick(0, 1); // grid column 2
    QFrame *menaStat = form->TableEditor().Edit.HintPanels().Panel(CellPanel::MenaStat);
    EXPECT_EQ(menaStat->objectName(), QStringLiteral("MenaStatPanel"));
    EXPECT_TRUE(menaStat->isVisible());
    EXPECT_TRUE(form->TableEditor().Edit.HintPanels().Edit(CellPanel::MenaStat)->hasFocus());
    // A printable key hides the panel without starting an edit of the cell under it.
    Key(form->TableEditor().Edit.HintPanels().Edit(CellPanel::MenaStat), Qt::Key_A, QStringLiteral("a"));
    EXPECT_FALSE(menaStat->isVisible());
    EXPECT_FALSE(Editing()) << "the key does not start editing the cell";
    form->FileTree().FileTreeChange(form->FileTree().FileNode(3));

    // A double click opens it at the point pressed, not at the cell's middle.
    Grid()->scrollTo(model->index(0, 8));
    // The press lands 3 pixels into the cell's top-left corner, away from its middle, so the
    // placement shows which point was used.
    const QPoint pressed = Grid()->visualRect(model->index(0, 8)).topLeft() + QPoint(3, 3);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, pressed, Grid()->viewport()->mapToGlobal(pressed), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid()->viewport(), &event);
    }
    ASSERT_TRUE(haloLalo->isVisible());
    const QPoint inPanel = Grid()->viewport()->mapTo(dataPanel, pressed);
    const auto placed = ExtDataItems::PlacePanel(inPanel.x(), inPanel.y(), haloLalo->width(), haloLalo->height(),
                                                 dataPanel->width(), dataPanel->height());
    EXPECT_EQ(haloLalo->pos(), QPoint(placed.X, placed.Y));

    // The panel explains the cell it opened on: the cursor moving away, or the rows changing
    // under it (a receive), hide it.
    form->Data().SelectCell(2, 3);
    EXPECT_FALSE(haloLalo->isVisible()) << "the cursor moved";
    rightClick(0, 8);
    ASSERT_TRUE(haloLalo->isVisible());
    Plu().Row(0).SetCell(2, "OTHER");
    // Reporting a changed cell, as a receive does, also hides a panel opened on that row.
    form->Data().FileModel().CellChanged(1, 2);
    EXPECT_FALSE(haloLalo->isVisible()) << "the rows changed";
}

TEST_F(TableEditing, ScreenshotsOfTheEditorAndTheVatPopup)
{
    // The screenshots go to a folder under the build directory, which is created if missing.
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    Select(1, 2);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/editor-over-plu-name.png")));
    Key(Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Editing());

    TSoubor *vat = form->GetSoubor(30);
    ASSERT_NE(vat, nullptr);
    vat->ClearRows();
    // File 30 holds the VAT rates. The stored 2100 is listed as 21 with two decimals, using the
    // locale's decimal point: "1 - 21.00 %".
    vat->AddRow(-1, "1|2100|");
    vat->AddRow(-1, "2|1500|");
    const auto *model = Grid()->model();
    Grid()->scrollTo(model->index(0, 4)); // grid column 5: the VAT rate
    // The right press on PLU model column 4, grid column 5, raises the captured VAT popup with one
    // item for each of the two rates.
    QMouseEvent press(QEvent::MouseButtonPress, Grid()->visualRect(model->index(0, 4)).center(), QPointF(),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(Grid()->viewport(), &press);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(popup->actions()[0]->text(), QStringLiteral("1 - 21") + QLocale().decimalPoint() + QStringLiteral("00 %"));
    popup->adjustSize();
    EXPECT_TRUE(popup->grab().save(folder + QStringLiteral("/vat-popup.png")));
    popup->actions()[1]->trigger();
    // Choosing the second item writes the number of its VAT row, "2", into PLU cell 5.
    EXPECT_EQ(Plu().Row(0).GetCell(5), "2");
}

} // namespace
