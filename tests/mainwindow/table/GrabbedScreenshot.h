#pragma once

#include "support/Screenshots.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace table_test {

// The widget as drawn now, also saved for a look by eye (build/screenshots).
inline QImage SaveGrab(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(ScreenshotPath(name)));
    return image;
}

} // namespace table_test
