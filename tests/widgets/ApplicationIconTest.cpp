#include "widgets/ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

// The program's icon comes in every size the title bars and the desktop ask for, from the
// program's own resources, and not from a "hicolor" folder below ":/icons": Qt searches there for
// every theme icon the windows ask for, hundreds of folders each, which made a start slower by a
// fifth.
TEST(ApplicationIcon, EverySizeFromTheProgramsResourcesOutsideTheThemeFolders)
{
    const QIcon icon = widgets::ApplicationIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        EXPECT_FALSE(icon.pixmap(size, size).isNull());
    }
    EXPECT_FALSE(QDir(QStringLiteral(":/icons/hicolor")).exists());
}
