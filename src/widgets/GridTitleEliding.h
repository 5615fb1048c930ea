#pragma once

#include <QObject>

namespace widgets {

// Column titles too long for their column end in "..." at the right, as the text of a cell does,
// instead of losing their beginning: Qt's headers do not elide, and a centred or right-aligned
// title ("Hrubá tržba celkem") is cut at the left ("bá tržba celkem"). Installed once on the
// application, it reaches every grid header when the header is first shown.
class GridTitleEliding : public QObject {
    Q_OBJECT
public:
    // Idempotent; the application owns the filter.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace widgets
