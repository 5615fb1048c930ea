// The keyboard page inside the main window: shown for file 15, sized at the window's zoom, the
// zoom kept in "KlavLupa", and a click running inside the window's closure bracket.
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyboardPage.h"
#include "keyboardforms/KeyboardSets.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/table/DataArea.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/Registry.h"
#include "support/AllRights.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <limits>

namespace {

// The set is marked unmodified, so a later Modified of true can only come from the test's own
// click.
std::unique_ptr<TSoubory> KeyboardSet()
{
    auto set = keyboard_test::SetOf("ECR 511T");
    set->Modified = false;
    return set;
}

// Answers the picker and notes whether the window's automatic closures were held meanwhile.
class WindowPicker : public KeyFunctionPicker {
public:
    WindowPicker(TMainForm &form, std::vector<bool> &allowed) : m_form(form), m_allowed(allowed) {}
    // The picker ignores its arguments and always returns "2480". It records whether the window
    // allowed automatic closures at the moment it was asked, and the test then looks for that code
    // in file 15.
    std::optional<std::string> Pick(QWidget *, const TSoubory &, const std::string &, int) override
    {
        m_allowed.push_back(m_form.AutoClosureAllowed());
        return std::string("2480");
    }

private:
    TMainForm &m_form;
    std::vector<bool> &m_allowed;
};

// Cleanup runs both before and after each test and deletes the ini and the KlavLupa value, so a
// zoom stored by one test never reaches the next.
class KeyboardPageInWindow : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        Cleanup();
    }
    void TearDown() override
    {
        // The window writes KlavLupa when it closes, as the first test checks. So it must be
        // destroyed before Cleanup deletes that value.
        form.reset();
        Cleanup();
    }
    static void Cleanup()
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        platform::Registry().DeleteValue("KlavLupa");
    }
    void Open()
    {
        form = std::make_unique<TMainForm>(std::vector<std::string>{});
        form->RestoreLayout();
        form->resize(1000, 700);
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(KeyboardSet());
        form->BuildFileTree();
        form->show();
        // Pending events are processed so the layout has settled before any size is measured.
        QApplication::processEvents();
    }
    void SelectKeyboard()
    {
        // The keyboard page is reached by changing the tree's current item to file 15, as a user
        // would. The events then let the page switch happen.
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(15));
        QApplication::processEvents();
    }
    // Panel is dereferenced without a check, so a test needing a real panel asserts it is non-null
    // first.
    KeyboardPage &Page() { return *form->KeyboardCommands().Panel(); }
    TKlavesnice &K() { return *form->OpenSet()->Keyboard; }

    ScriptedMessages messages;
    std::unique_ptr<TMainForm> form;
};

TEST_F(KeyboardPageInWindow, File15ShowsTheKeyboardAtTheStoredZoomWhichIsWrittenBackAtClose)
{
    // The stored value is the zoom times 10000: 5000 gives 0.5 here, and 0.625 is written back as
    // 6250.
    platform::Registry().WriteInteger("KlavLupa", 5000);
    Open();
    ASSERT_NE(form->KeyboardCommands().Panel(), nullptr);
    EXPECT_DOUBLE_EQ(form->KlavZoom(), 0.5);
    SelectKeyboard();
    auto *area = form->findChild<DataArea *>(QStringLiteral("DataPanel"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ShownPage(), &Page()) << "the page stack shows the keyboard page";
    EXPECT_TRUE(Page().isVisible());
    EXPECT_EQ(Page().PaintBox()->size(), KeyboardPaintSize(K(), 0.5));
    // The page's commands are the window's own.
    for (QToolButton *b : {Page().NacistKlavButton, Page().OdeslatKlavButton, Page().KlavVychoziButton,
                           Page().KlavImportCSVButton, Page().KlavExportCSVButton, Page().KlavTiskButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // The print button asks the window's keyboard print dialog.
    std::vector<QDialog *> asked;
    form->SetDialogRunnerForTesting([&asked](QDialog &dialog) {
        asked.push_back(&dialog);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(Page().KlavTiskButton, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<QDialog *>{form->KeyboardCommands().PrintDialog()});
    // Once the dialog is closed, automatic closures must be allowed again.
    EXPECT_TRUE(form->AutoClosureAllowed());

    // The magnifier's plus button takes the zoom from 0.5 to 0.625, a factor of 1.25. The paint
    // box is resized to match.
    QTest::mouseClick(Page().KlavLupaPusButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(form->KlavZoom(), 0.625);
    EXPECT_EQ(Page().PaintBox()->size(), KeyboardPaintSize(K(), 0.625));
    form->close();
    EXPECT_EQ(platform::Registry().ReadInteger("KlavLupa"), 6250);
}

TEST_F(KeyboardPageInWindow, AKeyClickRunsInsideTheClosureBracketAndShowsTheFileAgain)
{
    Open();
    SelectKeyboard();
    std::vector<bool> allowed;
    Page().SetPicker(std::make_unique<WindowPicker>(*form, allowed));
    const double zoom = form->KlavZoom();
    // Key 8's rectangle is computed at the window's current zoom, so the click lands in the middle
    // of the drawn key.
    const KeyRectangle r = K().KeyRect(8, zoom, zoom);
    const int position = K().Keys[8].Position;
    // The key must have a position in file 15, because the new code is read back from that
    // position.
    ASSERT_GT(position, 0);
    QTest::mouseClick(Page().PaintBox(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    QApplication::processEvents();
    // The picker was asked exactly once, and closures were held while it ran.
    EXPECT_EQ(allowed, std::vector<bool>{false});
    EXPECT_TRUE(form->AutoClosureAllowed());
    // The picked code is written into file 15 at the key's position, 4 characters long.
    EXPECT_EQ(form->OpenSet()->GetSoubor(15)->ReadTextBlock(position, 4), "2480");
    EXPECT_TRUE(form->OpenSet()->Modified);
    // The key is drawn again from the file, so its code matches what was written.
    EXPECT_EQ(K().Keys[8].Code, "2480"); // drawn again from the file
    // A key click raises no message box.
    EXPECT_TRUE(messages.asked.empty());
}

// On a small screen the page's tool rows, icons beside their captions, wrap onto more lines
// instead of squeezing the file tree or cutting buttons off: at 1024 x 768 and at 1600 x 1000
// the tree keeps a usable width and every tool button lies whole inside the window, apart
// from every other one.
TEST_F(KeyboardPageInWindow, TheToolRowsFitSmallAndLargeScreensWithTheTreeAtAUsableWidth)
{
    constexpr int UsableTreeWidth = 150;
    // Each screen size gets a fresh window, closed and reset at the end of the loop.
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        form = std::make_unique<TMainForm>(std::vector<std::string>{});
        form->RestoreLayout();
        form->resize(size);
        form->SetFileTreeUser(AllRights());
        auto set = keyboard_test::SetOf("ECR 906F"); // upper levels: the level buttons show too
        set->Modified = false;
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        QApplication::processEvents();
        SelectKeyboard();
        ASSERT_TRUE(Page().isVisible());
        // The page must not widen the window beyond the size it was given.
        EXPECT_EQ(form->width(), size.width()) << "the page widens the window";

        const auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        EXPECT_GE(tree->width(), UsableTreeWidth);
        const QRect window = form->rect();
        std::vector<std::pair<QRect, QString>> placed;
        int buttons = 0;
        for (QToolButton *b : Page().findChildren<QToolButton *>()) {
            // Only tool buttons with an object name are checked and counted.
            if (b->objectName().isEmpty())
                continue;
            const std::string name = b->objectName().toStdString();
            ASSERT_TRUE(b->isVisible()) << name;
            // A button narrower than its size hint would have its caption or icon cut off.
            EXPECT_GE(b->width(), b->sizeHint().width()) << name << ": cut";
            // The button's geometry is mapped into window coordinates, so all buttons are compared
            // in one frame.
            const QRect at(b->mapTo(form.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(window.contains(at)) << name << " at " << at.x() << "," << at.y();
            // Inside its row, not hidden behind the keyboard's scroll box.
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << name;
            EXPECT_LE(at.bottom(), Page().KlavScrollBox->mapTo(form.get(), QPoint(0, 0)).y()) << name;
            // Each button is checked against every button placed before it, so every pair is
            // tested once.
            for (const auto &[other, otherName] : placed)
                EXPECT_FALSE(other.intersects(at)) << name << " overlaps " << otherName.toStdString();
            placed.emplace_back(at, b->objectName());
            ++buttons;
        }
        // The ECR 906F page has 23 named tool buttons, level buttons included.
        EXPECT_EQ(buttons, 23);
        form->close();
        form.reset();
    }
}

} // namespace
