#include "widgets/AccessibleNames.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

namespace widgets {

namespace {

bool TakesFocus(const QWidget &widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) != 0;
}

// A control's own part (the edit of a combo or spin box) is announced with its control.
bool IsPartOfControl(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    return widget.focusProxy() != nullptr || qobject_cast<const QComboBox *>(parent) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(parent) != nullptr;
}

QString BuddyText(const QWidget &widget)
{
    const QWidget *window = widget.window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == &widget && !label->text().trimmed().isEmpty())
            return label->text();
    return {};
}

bool HasName(QWidget &widget)
{
    return !AnnouncedName(widget).trimmed().isEmpty();
}

// Pairs a label with the control after it, when both are plain widgets of the layout.
void Pair(QLayoutItem *labelItem, QLayoutItem *controlItem)
{
    if (labelItem == nullptr || controlItem == nullptr)
        return;
    auto *label = qobject_cast<QLabel *>(labelItem->widget());
    QWidget *control = controlItem->widget();
    if (label == nullptr || control == nullptr || label->buddy() != nullptr || !TakesFocus(*control) ||
        qobject_cast<QLabel *>(control) != nullptr || !control->accessibleName().isEmpty())
        return;
    label->setBuddy(control);
}

void LabelByLayout(QLayout &layout)
{
    if (auto *form = qobject_cast<QFormLayout *>(&layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            Pair(form->itemAt(row, QFormLayout::LabelRole), form->itemAt(row, QFormLayout::FieldRole));
    } else if (auto *grid = qobject_cast<QGridLayout *>(&layout)) {
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column + 1 < grid->columnCount(); ++column)
                Pair(grid->itemAtPosition(row, column), grid->itemAtPosition(row, column + 1));
    } else if (auto *box = qobject_cast<QBoxLayout *>(&layout)) {
        for (int i = 0; i + 1 < box->count(); ++i)
            Pair(box->itemAt(i), box->itemAt(i + 1));
    }
    for (int i = 0; i < layout.count(); ++i)
        if (QLayout *inner = layout.itemAt(i)->layout())
            LabelByLayout(*inner);
}

} // namespace

void LabelControlsByLayout(QWidget &window)
{
    if (window.layout() != nullptr)
        LabelByLayout(*window.layout());
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->layout() != nullptr)
            LabelByLayout(*child->layout());
}

QString AnnouncedName(QWidget &widget)
{
    if (!widget.accessibleName().isEmpty())
        return widget.accessibleName();
    const QString buddy = BuddyText(widget);
    if (!buddy.isEmpty())
        return buddy;
    // A combo box speaks its value as its text; without a label it has no name.
    if (qobject_cast<QComboBox *>(&widget) != nullptr)
        return {};
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

std::vector<std::string> UnnamedControls(QWidget &window)
{
    std::vector<std::string> unnamed;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!TakesFocus(*widget) || !widget->isVisibleTo(&window) || IsPartOfControl(*widget) ||
            qobject_cast<QTabBar *>(widget) != nullptr)
            continue;
        if (!HasName(*widget))
            unnamed.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() +
                              ")");
    }
    return unnamed;
}

} // namespace widgets
