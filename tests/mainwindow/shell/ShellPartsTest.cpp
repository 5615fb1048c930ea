/*
 * Checks the main window's menu bar, tool bar, status bar and layout store, each built on its own
 * bare window or bar with no main window around it. The menu test walks every action id and
 * collects the unregistered ones, so that one failure lists them all. The tool bar fixture gives
 * each button its object name as caption before laying out, so the row is wide and the widths are
 * easy to predict. The status bar test drives its progress calls through a table of steps. The
 * layout tests check that out-of-range stock widths and keyboard scales leave the stored values
 * unchanged, and how a given screen becomes the work area.
 */
#include "mainwindow/StatusBarLayout.h"
#include "mainwindow/shell/MainMenus.h"
#include "mainwindow/shell/MainStatusBar.h"
#include "mainwindow/shell/MainToolBar.h"
#include "mainwindow/shell/MainWindowLayout.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The bars and the layout of the main window, each built on a bare window of its own.

TEST(MainMenus, RegistersEveryItemOfItsMenusAndHidesAllButConfigurationForTheJournal)
{
    QMainWindow window;
    MainMenus::Actions actions;
    MainMenus menus(window, actions);
    // Every item of the menu bar and of the two popups (the report export, the PLU prints).
    std::vector<ActionId> missing;
    // Counts up to ActionId::Count, so an id added to the enum is checked here as well.
    for (int i = 0; i < static_cast<int>(ActionId::Count); ++i) {
        const auto id = static_cast<ActionId>(i);
        bool registered = true;
        // at() throws std::logic_error for an id that has no action, and the catch turns that into
        // one entry of the missing list instead of ending the test.
        try {
            QAction *action = actions.at(id);
            EXPECT_EQ(action->objectName().toStdString(), ControlName(id));
            // Separators are let through whatever their parent; every other action must be owned
            // by the window the menus were built on.
            EXPECT_TRUE(action->parent() == &window || action->isSeparator()) << ControlName(id);
        } catch (const std::logic_error &) {
            registered = false;
        }
        if (!registered)
            missing.push_back(id);
    }
    // Comparing with an empty vector makes a failure print every missing id at once.
    EXPECT_EQ(missing, std::vector<ActionId>{});
    EXPECT_EQ(actions.at(ActionId::PopisMenu)->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(menus.ExportZpravaMenu()->actions().contains(actions.at(ActionId::ExportZpravaMenu2)));
    EXPECT_EQ(menus.TiskPluMenu()->actions(),
              (QList<QAction *>{actions.at(ActionId::TiskPLU1Menu), actions.at(ActionId::TiskPLU2Menu)}));

    // After this only the configuration menu's title stays visible in the menu bar, while the
    // file, table and help menus are hidden.
    menus.ShowJournalOnly();
    EXPECT_FALSE(menus.SouborMenu()->menuAction()->isVisible());
    EXPECT_FALSE(menus.TabulkaMenu()->menuAction()->isVisible());
    EXPECT_FALSE(menus.NapovedaMenu()->menuAction()->isVisible());
    EXPECT_TRUE(menus.KonfMenu()->menuAction()->isVisible());
}

class ToolBar : public ::testing::Test {
protected:
    // Declared first, so the language is in force before the bar below is built; members are
    // initialised in declaration order.
    LanguageScope m_language{27000};
    QWidget m_window;
    MainToolBar::Buttons m_buttons;
    // Built from the window and the button map above it, so those must stay declared before it.
    MainToolBar m_bar{m_window, m_buttons};

    void SetUp() override
    {
        // The panel is placed in the shown window so that its children get real geometry and font
        // metrics.
        m_bar.Panel()->setParent(&m_window);
        // Wide enough for one line of the long object names as captions.
        m_window.resize(2600, 60);
        m_window.show();
        m_bar.Panel()->resize(2400, 40);
        m_buttons.ForEach(
            [](ButtonId id, QToolButton *button) { button->setText(QString::fromLatin1(ControlName(id))); });
        m_bar.ApplyTexts();
    }
    // The button's x in its parent, which is the value compared between layouts.
    int Left(ButtonId id) const { return m_buttons.at(id)->x(); }
};

TEST_F(ToolBar, ShownControlsFollowLeftToRightAndAHiddenOneLeavesNoGap)
{
    m_bar.LayoutToolBar();
    const std::vector<QWidget *> row = {m_buttons.at(ButtonId::NovyButton),   m_buttons.at(ButtonId::OtevritButton),
                                        m_buttons.at(ButtonId::ImportButton), m_buttons.at(ButtonId::NacistRAMButton),
                                        m_buttons.at(ButtonId::NacistVseButton), m_buttons.at(ButtonId::UsersButton),
                                        m_bar.PripojeniLabel(),                m_bar.PripojeniCombo(),
                                        m_bar.ModemPanel()};
    // Each control must begin at or right of the previous one's right edge, so none overlaps its
    // left neighbour in the row.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_GE(row[i]->x(), row[i - 1]->x() + row[i - 1]->width()) << row[i]->objectName().toStdString();
    // Every registered button is its caption's width + 30, the ones on other rows too.
    QToolButton &novy = *m_buttons.at(ButtonId::NovyButton);
    EXPECT_EQ(novy.width(), novy.fontMetrics().horizontalAdvance(novy.text()) + 30);
    EXPECT_EQ(m_bar.PripojeniLabel()->text(), platform::ToQ(LoadLangString(664) + ":"));

    const int ramLeft = Left(ButtonId::NacistRAMButton);
    // Hiding the RAM button and laying out again must move the next button into exactly the place
    // it left.
    m_buttons.at(ButtonId::NacistRAMButton)->setVisible(false);
    m_bar.LayoutToolBar();
    EXPECT_EQ(Left(ButtonId::NacistVseButton), ramLeft);
}

TEST_F(ToolBar, IndicatorsKeepTwoPixelsInsideTheRightEdgeAndFollowItsWidth)
{
    for (int width : {1200, 700, 1600}) {
        SCOPED_TRACE(width);
        // The indicators' exclusive right edge is right() + 1; with a width of 1200 it must be
        // 1198.
        m_bar.Panel()->resize(width, 40); // the bar lays itself out when it changes size
        for (QFrame *indicator : {m_bar.AutoUzavPanel(), m_bar.FiskalPanel()})
            EXPECT_EQ(indicator->geometry().right() + 1, width - 2) << indicator->objectName().toStdString();
    }
    // Nothing here turns the indicators on, so after every resize they are still hidden.
    EXPECT_TRUE(m_bar.AutoUzavPanel()->isHidden());
    EXPECT_TRUE(m_bar.FiskalPanel()->isHidden());
}

TEST_F(ToolBar, TheUsersButtonsHintFollowsTheUserAndTheLanguage)
{
    m_bar.SetUsersHint(737);
    EXPECT_EQ(m_buttons.at(ButtonId::UsersButton)->toolTip(), platform::ToQ(LoadLangString(737)));
    // Switching the language and calling ApplyTexts must keep the same hint id, now read from the
    // new language.
    LanguageScope czech(12000);
    m_bar.ApplyTexts();
    EXPECT_EQ(m_buttons.at(ButtonId::UsersButton)->toolTip(), platform::ToQ(LoadLangString(737)));
    EXPECT_EQ(m_bar.PripojeniLabel()->text(), platform::ToQ(LoadLangString(664) + ":"));
}

TEST(MainStatusBar, ProgressTakesPanelZeroAndGivesItsTextBack)
{
    LanguageScope language(27000);
    QStatusBar bar;
    MainStatusBar status(bar);
    bar.show();
    bar.resize(800, 22);
    // PanelWidth gives the panel's width for a bar of the given width.
    EXPECT_EQ(status.Panel0()->width(), StatusBarLayout::PanelWidth(800));
    status.ShowModel("ECR 512T/512TF", false);
    const QString model = status.Panel0()->text();
    EXPECT_EQ(model, platform::ToQ(StatusBarLayout::ModelText("ECR 512T/512TF", false)));

    struct Step {
        const char *caption;
        int position, max;
        // A max of -1 ends the progress: the bar hides and panel 0 gets the model text back.
        const char *shown; // panel 0 afterwards; nullptr for the model text
        bool barShown;
        int barMax, barValue;
    };
    // The second step has an empty caption, and the panel keeps showing "Reading" while only the
    // position moves to 4.
    for (const Step &s : {Step{"Reading", 0, 10, "Reading", true, 10, 0}, Step{"", 4, 10, "Reading", true, 10, 4},
                          Step{"", 0, -1, nullptr, false, 0, 0}, Step{"Sorting", 2, 5, "Sorting", true, 5, 2},
                          Step{"", 0, -1, nullptr, false, 0, 0}}) {
        SCOPED_TRACE(std::string(s.caption) + " " + std::to_string(s.max));
        status.StatusProgress(s.caption, s.position, s.max);
        EXPECT_EQ(status.Panel0()->text(), s.shown ? QString::fromLatin1(s.shown) : model);
        EXPECT_EQ(status.ProgressBar()->isVisibleTo(&bar), s.barShown);
        EXPECT_EQ(status.ProgressBar()->maximum(), s.barMax);
        EXPECT_EQ(status.ProgressBar()->value(), s.barValue);
    }

    status.BeginProgress("Saving", 3);
    status.SetProgress(2);
    EXPECT_EQ(status.ProgressBar()->value(), 2);
    // The bar fills the rect ProgressRect derives from the status bar's own rect and panel 0's
    // width.
    EXPECT_EQ(status.ProgressBar()->geometry(), StatusBarLayout::ProgressRect(QRect(QPoint(0, 0), bar.size()),
                                                                               status.Panel0()->width()));
    bar.resize(300, 22); // under 400 the panel takes half the bar
    ASSERT_LT(bar.width(), 400);
    EXPECT_EQ(status.Panel0()->width(), StatusBarLayout::PanelWidth(bar.width()));
    EXPECT_EQ(status.ProgressBar()->geometry(), StatusBarLayout::ProgressRect(QRect(QPoint(0, 0), bar.size()),
                                                                               status.Panel0()->width()));
    status.EndProgress();
    EXPECT_EQ(status.Panel0()->text(), model);
}

TEST(MainWindowLayout, StockWidthsAndTheKeyboardScaleRefuseWhatIsOutOfRange)
{
    MainWindowLayout layout;
    // Widths other than the defaults, so that a refused 0 would show.
    layout.Values().SklDefWidths.fill(7);
    layout.Values().SklSezWidths.fill(7);
    struct Case {
        int grid, column, width;
        bool taken;
    };
    // Grid 0 takes columns 0 to 4, grid 1 takes columns 0 to 9. A negative column, a width of 0 or
    // below, and grid 2 are all refused.
    for (const Case &c : {Case{0, 0, 50, true}, Case{0, 4, 60, true}, Case{0, 5, 70, false}, Case{1, 9, 80, true},
                          Case{1, 10, 90, false}, Case{1, -1, 90, false}, Case{0, 1, 0, false},
                          Case{1, 2, -3, false}, Case{2, 0, 40, false}}) {
        SCOPED_TRACE(std::to_string(c.grid) + "/" + std::to_string(c.column) + "=" + std::to_string(c.width));
        const MainLayout before = layout.Values();
        layout.SetStockWidth(c.grid, c.column, c.width);
        const MainLayout &after = layout.Values();
        // Counts as taken when either array differs from its copy taken before the call.
        EXPECT_EQ(after.SklDefWidths != before.SklDefWidths || after.SklSezWidths != before.SklSezWidths, c.taken);
        if (c.taken) {
            EXPECT_EQ((c.grid == 0 ? after.SklDefWidths[c.column] : after.SklSezWidths[c.column]), c.width);
        }
    }
    // A scale of 0 or below is refused, so 0.4 must survive both refused calls.
    layout.SetKlavScale(0.4);
    for (double refused : {0.0, -1.0})
        layout.SetKlavScale(refused);
    EXPECT_DOUBLE_EQ(layout.Values().KlavScale, 0.4);
}

TEST(MainWindowLayout, AGivenScreenIsTheWorkAreaAndTheDefaultSizesComeFromTheWindows)
{
    QWidget window;
    MainWindowLayout layout;
    // The callback is given the layout's screen to fill, and its values can be read back through
    // Screen().
    layout.SetDefaultSizes([](LayoutScreen &screen) { screen.PluOLSize = QSize(410, 310); });
    EXPECT_EQ(layout.Screen().PluOLSize, QSize(410, 310));
    LayoutScreen screen;
    screen.Width = 1024;
    screen.Height = 768;
    layout.SetScreen(screen);
    // With no available rect given, the work area is the whole screen from the origin.
    EXPECT_EQ(layout.WorkArea(window), QRect(0, 0, 1024, 768));
    screen.Available = QRect(0, 30, 1024, 700);
    layout.SetScreen(screen);
    // Once an available rect is given, it becomes the work area, here with 30 pixels cut off the
    // top.
    EXPECT_EQ(layout.WorkArea(window), QRect(0, 30, 1024, 700));
    EXPECT_EQ(layout.Screen().Available, QRect(0, 30, 1024, 700));
}

} // namespace
