// The main window's dialogs are made when first needed, not with the window: none of them is
// there after the window is made, and each one its command reaches is named and speaks the
// language as if it had been there at the last language change.

#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "link/TNastaveni.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TKomDialog.h"
#include "linkforms/TNastaveniDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TZurnalOLDialog.h"
#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "widgets/LanguageRules.h"
#include "widgets/LanguageWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The dialog's own widgets, not those of a window inside it.
bool OwnWidget(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *up = &widget; up != nullptr && up != &window; up = up->parentWidget())
        if (up->isWindow())
            return false;
    return true;
}

QString CaptionOf(const QObject *control)
{
    if (const auto *action = qobject_cast<const QAction *>(control))
        return action->text() + QStringLiteral(" | ") + action->toolTip();
    if (const auto *menu = qobject_cast<const QMenu *>(control))
        return menu->title();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text() + QStringLiteral(" | ") + button->toolTip();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

// What a user reads of a window and what the language shows or hides in it: its title (unless
// the window shows its state there), the captions and hints its binding table gives, the names
// for assistive technology and the controls of the language rule.
std::vector<std::string> Speech(QWidget &window, const widgets::LanguageWindow &entry, bool title)
{
    std::vector<std::string> said;
    if (title)
        said.push_back("title " + window.windowTitle().toStdString());
    for (const widgets::TextBinding &binding : entry.texts().controls)
        if (const QObject *control = window.findChild<QObject *>(QString::fromLatin1(binding.objectName)))
            said.push_back(std::string(binding.objectName) + " " + CaptionOf(control).toStdString());
    for (QWidget *child : window.findChildren<QWidget *>())
        if (OwnWidget(*child, window) && !child->objectName().isEmpty() && !child->accessibleName().isEmpty())
            said.push_back(child->objectName().toStdString() + " named " + child->accessibleName().toStdString());
    for (const auto &[name, shown] : widgets::LanguageRules(Language::Current().Base()).Shown())
        if (const QWidget *control = window.findChild<QWidget *>(QString::fromStdString(name)))
            said.push_back(name + (control->isHidden() ? " hidden" : " shown"));
    return said;
}

const widgets::LanguageWindow *EntryOf(const char *className)
{
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows())
        if (entry.className == className)
            return &entry;
    return nullptr;
}

class LateDialogs : public ::testing::Test {
public:
    void SetUp() override
    {
        RegisterLanguageWindows();
        form = std::make_unique<TMainForm>();
        form->Users().Current = UserWithAllRights();
        // The online windows' polls meet a closed port at once: nothing listens on port 1.
        TNastaveni &settings = form->Nastaveni();
        settings.TCPIP = true;
        settings.TCPIPAddr = "127.0.0.1";
        settings.TCPIPPort = 1;
        form->SetOpenSet(NewSet("ECR 707T/707TF"));
    }
    void TearDown() override
    {
        form.reset();
        RegisterLanguageWindows(); // the entries as the program registers them
    }

    // The layout rules of className's entry also leave the base they ran with on the window:
    // a window made late shows whether the language change's rules reached it.
    static void TraceRules(const char *className)
    {
        const widgets::LanguageWindow *entry = EntryOf(className);
        ASSERT_NE(entry, nullptr) << className;
        widgets::LanguageWindow traced = *entry;
        traced.rules = [rules = entry->rules](QWidget &window, const widgets::LanguageRuleSet &set) {
            if (rules)
                rules(window, set);
            window.setProperty("rulesBase", set.base);
        };
        widgets::AddLanguageWindow(std::move(traced));
    }

    // The settings window's command, with inside it a click answered by rejecting the dialog
    // it opens.
    void InSettings(const std::function<void(TNastaveniDialog &)> &click)
    {
        form->SetDialogRunnerForTesting([click](QDialog &dialog) {
            if (auto *settings = qobject_cast<TNastaveniDialog *>(&dialog); settings && click) {
                QTimer::singleShot(0, [] {
                    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                        modal->reject();
                });
                click(*settings);
            }
            return int(QDialog::Rejected);
        });
        form->findChild<QAction *>(QStringLiteral("NastaveniMenu"))->trigger();
    }
    void Menu(const char *name)
    {
        form->findChild<QAction *>(QString::fromLatin1(name))->trigger();
        form->findChild<QAction *>(QString::fromLatin1(name))->trigger(); // and closed again
    }

    LanguageScope language{12000};
    std::unique_ptr<TMainForm> form;
};

TEST_F(LateDialogs, NoneIsMadeWithTheWindowAndEachItsCommandReachesSpeaksTheLanguage)
{
    struct Case {
        const char *className;
        std::function<std::vector<QWidget *>(TMainForm &)> made;
        std::function<void(LateDialogs &)> command;
        const char *objectName;
        bool title = true; // false: the window shows its state in its title
    };
    const auto of = []<class D>(D *) {
        return [](TMainForm &form) {
            // Wherever it sits: the editors of the settings are children of the settings window.
            const QList<D *> dialogs = form.template findChildren<D *>();
            return std::vector<QWidget *>(dialogs.begin(), dialogs.end());
        };
    };
    const Case cases[] = {
        {"TNastaveniDialog", of(static_cast<TNastaveniDialog *>(nullptr)), [](LateDialogs &t) { t.InSettings({}); },
         "NastaveniDialog"},
        {"TPripojeniDialog", of(static_cast<TPripojeniDialog *>(nullptr)),
         [](LateDialogs &t) { t.InSettings([](TNastaveniDialog &d) { d.PripPridatButtonClick(); }); },
         "PripojeniDialog"},
        {"TPokladnaDialog", of(static_cast<TPokladnaDialog *>(nullptr)),
         [](LateDialogs &t) { t.InSettings([](TNastaveniDialog &d) { d.MoneyPridatPoklButtonClick(); }); },
         "PokladnaDialog"},
        {"TKomDialog", of(static_cast<TKomDialog *>(nullptr)), [](LateDialogs &t) { t.form->KomDialog(); }, "KomDialog"},
        {"TKlavesaDesignDialog", of(static_cast<TKlavesaDesignDialog *>(nullptr)),
         [](LateDialogs &t) { t.form->KeyboardCommands().DesignDialog(); }, "KlavesaDesignDialog"},
        {"TModelDialog", of(static_cast<TModelDialog *>(nullptr)),
         [](LateDialogs &t) { t.form->Defaults().ModelDialog(); }, "ModelDialog"},
        {"TFinOLDialog", of(static_cast<TFinOLDialog *>(nullptr)), [](LateDialogs &t) { t.Menu("FinOLMenu"); }, ""},
        {"TZurnalOLDialog", of(static_cast<TZurnalOLDialog *>(nullptr)), [](LateDialogs &t) { t.Menu("ZurnalOLMenu"); }, ""},
        {"TPluOLDialog", of(static_cast<TPluOLDialog *>(nullptr)), [](LateDialogs &t) { t.Menu("PluOLMenu"); }, ""},
        {"TStolyOLDialog", of(static_cast<TStolyOLDialog *>(nullptr)), [](LateDialogs &t) { t.Menu("StolyOLMenu"); }, "", false},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.made(*form).empty()) << c.className << " is made with the window";
    // A language change after the window was made: the dialogs made later speak the new one.
    form->ApplyLanguage(27000);
    for (const Case &c : cases)
        TraceRules(c.className);
    const widgets::LanguageRuleSet english = widgets::LanguageRules(27000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        c.command(*this);
        const std::vector<QWidget *> made = c.made(*form);
        ASSERT_EQ(made.size(), 1u);
        const widgets::LanguageWindow *entry = EntryOf(c.className);
        ASSERT_NE(entry, nullptr);
        // The same window as the language change gives it.
        const std::unique_ptr<QWidget> reference = entry->create();
        widgets::ApplyWindowTexts(*reference, entry->texts());
        widgets::ApplyShownControls(*reference, english);
        if (entry->rules)
            entry->rules(*reference, english);
        EXPECT_EQ(made[0]->objectName().toStdString(), c.objectName);
        EXPECT_EQ(made[0]->property("rulesBase"), QVariant(27000)) << "the language's rules reach it";
        EXPECT_EQ(Speech(*made[0], *entry, c.title), Speech(*reference, *entry, c.title));
        c.command(*this);
        EXPECT_EQ(c.made(*form), made) << "made once";
    }
}

// Made late and in any order, the keyboard dialogs keep the program's order among the window's
// children: design, model, keyboard print (made with the window).
TEST_F(LateDialogs, KeyboardDialogsKeepTheirOrderAmongTheWindowsChildren)
{
    TTiskKlavesniceDialog *print = form->KeyboardCommands().PrintDialog();
    ASSERT_NE(print, nullptr);
    TModelDialog *model = form->Defaults().ModelDialog();
    TKlavesaDesignDialog *design = form->KeyboardCommands().DesignDialog();
    EXPECT_EQ(design->parent(), form.get());
    EXPECT_EQ(model->parent(), form.get());
    const QObjectList children = form->children();
    EXPECT_LT(children.indexOf(design), children.indexOf(model));
    EXPECT_LT(children.indexOf(model), children.indexOf(print));
}

} // namespace
