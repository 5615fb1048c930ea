// Column titles that do not fit lose their end, not their beginning.

#include "widgets/GridTitleEliding.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "support/Screenshots.h"

TEST(GridTitleEliding, ATitleTooLongForItsColumnKeepsItsBeginning)
{
    QStyleOptionHeader option;
    option.text = QString::fromUtf8("Hrubá tržba celkem");
    option.rect = QRect(0, 0, option.fontMetrics.horizontalAdvance(option.text) / 2, 20);
    const QString shown = widgets::GridTitleEliding::ShownTitle(option);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Hrub"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(option.fontMetrics.horizontalAdvance(shown), option.rect.width());
    // A title that fits stays whole.
    option.rect.setWidth(option.fontMetrics.horizontalAdvance(option.text) + 4);
    EXPECT_EQ(widgets::GridTitleEliding::ShownTitle(option), option.text);
}

TEST(GridTitleEliding, TheApplicationDrawsGridTitlesThroughIt)
{
    widgets::GridTitleEliding::Install();
    QStyle *installed = QApplication::style();
    EXPECT_NE(qobject_cast<widgets::GridTitleEliding *>(installed), nullptr);
    widgets::GridTitleEliding::Install(); // once is enough
    EXPECT_EQ(QApplication::style(), installed);

    QTableWidget grid(1, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("Sales/write-off"), QStringLiteral("Status")});
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.setColumnWidth(0, 60);
    grid.resize(300, 100);
    grid.show();
    QApplication::processEvents();
    EXPECT_TRUE(grid.grab().save(ScreenshotPath("grid-title-elided.png")));
}
