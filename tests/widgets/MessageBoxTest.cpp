#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

TEST(MessageBox, ScriptedAnswersAreReturnedInOrderAndRequestsRecorded)
{
    ScriptedMessages script;
    script.answers = {QMessageBox::Yes, QMessageBox::No};
    EXPECT_TRUE(widgets::AskYesNo(nullptr, QStringLiteral("T"), QStringLiteral("first")));
    EXPECT_FALSE(widgets::AskYesNo(nullptr, QStringLiteral("T"), QStringLiteral("second")));
    // Script used up: the default button answers.
    EXPECT_FALSE(widgets::AskYesNo(nullptr, QStringLiteral("T"), QStringLiteral("third")));
    EXPECT_TRUE(widgets::AskYesNo(nullptr, QStringLiteral("T"), QStringLiteral("fourth"),
                                  QMessageBox::Yes));
    ASSERT_EQ(script.asked.size(), 4u);
    EXPECT_EQ(script.asked[1].text, QStringLiteral("second"));
    EXPECT_EQ(script.asked[0].icon, QMessageBox::Question);
    EXPECT_EQ(script.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(MessageBox, HelpersSetIconTitleAndButton)
{
    ScriptedMessages script;
    widgets::ShowWarning(nullptr, QStringLiteral("Title"), QStringLiteral("w"));
    widgets::ShowError(nullptr, QStringLiteral("Title"), QStringLiteral("e"));
    widgets::ShowInformation(nullptr, QStringLiteral("Title"), QStringLiteral("i"));
    ASSERT_EQ(script.asked.size(), 3u);
    EXPECT_EQ(script.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(script.asked[1].icon, QMessageBox::Critical);
    EXPECT_EQ(script.asked[2].icon, QMessageBox::Information);
    EXPECT_EQ(script.asked[0].title, QStringLiteral("Title"));
    EXPECT_EQ(script.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(MessageBox, NestedHandlersRestoreThePreviousOne)
{
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        widgets::ShowWarning(nullptr, {}, QStringLiteral("inner"));
        EXPECT_EQ(inner.asked.size(), 1u);
    }
    widgets::ShowWarning(nullptr, {}, QStringLiteral("outer"));
    ASSERT_EQ(outer.asked.size(), 1u);
    EXPECT_EQ(outer.asked[0].text, QStringLiteral("outer"));
}

TEST(MessageBox, WithoutHandlerARealBoxIsShownWithItsDefaultButton)
{
    // Press Enter on the real box: the default button must come back, whichever it is.
    for (const auto defaultButton : {QMessageBox::Yes, QMessageBox::No}) {
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                    box->defaultButton()->click();
        });
        const auto answer = widgets::ShowMessage(
            nullptr, {QMessageBox::Question, QStringLiteral("T"), QStringLiteral("real"),
                      QMessageBox::Yes | QMessageBox::No, defaultButton});
        EXPECT_EQ(answer, defaultButton);
    }
}
