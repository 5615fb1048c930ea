#include "widgets/WindowTexts.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/AccessibleNames.h"
#include "widgets/Mnemonics.h"
#include "widgets/WindowWidths.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace widgets {
namespace {

TextLookup &InstalledLookup()
{
    static TextLookup lookup;
    return lookup;
}

// Every objectName a table names, in the order the binding check reports them: controls, lists,
// fixed texts, label pairs, names, grids.
void ForEachName(const WindowTexts &texts, const std::function<void(const char *name)> &visit)
{
    for (const TextBinding &binding : texts.controls)
        visit(binding.objectName);
    for (const ListBinding &list : texts.lists)
        visit(list.objectName);
    for (const FixedText &fixed : texts.fixed)
        visit(fixed.objectName);
    for (const LabelFor &pair : texts.buddies) {
        visit(pair.label);
        visit(pair.control);
    }
    for (const AccessibleText &name : texts.names)
        visit(name.objectName);
    for (const GridTitles &grid : texts.grids)
        visit(grid.objectName);
}

// The window and its children that a table names, found in one walk of the window's tree
// instead of one search of the whole tree for each name: a window with hundreds of bindings
// (the main window) would otherwise walk its thousands of children hundreds of times.
class NamedObjects {
public:
    NamedObjects(QWidget &window, const WindowTexts &texts) : m_window(window)
    {
        ForEachName(texts, [this](const char *name) { m_found[QString::fromLatin1(name)]; });
        // In the order findChildren gives them, so that equal names are chosen among as before.
        if (m_found.isEmpty())
            return;
        for (QObject *child : window.findChildren<QObject *>()) {
            const auto it = m_found.find(child->objectName());
            if (it != m_found.end())
                it->emplace_back(child);
        }
    }

    // A window holds its own child dialogs (the main window its online windows), which may use
    // the same names: the window's own control wins over one of a window inside it. A control
    // that went while the texts were applied is not found.
    QObject *Find(const char *name) const
    {
        const QString objectName = QString::fromLatin1(name);
        if (m_window.objectName() == objectName)
            return &m_window;
        const auto it = m_found.find(objectName);
        if (it == m_found.end())
            return nullptr;
        const std::vector<QPointer<QObject>> &found = *it;
        for (const QPointer<QObject> &child : found) {
            auto *widget = qobject_cast<QWidget *>(child.data());
            if (widget != nullptr && widget->window() == &m_window)
                return widget;
        }
        for (const QPointer<QObject> &child : found)
            if (child && !child->isWidgetType())
                return child.data();
        for (const QPointer<QObject> &child : found)
            if (child)
                return child.data();
        return nullptr;
    }

private:
    QWidget &m_window;
    QHash<QString, std::vector<QPointer<QObject>>> m_found;
};

// The tab widget whose page this is, or nullptr.
QTabWidget *OwningTabs(QWidget *page)
{
    for (QWidget *up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(up))
            return tabs->indexOf(page) >= 0 ? tabs : nullptr;
    }
    return nullptr;
}

void SetText(QObject *target, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(target)) {
        action->setText(text);
    } else if (auto *menu = qobject_cast<QMenu *>(target)) {
        menu->setTitle(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(target)) {
        group->setTitle(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
    } else if (auto *widget = qobject_cast<QWidget *>(target)) {
        if (QTabWidget *tabs = OwningTabs(widget))
            tabs->setTabText(tabs->indexOf(widget), text);
        else
            widget->setWindowTitle(text);
    }
}

void SetHint(QObject *target, const QString &hint)
{
    if (auto *action = qobject_cast<QAction *>(target))
        action->setToolTip(hint);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        widget->setToolTip(hint);
}

void SetItems(QObject *target, const QStringList &items)
{
    if (auto *combo = qobject_cast<QComboBox *>(target)) {
        const int current = combo->currentIndex();
        combo->clear();
        combo->addItems(items);
        if (current >= 0 && current < combo->count())
            combo->setCurrentIndex(current);
    } else if (auto *list = qobject_cast<QListWidget *>(target)) {
        const int current = list->currentRow();
        list->clear();
        list->addItems(items);
        if (current >= 0 && current < list->count())
            list->setCurrentRow(current);
    } else if (auto *group = qobject_cast<QGroupBox *>(target)) {
        // A radio group: its buttons keep their place and take the items in order.
        const QList<QAbstractButton *> buttons =
            group->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < buttons.size() && i < items.size(); ++i)
            buttons[i]->setText(items[i]);
    }
}

void SetTitles(QObject *target, const GridTitles &grid, int base)
{
    auto *view = qobject_cast<QAbstractItemView *>(target);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return;
    const Qt::Orientation orientation = grid.vertical ? Qt::Vertical : Qt::Horizontal;
    const int sections = grid.vertical ? model->rowCount() : model->columnCount();
    int section = grid.first;
    auto *table = qobject_cast<QTableWidget *>(target);
    auto put = [&](const QString &text) {
        if (section >= 0 && section < sections) {
            // A table widget keeps its titles in header items, made here when missing.
            if (table && !(grid.vertical ? table->verticalHeaderItem(section) : table->horizontalHeaderItem(section))) {
                if (grid.vertical)
                    table->setVerticalHeaderItem(section, new QTableWidgetItem(text));
                else
                    table->setHorizontalHeaderItem(section, new QTableWidgetItem(text));
            } else {
                model->setHeaderData(section, orientation, text, Qt::DisplayRole);
            }
        }
        ++section;
    };
    for (int id : grid.ids)
        put(LookUpText(id, base));
    for (const char *text : grid.utf8Fixed)
        put(QString::fromUtf8(text));
}

} // namespace

QString LookUpText(int id, int base)
{
    if (const TextLookup &lookup = InstalledLookup())
        return lookup(id, base);
    return platform::ToQ(LoadLangString(id, base));
}

void SetTextLookup(TextLookup lookup) { InstalledLookup() = std::move(lookup); }

void ApplyWindowTexts(QWidget &window, const WindowTexts &texts)
{
    if (texts.caption != 0) {
        window.setWindowTitle(LookUpText(texts.caption, texts.base));
        // A small dialog grows to its title, which is longer in some languages than its controls.
        if (qobject_cast<QDialog *>(&window) != nullptr)
            KeepTitleWhole(window);
    }
    const NamedObjects named(window, texts);
    for (const TextBinding &binding : texts.controls) {
        QObject *target = named.Find(binding.objectName);
        if (!target)
            continue;
        if (binding.caption != 0) {
            QString text = LookUpText(binding.caption, texts.base);
            if (binding.ellipsis)
                text += QStringLiteral("...");
            SetText(target, text);
        }
        if (binding.hint != 0) {
            const QString hint = LookUpText(binding.hint, texts.base);
            SetHint(target, hint);
            // A control without a caption (a picture button, an edit) is announced by its hint.
            if (auto *widget = qobject_cast<QWidget *>(target); widget != nullptr && binding.caption == 0)
                widget->setAccessibleName(hint);
        }
    }
    for (const ListBinding &list : texts.lists) {
        QObject *target = named.Find(list.objectName);
        if (!target)
            continue;
        QStringList items;
        for (int id : list.items)
            items << LookUpText(id, texts.base);
        SetItems(target, items);
    }
    for (const FixedText &fixed : texts.fixed) {
        if (QObject *target = named.Find(fixed.objectName))
            SetText(target, QString::fromUtf8(fixed.utf8Text));
    }
    for (const GridTitles &grid : texts.grids) {
        if (QObject *target = named.Find(grid.objectName))
            SetTitles(target, grid, texts.base);
    }
    for (const LabelFor &pair : texts.buddies) {
        auto *label = qobject_cast<QLabel *>(named.Find(pair.label));
        auto *control = qobject_cast<QWidget *>(named.Find(pair.control));
        if (label != nullptr && control != nullptr)
            label->setBuddy(control);
    }
    for (const AccessibleText &name : texts.names)
        if (auto *control = qobject_cast<QWidget *>(named.Find(name.objectName)))
            control->setAccessibleName(LookUpText(name.id, texts.base));
    // The labels before the controls name them for assistive technology.
    LabelControlsByLayout(window);
    if (qobject_cast<QDialog *>(&window) != nullptr)
        MarkDialogMnemonics(window);
}

FileDialogStrings FileDialogTextsFor(const WindowTexts &texts, const char *name)
{
    for (const FileDialogTexts &dialog : texts.fileDialogs) {
        if (std::string_view(dialog.name) != name)
            continue;
        FileDialogStrings strings;
        if (dialog.title != 0)
            strings.title = LookUpText(dialog.title, texts.base);
        if (dialog.filter != 0)
            strings.filter = LookUpText(dialog.filter, texts.base);
        return strings;
    }
    return {};
}

std::vector<std::string> MissingControls(const QWidget &window, const WindowTexts &texts)
{
    std::vector<std::string> missing;
    const NamedObjects named(const_cast<QWidget &>(window), texts);
    ForEachName(texts, [&](const char *name) {
        if (!named.Find(name))
            missing.emplace_back(name);
    });
    return missing;
}

std::vector<int> UsedIds(const WindowTexts &texts)
{
    std::vector<int> ids;
    auto add = [&](int id) {
        if (id != 0)
            ids.push_back(id);
    };
    add(texts.caption);
    for (const TextBinding &binding : texts.controls) {
        add(binding.caption);
        add(binding.hint);
    }
    for (const ListBinding &list : texts.lists)
        for (int id : list.items)
            add(id);
    for (const GridTitles &grid : texts.grids)
        for (int id : grid.ids)
            add(id);
    for (const AccessibleText &name : texts.names)
        add(name.id);
    for (const FileDialogTexts &dialog : texts.fileDialogs) {
        add(dialog.filter);
        add(dialog.title);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace widgets
