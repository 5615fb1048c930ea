// The names a screen reader speaks, read the way Qt hands them to AT-SPI (the accessible
// interface's Name and its Labelled relation): a button, check box or radio button is named by
// its own text and labelled by nothing, not by the label or group title beside it.

#include "linkforms/TNastaveniDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "linkforms/TTestDialog.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "widgets/ComboAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>

namespace {

QString SpokenName(QWidget &widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// The texts of the labels that label widget, as Qt's bridge reports them.
QStringList LabelledBy(QWidget &widget)
{
    QStringList labels;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&widget);
    if (accessible == nullptr)
        return labels;
    for (const auto &[other, relation] : accessible->relations(QAccessible::Labelled))
        labels << other->text(QAccessible::Name);
    return labels;
}

QWidget *Find(QDialog &dialog, const char *name, const QString &text)
{
    if (name[0] != '\0')
        return dialog.findChild<QWidget *>(QString::fromLatin1(name));
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

} // namespace

TEST(SpokenNames, AControlIsNamedByItsOwnTextNotByTheLabelBesideIt)
{
    struct Case {
        const char *name;
        int language;
        std::function<std::unique_ptr<QDialog>()> window;
        const char *control; // object name; empty: the button with the text
        QString text;        // what the control says, and so its name
        QString wrong;       // the neighbour it was named after
    };
    auto reg = [] { return std::unique_ptr<QDialog>(std::make_unique<TPokladnaDialog>()); };
    const Case cases[] = {
        {"device button", 12000, reg, "COMDeviceButton", QStringLiteral("Zařízení..."), QStringLiteral("Komunikační port:")},
        {"fiscal check", 12000, reg, "FiskalCheck", QStringLiteral("Fiskální"), QStringLiteral("Typ pokladny:")},
        {"Monday", 12000, reg, "Den1Check", QStringLiteral("Po"), QStringLiteral("Automatická uzávěrka")},
        {"long names", 12000, reg, "DlouheNazvyCheck", QStringLiteral("Dlouhé názvy"), QStringLiteral("Volby")},
        {"first right", 27000, [] {
             auto d = std::make_unique<TUserDialog>();
             d->ApplyLanguage();
             return std::unique_ptr<QDialog>(std::move(d));
         }, "UsersCheck", QString(), QStringLiteral("Access rights")},
        {"update choice", 12000, [] { return std::unique_ptr<QDialog>(std::make_unique<TOdeslPLUDialog>()); },
         "AktualRadio", QString(), QString()},
        {"about box OK", 12000, [] { return std::unique_ptr<QDialog>(std::make_unique<TAboutDialog>()); }, "",
         QStringLiteral("OK"), QStringLiteral("info@ferrovant.example")},
    };
    for (const Case &c : cases) {
        LanguageScope language(c.language);
        std::unique_ptr<QDialog> window = c.window();
        QWidget *control = Find(*window, c.control, c.text);
        ASSERT_NE(control, nullptr) << c.name;
        auto *button = qobject_cast<QAbstractButton *>(control);
        ASSERT_NE(button, nullptr) << c.name;
        const QString own = button->text().remove(QLatin1Char('&'));
        ASSERT_FALSE(own.isEmpty()) << c.name;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(own, c.text) << c.name;
        }
        EXPECT_EQ(SpokenName(*control), own) << c.name;
        if (!c.wrong.isEmpty()) {
            EXPECT_NE(SpokenName(*control), c.wrong) << c.name;
        }
        EXPECT_EQ(LabelledBy(*control), QStringList()) << c.name;
    }
}

// Over the same windows: no button, check or radio button of any of them is labelled by a
// label, and every one speaks its own text.
TEST(SpokenNames, NoTextedControlSpeaksAnothersText)
{
    LanguageScope language(12000);
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.push_back(std::make_unique<TPokladnaDialog>());
    windows.push_back(std::make_unique<TUserDialog>());
    windows.push_back(std::make_unique<TOdeslPLUDialog>());
    windows.push_back(std::make_unique<TAboutDialog>());
    for (const auto &window : windows) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            const QString own = button->text().remove(QLatin1Char('&'));
            if (!std::any_of(own.begin(), own.end(), [](QChar ch) { return ch.isLetterOrNumber(); }))
                continue;
            EXPECT_EQ(SpokenName(*button), own) << window->objectName().toStdString() << " "
                                                << button->objectName().toStdString();
            EXPECT_EQ(LabelledBy(*button), QStringList()) << window->objectName().toStdString() << " "
                                                          << button->objectName().toStdString();
        }
    }
}

// A combo box speaks its name (from the language table or its label) as its name and the chosen
// item as its value; Qt's own interface gives the value as the name on Linux.
TEST(SpokenNames, AComboBoxIsNamedByItsNameAndValuedByItsChoice)
{
    struct Case {
        std::function<std::unique_ptr<QDialog>()> window;
        const char *combo;
        int nameId; // the name from the language table, or 0: its label's text
        const char *label;
    };
    const Case cases[] = {
        {[] { return std::make_unique<TNastaveniDialog>(); }, "JazykCombo", 1064, ""},
        {[] { return std::make_unique<TNastaveniDialog>(); }, "BCRRychlCombo", 0, "Label11"},
        {[] { return std::make_unique<TNastaveniDialog>(); }, "BCRParitaCombo", 0, "Label13"},
        {[] { return std::make_unique<TTestDialog>(); }, "ZEFAMeridanCombo", 1330, ""},
    };
    // As the program does before its first window (run alone, this case comes first).
    widgets::InstallComboAccessible();
    for (int base : {12000, 27000, 51000}) {
        LanguageScope language(base);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(base) + " " + c.combo);
            const std::unique_ptr<QDialog> window = c.window();
            auto *combo = window->findChild<QComboBox *>(QString::fromLatin1(c.combo));
            ASSERT_NE(combo, nullptr);
            if (combo->count() > 1)
                combo->setCurrentIndex(1);
            const QString name =
                c.nameId != 0 ? platform::ToQ(LoadLangString(c.nameId))
                              : window->findChild<QLabel *>(QString::fromLatin1(c.label))->text().remove(QLatin1Char('&'));
            ASSERT_FALSE(name.trimmed().isEmpty());
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(combo);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), name);
            EXPECT_EQ(accessible->text(QAccessible::Value), combo->currentText());
            EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
            // AT-SPI carries a combo box's value only as its text.
            ASSERT_NE(accessible->textInterface(), nullptr);
            EXPECT_EQ(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
                      combo->currentText());
            // The list that drops down is still the box's child.
            ASSERT_GE(accessible->childCount(), 1);
            EXPECT_EQ(accessible->child(0)->object(), combo->view());
        }
    }
}
