#include "widgets/LazyPage.h"

#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

// A page whose making fails leaves its place empty with a warning, never an exception out of the
// show event, and is made when the place is shown again.
TEST(LazyPage, APageThatFailsToBuildWarnsAndBuildsAtTheNextShow)
{
    ScriptedMessages messages;
    int tries = 0;
    widgets::LazyPage place([&tries](QWidget *parent) -> QWidget * {
        if (++tries == 1)
            throw std::runtime_error("the file's rows do not read");
        return new QLabel(QStringLiteral("page"), parent);
    });
    place.setWindowTitle(QStringLiteral("VIT-Manager"));

    place.show();
    QApplication::processEvents();
    EXPECT_FALSE(place.IsBuilt());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("the file's rows do not read"));

    place.hide();
    place.show();
    QApplication::processEvents();
    EXPECT_TRUE(place.IsBuilt());
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(messages.asked.size(), 1u);
}
