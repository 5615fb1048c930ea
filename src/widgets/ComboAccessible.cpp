/*
 * Gives combo boxes an accessibility interface that a screen reader can read over AT-SPI.
 * InstallComboAccessible registers ComboFactory once, after which Qt asks the factory whenever a
 * combo box needs an interface. The interface reports the chosen item as a read-only text and as
 * its value, exposes the drop-down list and, for an editable box, the edit as children, and offers
 * actions that open or close the popup. Editable() decides throughout whether the edit takes part.
 */
#include "widgets/ComboAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace widgets {

namespace {

// The chosen value is also the box's read-only text: AT-SPI carries no other value of a combo box.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // Gives the box the ComboBox role.
    explicit ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // An editable box offers no text interface of its own; its edit, exposed as child 1,
        // carries the text.
        if (type == QAccessible::TextInterface && !Editable())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text interface: the chosen item's text, read only, no caret and no selection.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Slices the chosen item's text: with "Serial" chosen, text(0, 3) gives "Ser".
    QString text(int start, int end) const override { return Combo()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    // Since no character has a position on screen, no point maps to one.
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = *end = 0;
        return {};
    }

    QString text(QAccessible::Text kind) const override
    {
        // An editable box reports what is typed in its edit, which can differ from the current
        // item; otherwise the chosen item's text.
        if (kind == QAccessible::Value)
            return Combo()->isEditable() && Combo()->lineEdit() != nullptr ? Combo()->lineEdit()->text()
                                                                          : Combo()->currentText();
        // The name: the accessible name, else the label written for the box.
        return QAccessibleWidget::text(kind);
    }

    // The list that drops down, and the edit of an editable box.
    int childCount() const override { return Editable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        // The list view is always child 0; child 1 exists only for an editable box, and any other
        // index gives null.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Editable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The inverse of child(): an interface that is neither the view nor the edit of an
        // editable box gives -1.
        if (child == nullptr)
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        if (Editable() && child->object() == Combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded follows whether the popup's view is visible right now.
        state.expanded = Combo()->view()->isVisible();
        state.editable = Editable();
        return state;
    }

    QStringList actionNames() const override
    {
        // The two popup actions come first, ahead of the base class's own actions.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // Both actions toggle the popup rather than only opening it.
        if (name == showMenuAction() || name == pressAction()) {
            if (Combo()->view()->isVisible())
                Combo()->hidePopup();
            else
                Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The static_cast holds because ComboFactory creates this class only for QComboBox widgets.
    QComboBox *Combo() const { return static_cast<QComboBox *>(object()); }
    bool Editable() const { return Combo()->isEditable() && Combo()->lineEdit() != nullptr; }
};

QAccessibleInterface *ComboFactory(const QString &className, QObject *object)
{
    // Any other class name, or an object that is not a widget, gives null, so other factories or
    // Qt's defaults answer it.
    if (className != QLatin1String("QComboBox") || !object->isWidgetType())
        return nullptr;
    return new ComboAccessible(static_cast<QComboBox *>(object));
}

} // namespace

void InstallComboAccessible()
{
    static bool installed = false;
    // The flag lets each window's labelling call this freely while the factory is installed only
    // once.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ComboFactory);
}

} // namespace widgets
