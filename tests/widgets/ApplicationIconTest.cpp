#include "widgets/ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

// The program's icon comes in every size the title bars, task bars and switchers ask for, and no
// larger: each window made sends every size to the window system. It comes from the program's
// own resources, and not from a "hicolor" folder below ":/icons": Qt searches there for
// every theme icon the windows ask for, hundreds of folders each, which made a start slower by a
// fifth.
TEST(ApplicationIcon, EverySizeFromTheProgramsResourcesOutsideTheThemeFolders)
{
    const QIcon icon = widgets::ApplicationIcon();
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        EXPECT_FALSE(icon.pixmap(size, size).isNull());
    }
    for (const QSize &size : icon.availableSizes())
        EXPECT_LE(size.width(), 128) << "a window would send it to the window system with every start";
    EXPECT_FALSE(QDir(QStringLiteral(":/icons/hicolor")).exists());
}
