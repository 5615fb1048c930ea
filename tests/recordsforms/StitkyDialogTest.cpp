/*
 * Tests the label print dialog: its texts in Czech and English, the defaults it shows when no
 * stored values exist, the label and page counts it derives from the edits, the key filter and
 * length limits of the edits, and the OK button refusing empty or out-of-range fields one at a
 * time. Each test gets a new dialog built only after the stored values are deleted. Each test
 * calls Prepare with the number of labels before reading anything. The helpers Set, Label and Type
 * write an edit directly, read a named label, or send real key events.
 */
#include "recordsforms/TStitkyDialog.h"

#include "model/text/LangStrings.h"
#include "platform/Registry.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using R = LabelDialogRules;

class StitkyDialog : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    // The seven stored values are deleted before the dialog is constructed, so that Prepare falls
    // back to its defaults and earlier runs leave no trace.
    void SetUp() override
    {
        platform::Registry registry;
        for (const char *name : {"StitkyPLUChybi", "StitkyPLUSirka", "StitkyPLUVyska", "StitkyPLUHorni",
                                 "StitkyPLUDolni", "StitkyPLULevy", "StitkyPLUPravy"})
            registry.DeleteValue(name);
        dialog = std::make_unique<TStitkyDialog>();
    }
    void TearDown() override
    {
        dialog.reset();
    }
    void Set(R::Field field, const char *text) { dialog->Edit(field)->setText(QString::fromLatin1(text)); }
    QString Label(const char *name) const
    {
        return dialog->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // Press and release go straight to the edit with QApplication::sendEvent, so the edit's own
    // key handling decides what is typed without the edit needing focus.
    void Type(QLineEdit *edit, Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &release);
    }

    std::unique_ptr<TStitkyDialog> dialog;
};

} // namespace

TEST_F(StitkyDialog, TextsDefaultsAndCounts)
{
    // Prepare(10) is the number of labels; the label count shown is that number times the copies,
    // so 10 with 1 copy, 20 with 2 and 0 with 0.
    dialog->Prepare(10);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Tisk štítků"));
    EXPECT_EQ(widgets::WithoutMnemonic(dialog->findChild<QPushButton *>(QStringLiteral("OKButton"))->text()), QStringLiteral("Tisk"));
    EXPECT_EQ(widgets::WithoutMnemonic(dialog->findChild<QPushButton *>(QStringLiteral("StornoButton"))->text()),
              QStringLiteral("Storno"));
    EXPECT_EQ(widgets::WithoutMnemonic(dialog->findChild<QGroupBox *>(QStringLiteral("FormatGroup"))->title()),
              QString::fromUtf8(" Formát štítků"));
    EXPECT_TRUE(widgets::MissingControls(*dialog, TStitkyDialog::LanguageTexts()).empty());
    // Stored defaults: missing and margins "0", across and down empty; one copy.
    EXPECT_EQ(dialog->Texts(), (R::EditTexts{"1", "0", "", "", "0", "0", "0", "0"}));
    EXPECT_EQ(Label("StitkuLabel"), QStringLiteral("10"));
    EXPECT_EQ(Label("StranekLabel"), QStringLiteral("?"));

    Set(R::Copies, "2");
    Set(R::Missing, "3");
    Set(R::Across, "3");
    Set(R::Down, "8");
    EXPECT_EQ(Label("StitkuLabel"), QStringLiteral("20"));
    EXPECT_EQ(Label("StranekLabel"), QStringLiteral("1"));
    // An empty across edit leaves the page count unknown and it shows "?"; so do 0 copies.
    Set(R::Across, "");
    EXPECT_EQ(Label("StranekLabel"), QStringLiteral("?"));
    Set(R::Across, "3");
    Set(R::Copies, "0");
    EXPECT_EQ(Label("StitkuLabel"), QStringLiteral("0"));
    EXPECT_EQ(Label("StranekLabel"), QStringLiteral("?"));

    // The up-down buttons step the copies, never below 0.
    dialog->StepCopies(-1);
    EXPECT_EQ(dialog->Edit(R::Copies)->text(), QStringLiteral("0"));
    auto arrows = dialog->findChild<QWidget *>(QStringLiteral("KopieUpDown"))->findChildren<QToolButton *>();
    ASSERT_EQ(arrows.size(), 2);
    arrows[0]->click();
    arrows[0]->click();
    EXPECT_EQ(dialog->Edit(R::Copies)->text(), QStringLiteral("2"));
    EXPECT_EQ(Label("StitkuLabel"), QStringLiteral("20"));

    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(ScreenshotPath("label-dialog-cs.png")));
    // The scope switches the language to 27000; ApplyWindowTexts puts the new texts on the dialog
    // that is already open, for the second screenshot.
    LanguageScope language(27000);
    widgets::ApplyWindowTexts(*dialog, TStitkyDialog::LanguageTexts());
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(ScreenshotPath("label-dialog-en.png")));
}

TEST_F(StitkyDialog, KeyFilterAndTwoCharacterEdits)
{
    dialog->Prepare(1);
    QLineEdit *missing = dialog->Edit(R::Missing);
    missing->clear();
    // Letters, the minus sign and the space are dropped by the filter, so typing 1, a, -, space, 2
    // leaves "12".
    Type(missing, Qt::Key_1, QStringLiteral("1"));
    Type(missing, Qt::Key_A, QStringLiteral("a"));
    Type(missing, Qt::Key_Minus, QStringLiteral("-"));
    Type(missing, Qt::Key_Space, QStringLiteral(" "));
    Type(missing, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(missing->text(), QStringLiteral("12"));
    Type(missing, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(missing->text(), QStringLiteral("1"));
    // Keys without a character still move the cursor.
    Type(missing, Qt::Key_Left, QString());
    Type(missing, Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(missing->text(), QStringLiteral("91"));
    // Every field from Copies onward gets "1x23": the "x" is dropped, fields from Across on keep
    // two characters and the earlier ones keep three.
    for (int f = R::Copies; f < R::FieldCount; ++f) {
        QLineEdit *edit = dialog->Edit(static_cast<R::Field>(f));
        edit->clear();
        for (const char *c : {"1", "x", "2", "3"})
            Type(edit, Qt::Key_1, QString::fromLatin1(c));
        EXPECT_EQ(edit->text(), f >= R::Across ? QStringLiteral("12") : QStringLiteral("123")) << f;
    }
    // A stored value longer than two characters is cut to what the edit takes.
    platform::Registry().WriteString("StitkyPLUHorni", "123");
    dialog->Prepare(1);
    EXPECT_EQ(dialog->Edit(R::Top)->text(), QStringLiteral("12"));
    // The value written for this check is removed here, because TearDown does not touch the
    // registry.
    platform::Registry().DeleteValue("StitkyPLUHorni");
}

TEST_F(StitkyDialog, OkRefusesFieldByFieldWithFocusAndStaysOpen)
{
    dialog->Prepare(5);
    dialog->show();
    // The dialog is made active so that QApplication::focusWidget reports the edit that a refusal
    // moves the focus to.
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    struct Step {
        R::Field field;
        const char *fix;
        const char *message;
    } const steps[] = {
        {R::Copies, "1", "Musíte vyplnit počet kopií štítků."},
        {R::Missing, "0", "Musíte vyplnit počet chybějících štítků."},
        {R::Across, "3", "Musíte vyplnit počet štítků na šířku"},
        {R::Down, "8", "Musíte vyplnit počet štítků na výšku."},
        {R::Top, "5", "Musíte vyplnit horní okraj."},
        {R::Bottom, "5", "Musíte vyplnit dolní okraj."},
        {R::Left, "4", "Musíte vyplnit levý okraj."},
        {R::Right, "4", "Musíte vyplnit pravý okraj."},
    };
    // All eight edits start empty; each OK click must then name the first still-empty field in the
    // order of steps, keep the dialog open and focus that edit, and the step fills it before the
    // next click.
    for (int f = 0; f < R::FieldCount; ++f)
        dialog->Edit(static_cast<R::Field>(f))->clear();
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    for (const Step &step : steps) {
        SCOPED_TRACE(step.message);
        ScriptedMessages messages;
        ok->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].title, QString::fromUtf8("Tisk štítků"));
        EXPECT_EQ(messages.asked[0].text, QString::fromUtf8(step.message));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(step.field));
        Set(step.field, step.fix);
    }
    // Labels across outside 1 to 4 and labels down 0 are refused as well.
    for (const auto &[field, value, message] :
         {std::tuple{R::Across, "5", "Musíte vyplnit počet štítků na šířku"},
          std::tuple{R::Across, "0", "Musíte vyplnit počet štítků na šířku"},
          std::tuple{R::Down, "0", "Musíte vyplnit počet štítků na výšku."}}) {
        // The valid value is kept and put back after each refusal, so the next case and the final
        // OK see a complete form.
        const QString before = dialog->Edit(field)->text();
        Set(field, value);
        ScriptedMessages messages;
        ok->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, QString::fromUtf8(message));
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(field));
        dialog->Edit(field)->setText(before);
    }
    // With every field valid the click asks nothing, accepts and hides the dialog, and Sheet
    // carries the values typed in the steps.
    ScriptedMessages none;
    ok->click();
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Sheet().Across, 3);
    EXPECT_EQ(dialog->Sheet().Down, 8);
    EXPECT_EQ(dialog->Sheet().Right, 4);
}
