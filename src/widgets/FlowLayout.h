#pragma once

#include <QLayout>
#include <QList>

// A row of tool buttons that wraps: items stand left to right at their size hints, and an item
// that no longer fits the width starts the next line. A tool row then never makes its window
// wider than the screen or squeezes the panes beside it; its height follows the width
// (height-for-width). Hidden widgets take no room.
namespace widgets {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // Puts widget at index (at the end when index is out of range), as QBoxLayout does.
    void insertWidget(int index, QWidget *widget);
    // A gap of size pixels before the next item of the line (none at the start of a line).
    void addSpacing(int size);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (only measures when apply is false); gives the height used.
    int Arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
};

} // namespace widgets
