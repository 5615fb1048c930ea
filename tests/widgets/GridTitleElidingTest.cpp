// Column titles that do not fit lose their end, not their beginning.

#include "widgets/GridTitleEliding.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(GridTitleEliding, HeadersShownAfterInstallingElideAtTheRight)
{
    QTableWidget before(1, 2);
    before.show();
    QApplication::processEvents();
    // Qt's own headers do not elide: a long right-aligned title is cut at the left.
    EXPECT_EQ(before.horizontalHeader()->textElideMode(), Qt::ElideNone);

    widgets::GridTitleEliding::Install();
    widgets::GridTitleEliding::Install(); // once is enough
    EXPECT_EQ(QCoreApplication::instance()->findChildren<widgets::GridTitleEliding *>().size(), 1);
    QTableWidget grid(1, 2);
    grid.setHorizontalHeaderLabels({QString::fromUtf8("Hrubá tržba celkem"), QStringLiteral("Status")});
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.setColumnWidth(0, 60);
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.horizontalHeader()->textElideMode(), Qt::ElideRight);
    EXPECT_EQ(grid.verticalHeader()->textElideMode(), Qt::ElideRight);
}
