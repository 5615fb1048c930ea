#include "widgets/ToolIcons.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ThemeCase {
    const char *Desktop;
    std::vector<std::string> WithToolIcons; // the installed themes that have them
    const char *Chosen;
    std::vector<std::string> Asked;         // in the order asked
};

TEST(ToolIconTheme, TheDesktopsThemeFirstAndTheBaseThemeNeverBeforeTheOnesWithToolIcons)
{
    const ThemeCase cases[] = {
        {"breeze", {"breeze", "Adwaita"}, "breeze", {"breeze"}},
        {"Yaru", {"Adwaita"}, "Adwaita", {"Yaru", "Adwaita"}},
        {"hicolor", {"hicolor", "Adwaita"}, "Adwaita", {"Adwaita"}},
        {"", {"Adwaita"}, "Adwaita", {"Adwaita"}},
        {"hicolor", {"oxygen"}, "oxygen", {"Adwaita", "breeze", "Tango", "oxygen"}},
        {"hicolor", {}, "hicolor", {"Adwaita", "breeze", "Tango", "oxygen"}},
        {"Yaru", {}, "Yaru", {"Yaru", "Adwaita", "breeze", "Tango", "oxygen"}},
    };
    for (const ThemeCase &c : cases) {
        std::vector<std::string> asked;
        const QString chosen = widgets::ToolIconTheme(QString::fromLatin1(c.Desktop), [&](const QString &theme) {
            asked.push_back(theme.toStdString());
            return std::find(c.WithToolIcons.begin(), c.WithToolIcons.end(), theme.toStdString()) !=
                   c.WithToolIcons.end();
        });
        EXPECT_EQ(chosen, QString::fromLatin1(c.Chosen)) << c.Desktop;
        EXPECT_EQ(asked, c.Asked) << c.Desktop;
    }
}

// The theme the package depends on draws every icon the buttons ask for at the buttons' size.
// Some exist there only as scalable pictures (the row arrows, "pan-up-symbolic"), which Qt draws
// only with its SVG icon engine installed.
TEST(ToolIconTheme, ThePackagesThemeDrawsEveryButtonIconAtTheToolSize)
{
    // Where a desktop looks for themes; the offscreen platform of the tests names no folder.
    const QStringList searched = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    for (const char *name : widgets::ToolIconNames()) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        EXPECT_FALSE(icon.pixmap(widgets::ToolIconSize()).isNull()) << name;
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(searched);
}

} // namespace

namespace {

// Widths are remembered per caption; a caption in another font, or a changed caption, is
// measured anew.
TEST(CaptionedButtonWidth, FollowsTheCaptionAndTheFont)
{
    QToolButton button;
    const auto measured = [&] { return button.fontMetrics().horizontalAdvance(button.text()) + 7; };
    const auto check = [&](const char *when) {
        EXPECT_EQ(widgets::CaptionedButtonWidth(button, 7), measured()) << when;
        EXPECT_EQ(widgets::CaptionedButtonWidth(button, 7), measured()) << when << ", again";
    };
    button.setText(QStringLiteral("Receive all"));
    check("first caption");
    button.setText(QStringLiteral("Receive all of the register's tables"));
    check("longer caption");
    QFont larger = button.font();
    larger.setPointSize(larger.pointSize() * 2);
    button.setFont(larger);
    check("twice the size");
    QFont bold = larger;
    bold.setBold(true);
    button.setFont(bold);
    check("bold");
}

} // namespace
