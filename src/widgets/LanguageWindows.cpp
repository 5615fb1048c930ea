#include "widgets/LanguageWindows.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>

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

void ApplyShownControls(QWidget &window, const LanguageRuleSet &rules)
{
    for (const auto &[name, shown] : rules.Shown()) {
        const QString objectName = QString::fromStdString(name);
        for (QObject *target : window.findChildren<QObject *>(objectName))
            SetShown(target, shown);
    }
}

void ApplyLanguageToWindows(const LanguageRuleSet &rules)
{
    for (const LanguageWindow &entry : LanguageWindows()) {
        if (!entry.instances || !entry.texts)
            continue;
        // A window's rules may close or create other windows: each one is checked before use.
        std::vector<QPointer<QWidget>> live;
        for (QWidget *window : entry.instances())
            live.emplace_back(window);
        for (const QPointer<QWidget> &window : live) {
            if (window.isNull())
                continue;
            ApplyWindowTexts(*window, entry.texts());
            ApplyShownControls(*window, rules);
            if (entry.rules)
                entry.rules(*window, rules);
        }
    }
}

} // namespace widgets
