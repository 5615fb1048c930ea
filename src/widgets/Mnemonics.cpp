#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>

namespace widgets {

namespace {

bool IsPlain(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Positions of the letters of text in the order they are tried.
std::vector<qsizetype> Candidates(const QString &text)
{
    std::vector<qsizetype> wordStarts, inner;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLetterOrNumber())
            continue;
        const bool starts = i == 0 || !text[i - 1].isLetterOrNumber();
        (starts ? wordStarts : inner).push_back(i);
    }
    std::vector<qsizetype> order;
    for (bool plain : {true, false})
        for (const std::vector<qsizetype> *list : {&wordStarts, &inner})
            for (qsizetype i : *list)
                if (IsPlain(text[i]) == plain)
                    order.push_back(i);
    return order;
}

std::vector<QString> Mark(const std::vector<QString> &texts, const std::set<char16_t> &used);

// An item in two menus (the group commands in the table menu and in the tree's pop-up) keeps
// the letter the first menu gave it; the other items of the later menu go round it.
void MarkActions(const QList<QAction *> &actions, std::set<const QAction *> &marked)
{
    std::set<char16_t> taken;
    std::vector<QAction *> shown, hidden;
    for (QAction *action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        if (marked.contains(action)) {
            if (const QChar letter = MnemonicOf(action->text()); !letter.isNull())
                taken.insert(letter.unicode());
            continue;
        }
        (action->isVisible() ? shown : hidden).push_back(action);
    }
    // The items the menu shows first; the hidden ones (a conversion of another model) take the
    // letters left, or none.
    for (const std::vector<QAction *> *items : {&shown, &hidden}) {
        std::vector<QString> texts;
        for (const QAction *action : *items)
            texts.push_back(action->text());
        const std::vector<QString> withMarks = Mark(texts, taken);
        for (size_t i = 0; i < items->size(); ++i) {
            QAction *action = (*items)[i];
            if (action->text() != withMarks[i])
                action->setText(withMarks[i]);
            marked.insert(action);
            if (const QChar letter = MnemonicOf(withMarks[i]); !letter.isNull())
                taken.insert(letter.unicode());
        }
    }
}

// Finds a letter for item by the letters the items before it hold, moving one of them to another
// of its letters where that frees one (an augmenting path), so as many texts as possible get a
// letter and each keeps the best it can.
bool Assign(size_t item, const std::vector<QString> &plain,
            const std::vector<std::vector<qsizetype>> &candidates, const std::set<char16_t> &used,
            std::map<char16_t, size_t> &owner, std::vector<qsizetype> &chosen, std::set<char16_t> &visited)
{
    // A free letter first, the best one; only then one that another item can give up.
    for (qsizetype position : candidates[item]) {
        const char16_t letter = plain[item][position].toCaseFolded().unicode();
        if (!used.contains(letter) && !owner.contains(letter)) {
            owner[letter] = item;
            chosen[item] = position;
            return true;
        }
    }
    for (qsizetype position : candidates[item]) {
        const char16_t letter = plain[item][position].toCaseFolded().unicode();
        if (used.contains(letter) || visited.contains(letter))
            continue;
        visited.insert(letter);
        const auto held = owner.find(letter);
        if (held == owner.end() || Assign(held->second, plain, candidates, used, owner, chosen, visited)) {
            owner[letter] = item;
            chosen[item] = position;
            return true;
        }
    }
    return false;
}

std::vector<QString> Mark(const std::vector<QString> &texts, const std::set<char16_t> &used)
{
    std::vector<QString> plain;
    std::vector<std::vector<qsizetype>> candidates;
    for (const QString &text : texts) {
        plain.push_back(WithoutMnemonic(text));
        candidates.push_back(Candidates(plain.back()));
    }
    std::map<char16_t, size_t> owner;
    std::vector<qsizetype> chosen(texts.size(), -1);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::set<char16_t> visited;
        Assign(i, plain, candidates, used, owner, chosen, visited);
    }
    std::vector<QString> marked;
    marked.reserve(texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        QString out;
        for (qsizetype i = 0; i < plain[t].size(); ++i) {
            if (i == chosen[t])
                out += QLatin1Char('&');
            out += plain[t][i];
            if (plain[t][i] == QLatin1Char('&'))
                out += QLatin1Char('&');
        }
        marked.push_back(out);
    }
    return marked;
}

} // namespace

QString WithoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

QChar MnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toCaseFolded();
    }
    return {};
}

std::vector<QString> WithMnemonics(const std::vector<QString> &texts)
{
    return Mark(texts, {});
}

void MarkMenuMnemonics(QWidget &window)
{
    std::set<const QAction *> marked;
    if (auto *main = qobject_cast<QMainWindow *>(&window); main != nullptr && main->menuWidget() != nullptr)
        if (auto *bar = qobject_cast<QMenuBar *>(main->menuWidget()))
            MarkActions(bar->actions(), marked);
    // The menus of the bar first, in their order, then the pop-ups.
    std::vector<QMenu *> menus;
    if (auto *main = qobject_cast<QMainWindow *>(&window); main != nullptr && main->menuWidget() != nullptr)
        for (QAction *title : main->menuWidget()->actions())
            if (title->menu() != nullptr)
                menus.push_back(title->menu());
    for (QMenu *menu : window.findChildren<QMenu *>())
        if (std::find(menus.begin(), menus.end(), menu) == menus.end())
            menus.push_back(menu);
    for (QMenu *menu : menus)
        MarkActions(menu->actions(), marked);
}

std::vector<QWidget *> MnemonicControls(QWidget &dialog)
{
    std::vector<QWidget *> controls;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (widget->window() != &dialog)
            continue;
        // A tool button is a picture or "..." beside a field: it has no letter to give.
        const bool button = qobject_cast<QAbstractButton *>(widget) != nullptr && qobject_cast<QToolButton *>(widget) == nullptr;
        const auto *label = qobject_cast<QLabel *>(widget);
        // A label without a buddy would show the mark as a character.
        const bool buddyLabel = label != nullptr && label->buddy() != nullptr && label->textFormat() != Qt::RichText;
        if (button || buddyLabel || qobject_cast<QGroupBox *>(widget) != nullptr)
            controls.push_back(widget);
    }
    return controls;
}

QString MnemonicText(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(&control))
        return group->title();
    return {};
}

void MarkDialogMnemonics(QWidget &dialog)
{
    const std::vector<QWidget *> controls = MnemonicControls(dialog);
    std::vector<QString> texts;
    for (const QWidget *control : controls)
        texts.push_back(MnemonicText(*control));
    const std::vector<QString> marked = WithMnemonics(texts);
    for (size_t i = 0; i < controls.size(); ++i) {
        if (marked[i] == texts[i])
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(controls[i]))
            button->setText(marked[i]);
        else if (auto *label = qobject_cast<QLabel *>(controls[i]))
            label->setText(marked[i]);
        else if (auto *group = qobject_cast<QGroupBox *>(controls[i]))
            group->setTitle(marked[i]);
    }
}

} // namespace widgets
