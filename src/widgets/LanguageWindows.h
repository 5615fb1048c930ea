#pragma once

#include "model/text/LangStrings.h"
#include "widgets/LanguageRules.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace widgets {

// One window whose texts follow the UI language. A window registers once (AddLanguageWindow)
// and the language change then reaches every live instance of it.
struct LanguageWindow {
    // The window's class name; it fixes the window's place in the order of applying.
    std::string className;
    // The window's binding table.
    const WindowTexts &(*texts)() = nullptr;
    // Layout rules of the window, run after its texts and shown controls (may be empty).
    std::function<void(QWidget &window, const LanguageRuleSet &rules)> rules;
    // The live windows of the class.
    std::function<std::vector<QWidget *>()> instances;
    // The class's meta-object where it has one of its own: the language change then finds the
    // live windows of every such class in one pass over the application's widgets.
    const QMetaObject *metaObject = nullptr;
    // A new window of the class, for the binding check of the tests.
    std::function<std::unique_ptr<QWidget>()> create;
    // Controls that name each language in that language (the language choice): the check of
    // the texts leaves them alone.
    std::vector<std::string> ownNames;
};

// The order in which a language change reaches the windows: the main window first, then the
// dialogs. Classes outside this list (pages of the main window) follow the main window.
const std::vector<std::string> &LanguageWindowOrder();

// Registers a window at its place in the order; a class registered again replaces its entry.
void AddLanguageWindow(LanguageWindow window);
// The registered windows in the order of applying.
const std::vector<LanguageWindow> &LanguageWindows();

// Every live widget of class W.
template <class W> std::vector<QWidget *> LiveWindowsOf()
{
    std::vector<QWidget *> windows;
    for (QWidget *widget : QApplication::allWidgets())
        if (dynamic_cast<W *>(widget) != nullptr)
            windows.push_back(widget);
    return windows;
}

// The entry of a window class W with `static const WindowTexts &LanguageTexts()`, a default
// constructor (or a create function) and optional layout rules.
template <class W>
LanguageWindow LanguageWindowOf(std::string className,
                                std::function<void(QWidget &, const LanguageRuleSet &)> rules = {},
                                std::function<std::unique_ptr<QWidget>()> create = {})
{
    LanguageWindow window;
    window.className = std::move(className);
    window.texts = &W::LanguageTexts;
    window.rules = std::move(rules);
    window.instances = &LiveWindowsOf<W>;
    if constexpr (QtPrivate::HasQ_OBJECT_Macro<W>::Value)
        window.metaObject = &W::staticMetaObject;
    if (create)
        window.create = std::move(create);
    else if constexpr (std::is_default_constructible_v<W>)
        window.create = [] { return std::unique_ptr<QWidget>(new W); };
    return window;
}

// The binding check of one registered window: a new window of the class is built, and every
// objectName of its table must be there; every id must be in the Czech and English tables, and
// in the Slovak and German ones unless only Czech has it; a table of a fixed base only in that
// one. An empty result is a window whose texts apply in all four languages.
std::vector<std::string> LanguageBindingProblems(const LanguageWindow &window, const IStringTable &tables);
// Ids that only the Czech table gives a text (resources/strings/INVENTORY.md).
bool IsCzechOnlyId(int id);

// The check of one registered window in one language (base), as a user sees it: a new window of
// the class is built with the current language set to base and gets the language as a language change
// gives it (texts, shown controls, rules). It reports every control of the window's table whose
// caption, hint, items, titles or window caption do not show the language's text, and every
// text of ForeignTexts. A window bound to the table of a fixed base (TextsOf base >= 0) is
// checked against that table only. An empty result is a window that speaks the language.
std::vector<std::string> UntranslatedTexts(const LanguageWindow &window, const IStringTable &tables, int base);

// Every text window shows (captions, titles, labels, buttons, group boxes, tabs, menus and their
// items, tool tips, names for assistive technology, table headers, combo, list and tree items,
// the status bar) that a user of language base does not read in it: under English and German a
// Czech text (a Czech letter, a Czech word no English or German text uses, or a Czech UI text
// where the language's table has one of its own); under Slovak and German a Czech or English UI
// text where the language's table has one of its own. Texts the language's own table holds pass.
// Controls named in ownNames are left alone.
std::vector<std::string> ForeignTexts(QWidget &window, const IStringTable &tables, int base,
                                      const std::vector<std::string> &ownNames = {});

// Shows or hides the controls of window that the rule reaches (widgets and actions).
void ApplyShownControls(QWidget &window, const LanguageRuleSet &rules);

// Puts one language into every live instance of every registered window, in order: texts,
// shown controls, layout rules. The rules stay the current ones for windows made later. With
// skipMarked, a window marked as having these rules already (MarkLanguageApplied) is left as
// it is: the start, where every window was made in the language, reaches only the others.
void ApplyLanguageToWindows(const LanguageRuleSet &rules, bool skipMarked = false);

// Marks window as speaking the language of rules in full (texts, shown controls, rules), as a
// window made in it and given it whole says; every window a pass reaches is marked too.
void MarkLanguageApplied(QWidget &window, const LanguageRuleSet &rules);
bool LanguageMarked(const QWidget &window, const LanguageRuleSet &rules);

// The rules of the language the windows speak: the last ones applied, or those of the current
// language where none were applied in it yet.
LanguageRuleSet CurrentLanguageRules();
// Makes rules the current ones without a pass over the windows (a window that applied them itself).
void SetCurrentLanguageRules(const LanguageRuleSet &rules);

// A window made after the language was applied (a dialog made when first needed) gets it as a
// language change would give it: window and every registered window inside it, in the order of
// applying, get their texts, shown controls and layout rules under the current rules (and are
// marked so).
void ApplyLanguageToNewWindow(QWidget &window);

} // namespace widgets
