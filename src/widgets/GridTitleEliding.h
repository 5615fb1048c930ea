#pragma once

#include <QProxyStyle>

class QStyleOptionHeader;

namespace widgets {

// Column titles too long for their column end in "..." at the right, as the text of a cell does,
// instead of losing their beginning: Qt's headers draw a title whole, and a centred or
// right-aligned title ("Hrubá tržba celkem") is cut at the left ("bá tržba celkem"). The
// application's style draws every grid title through this one, which shortens the title to its
// place first.
class GridTitleEliding : public QProxyStyle {
    Q_OBJECT
public:
    // Puts the style over the application's; idempotent. The application owns the style.
    static void Install();
    // The title as it is drawn in the label rectangle of the option.
    static QString ShownTitle(const QStyleOptionHeader &option);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    using QProxyStyle::QProxyStyle;
};

} // namespace widgets
