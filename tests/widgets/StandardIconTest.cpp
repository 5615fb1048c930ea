#include "widgets/StandardIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>

namespace {

// The application's style, counting the standard icons it is asked for.
class CountingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        ++asked;
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
    mutable int asked = 0;
};

QImage Painted(const QIcon &icon, int size, QIcon::Mode mode)
{
    QImage image(size + 6, size + 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(3, 3, size, size), Qt::AlignCenter, mode);
    return image;
}

struct StandardCase {
    const char *where;
    QStyle::StandardPixmap pixmap;
    int size;
};

// The standard pictures the windows show, at the sizes they show them.
const StandardCase kStandardCases[] = {
    {"grid editor's PLU send button", QStyle::SP_ArrowRight, 16},
    {"stock value dialog's apply button", QStyle::SP_DialogApplyButton, 16},
    {"welcome window's new set button", QStyle::SP_FileIcon, 16},
    {"print progress picture", QStyle::SP_FileDialogDetailedView, 32},
    {"link dialog's modem picture", QStyle::SP_DriveNetIcon, 32},
    {"online tables' detail link", QStyle::SP_FileDialogContentsView, 14},
    {"welcome window's picture", QStyle::SP_DesktopIcon, 64},
};

} // namespace

// A button with a standard icon asks the style for it only when its picture is drawn, and then
// draws the style's own picture in each mode (greyed when disabled), asking only once.
TEST(StandardIcon, AskedForWhenFirstDrawnAndDrawnAsTheStylesOwnInEveryMode)
{
    for (const StandardCase &c : kStandardCases) {
        SCOPED_TRACE(c.where);
        CountingStyle style;
        QWidget owner;
        owner.setStyle(&style);
        const QIcon icon = widgets::StandardIcon(owner, c.pixmap);
        QToolButton button(&owner);
        button.setIcon(icon);
        button.setIconSize(QSize(c.size, c.size));
        button.setEnabled(false);
        EXPECT_FALSE(button.icon().isNull());
        EXPECT_TRUE(button.sizeHint().isValid());
        EXPECT_EQ(style.asked, 0) << "made before it was drawn";

        // The same requests in the same order of both: Qt's icons draw a size they were asked for
        // before from their cache, which may differ from the first drawing by a shade.
        const QIcon second = widgets::StandardIcon(owner, c.pixmap);
        const QIcon own = style.QProxyStyle::standardIcon(c.pixmap);
        const QSize size(c.size, c.size);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            SCOPED_TRACE(mode);
            EXPECT_EQ(icon.actualSize(size, mode), own.actualSize(size, mode));
            EXPECT_EQ(icon.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
            EXPECT_EQ(Painted(second, c.size, mode), Painted(own, c.size, mode));
            EXPECT_EQ(style.asked, 1);
        }
        EXPECT_NE(icon.pixmap(size, QIcon::Disabled).toImage(), icon.pixmap(size).toImage())
            << "a disabled button's picture is greyed";
    }
}

// A label's standard picture is made when its window is polished for showing, not before.
TEST(StandardIcon, ALabelsPictureIsMadeWhenItsWindowIsPolished)
{
    for (const StandardCase &c : kStandardCases) {
        SCOPED_TRACE(c.where);
        CountingStyle style;
        QWidget window;
        auto *label = new QLabel(&window);
        label->setStyle(&style);
        widgets::SetStandardPicture(*label, c.pixmap, c.size);
        EXPECT_EQ(style.asked, 0);
        EXPECT_TRUE(label->pixmap().isNull());

        window.ensurePolished();
        EXPECT_EQ(style.asked, 1);
        const QIcon own = style.QProxyStyle::standardIcon(c.pixmap);
        EXPECT_EQ(label->pixmap().toImage(), own.pixmap(c.size, c.size).toImage());

        // Once polished, a new picture is there at once.
        widgets::SetStandardPicture(*label, QStyle::SP_TrashIcon, c.size);
        EXPECT_EQ(label->pixmap().toImage(),
                  style.QProxyStyle::standardIcon(QStyle::SP_TrashIcon).pixmap(c.size, c.size).toImage());
    }
}
