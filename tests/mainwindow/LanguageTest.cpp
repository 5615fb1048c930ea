// The UI language over the main window and every registered window.

#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "mainwindow/EditDialogs.h"
#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "widgets/LanguageWindows.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The four language bases the tests walk through, mapped to cs, en, sk and de for screenshot names
// further down; a string's key is its base plus its id.
constexpr int kLanguages[] = {12000, 27000, 39000, 51000};

// A small string table of the test's own, put in for the life of the object.
class InjectedTable {
public:
    // Each tuple is stored under base + id, so {27000, 236, "ProdEN"} lands at key 27236; the
    // table then replaces the current one through SetStringTable until the destructor clears it.
    InjectedTable(std::initializer_list<std::tuple<int, int, const char *>> texts)
    {
        auto table = std::make_shared<TsvStringTable>();
        for (const auto &[base, id, text] : texts)
            table->Set(base + id, text);
        SetStringTable(table);
    }
    // Clearing the table on destruction keeps one test's injected texts from reaching the next;
    // TearDown does the same for tests that set a table another way.
    ~InjectedTable() { SetStringTable(nullptr); }
};

// Each test runs under base 12000 and starts with no settings file on disk.
class UiLanguage : public ::testing::Test {
protected:
    // Held as a member, so the 12000 scope lasts for the whole test, including SetUp and TearDown.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // Removing the settings file makes every test a first start, so settings written by an
        // earlier test can't change names or layouts here.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override { SetStringTable(nullptr); }
    // Looks a child up by object name and records a non-fatal failure carrying that name when it
    // is missing, so the failure message says which control was not found.
    template <typename T> static T *Find(QWidget &window, const char *name)
    {
        T *child = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

} // namespace

// The registry lists its windows in the expected order, and each entry's bindings agree with the
// built-in string table.
TEST_F(UiLanguage, EveryRegisteredWindowHasItsControlsAndItsTexts)
{
    // Fills the registry that both loops below read.
    RegisterLanguageWindows();
    std::vector<std::string> names;
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows())
        names.push_back(entry.className);
    // The windows of the program so far, in the order a language change reaches them.
    EXPECT_EQ(names, (std::vector<std::string>{"TMainForm", "TStulForm", "LogoPanel", "KlavPanel", "F13Panel", "F14Panel", "F18Panel", "F19Panel", "F23Panel", "F21Panel", "F26Panel", "F27Panel", "Flash1Panel", "Flash3Panel", "TPokladnaDialog", "TAboutDialog", "TFinOLDialog", "TPluOLDialog", "TStolyOLDialog", "TGenPLUDialog",
                                               "THledatDialog", "THledatPoklDialog", "THledatModemDialog", "TChybyDialog", "TKlavFunkceDialog", "TNastaveniDialog", "TNovyDialog",
                                               "TOdeslPLUDialog", "TPopisForm", "TPridatPLUDialog",
                                               "TTestDialog", "TTestBCRDialog", "TTiskForm", "TTrideniDialog", "TZacatekDialog", "TZurnalOLDialog",
                                               "TKomDialog", "TPripojeniDialog", "TManLoginDialog", "THesloDialog", "TUserDialog",
                                               "TUsersDialog", "TKlavesaDesignDialog", "TModelDialog",
                                               "TTiskKlavesniceDialog"}));

    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    // Comparing with an empty vector prints every binding problem of the entry when the check
    // fails, not just a count.
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows())
        EXPECT_EQ(widgets::LanguageBindingProblems(entry, *tables), std::vector<std::string>{});
}

// What a user of each language sees in every window: the texts of the window's table, and no
// Czech left where the language has its own text (the check of UntranslatedTexts).
TEST_F(UiLanguage, EveryWindowSpeaksEachOfTheFourLanguages)
{
    RegisterLanguageWindows();
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    // Counts the window checks so the test can prove that all languages and all windows were
    // visited.
    size_t checked = 0;
    for (int base : kLanguages) {
        // A first start in the language: the default connection is named in it too.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            // The same built-in tables serve every language; only the base changes which texts are
            // expected.
            EXPECT_EQ(widgets::UntranslatedTexts(entry, *tables, base), std::vector<std::string>{});
            ++checked;
        }
    }
    // Four bases times the registry size: a loop that stops early or skips an entry fails here.
    EXPECT_EQ(checked, 4 * widgets::LanguageWindows().size());
    // The 45 windows listed in the registration test give at least 180 checks, so a registry that
    // shrinks is noticed too.
    EXPECT_GE(checked, 4u * 45u);
}

// The check finds a window that keeps its design-time Czech, and a bound control that does not
// show its text.
TEST_F(UiLanguage, TheLanguageCheckFindsCzechLeftInAWindow)
{
    // CloseButton holds Czech but is bound to nothing, FixedLabel is declared as fixed Czech, and
    // BoundLabel starts empty and takes string 134 from the table.
    struct Leftover : QDialog {
        Leftover()
        {
            auto *ok = new QPushButton(QString::fromUtf8("Zavřít"), this);
            ok->setObjectName(QStringLiteral("CloseButton"));
            auto *fixed = new QLabel(QString::fromUtf8("Zavřít"), this);
            fixed->setObjectName(QStringLiteral("FixedLabel"));
            auto *bound = new QLabel(this);
            bound->setObjectName(QStringLiteral("BoundLabel"));
        }
        // The binding table of this window: one control bound by id and one text fixed in Czech.
        static const widgets::WindowTexts &LanguageTexts()
        {
            static const widgets::WindowTexts texts{.controls = {{"BoundLabel", 134}},
                                                    .fixed = {{"FixedLabel", "Zavřít"}}};
            return texts;
        }
    };
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    widgets::LanguageWindow entry = widgets::LanguageWindowOf<Leftover>("Leftover");
    // A text the table fixes is no exception: the user reads it all the same.
    const std::vector<std::string> english = widgets::UntranslatedTexts(entry, *tables, 27000);
    // Under English (27000) only the two Czech texts are reported, and the CloseButton message
    // also names the English text "Close"; BoundLabel passes because the table fills it. Under
    // Czech (12000) nothing is reported.
    ASSERT_EQ(english.size(), 2u) << testing::PrintToString(english);
    EXPECT_NE(english[0].find("CloseButton keeps the Czech"), std::string::npos) << english[0];
    EXPECT_NE(english[0].find("Close"), std::string::npos) << english[0];
    EXPECT_NE(english[1].find("FixedLabel keeps the Czech"), std::string::npos) << english[1];
    EXPECT_EQ(widgets::UntranslatedTexts(entry, *tables, 12000), std::vector<std::string>{});

    // A rule that overwrites the table's text afterwards is caught as well.
    entry.rules = [](QWidget &window, const widgets::LanguageRuleSet &) {
        // The rule runs after the table texts, so BoundLabel ends up showing "O"; under German
        // (51000) this gives three findings, the first being BoundLabel.
        window.findChild<QLabel *>(QStringLiteral("BoundLabel"))->setText(QStringLiteral("O"));
    };
    const std::vector<std::string> german = widgets::UntranslatedTexts(entry, *tables, 51000);
    ASSERT_EQ(german.size(), 3u) << testing::PrintToString(german);
    EXPECT_NE(german[0].find("BoundLabel shows \"O\""), std::string::npos) << german[0];
}

// Every kind of text a user of one language does not read in it, and texts that pass.
TEST_F(UiLanguage, TheLanguageCheckFindsEveryKindOfForeignText)
{
    // Each case puts one label with the text into a window; found is the part of the message
    // expected after "ShownLabel ".
    const struct {
        const char *utf8;
        int base;
        const char *found; // nullptr: the text passes
    } cases[] = {
        {"Zavřít", 27000, "keeps the Czech"},            // a Czech UI text where English has one
        {"Účtenky dnešního dne", 27000, "shows the Czech"}, // Czech letters, in no table
        {"Sestavy pokladny", 51000, "shows the Czech"},   // Czech words without Czech letters
        {"Close", 39000, "keeps the English"},            // English under Slovak
        {"Close", 51000, "keeps the English"},            // English under German
        {"Close", 27000, nullptr},
        {"Schließen", 51000, nullptr},
        {"Zavrieť", 39000, nullptr},
        {"125,50 Kč", 51000, nullptr}, // the register's currency
        {"Zavřít", 12000, nullptr},
    };
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.utf8) + " in " + std::to_string(c.base));
        // A fresh window per case that holds only one label, so each case finds either nothing or
        // exactly one text.
        QWidget window;
        auto *label = new QLabel(QString::fromUtf8(c.utf8), &window);
        label->setObjectName(QStringLiteral("ShownLabel"));
        // ForeignTexts checks a live widget tree directly, without a registry entry or binding
        // table.
        const std::vector<std::string> found = widgets::ForeignTexts(window, *tables, c.base);
        if (c.found == nullptr) {
            EXPECT_EQ(found, std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
        EXPECT_NE(found[0].find(std::string("ShownLabel ") + c.found), std::string::npos) << found[0];
    }
}

// Titles are exactly the window's own: nothing of the application is appended to them.
TEST_F(UiLanguage, TitlesAreExactlyTheirOwnTexts)
{
    // The desktop appends an application display name to every title once one is set; with
    // none set, Qt's display name stays the application name.
    const QString name = QCoreApplication::applicationName();
    // A known application name makes it possible to check below that ApplyLanguage sets no display
    // name of its own.
    QCoreApplication::setApplicationName(QStringLiteral("vitm-title-check"));
    RegisterLanguageWindows();
    for (int base : kLanguages) {
        SCOPED_TRACE(base);
        // A new main form for each base, so the title comes from that base alone.
        TMainForm form;
        form.ApplyLanguage(base);
        // With no display name set, Qt still reports the application name; any other value would
        // be appended to every window title.
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("vitm-title-check"))
            << "a display name would follow every title";
        // The main title is string 236 of the current base followed by the fixed version suffix.
        EXPECT_EQ(form.windowTitle(), platform::ToQ(LoadLangString(236)) + QStringLiteral(" v. 3.04.05"));
        // Every window with a caption of its own shows that text, and only it.
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            const widgets::WindowTexts &texts = entry.texts();
            // Entries without a caption id (0) or without a factory have no title of their own to
            // check.
            if (texts.caption == 0 || !entry.create)
                continue;
            // The window is built the way a language change builds it: bound texts first, then the
            // rules of the base, which may still change the title.
            const std::unique_ptr<QWidget> window = entry.create();
            widgets::ApplyWindowTexts(*window, texts);
            if (entry.rules)
                entry.rules(*window, widgets::LanguageRules(base));
            EXPECT_EQ(window->windowTitle(), widgets::LookUpText(texts.caption, texts.base)) << entry.className;
        }
    }
    // Restores the application name so later tests see the name they started with.
    QCoreApplication::setApplicationName(name);
}

// Alt and a letter reaches every button, choice, group and labelled field of a dialog: one letter
// each, none twice in a dialog, in every language.
TEST_F(UiLanguage, EveryDialogMarksALetterOfEachControlAndNoLetterTwice)
{
    RegisterLanguageWindows();
    size_t settingsMarks = 0;
    for (int base : kLanguages) {
        // Set before each window is created, so controls that read the language while being built
        // use this base.
        Language::Current().SetBase(base);
        for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
            if (!entry.create)
                continue;
            const std::unique_ptr<QWidget> window = entry.create();
            // Only dialogs are checked; main windows and panels are skipped.
            if (qobject_cast<QDialog *>(window.get()) == nullptr)
                continue;
            widgets::ApplyWindowTexts(*window, entry.texts());
            if (entry.rules)
                entry.rules(*window, widgets::LanguageRules(base));
            // Maps each marked letter to the first text that claimed it; emplace returns false for
            // a second claim, and the failure names both texts.
            std::map<QChar, QString> letters;
            size_t marks = 0;
            for (QWidget *control : widgets::MnemonicControls(*window)) {
                const QString text = widgets::MnemonicText(*control);
                const QChar letter = widgets::MnemonicOf(text);
                // Controls without a marked letter are skipped and are not counted.
                if (letter.isNull())
                    continue;
                ++marks;
                const auto [held, fresh] = letters.emplace(letter, text);
                EXPECT_TRUE(fresh) << entry.className << " " << base << ": " << text.toStdString() << " and "
                                   << held->second.toStdString();
            }
            // Keeps the count for the settings dialog in English, so the check below can't pass
            // just because no letters were marked.
            if (entry.className == "TNastaveniDialog" && base == 27000)
                settingsMarks = marks;
        }
    }
    EXPECT_GE(settingsMarks, 20u) << "the settings window's controls have their letters";
}

// Qt's own buttons and file dialogs follow the language at start and after a change.
TEST_F(UiLanguage, QtsOwnDialogsSpeakTheLanguage)
{
    // A new message box each time, so its Yes button is translated by whatever translator is
    // loaded at that moment.
    auto yes = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    TMainForm form;
    form.ApplyLanguage(12000);
    // In Czech, Qt's Yes button and file dialog texts come from the Czech translation.
    EXPECT_EQ(yes(), QStringLiteral("&Ano"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Hledat v:"));
    form.ApplyLanguage(27000);
    EXPECT_EQ(yes(), QStringLiteral("&Yes"));
    form.ApplyLanguage(51000);
    EXPECT_EQ(yes(), QStringLiteral("&Ja"));
    form.ApplyLanguage(39000);
    // Slovak is checked through the platform theme's Cancel text, which Qt's standard buttons use.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Zrušiť"));
    form.ApplyLanguage(27000);
}

// The title, the language's own menu entries and a dialog that is already open all follow each
// language change.
TEST_F(UiLanguage, TitleControlsOfTheLanguageAndOpenDialogsFollowAChange)
{
    // Only the ids the test reads are given; 54 exists for Czech only, so SouborMenu has no text
    // under English, and NovyButton has no entry in either language.
    InjectedTable table({{27000, 236, "ProdEN"},
                         {27000, 65, "v."},
                         {27000, 160, "Find"},
                         {12000, 236, "ProdCS"},
                         {12000, 65, "v."},
                         {12000, 160, "Hledat"},
                         {12000, 54, "Soubor"}});
    TMainForm form;
    // Created before ApplyLanguage and owned by the form, so the change has to reach a dialog that
    // already exists.
    auto *find = new THledatDialog(&form); // a dialog alive at the change
    form.ApplyLanguage(27000);
    EXPECT_EQ(::Language::Current().Base(), 27000);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ProdEN v. 3.04.05"));
    EXPECT_NE(QApplication::applicationDisplayName(), QStringLiteral("ProdEN v. 3.04.05"))
        << "the title is not appended to the titles of all windows";
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Find"));
    // CLOVERMenu is shown under English and hidden under Czech, while its separator stays visible
    // in both.
    EXPECT_TRUE(Find<QAction>(form, "CLOVERMenu")->isVisible());
    EXPECT_TRUE(Find<QAction>(form, "CLOVERSepMenu")->isVisible());
    // A missing id gives an empty text.
    EXPECT_EQ(Find<QMenu>(form, "SouborMenu")->title(), QString());
    EXPECT_EQ(Find<QToolButton>(form, "NovyButton")->text(), QString());

    form.ApplyLanguage(12000);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ProdCS v. 3.04.05"));
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Hledat"));
    // The menu title may carry a marked letter after the change, so it is compared without the
    // mark.
    EXPECT_EQ(widgets::WithoutMnemonic(Find<QMenu>(form, "SouborMenu")->title()), QStringLiteral("Soubor"));
    EXPECT_FALSE(Find<QAction>(form, "CLOVERMenu")->isVisible());
    EXPECT_TRUE(Find<QAction>(form, "CLOVERSepMenu")->isVisible());
}

// A wider caption widens its button, and the buttons after it move by the same amount.
TEST_F(UiLanguage, ALongerCaptionWidensItsButtonAndMovesTheOnesAfterIt)
{
    // Only the German text of id 36 is long, so only NovyButton changes width between the two
    // languages.
    InjectedTable table({{27000, 36, "New"},
                         {27000, 44, "Open"},
                         {27000, 61, "Save"},
                         {27000, 30, "Receive all"},
                         {51000, 36, "Neue Datei anlegen"},
                         {51000, 44, "Open"},
                         {51000, 61, "Save"},
                         {51000, 30, "Receive all"}});
    TMainForm form;
    // Wide enough that the toolbar row does not run out of room in either language.
    form.resize(1200, 600);
    const char *const row[] = {"NovyButton", "OtevritButton", "UlozitButton", "ImportButton"};
    // Applies the language and then reads the four buttons' geometry, so each call shows the
    // layout of that language.
    auto geometry = [&](int base) {
        form.ApplyLanguage(base);
        std::vector<QRect> rects;
        for (const char *name : row)
            rects.push_back(Find<QToolButton>(form, name)->geometry());
        return rects;
    };
    const std::vector<QRect> english = geometry(27000);
    const std::vector<QRect> german = geometry(51000);
    const QFontMetrics metrics(form.font());
    for (size_t i = 0; i < std::size(row); ++i) {
        auto *button = Find<QToolButton>(form, row[i]);
        // The width rule: text advance plus 30 pixels; for an 18-pixel caption the button is 48
        // wide.
        EXPECT_EQ(button->width(), metrics.horizontalAdvance(button->text()) + 30) << row[i];
    }
    // The gain of the first button; "Neue Datei anlegen" is much wider than "New", so it is more
    // than 40 pixels.
    const int grown = german[0].width() - english[0].width();
    EXPECT_GT(grown, 40);
    EXPECT_EQ(german[1].x(), english[1].x() + grown);
    EXPECT_EQ(german[2].x(), english[2].x() + grown);
    EXPECT_EQ(german[3].x(), english[3].x() + grown); // across the bevel
    EXPECT_EQ(german[1].x(), german[0].x() + german[0].width()) << "buttons follow edge to edge";
    // right() is the last pixel of the button, so the next one starts at right() + 1 + 3 + 2 + 3:
    // a 2-pixel bevel with 3 pixels on each side. For right() = 199 that is x = 208.
    EXPECT_EQ(german[3].x(), german[2].right() + 1 + 3 + 2 + 3) << "a bevel with 3 pixels either side";
    // Laying out again in the same language must not move or widen anything again.
    EXPECT_EQ(geometry(51000), german) << "laying out again gives the same places";
}

TEST_F(UiLanguage, ReadRamButtonIsShownWithItsSwitchAndTheNextButtonFollowsIt)
{
    // Once without and once with the /READRAM argument, in both English and Slovak.
    for (bool readRam : {false, true}) {
        SCOPED_TRACE(readRam);
        TMainForm form(readRam ? std::vector<std::string>{"/READRAM"} : std::vector<std::string>{});
        form.resize(1200, 600);
        for (int base : {27000, 39000}) {
            form.ApplyLanguage(base);
            auto *ram = Find<QToolButton>(form, "NacistRAMButton");
            auto *vse = Find<QToolButton>(form, "NacistVseButton");
            // The read-RAM button is visible exactly when the switch was given.
            EXPECT_EQ(!ram->isHidden(), readRam);
            if (readRam) {
                EXPECT_EQ(ram->width(), QFontMetrics(form.font()).horizontalAdvance(ram->text()) + 30);
                EXPECT_EQ(vse->x(), ram->x() + ram->width());
            } else {
                // Without it, NacistVseButton takes its place after the bevel that follows
                // ExportButton.
                EXPECT_EQ(vse->x(),
                          Find<QToolButton>(form, "ExportButton")->geometry().right() + 1 + 3 + 2 + 3);
            }
        }
    }
}

// The new-file dialog refills its model lists on each language change without doubling them, keeps
// its selection, and lays out its bottom panel below the fiscal group only while that group is
// shown.
TEST_F(UiLanguage, ModelDialogListsAreNotDoubledAndItsBottomFollowsTheFiscalChoice)
{
    TMainForm form;
    auto *novy = new TNovyDialog(&form);
    // Picks an entry of the Flash list before any refill, so the check below can tell that the
    // refill kept it.
    novy->SetSelection({NovyChoice::Family::Flash, 5, 0, 1});
    auto *eprom = Find<QListWidget>(*novy, "PoklListViewEprom");
    auto *flash = Find<QListWidget>(*novy, "PoklListViewFlash");
    auto *fiskal = Find<QGroupBox>(*novy, "FiskalRadioGroup");
    auto *bottom = Find<QWidget>(*novy, "BottomPanel");
    form.ApplyLanguage(12000);
    const QRect firstBottom = bottom->geometry();
    // A second Czech apply must leave the layout as it was and the lists at 7 entries, not 14.
    form.ApplyLanguage(12000);
    EXPECT_EQ(bottom->geometry(), firstBottom) << "applying again gives the same layout";
    EXPECT_EQ(eprom->count(), 7);
    EXPECT_EQ(flash->count(), 7);
    EXPECT_EQ(novy->SelectedModelName(), "ECR 841F") << "the selection survives the refill";
    EXPECT_EQ(Find<QLabel>(*novy, "Label1")->text(), platform::ToQ(LoadLangString(214)));
    EXPECT_FALSE(fiskal->isHidden());
    // The dialog is shown and events are processed so the layout has run and the heights are real.
    novy->show();
    QApplication::processEvents();
    const int czechHeight = novy->height();
    // The bottom panel starts one layout spacing below the fiscal group's last pixel.
    EXPECT_EQ(bottom->y(), fiskal->geometry().bottom() + 1 + novy->layout()->spacing());

    // Under English the fiscal group is hidden, so the dialog becomes shorter.
    form.ApplyLanguage(27000);
    QApplication::processEvents();
    EXPECT_TRUE(fiskal->isHidden());
    EXPECT_EQ(eprom->count(), 7);
    EXPECT_LT(novy->height(), czechHeight);
    // Only the bottom margin is left below the panel: with a height of 400 and a margin of 9,
    // bottom() is 390.
    EXPECT_EQ(novy->height() - bottom->geometry().bottom() - 1, novy->layout()->contentsMargins().bottom())
        << "the dialog ends with its bottom panel";
    // The code group has two choices; the first shows string 217, and the whole group is hidden
    // under English.
    const QList<QRadioButton *> kod = Find<QGroupBox>(*novy, "KodRadioGroup")->findChildren<QRadioButton *>();
    ASSERT_EQ(kod.size(), 2);
    EXPECT_EQ(widgets::WithoutMnemonic(kod[0]->text()), platform::ToQ(LoadLangString(217)));
    EXPECT_TRUE(Find<QGroupBox>(*novy, "KodRadioGroup")->isHidden());
}

// The about box speaks the user's language, the one already open as well as a new one.
TEST_F(UiLanguage, TheAboutBoxSpeaksTheUsersLanguage)
{
    // Czech and German texts for the about box's label (816), button (134) and title (1).
    InjectedTable table({{12000, 816, "Program pro pokladny"},
                         {51000, 816, "Programm"},
                         {12000, 134, "OK"},
                         {51000, 134, "Okay"},
                         {12000, 1, "O programu"},
                         {51000, 1, "Info"}});
    TMainForm form;
    // One about box made before the change to German and one made after it must look the same.
    auto *before = new TAboutDialog(&form);
    form.ApplyLanguage(51000);
    TAboutDialog after;
    for (TAboutDialog *about : {before, &after}) {
        EXPECT_EQ(widgets::WithoutMnemonic(Find<QLabel>(*about, "Label1")->text()), QStringLiteral("Programm"));
        EXPECT_EQ(widgets::WithoutMnemonic(Find<QPushButton>(*about, "CloseButton")->text()), QStringLiteral("Okay"));
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Info"));
    }
}

TEST_F(UiLanguage, ScreenshotsInEveryLanguage)
{
    for (int base : kLanguages) {
        // The language code used in the screenshot file names.
        const std::string lang = base == 12000 ? "cs" : base == 27000 ? "en" : base == 39000 ? "sk" : "de";
        TMainForm form;
        form.resize(1220, 640);
        auto *novy = new TNovyDialog(&form);
        novy->setWindowTitle(platform::ToQ(LoadLangString(74)));
        auto *users = new TUserDialog;
        // Parented with the Dialog flag, so it stays a separate window but is deleted along with
        // the form.
        users->setParent(&form, Qt::Dialog);
        form.ApplyLanguage(base);
        // The title is set again after ApplyLanguage, so string 74 is read in the new base.
        novy->setWindowTitle(platform::ToQ(LoadLangString(74)));
        form.show();
        novy->show();
        users->show();
        // Processes the pending show and layout events before grabbing, so the images show the
        // laid-out windows.
        QApplication::processEvents();
        // save returns false when the file can't be written, which fails the test.
        EXPECT_TRUE(form.grab().save(ScreenshotPath(("language-main-" + lang + ".png").c_str())));
        EXPECT_TRUE(novy->grab().save(ScreenshotPath(("language-novy-" + lang + ".png").c_str())));
        EXPECT_TRUE(users->grab().save(ScreenshotPath(("language-user-" + lang + ".png").c_str())));
    }
}
