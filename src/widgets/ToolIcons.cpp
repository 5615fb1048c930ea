#include "widgets/ToolIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace widgets {

namespace {

// Themes tried, in order, when the desktop's theme (or the lack of one) has no tool icons.
const char *const kFallbackThemes[] = {"Adwaita", "breeze", "Tango", "oxygen"};

void PrepareTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QIcon::setThemeName(ToolIconTheme(QIcon::themeName(), [](const QString &theme) {
        QIcon::setThemeName(theme);
        return QIcon::hasThemeIcon(QStringLiteral("document-open"));
    }));
}

// Object-name endings and their freedesktop icons; the longest matching ending wins.
struct NamedIcon {
    const char *Suffix;
    const char *Icon;
};
const NamedIcon kIcons[] = {
    {"NovyButton", "document-new"},
    {"OtevritButton", "document-open"},
    {"UlozitButton", "document-save"},
    {"ImportButton", "insert-object"},
    {"ExportButton", "document-send"},
    {"NacistRAMButton", "media-flash"},
    {"NacistVseButton", "go-bottom"},
    {"OdeslatVseButton", "go-top"},
    {"Zurnal5Button", "emblem-documents"},
    // The card reader is a drive for removable media; the flash card's picture ("media-flash")
    // comes in Adwaita only at 512 pixels, and decoding it cost a twentieth of a start.
    {"MMCReaderButton", "drive-removable-media"},
    {"OdeslatBinDataButton", "document-send"},
    {"NastaveniButton", "preferences-system"},
    {"UsersButton", "system-users"},
    {"VolatButton", "call-start"},
    {"ZavesitButton", "call-stop"},
    {"ModemStornoButton", "process-stop"},
    {"NacistButton", "go-down"},
    {"OdeslatButton", "go-up"},
    {"VlozitButton", "list-add"},
    {"OdebratButton", "list-remove"},
    {"NacistKlavButton", "go-down"},
    {"OdeslatKlavButton", "go-up"},
    {"NacistLogoButton", "go-down"},
    {"OdeslatLogoButton", "go-up"},
    {"NahoruButton", "pan-up-symbolic"},
    {"DoluButton", "pan-down-symbolic"},
    {"CutButton", "edit-cut"},
    {"CopyButton", "edit-copy"},
    {"PasteButton", "edit-paste"},
    {"VymazatButton", "edit-clear"},
    {"HledatButton", "edit-find"},
    {"SetriditButton", "view-sort-ascending"},
    {"TucneButton", "format-text-bold"},
    {"VychoziButton", "document-revert"},
    {"CenterButton", "format-justify-center"},
    {"TiskButton", "document-print"},
    {"ImportCSVButton", "insert-object"},
    {"ExportCSVButton", "document-send"},
};

bool EndsWith(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix));
}

// A caption in a font at a resolution.
struct CaptionKey {
    QFont Font;
    int Dpi;
    QString Text;
    bool operator==(const CaptionKey &other) const
    {
        return Dpi == other.Dpi && Text == other.Text && Font == other.Font;
    }
};

size_t qHash(const CaptionKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Font, key.Dpi, key.Text);
}

// The width of a button's caption in its font. The main tool bar is laid out again at each step
// of a start and measured every caption each time (a twentieth of a start's work); a caption has
// the same width whenever its text, font and resolution are the same.
int CaptionAdvance(const QAbstractButton &button)
{
    static QHash<CaptionKey, int> widths;
    CaptionKey key{button.font(), button.logicalDpiY(), button.text()};
    const auto found = widths.constFind(key);
    if (found != widths.constEnd())
        return *found;
    const int width = button.fontMetrics().horizontalAdvance(key.Text);
    if (widths.size() >= 4096) // captions are a few hundred; a text that keeps changing is not kept
        widths.clear();
    widths.insert(std::move(key), width);
    return width;
}

} // namespace

QString ToolIconTheme(const QString &desktop, const std::function<bool(const QString &)> &hasToolIcons)
{
    // "hicolor" is the theme every theme falls back to, and Qt names it when the desktop names
    // none. It holds the programs' own icons, not tool icons, and its index is long (reading it
    // cost a twentieth of a start), so it is not asked before the themes that have them.
    const bool bare = desktop.isEmpty() || desktop == QLatin1String("hicolor");
    if (!bare && hasToolIcons(desktop))
        return desktop;
    for (const char *theme : kFallbackThemes)
        if (hasToolIcons(QString::fromLatin1(theme)))
            return QString::fromLatin1(theme);
    return desktop;
}

std::vector<const char *> ToolIconNames()
{
    std::vector<const char *> names;
    for (const NamedIcon &entry : kIcons)
        if (std::find_if(names.begin(), names.end(), [&](const char *n) { return std::strcmp(n, entry.Icon) == 0; }) ==
            names.end())
            names.push_back(entry.Icon);
    return names;
}

QIcon ThemeIcon(const char *name)
{
    PrepareTheme();
    return QIcon::fromTheme(QString::fromLatin1(name));
}

Qt::ToolButtonStyle CaptionedToolStyle()
{
    const auto desktop = static_cast<Qt::ToolButtonStyle>(
        QApplication::style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, nullptr));
    return desktop == Qt::ToolButtonTextUnderIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
}

QSize ToolIconSize() { return {16, 16}; }

int CaptionedButtonWidth(const QAbstractButton &button, int padding)
{
    int width = CaptionAdvance(button) + padding;
    const auto *tool = qobject_cast<const QToolButton *>(&button);
    const bool beside = tool == nullptr || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    if (!button.icon().isNull() && beside && !button.text().isEmpty())
        width += button.iconSize().width() + 4;
    return width;
}

void SetToolIcon(QAbstractButton &button, const char *name)
{
    const QIcon icon = ThemeIcon(name);
    if (icon.isNull())
        return;
    const bool hadIcon = !button.icon().isNull();
    const int fixedWidth = button.minimumWidth() == button.maximumWidth() ? button.minimumWidth() : -1;
    button.setIcon(icon);
    button.setIconSize(ToolIconSize());
    if (auto *tool = qobject_cast<QToolButton *>(&button); tool != nullptr &&
                                                          tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
        tool->setToolButtonStyle(CaptionedToolStyle());
    // A button sized to its caption gets room for the picture beside it.
    if (!hadIcon && fixedWidth > 0 && CaptionedButtonWidth(button, 0) > CaptionAdvance(button))
        button.setFixedWidth(fixedWidth + button.iconSize().width() + 4);
}

void ApplyToolIcons(QWidget &window)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->window() != window.window())
            continue;
        const QString name = button->objectName();
        const NamedIcon *best = nullptr;
        for (const NamedIcon &entry : kIcons)
            if (EndsWith(name, entry.Suffix) &&
                (best == nullptr || std::strlen(entry.Suffix) > std::strlen(best->Suffix)))
                best = &entry;
        if (best != nullptr)
            SetToolIcon(*button, best->Icon);
    }
}

} // namespace widgets
