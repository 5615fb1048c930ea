#include "widgets/AccessibleNames.h"

#include "widgets/ComboAccessible.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace widgets {

namespace {

bool TakesFocus(const QWidget &widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) != 0;
}

// A control's own part (the edit of a combo or spin box, the list of a combo's popup) is
// announced with its control.
bool IsPartOfControl(const QWidget &widget)
{
    if (widget.focusProxy() != nullptr)
        return true;
    for (const QWidget *p = widget.parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) != nullptr ||
            qobject_cast<const QAbstractSpinBox *>(p) != nullptr)
            return true;
    return false;
}

// A button, check box or radio button that says what it is: its text is its name, and no
// label beside it or group around it names it instead. A bare "..." or an icon says nothing.
bool HasOwnText(const QWidget &widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(&widget);
    if (button == nullptr)
        return false;
    const QString text = button->text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString BuddyText(const QWidget &widget)
{
    const QWidget *window = widget.window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == &widget && !label->text().trimmed().isEmpty())
            return label->text();
    return {};
}

// Shown in window, or shown once the tab page it sits on is chosen.
bool ShownWith(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *w = &widget; w != nullptr && w != &window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        const bool tabPage = parent != nullptr && qobject_cast<const QStackedWidget *>(parent) != nullptr &&
                             qobject_cast<const QTabWidget *>(parent->parentWidget()) != nullptr;
        if (w->isHidden() && !tabPage)
            return false;
    }
    return true;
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
        qobject_cast<QLabel *>(control) != nullptr || HasOwnText(*control) || !control->accessibleName().isEmpty())
        return;
    label->setBuddy(control);
}

// A control a label names by its text (a second control of the label's row, the first control
// of a titled group): marked, so that a language change renames it.
const char *const kNamedByLayout = "vitmNamedByLayout";

void NameAfter(QWidget *control, const QString &text)
{
    if (control == nullptr || !TakesFocus(*control) || qobject_cast<QLabel *>(control) != nullptr ||
        text.trimmed().isEmpty())
        return;
    if (HasOwnText(*control)) {
        // Named by a guess before its text came (another language): its text names it now.
        if (control->property(kNamedByLayout).toBool()) {
            control->setAccessibleName(QString());
            control->setProperty(kNamedByLayout, false);
        }
        return;
    }
    if (!control->accessibleName().isEmpty() && !control->property(kNamedByLayout).toBool())
        return;
    if (!BuddyText(*control).isEmpty())
        return;
    control->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    control->setProperty(kNamedByLayout, true);
}

void LabelByLayout(QLayout &layout)
{
    if (auto *form = qobject_cast<QFormLayout *>(&layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            Pair(form->itemAt(row, QFormLayout::LabelRole), form->itemAt(row, QFormLayout::FieldRole));
    } else if (auto *grid = qobject_cast<QGridLayout *>(&layout)) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column + 1 < grid->columnCount(); ++column)
                Pair(grid->itemAtPosition(row, column), grid->itemAtPosition(row, column + 1));
            // The label at the start of a row names the other controls of the row too (the arrows
            // beside an edit).
            QLayoutItem *first = grid->itemAtPosition(row, 0);
            auto *label = first != nullptr ? qobject_cast<QLabel *>(first->widget()) : nullptr;
            if (label == nullptr)
                continue;
            for (int column = 1; column < grid->columnCount(); ++column)
                if (QLayoutItem *item = grid->itemAtPosition(row, column); item != nullptr && item != first)
                    if (item->widget() != label->buddy())
                        NameAfter(item->widget(), label->text());
        }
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
    InstallComboAccessible();
    if (window.layout() != nullptr)
        LabelByLayout(*window.layout());
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->layout() != nullptr)
            LabelByLayout(*child->layout());
    // A titled group whose first item is a control without a label and without a text of its
    // own (the kind of connection) names that control by its title; a check box or button
    // there keeps its own text, and the title stays the group's.
    for (QGroupBox *group : window.findChildren<QGroupBox *>()) {
        QLayout *layout = group->layout();
        if (layout == nullptr || layout->count() == 0 || group->title().isEmpty())
            continue;
        NameAfter(layout->itemAt(0)->widget(), group->title());
    }
}

void NameByLabelOr(QLabel &label, QWidget &control, const QString &fallback)
{
    label.setBuddy(&control);
    // A name of its own would hide the label's text from a screen reader.
    control.setAccessibleName(label.text().trimmed().isEmpty() ? fallback : QString());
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

std::vector<std::string> UnnamedControls(QWidget &window, ControlsWalked walked)
{
    std::vector<std::string> unnamed;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const bool walkedHere = walked == ControlsWalked::ShownOrHidden || ShownWith(*widget, window);
        if (!TakesFocus(*widget) || !walkedHere || IsPartOfControl(*widget) ||
            qobject_cast<QTabBar *>(widget) != nullptr)
            continue;
        if (!HasName(*widget))
            unnamed.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() +
                              ")");
    }
    return unnamed;
}

} // namespace widgets
