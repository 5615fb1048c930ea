/*
 * Tests the closure progress window: its fixed texts and frame flags, and how SetStep turns a
 * sequence of step numbers into bold, current and done marks. It also covers the four-picture
 * animation on a 300 ms timer, the program clock's wait that keeps that timer ticking, where Show
 * places the window alone or next to the transfer window, and two screenshots. Marks() turns all
 * the marks into one string, so each state is checked in one comparison.
 */
#include "platform/CodePage.h"
#include "records/closures/ClosureProgressRules.h"
#include "recordsforms/closures/ClosurePictures.h"
#include "recordsforms/closures/ProgramClosureClock.h"
#include "recordsforms/closures/TUzaverkaForm.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Per step "B" bold, ">" current mark, "+" done mark, "." neither; a mark that shows must be
// the only one of its step.
std::string Marks(const TUzaverkaForm &form)
{
    // One token per step, e.g. "B> " for the bold current step and "+ " for a done one. "?" flags
    // a step showing both marks, which no expected string contains.
    std::string text;
    for (size_t i = 0; i < ClosureProgressRules::StepCount; ++i) {
        const bool current = !form.CurrentMarks[i]->isHidden();
        const bool done = !form.DoneMarks[i]->isHidden();
        text += form.StepLabels[i]->font().bold() ? "B" : "";
        text += current && done ? "?" : current ? ">" : done ? "+" : ".";
        text += " ";
    }
    return text;
}

// The picture's file; under Xvfb its name ends in "_xcb".
QString Shot(const char *name)
{
    const std::string file = std::string(name) + ".png";
    return ScreenshotPath(file.c_str());
}

// Compares the shown picture pixel by pixel, after converting both to QImage.
bool Shows(const QLabel &label, const QPixmap &picture)
{
    return label.pixmap().toImage() == picture.toImage();
}

TEST(ClosureProgressWindow, CaptionFrameTextsAndSteps)
{
    // The window speaks the user's language; these are its Czech texts.
    LanguageScope czech(12000);
    TUzaverkaForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Uzávěrka pokladny"));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // The frame offers no close, minimize, maximize or system-menu button, and the window stays on
    // top without being modal.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.HeadingLabel->text(), QStringLiteral("Právě probíhá uzávěrka pokladny:"));
    EXPECT_EQ(form.WaitLabel->text(), QStringLiteral("Čekejte, prosím..."));
    // Eight labels, two of them numbered 7 for the two final variants. Index 6 is hidden in a
    // fresh window, so only one "7." line shows at first.
    const std::vector<QString> steps = {
        QStringLiteral("1. Zahajuji komunikaci s pokladnou"),
        QStringLiteral("2. Načítám zprávu \"PLU denní\""),
        QStringLiteral("3. Ověřuji PLU"),
        QStringLiteral("4. Načítám ostatní finanční zprávy"),
        QStringLiteral("5. Ukládám finanční zprávy do souboru"),
        QStringLiteral("6. Vytvářím přehled pro Money S3"),
        QStringLiteral("7. Odesílám ceník prodejních položek PLU"),
        QStringLiteral("7. Nuluji zprávy"),
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_NE(form.StepLabels[i], nullptr) << i;
        ASSERT_NE(form.CurrentMarks[i], nullptr) << i;
        ASSERT_NE(form.DoneMarks[i], nullptr) << i;
        EXPECT_EQ(form.StepLabels[i]->text(), steps[i]) << i;
        EXPECT_EQ(form.StepLabels[i]->isHidden(), i == 6) << i;
    }
    // Nothing is marked before the first SetStep.
    EXPECT_EQ(Marks(form), ". . . . . . . . ");

    // A periodic closure renames step 1; a language change keeps what the closure set.
    form.SetStepCaption(1, Cp("2. Načítám zprávu \"PLU periodická\""));
    form.SetRegisterName(Cp("Bufet Žižkov"));
    // ApplyTexts puts the language's texts back, but it keeps the step caption and register name
    // set by the closure.
    form.ApplyTexts();
    EXPECT_EQ(form.StepLabels[1]->text(), QStringLiteral("2. Načítám zprávu \"PLU periodická\""));
    EXPECT_EQ(form.PokladnaLabel->text(), QStringLiteral("Bufet Žižkov"));
}

TEST(ClosureProgressWindow, SetStepMarksTheStepUnderWayAndTheOnesDone)
{
    TUzaverkaForm form;
    struct Case {
        int step;
        const char *marks;
    };
    // A run whose PLU report failed to read (no step 2), then a second run that starts afresh.
    const Case cases[] = {
        {0, "B> . . . . . . . "}, {1, "+ B> . . . . . . "}, {3, "+ + . B> . . . . "},
        {4, "+ + . + B> . . . "}, {5, "+ + . + + B> . . "}, {7, "+ + . + + + . B> "},
        {8, "+ + . + + + . + "},  {0, "B> . . . . . . . "}, {1, "+ B> . . . . . . "},
    };
    // Each SetStep makes the given step bold and current and every step set earlier done; steps
    // never set, here 2 and 6, stay unmarked. Step 8, one past the last index, leaves every step
    // set earlier done and none current, and 0 clears the rest for a fresh run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        form.SetStep(c.step);
        EXPECT_EQ(Marks(form), c.marks);
    }
}

TEST(ClosureProgressWindow, AnimationCyclesFourOwnPicturesOnAThreeHundredMillisecondTimer)
{
    std::vector<QImage> pictures;
    // Each picture is compared with every earlier one, so all four are distinct.
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(ClosurePictures::Animation(i).toImage());
        for (int j = 0; j < i; ++j)
            EXPECT_NE(pictures[static_cast<size_t>(i)], pictures[static_cast<size_t>(j)]) << i << " " << j;
    }

    TUzaverkaForm form;
    form.StartAnimation();
    EXPECT_TRUE(form.ImageTimer->isActive());
    EXPECT_EQ(form.ImageTimer->interval(), 300);
    // Start shows picture 0 before the first tick.
    EXPECT_EQ(form.Picture(), 0);
    EXPECT_TRUE(Shows(*form.AnimationImage, ClosurePictures::Animation(0)));
    std::vector<int> shown;
    for (int tick = 0; tick < 9; ++tick) {
        // Calling the slot directly stands in for one timer tick, so the test does not wait 300 ms
        // per picture.
        form.ImageTimerTimer();
        shown.push_back(form.Picture());
        EXPECT_TRUE(Shows(*form.AnimationImage, ClosurePictures::Animation(form.Picture()))) << tick;
    }
    // The order of pictures over nine ticks is pinned.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 0, 3, 2, 1, 0, 1, 2}));

    form.StopAnimation();
    EXPECT_FALSE(form.ImageTimer->isActive());
    // Stop stops the timer and goes back to picture 0.
    EXPECT_EQ(form.Picture(), 0);
    EXPECT_TRUE(Shows(*form.AnimationImage, ClosurePictures::Animation(0)));

    // A start begins the swing anew, whatever was left.
    form.StartAnimation();
    // Start resets Phase and Direction to 1, whatever the nine ticks above left.
    EXPECT_EQ(form.AnimationState().Phase, 1);
    EXPECT_EQ(form.AnimationState().Direction, 1);
    form.StopAnimation();
}

TEST(ClosureProgressWindow, TheProgramClockWaitsWhileThePictureMoves)
{
    TUzaverkaForm form;
    form.StartAnimation();
    ProgramClosureClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    QElapsedTimer elapsed;
    elapsed.start();
    // The wait has to keep events flowing: by its end the 300 ms timer has ticked, so the phase is
    // no longer the 1 set by StartAnimation.
    clock.Wait(1000);
    EXPECT_GE(elapsed.elapsed(), 990);
    EXPECT_NE(form.AnimationState().Phase, 1) << "the timer ticked during the wait";
    const QDateTime now = clock.Now();
    // Now() is local time and at least the waited second later; the 60 s bound catches a clock
    // that is far off.
    EXPECT_GE(before.msecsTo(now), 990);
    EXPECT_LT(before.msecsTo(now), 60000);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    form.StopAnimation();
}

TEST(ClosureProgressWindow, ShownCentredAloneOrBesideTheTransferWindow)
{
    LanguageScope czech(12000);
    TUzaverkaForm form;
    form.SetRegisterName(Cp("Pokladna 1"));
    // The transfer window's size decides the side-by-side placement.
    form.SetTransferWindowSize(QSize(300, 200));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // false places the window alone, true beside the transfer window.
    for (bool detail : {false, true}) {
        SCOPED_TRACE(detail);
        form.Show(detail);
        EXPECT_TRUE(form.isVisible());
        // On a real X server the window takes its place when it is mapped and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QGuiApplication::sync();
        // The frame size includes the decorations, so the frame's top-left is what Placement must
        // produce.
        const QSize size = form.frameGeometry().size();
        EXPECT_EQ(form.frameGeometry().topLeft(),
                  ClosureProgressRules::Placement(screen, size, QSize(300, 200), detail));
        if (detail) {
            // Side by side in the middle: the transfer window fits at the right.
            EXPECT_EQ(form.frameGeometry().left() * 2 + size.width() + 300, screen.width());
        } else {
            EXPECT_EQ(form.frameGeometry().center().x(), screen.center().x());
        }
        form.Hide();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(ClosureProgressWindow, Screenshot)
{
    TUzaverkaForm form;
    form.SetRegisterName(Cp("Bufet Žižkov (5)"));
    form.SetStepCaption(1, Cp("2. Načítám zprávu \"PLU periodická\""));
    form.StartAnimation();
    for (int step : {0, 1, 3})
        form.SetStep(step);
    // Steps 0, 1 and 3 leave steps 1 and 2 done, 3 not set and 4 current; one tick moves the
    // picture off 0.
    form.ImageTimerTimer();
    form.Show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QGuiApplication::sync();
    const QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(Shot("closure_progress")));
    // After step 8 every step that was set shows as done, and the stopped animation is back on
    // picture 0.
    form.SetStep(8);
    form.StopAnimation();
    EXPECT_TRUE(form.grab().toImage().save(Shot("closure_progress_done")));
    form.Hide();
}

} // namespace
