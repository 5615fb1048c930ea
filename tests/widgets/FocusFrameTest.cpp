#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The colour of the area's left edge, half-way down, as the screen shows it.
QColor LeftEdge(QWidget &area)
{
    const QImage picture = area.grab().toImage();
    return picture.pixelColor(0, picture.height() / 2);
}

// The frame shows the focus of the area itself, in the highlight colour, and goes when the
// focus leaves; a child keeps its own look (no frame of its own).
TEST(FocusFrame, TheAreaShowsTheFocusInTheHighlightColour)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    auto *inner = new QLabel(QStringLiteral("page"));
    scroll->setWidget(inner);
    auto *view = new QGraphicsView(&window); // the print viewer's page is one
    auto *other = new QLineEdit(&window);
    column->addWidget(scroll);
    column->addWidget(view);
    column->addWidget(other);
    widgets::ShowFocusFrame(*scroll);
    widgets::ShowFocusFrame(*view);
    window.resize(300, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    const QColor highlight = window.palette().color(QPalette::Highlight);
    for (QAbstractScrollArea *area :
         {static_cast<QAbstractScrollArea *>(scroll), static_cast<QAbstractScrollArea *>(view)}) {
        SCOPED_TRACE(area->metaObject()->className());
        area->setFocus();
        ASSERT_TRUE(area->hasFocus());
        EXPECT_EQ(LeftEdge(*area), highlight) << "focused";
        other->setFocus();
        EXPECT_NE(LeftEdge(*area), highlight) << "not focused";
    }
    EXPECT_TRUE(inner->styleSheet().isEmpty());
    EXPECT_NE(LeftEdge(*inner), highlight) << "the page inside draws no frame";
}

} // namespace
