#include "widgets/AccessibleNames.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A control whose label gets its text from the open data later: the fallback speaks only while
// the label is empty, and the label speaks as soon as it has a text, in either order of calls.
TEST(AccessibleNames, ALabelFilledLaterNamesItsControlInsteadOfTheFallback)
{
    struct Case {
        const char *label;     // the label's text when the control is named
        const char *announced; // what a screen reader says
    };
    const Case cases[] = {{"", "Option 1"}, {"   ", "Option 1"}, {"Date format", "Date format"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        auto *label = new QLabel(&window);
        auto *combo = new QComboBox(&window);
        combo->addItem(QStringLiteral("d.m.y"));
        label->setText(QString::fromUtf8(c.label));
        widgets::NameByLabelOr(*label, *combo, QStringLiteral("Option 1"));
        EXPECT_EQ(label->buddy(), combo);
        EXPECT_EQ(widgets::AnnouncedName(*combo).toStdString(), c.announced);
    }

    // Named first without a text (the page is built before a data set is open), then the text
    // comes and the page names its controls again.
    QWidget window;
    auto *label = new QLabel(&window);
    auto *combo = new QComboBox(&window);
    widgets::NameByLabelOr(*label, *combo, QStringLiteral("Option 1"));
    EXPECT_EQ(widgets::AnnouncedName(*combo).toStdString(), "Option 1");
    label->setText(QStringLiteral("Date format"));
    widgets::NameByLabelOr(*label, *combo, QStringLiteral("Option 1"));
    EXPECT_EQ(widgets::AnnouncedName(*combo).toStdString(), "Date format");
    EXPECT_TRUE(widgets::UnnamedControls(window).empty());
    // A set without the text empties the label: the fallback speaks again.
    label->clear();
    widgets::NameByLabelOr(*label, *combo, QStringLiteral("Option 1"));
    EXPECT_EQ(widgets::AnnouncedName(*combo).toStdString(), "Option 1");
}

} // namespace
