#include "widgets/LanguageWindows.h"
#include "model/text/Language.h"
#include "widgets/Mnemonics.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace widgets;

namespace {

// A dialog with a caption, one button and the fiscal choice that the language switches.
class SampleDialog : public QDialog {
public:
    SampleDialog()
    {
        auto *ok = new QPushButton(this);
        ok->setObjectName(QStringLiteral("OKButton"));
        auto *fiscal = new QGroupBox(this);
        fiscal->setObjectName(QStringLiteral("FiskalRadioGroup"));
    }
    static const WindowTexts &LanguageTexts()
    {
        static const WindowTexts texts{.caption = 10, .controls = {{"OKButton", 134}}};
        return texts;
    }
    int rulesBase = 0;
};

class OtherDialog : public SampleDialog {};

// A main window and a dialog that the language change finds by their meta-objects (Qt's stand
// in for classes of their own, which a test without moc cannot have).
class SampleHost : public QMainWindow {
public:
    static const WindowTexts &LanguageTexts()
    {
        static const WindowTexts texts{.caption = 11};
        return texts;
    }
};

class PlainDialog : public QDialog {
public:
    static const WindowTexts &LanguageTexts()
    {
        static const WindowTexts texts{.caption = 12};
        return texts;
    }
};

std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    for (const LanguageWindow &w : LanguageWindows())
        names.push_back(w.className);
    return names;
}

// "<id>@<base>" as the text of every id, the current language being 27000.
struct TaggedTexts {
    int base = 27000;
    TaggedTexts()
    {
        SetTextLookup(
            [this](int id, int b) { return QStringLiteral("%1@%2").arg(id).arg(b < 0 ? base : b); });
    }
    ~TaggedTexts() { SetTextLookup({}); }
};

} // namespace

TEST(LanguageWindows, WindowsKeepTheOrderOfApplyingWhateverTheOrderOfRegistering)
{
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TNovyDialog"));
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TAboutDialog"));
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TUsersDialog"));
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TMainForm"));
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TJournalPage")); // a page of the main window
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TAboutDialog")); // again: replaces its entry
    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"TMainForm", "TJournalPage", "TAboutDialog",
                                                           "TNovyDialog", "TUsersDialog"}));
    // The order itself: main window first, the dialogs as the language reaches them.
    const std::vector<std::string> &order = LanguageWindowOrder();
    ASSERT_EQ(order.size(), 37u);
    EXPECT_EQ(order.front(), "TMainForm");
    EXPECT_EQ(order[1], "TAboutDialog");
    EXPECT_EQ(order.back(), "TStitkyDialog");
    EXPECT_LT(std::find(order.begin(), order.end(), "TNovyDialog"),
              std::find(order.begin(), order.end(), "TKomDialog"));
    ASSERT_TRUE(LanguageWindows().front().create);
    EXPECT_NE(LanguageWindows().front().create(), nullptr);
}

TEST(LanguageWindows, EveryLiveWindowGetsTextsShownControlsAndItsRules)
{
    TaggedTexts texts;
    std::vector<int> rulesCalls;
    AddLanguageWindow(
        LanguageWindowOf<OtherDialog>("TChybyDialog", [&](QWidget &w, const LanguageRuleSet &rules) {
            static_cast<OtherDialog &>(w).rulesBase = rules.base;
            rulesCalls.push_back(rules.base);
        }));
    OtherDialog first;
    auto *second = new OtherDialog;
    {
        OtherDialog gone; // destroyed before the language changes
    }
    ApplyLanguageToWindows(LanguageRules(kEnglishBase));
    for (OtherDialog *dialog : {&first, second}) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("10@27000"));
        EXPECT_EQ(widgets::WithoutMnemonic(dialog->findChild<QPushButton *>(QStringLiteral("OKButton"))->text()),
                  QStringLiteral("134@27000"));
        EXPECT_TRUE(dialog->findChild<QGroupBox *>(QStringLiteral("FiskalRadioGroup"))->isHidden());
        EXPECT_EQ(dialog->rulesBase, kEnglishBase);
    }
    EXPECT_EQ(rulesCalls.size(), 2u);

    texts.base = kCzechBase;
    ApplyLanguageToWindows(LanguageRules(kCzechBase));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("10@12000"));
    EXPECT_FALSE(second->findChild<QGroupBox *>(QStringLiteral("FiskalRadioGroup"))->isHidden());
    delete second;
    ApplyLanguageToWindows(LanguageRules(kCzechBase)); // only the live one is reached
    EXPECT_EQ(rulesCalls.size(), 5u);
}

// A window made after the language was applied gets it as the change gave it, itself and the
// registered windows inside it; the start's pass leaves a window that speaks the language whole
// alone, and reaches it again once the language differs.
TEST(LanguageWindows, AWindowMadeLaterGetsTheLanguageWholeAndTheStartPassSkipsIt)
{
    TaggedTexts texts;
    Language english(kEnglishBase);
    const Language::Use inEnglish(english);
    std::vector<const QWidget *> ruled;
    AddLanguageWindow(LanguageWindowOf<OtherDialog>("TChybyDialog", [&](QWidget &w, const LanguageRuleSet &rules) {
        static_cast<OtherDialog &>(w).rulesBase = rules.base;
        ruled.push_back(&w);
    }));
    ApplyLanguageToWindows(LanguageRules(kEnglishBase)); // none alive yet

    QWidget holder; // not a language window itself
    auto *inside = new OtherDialog;
    inside->setParent(&holder, Qt::Dialog);
    OtherDialog made;
    for (QWidget *window : {static_cast<QWidget *>(&holder), static_cast<QWidget *>(&made)})
        ApplyLanguageToNewWindow(*window);
    for (OtherDialog *dialog : {inside, &made}) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("10@27000"));
        EXPECT_TRUE(dialog->findChild<QGroupBox *>(QStringLiteral("FiskalRadioGroup"))->isHidden());
        EXPECT_EQ(dialog->rulesBase, kEnglishBase);
        EXPECT_TRUE(LanguageMarked(*dialog, LanguageRules(kEnglishBase)));
    }
    EXPECT_FALSE(LanguageMarked(holder, LanguageRules(kEnglishBase)));

    OtherDialog unmarked; // made without the language
    ruled.clear();
    ApplyLanguageToWindows(LanguageRules(kEnglishBase), true);
    EXPECT_EQ(ruled, std::vector<const QWidget *>{&unmarked});
    ruled.clear();
    ApplyLanguageToWindows(LanguageRules(kEnglishBase)); // a language change reaches every one
    EXPECT_EQ(ruled.size(), 3u);
    ruled.clear();
    english.SetBase(kCzechBase);
    ApplyLanguageToWindows(LanguageRules(kCzechBase), true);
    EXPECT_EQ(ruled.size(), 3u) << "a window marked in another language is not skipped";
    EXPECT_EQ(CurrentLanguageRules().base, kCzechBase);
}

TEST(LanguageWindows, BindingCheckNamesMissingControlsAndIdsMissingFromATable)
{
    class Broken : public SampleDialog {
    public:
        static const WindowTexts &LanguageTexts()
        {
            static const WindowTexts texts{.caption = 10, .controls = {{"OKButton", 134}, {"Label7", 1040}}};
            return texts;
        }
    };
    class Czech : public SampleDialog {
    public:
        static const WindowTexts &LanguageTexts()
        {
            static const WindowTexts texts{.caption = 10, .base = kCzechBase};
            return texts;
        }
    };
    TsvStringTable tables;
    for (int base : {kCzechBase, kEnglishBase, kSlovakBase, kGermanBase}) {
        tables.Set(base + 134, "OK");
        if (base != kGermanBase)
            tables.Set(base + 10, "Caption");
    }
    tables.Set(kCzechBase + 1040, "Czech only");
    tables.Set(kEnglishBase + 1040, "");
    EXPECT_EQ(LanguageBindingProblems(LanguageWindowOf<Broken>("TBroken"), tables),
              (std::vector<std::string>{"TBroken: no control Label7",
                                        "TBroken: id 10 missing from the table of 51000"}));
    EXPECT_EQ(LanguageBindingProblems(LanguageWindowOf<Czech>("TCzech"), tables), std::vector<std::string>{});
    LanguageWindow empty;
    empty.className = "TEmpty";
    EXPECT_EQ(LanguageBindingProblems(empty, tables).size(), 1u);
}

// The windows of classes with a meta-object are found in one pass; a window that an earlier
// window's rules close is skipped and one they make is reached, also when as many widgets came
// as went.
TEST(LanguageWindows, WindowsThatAnEarlierWindowsRulesMakeOrCloseAreFollowed)
{
    TaggedTexts texts;
    auto *closing = new PlainDialog;
    QPointer<PlainDialog> made;
    LanguageWindow host = LanguageWindowOf<SampleHost>("TMainForm", [&](QWidget &, const LanguageRuleSet &) {
        delete closing;
        made = new PlainDialog;
    });
    host.metaObject = &QMainWindow::staticMetaObject;
    LanguageWindow dialogs = LanguageWindowOf<PlainDialog>("TAboutDialog");
    dialogs.metaObject = &QDialog::staticMetaObject;
    AddLanguageWindow(host);
    AddLanguageWindow(dialogs);
    SampleHost window;
    PlainDialog stays;
    ApplyLanguageToWindows(LanguageRules(kEnglishBase));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("11@27000"));
    EXPECT_EQ(stays.windowTitle(), QStringLiteral("12@27000"));
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->windowTitle(), QStringLiteral("12@27000")) << "made by the main window's rules";
    delete made;
    // The entries of the other tests come back.
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TMainForm"));
    AddLanguageWindow(LanguageWindowOf<SampleDialog>("TAboutDialog"));
}
