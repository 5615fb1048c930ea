#include "widgets/LanguageWindows.h"

#include "platform/CodePage.h"
#include "widgets/Mnemonics.h"
#include "widgets/QtTranslations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QMultiHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTreeView>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace widgets {
namespace {

std::vector<LanguageWindow> &Registered()
{
    static std::vector<LanguageWindow> windows;
    return windows;
}

// Place of a class in the order; classes outside the list come right after the main window.
int Rank(const std::string &className)
{
    const std::vector<std::string> &order = LanguageWindowOrder();
    const auto it = std::find(order.begin(), order.end(), className);
    if (it == order.end())
        return 1;
    const int index = static_cast<int>(it - order.begin());
    return index == 0 ? 0 : index + 1;
}

void SetShown(QObject *target, bool shown)
{
    if (auto *action = qobject_cast<QAction *>(target))
        action->setVisible(shown);
    else if (auto *menu = qobject_cast<QMenu *>(target))
        menu->menuAction()->setVisible(shown);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        widget->setVisible(shown);
}

QString TableText(const IStringTable &tables, int base, int id)
{
    const std::string *text = tables.Find(base + id);
    return text ? platform::ToQ(*text) : QString();
}

// A caption as a user reads it: without its accelerator mark and the colon or dots after it.
QString Plain(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    for (const QLatin1String tail : {QLatin1String("..."), QLatin1String(":")})
        if (text.endsWith(tail))
            text.chop(tail.size());
    return text.trimmed();
}

QString NameOf(const QObject *object)
{
    const QString name = object->objectName();
    return name.isEmpty() ? QStringLiteral("(%1)").arg(QString::fromLatin1(object->metaObject()->className())) : name;
}

// One text the window shows and where.
struct ShownText {
    const QObject *owner = nullptr;
    QString where;
    QString text;
};

// The text a control of a binding carries as its caption.
QString CaptionOf(QObject *target)
{
    if (auto *action = qobject_cast<QAction *>(target))
        return action->text();
    if (auto *menu = qobject_cast<QMenu *>(target))
        return menu->title();
    if (auto *group = qobject_cast<QGroupBox *>(target))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(target))
        return label->text();
    if (auto *widget = qobject_cast<QWidget *>(target)) {
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(up))
                if (tabs->indexOf(widget) >= 0)
                    return tabs->tabText(tabs->indexOf(widget));
        return widget->windowTitle();
    }
    return {};
}

QString HintOf(QObject *target)
{
    if (auto *action = qobject_cast<QAction *>(target))
        return action->toolTip();
    if (auto *widget = qobject_cast<QWidget *>(target))
        return widget->toolTip();
    return {};
}

QStringList ItemsOf(QObject *target)
{
    QStringList items;
    if (auto *combo = qobject_cast<QComboBox *>(target)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto *list = qobject_cast<QListWidget *>(target)) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    } else if (auto *group = qobject_cast<QGroupBox *>(target)) {
        for (QAbstractButton *button : group->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
            items << WithoutMnemonic(button->text());
    }
    return items;
}

// A window of its own inside another (a dialog the window owns), checked on its own; menus and
// the lists of combo boxes are part of the window.
bool InOtherWindow(const QObject *object, const QWidget &window)
{
    for (const QObject *up = object; up && up != &window; up = up->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(up);
        if (widget && widget->isWindow() && widget->windowType() != Qt::Popup)
            return true;
    }
    return false;
}

// The rows of a tree or list model below parent, column 0, as a user unfolds them.
void AddItems(const QAbstractItemModel &model, const QModelIndex &parent, const QString &where,
              const std::function<void(const QString &, const QString &)> &add)
{
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        add(where + QStringLiteral(" item %1").arg(r), model.data(index, Qt::DisplayRole).toString());
        AddItems(model, index, where + QStringLiteral(" item %1").arg(r), add);
    }
}

// Every caption, title, tab text, item, tool tip, name for assistive technology, status bar
// message and column title of the window and its children.
std::vector<ShownText> ShownTexts(QWidget &window)
{
    std::vector<ShownText> shown;
    auto add = [&](const QObject *owner, const QString &where, const QString &text) {
        if (!text.trimmed().isEmpty())
            shown.push_back({owner, where, text});
    };
    add(&window, NameOf(&window) + QStringLiteral(" caption"), window.windowTitle());
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : widgets) {
        // A header shows the titles of its grid, which the grid reports.
        if (InOtherWindow(widget, window) || qobject_cast<QHeaderView *>(widget))
            continue;
        const QString name = NameOf(widget);
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(widget, name, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(widget, name, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            add(widget, name, group->title());
        else if (auto *menu = qobject_cast<QMenu *>(widget))
            add(widget, name, menu->title());
        add(widget, name + QStringLiteral(" tool tip"), widget->toolTip());
        add(widget, name + QStringLiteral(" name"), widget->accessibleName());
        if (auto *bar = qobject_cast<QStatusBar *>(widget))
            add(widget, name + QStringLiteral(" message"), bar->currentMessage());
        if (auto *tabs = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->widget(i), name + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
        if (qobject_cast<QComboBox *>(widget) || qobject_cast<QListWidget *>(widget)) {
            const QStringList items = ItemsOf(widget);
            for (qsizetype i = 0; i < items.size(); ++i)
                add(widget, name + QStringLiteral(" item %1").arg(i), items[i]);
        }
        if (auto *tree = qobject_cast<QTreeView *>(widget); tree && tree->model())
            AddItems(*tree->model(), QModelIndex(), name,
                     [&](const QString &where, const QString &text) { add(widget, where, text); });
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(widget, name + QStringLiteral(" column %1").arg(c),
                    view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        }
    }
    for (QAction *action : window.findChildren<QAction *>()) {
        if (InOtherWindow(action, window))
            continue;
        add(action, NameOf(action), action->text());
        // An action's tool tip is its text unless it has one of its own.
        if (Plain(action->toolTip()) != Plain(action->text()))
            add(action, NameOf(action) + QStringLiteral(" tool tip"), action->toolTip());
    }
    return shown;
}

// The UI texts of one table (below the program description) as a user reads them.
struct TableIndex {
    std::map<QString, std::vector<int>> byText;
    std::set<QString> words;
};

const TableIndex &IndexOf(const IStringTable &tables, int base)
{
    static const IStringTable *indexed = nullptr;
    static std::map<int, TableIndex> indexes;
    if (indexed != &tables) {
        indexes.clear();
        indexed = &tables;
    }
    auto [it, added] = indexes.try_emplace(base);
    if (added) {
        for (int id = 1; id < 10000; ++id) {
            const QString text = Plain(TableText(tables, base, id));
            if (text.isEmpty())
                continue;
            it->second.byText[text].push_back(id);
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
                it->second.words.insert(word.toLower());
        }
    }
    return it->second;
}

// Words of the Czech table that no English or German text of its own uses (a text of its own:
// one that differs from the Czech text of its id).
const std::set<QString> &CzechWords(const IStringTable &tables)
{
    static const IStringTable *indexed = nullptr;
    static std::set<QString> words;
    if (indexed != &tables) {
        indexed = &tables;
        words = IndexOf(tables, kCzechBase).words;
        for (int base : {kEnglishBase, kGermanBase})
            for (int id = 1; id < 10000; ++id) {
                const QString own = Plain(TableText(tables, base, id));
                if (own.isEmpty() || own == Plain(TableText(tables, kCzechBase, id)))
                    continue;
                for (const QString &word : own.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
                    words.erase(word.toLower());
            }
        // Short words are names and abbreviations as often as words.
        for (auto it = words.begin(); it != words.end();)
            it = it->size() < 4 ? words.erase(it) : std::next(it);
    }
    return words;
}

// A letter that Czech writes and English and German do not; the currency "Kč" is the register's.
bool HasCzechLetter(QString text)
{
    text.remove(QString::fromUtf8("Kč"));
    static const QString letters = QString::fromUtf8("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return letters.contains(c); });
}

// The table's checks: every bound control shows the language's text where the table has one.
void CheckBoundTexts(QWidget &window, const WindowTexts &texts, const IStringTable &tables, int base,
                     const std::string &prefix, std::vector<std::string> &problems)
{
    auto report = [&](const QString &where, const QString &shown, const QString &expected) {
        problems.push_back(prefix + where.toStdString() + " shows \"" + shown.toStdString() + "\" instead of \"" +
                           expected.toStdString() + "\"");
    };
    auto shows = [](const QString &shown, const QString &expected) {
        return Plain(shown).contains(Plain(expected));
    };
    if (texts.caption != 0) {
        const QString expected = TableText(tables, base, texts.caption);
        if (!expected.isEmpty() && !shows(window.windowTitle(), expected))
            report(QStringLiteral("the window caption"), window.windowTitle(), expected);
    }
    for (const TextBinding &binding : texts.controls) {
        const QString name = QString::fromLatin1(binding.objectName);
        QObject *target = window.objectName() == name ? &window : window.findChild<QObject *>(name);
        if (!target)
            continue;
        const QString caption = binding.caption ? TableText(tables, base, binding.caption) : QString();
        if (!caption.isEmpty() && !shows(CaptionOf(target), caption))
            report(name, CaptionOf(target), caption);
        const QString hint = binding.hint ? TableText(tables, base, binding.hint) : QString();
        if (!hint.isEmpty() && !shows(HintOf(target), hint))
            report(name + QStringLiteral(" hint"), HintOf(target), hint);
    }
    for (const ListBinding &list : texts.lists) {
        const QString name = QString::fromLatin1(list.objectName);
        QObject *target = window.findChild<QObject *>(name);
        if (!target)
            continue;
        const QStringList items = ItemsOf(target);
        for (size_t i = 0; i < list.items.size(); ++i) {
            const QString expected = TableText(tables, base, list.items[i]);
            const QString shown = static_cast<qsizetype>(i) < items.size() ? items[static_cast<qsizetype>(i)] : QString();
            if (!expected.isEmpty() && shown != expected)
                report(name + QStringLiteral(" item %1").arg(i), shown, expected);
        }
    }
}

// The live windows of each registered class. Classes with a meta-object of their own are found
// in one pass over the application's widgets (each widget's class and its bases looked up once)
// instead of one cast of every widget for each class. A window's rules may create or close
// windows: the pass is made again once any widget came or went since.
class LiveWindows {
public:
    explicit LiveWindows(const std::vector<LanguageWindow> &entries) : m_entries(entries)
    {
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].metaObject != nullptr)
                m_byClass.insert(entries[e].metaObject, e);
    }

    std::vector<QPointer<QWidget>> Of(size_t entry)
    {
        if (m_entries[entry].metaObject == nullptr) {
            const std::vector<QWidget *> windows = m_entries[entry].instances();
            return {windows.begin(), windows.end()};
        }
        // Only a window's rules make or close windows: until some ran, the last pass holds.
        if (!m_passed || m_changed) {
            const QWidgetList widgets = QApplication::allWidgets();
            if (!Current(widgets))
                Pass(widgets);
            m_changed = false;
        }
        return m_live[entry];
    }
    // Rules ran since the last look at the application's widgets.
    void MayHaveChanged() { m_changed = true; }

private:
    // No widget went (the pointers of the pass are all alive) and none came (as many as then).
    bool Current(const QWidgetList &widgets) const
    {
        return m_passed && widgets.size() == static_cast<qsizetype>(m_seen.size()) &&
               std::all_of(m_seen.begin(), m_seen.end(), [](const QPointer<QWidget> &w) { return !w.isNull(); });
    }

    void Pass(const QWidgetList &widgets)
    {
        m_passed = true;
        m_seen.assign(widgets.begin(), widgets.end());
        m_live.assign(m_entries.size(), {});
        for (QWidget *widget : widgets)
            for (const QMetaObject *meta = widget->metaObject(); meta != nullptr; meta = meta->superClass())
                for (auto it = m_byClass.constFind(meta); it != m_byClass.cend() && it.key() == meta; ++it)
                    m_live[it.value()].emplace_back(widget);
    }

    const std::vector<LanguageWindow> &m_entries;
    QMultiHash<const QMetaObject *, size_t> m_byClass;
    std::vector<QPointer<QWidget>> m_seen;
    std::vector<std::vector<QPointer<QWidget>>> m_live;
    bool m_passed = false;
    bool m_changed = false;
};

} // namespace

const std::vector<std::string> &LanguageWindowOrder()
{
    static const std::vector<std::string> order = {
        "TMainForm",
        "TAboutDialog",
        "TFinOLDialog",
        "TPluOLDialog",
        "TStolyOLDialog",
        "TGenPLUDialog",
        "THledatDialog",
        "THledatPoklDialog",
        "THledatModemDialog",
        "TChybyDialog",
        "TKlavFunkceDialog",
        "TNastaveniDialog",
        "TNovyDialog",
        "TOdeslPLUDialog",
        "TPopisForm",
        "TPridatPLUDialog",
        "TTestDialog",
        "TTestBCRDialog",
        "TTiskForm",
        "TTrideniDialog",
        "TZacatekDialog",
        "TZurnalDialog",
        "TZurnalOLDialog",
        "TZurnalSouborDialog",
        "TKomDialog",
        "TPripojeniDialog",
        "TManLoginDialog",
        "THesloDialog",
        "TUserDialog",
        "TUsersDialog",
        "TKlavesaDesignDialog",
        "TModelDialog",
        "TTiskKlavesniceDialog",
        "TSklKartaDialog",
        "TVyberPLUDialog",
        "TProdejSkladDialog",
        "TStitkyDialog",
    };
    return order;
}

void AddLanguageWindow(LanguageWindow window)
{
    std::vector<LanguageWindow> &windows = Registered();
    const auto same = std::find_if(windows.begin(), windows.end(),
                                   [&](const LanguageWindow &w) { return w.className == window.className; });
    if (same != windows.end())
        windows.erase(same);
    const int rank = Rank(window.className);
    const auto place = std::find_if(windows.begin(), windows.end(),
                                    [&](const LanguageWindow &w) { return Rank(w.className) > rank; });
    windows.insert(place, std::move(window));
}

const std::vector<LanguageWindow> &LanguageWindows()
{
    return Registered();
}

bool IsCzechOnlyId(int id)
{
    return id == 816 || id == 1035 || (id >= 1038 && id <= 1044) || (id >= 1046 && id <= 1048);
}

std::vector<std::string> LanguageBindingProblems(const LanguageWindow &window, const IStringTable &tables)
{
    std::vector<std::string> problems;
    if (!window.texts || !window.create || !window.instances) {
        problems.push_back(window.className + ": no texts, no way to build it or to find it");
        return problems;
    }
    const std::unique_ptr<QWidget> built = window.create();
    if (!built) {
        problems.push_back(window.className + ": no window built");
        return problems;
    }
    const WindowTexts &texts = window.texts();
    for (const std::string &name : MissingControls(*built, texts))
        problems.push_back(window.className + ": no control " + name);
    const std::vector<QWidget *> live = window.instances();
    if (std::find(live.begin(), live.end(), built.get()) == live.end())
        problems.push_back(window.className + ": a built window is not found among the live ones");
    for (int id : UsedIds(texts)) {
        std::vector<int> bases;
        if (texts.base >= 0)
            bases = {texts.base};
        else if (IsCzechOnlyId(id))
            bases = {kCzechBase, kEnglishBase};
        else
            bases = {kCzechBase, kEnglishBase, kSlovakBase, kGermanBase};
        for (int base : bases)
            if (tables.Find(base + id) == nullptr)
                problems.push_back(window.className + ": id " + std::to_string(id) +
                                   " missing from the table of " + std::to_string(base));
    }
    return problems;
}

std::vector<std::string> UntranslatedTexts(const LanguageWindow &window, const IStringTable &tables, int base)
{
    std::vector<std::string> problems;
    if (!window.texts || !window.create)
        return {window.className + ": no texts or no way to build it"};
    const std::string prefix = window.className + " in " + std::to_string(base) + ": ";
    // The window is built and checked in the language under test, whatever the run's is, with
    // Qt's own texts (the scroll buttons of a tab bar) in it too, as the program puts them.
    struct QtFollows {
        int before = Language::Current().Base();
        explicit QtFollows(int base) { QtTranslations::Follow(base); }
        ~QtFollows() { QtTranslations::Follow(before); }
    } qtFollows(base);
    Language language(base);
    const Language::Use inLanguage(language);
    const std::unique_ptr<QWidget> built = window.create();
    if (!built)
        return {prefix + "no window built"};
    const WindowTexts &texts = window.texts();
    const LanguageRuleSet rules = LanguageRules(base);
    ApplyWindowTexts(*built, texts);
    ApplyShownControls(*built, rules);
    if (window.rules)
        window.rules(*built, rules);
    const int textBase = texts.base >= 0 ? texts.base : base;
    CheckBoundTexts(*built, texts, tables, textBase, prefix, problems);

    // Czech left over, and English under Slovak and German.
    if (texts.base < 0)
        for (const std::string &problem : ForeignTexts(*built, tables, base, window.ownNames))
            problems.push_back(prefix + problem);
    return problems;
}

std::vector<std::string> ForeignTexts(QWidget &window, const IStringTable &tables, int base,
                                      const std::vector<std::string> &ownNames)
{
    std::vector<std::string> problems;
    if (base == kCzechBase)
        return problems;
    const std::map<QString, std::vector<int>> &own = IndexOf(tables, base).byText;
    const bool czechReader = base == kEnglishBase || base == kGermanBase;
    std::vector<std::pair<int, const char *>> foreign = {{kCzechBase, "Czech"}};
    if (base != kEnglishBase)
        foreign.emplace_back(kEnglishBase, "English");
    for (const ShownText &shown : ShownTexts(window)) {
        const std::string owner = shown.owner->objectName().toStdString();
        if (std::find(ownNames.begin(), ownNames.end(), owner) != ownNames.end())
            continue;
        const QString plain = Plain(shown.text);
        const bool czechLetter = czechReader && HasCzechLetter(plain);
        if (own.contains(plain) && !czechLetter)
            continue;
        const std::string where = shown.where.toStdString();
        std::string problem;
        // A text of another table where this one has a text of its own.
        for (const auto &[other, language] : foreign) {
            const auto found = IndexOf(tables, other).byText.find(plain);
            if (found == IndexOf(tables, other).byText.end())
                continue;
            for (int id : found->second) {
                const QString text = Plain(TableText(tables, base, id));
                if (!text.isEmpty() && text != plain) {
                    problem = where + " keeps the " + language + " \"" + shown.text.toStdString() + "\" (UI " +
                              std::to_string(id) + ": \"" + TableText(tables, base, id).toStdString() + "\")";
                    break;
                }
            }
            if (!problem.empty())
                break;
        }
        // A Czech text with no text of this language at all.
        if (problem.empty() && czechReader) {
            bool czechWord = czechLetter;
            const std::set<QString> &words = CzechWords(tables);
            for (const QString &word : plain.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
                czechWord = czechWord || words.contains(word.toLower());
            if (czechWord)
                problem = where + " shows the Czech \"" + shown.text.toStdString() + "\"";
        }
        if (!problem.empty())
            problems.push_back(problem);
    }
    return problems;
}

void ApplyShownControls(QWidget &window, const LanguageRuleSet &rules)
{
    const std::vector<std::pair<std::string, bool>> shownRules = rules.Shown();
    if (shownRules.empty())
        return;
    // One walk of the window's children for all the rules, not one for each.
    QHash<QString, std::vector<QPointer<QObject>>> targets;
    for (const auto &[name, shown] : shownRules)
        targets[QString::fromStdString(name)];
    for (QObject *child : window.findChildren<QObject *>()) {
        const auto it = targets.find(child->objectName());
        if (it != targets.end())
            it->emplace_back(child);
    }
    for (const auto &[name, shown] : shownRules)
        for (const QPointer<QObject> &target : targets.value(QString::fromStdString(name)))
            if (target)
                SetShown(target.data(), shown);
}

namespace {

std::optional<LanguageRuleSet> &AppliedRules()
{
    static std::optional<LanguageRuleSet> rules;
    return rules;
}

// The language a window speaks in full: its base and the "/READRAM" switch (the rest of the
// rules follows from the base).
const char *const kLanguageMark = "vitmLanguageApplied";

int MarkOf(const LanguageRuleSet &rules) { return rules.base * 2 + (rules.readRam ? 1 : 0); }

void ApplyEntry(const LanguageWindow &entry, QWidget &window, const LanguageRuleSet &rules)
{
    ApplyWindowTexts(window, entry.texts());
    ApplyShownControls(window, rules);
    if (entry.rules)
        entry.rules(window, rules);
    MarkLanguageApplied(window, rules);
}

} // namespace

LanguageRuleSet CurrentLanguageRules()
{
    const std::optional<LanguageRuleSet> &applied = AppliedRules();
    const int base = Language::Current().Base();
    return applied && applied->base == base ? *applied : LanguageRules(base);
}

void SetCurrentLanguageRules(const LanguageRuleSet &rules) { AppliedRules() = rules; }

void MarkLanguageApplied(QWidget &window, const LanguageRuleSet &rules)
{
    window.setProperty(kLanguageMark, MarkOf(rules));
}

bool LanguageMarked(const QWidget &window, const LanguageRuleSet &rules)
{
    const QVariant mark = window.property(kLanguageMark);
    return mark.isValid() && mark.toInt() == MarkOf(rules);
}

void ApplyLanguageToNewWindow(QWidget &window)
{
    const LanguageRuleSet rules = CurrentLanguageRules();
    QList<QWidget *> inside = window.findChildren<QWidget *>();
    inside.prepend(&window);
    std::vector<QPointer<QWidget>> matching;
    for (const LanguageWindow &entry : LanguageWindows()) {
        if (!entry.texts)
            continue;
        matching.clear();
        if (entry.metaObject != nullptr) {
            for (QWidget *widget : inside)
                if (widget->metaObject()->inherits(entry.metaObject))
                    matching.emplace_back(widget);
        } else if (entry.instances) {
            for (QWidget *widget : entry.instances())
                if (inside.contains(widget))
                    matching.emplace_back(widget);
        }
        // A window's rules may close or create other windows: each one is checked before use.
        for (const QPointer<QWidget> &widget : matching)
            if (!widget.isNull())
                ApplyEntry(entry, *widget, rules);
    }
}

void ApplyLanguageToWindows(const LanguageRuleSet &rules, bool skipMarked)
{
    SetCurrentLanguageRules(rules);
    const std::vector<LanguageWindow> &entries = LanguageWindows();
    LiveWindows found(entries);
    // A window of two registered classes is marked by the first: the second still reaches it.
    QSet<const QWidget *> reached;
    for (size_t e = 0; e < entries.size(); ++e) {
        const LanguageWindow &entry = entries[e];
        if (!entry.instances || !entry.texts)
            continue;
        // A window's rules may close or create other windows: each one is checked before use.
        for (const QPointer<QWidget> &window : found.Of(e)) {
            if (window.isNull() || (skipMarked && !reached.contains(window) && LanguageMarked(*window, rules)))
                continue;
            if (skipMarked)
                reached.insert(window);
            ApplyEntry(entry, *window, rules);
            if (entry.rules)
                found.MayHaveChanged();
        }
    }
}

} // namespace widgets
