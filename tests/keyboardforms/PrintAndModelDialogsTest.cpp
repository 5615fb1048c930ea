/*
 * Checks the keyboard print dialog TTiskKlavesniceDialog and the model-variant dialog TModelDialog
 * by driving their widgets directly. The tests set combos, send key and mouse events and click
 * buttons, while ScriptedMessages and ScriptedFileDialogs answer any message box or file dialog in
 * place of the user. In the print dialog, showing fills the controls, and each combo choice other
 * than the first shows its millimetre edit. OK checks the change against the size from
 * SetKeyboardSize and then asks for the PDF file; the QPrinter is made on first need and kept. The
 * last test checks that every control named in each dialog's LanguageTexts exists.
 */
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "support/ScriptedFileDialogs.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "widgets/WindowTexts.h"
#include "widgets/Mnemonics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Each character is sent as a press and a release. Backspace gets Qt::Key_Backspace, others their
// Unicode value as key, with the character as event text so the edit's filter sees it.
void Type(QWidget *target, const QString &chars)
{
    for (QChar c : chars) {
        const int key = c == QLatin1Char('\b') ? int(Qt::Key_Backspace) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

TEST(TTiskKlavesniceDialog, ActivationFillsTheControlsAndEditsShowOnlyForAChange)
{
    const CzechTexts czech;
    TTiskKlavesniceDialog dialog;
    // Showing the dialog fills the controls; with no printer queue the printer is shown as PDF.
    EXPECT_EQ(dialog.SirkaCombo->count(), 3);
    dialog.show();
    EXPECT_EQ(dialog.TiskarnaLabel->text(), QStringLiteral("PDF")); // no printer queue here
    EXPECT_EQ(dialog.SirkaCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.VyskaCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.SirkaEdit->text(), QStringLiteral("0,0")); // the Czech decimal comma
    // With the first choice the edits and their label stay hidden and the width change is 0.
    EXPECT_FALSE(dialog.SirkaEdit->isVisible());
    EXPECT_FALSE(dialog.SirkaLabel->isVisible());
    EXPECT_FALSE(dialog.VyskaEdit->isVisible());
    EXPECT_EQ(dialog.GetSirka(), 0);

    dialog.SirkaCombo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for the user's choice, so the
    // test emits it to make the dialog react as to a click.
    emit dialog.SirkaCombo->activated(2); // a click in the list
    EXPECT_TRUE(dialog.SirkaEdit->isVisible());
    EXPECT_TRUE(dialog.SirkaLabel->isVisible());
    EXPECT_FALSE(dialog.VyskaEdit->isVisible());
    dialog.SirkaEdit->setText(QStringLiteral("12,5"));
    // The third choice reduces, so 12,5 mm becomes -125 tenths.
    EXPECT_EQ(dialog.GetSirka(), -125);
    EXPECT_EQ(dialog.GetVyska(), 0);

    // A second showing keeps what the user chose.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.SirkaCombo->currentIndex(), 2);
    EXPECT_EQ(dialog.SirkaEdit->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(dialog.SirkaEdit->isVisible());
}

TEST(TTiskKlavesniceDialog, EditsTakeDigitsAndTheDecimalSeparatorOnly)
{
    // The separator is the UI language's, whatever the system's locale; ',' and '.' both type it.
    const struct {
        int base;
        QString height, twoSeparators;
    } languages[] = {{12000, QStringLiteral("12,5"), QStringLiteral("12,,7")},
                     {27000, QStringLiteral("12.5"), QStringLiteral("12..7")}};
    for (const auto &l : languages) {
        // LanguageScope switches the UI language for this pass, and the dialog takes its decimal
        // separator from it.
        const LanguageScope language(l.base);
        TTiskKlavesniceDialog dialog;
        dialog.show();
        dialog.VyskaCombo->setCurrentIndex(1);
        emit dialog.VyskaCombo->activated(1);
        dialog.VyskaEdit->clear();
        // 'a', '-' and 'x' are dropped and ',' becomes the language's separator, leaving 12,5 or
        // 12.5.
        Type(dialog.VyskaEdit, QStringLiteral("1a2,-5x"));
        EXPECT_EQ(dialog.VyskaEdit->text(), l.height) << l.base;
        // Backspace removes the 5 and '.' types a second separator, so the text holds two
        // separators and is no number.
        Type(dialog.VyskaEdit, QStringLiteral("\b.7"));
        EXPECT_EQ(dialog.VyskaEdit->text(), l.twoSeparators) << l.base;
        EXPECT_EQ(dialog.GetVyska(), 0); // no number: true size

        // Escape still reaches the dialog: it is no character to drop.
        dialog.VyskaEdit->setFocus();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(dialog.VyskaEdit, &escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(TTiskKlavesniceDialog, PrinterButtonRunsTheSetUpAndShowsThePrinter)
{
    const CzechTexts czech;
    TTiskKlavesniceDialog dialog;
    int asked = 0;
    // SetPrinterSetup replaces the printer set-up with this callback, which is given the dialog's
    // printer and the dialog as parent.
    dialog.SetPrinterSetup([&](QPrinter &printer, QWidget *parent) {
        ++asked;
        EXPECT_EQ(parent, &dialog);
        printer.setOutputFormat(QPrinter::PdfFormat);
        return true;
    });
    dialog.show();
    // The label is cleared first, so the check below shows it was filled again after the set-up.
    dialog.TiskarnaLabel->clear();
    dialog.TiskarnaButton->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.TiskarnaLabel->text(), QStringLiteral("PDF"));
}

// The main window makes this dialog at the start; its printer is made only when first needed,
// and then keeps what was chosen on it (set-up, PDF file) for the print and the next one.
TEST(TTiskKlavesniceDialog, ThePrinterIsMadeWhenFirstNeededAndKeepsWhatWasChosen)
{
    const CzechTexts czech;
    struct Case {
        const char *what;
        std::function<void(TTiskKlavesniceDialog &)> firstNeed;
    };
    // Three first needs: showing the dialog, asking for its Printer, and asking PrintsToPdf;
    // before any of them PrinterMade is false.
    const Case cases[] = {
        {"dialog shown", [](TTiskKlavesniceDialog &d) { d.show(); }},
        {"printed at once", [](TTiskKlavesniceDialog &d) { d.Printer().setDocName(QStringLiteral("doc")); }},
        {"asked whether to a PDF file", [](TTiskKlavesniceDialog &d) { EXPECT_TRUE(d.PrintsToPdf()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTiskKlavesniceDialog dialog;
        dialog.SetKeyboardSize(1500, 1000);
        EXPECT_FALSE(dialog.PrinterMade());
        c.firstNeed(dialog);
        ASSERT_TRUE(dialog.PrinterMade());
        // No printer queue here: into a PDF file.
        EXPECT_EQ(dialog.Printer().outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dialog.PrinterName(), QStringLiteral("PDF"));

        QPrinter *setUp = nullptr;
        // The set-up is handed the very printer that Printer() returns, and the landscape page and
        // three copies set here must still hold after OK.
        dialog.SetPrinterSetup([&](QPrinter &printer, QWidget *) {
            setUp = &printer;
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setCopyCount(3);
            return true;
        });
        dialog.show();
        dialog.TiskarnaButton->click();
        EXPECT_EQ(setUp, &dialog.Printer());
        ScriptedFileDialogs files;
        files.Choose(QStringLiteral("/tmp/keyboard-kept.pdf"));
        // OK asks once for the PDF file; the chosen name, orientation, copy count and PDF format
        // all stay on the same printer.
        dialog.OKButton->click();
        ASSERT_EQ(files.asked.size(), 1u);
        QPrinter &printer = dialog.Printer();
        EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/keyboard-kept.pdf"));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.copyCount(), 3);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dialog.TiskarnaLabel->text(), QStringLiteral("PDF"));
    }
}

TEST(TTiskKlavesniceDialog, OkRefusesAReductionThatLeavesNothingAndAsksForThePdfFile)
{
    const CzechTexts czech;
    struct Case {
        const char *what;
        int widthChoice;
        const char *width;
        int heightChoice;
        const char *height;
        // A member pointer to the edit that should get focus after the warning.
        QLineEdit *TTiskKlavesniceDialog::*focus; // null: accepted
    };
    // The keyboard is 1500 x 1000 tenths, that is 150 x 100 mm. Reducing the width by 150 mm or
    // the height by 100.1 mm leaves nothing and is refused. 149,9 and 99.9 mm leave a little and
    // pass, with either separator.
    const Case cases[] = {
        {"width reduced by all of it", 2, "150", 0, "0", &TTiskKlavesniceDialog::SirkaEdit},
        {"height reduced by more", 0, "0", 2, "100,1", &TTiskKlavesniceDialog::VyskaEdit},
        {"width reduced by nearly all", 2, "149,9", 2, "99.9", nullptr},
        {"enlarged", 1, "500", 1, "500", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTiskKlavesniceDialog dialog;
        dialog.SetKeyboardSize(1500, 1000);
        dialog.show();
        // Made the active window so QApplication::focusWidget reports where the warning put focus.
        QApplication::setActiveWindow(&dialog);
        dialog.SirkaCombo->setCurrentIndex(c.widthChoice);
        dialog.SirkaEdit->setText(QString::fromUtf8(c.width));
        dialog.VyskaCombo->setCurrentIndex(c.heightChoice);
        dialog.VyskaEdit->setText(QString::fromUtf8(c.height));
        emit dialog.SirkaCombo->activated(c.widthChoice);
        ScriptedMessages messages;
        ScriptedFileDialogs files;
        files.Choose(QStringLiteral("/tmp/keyboard-test.pdf"));
        dialog.OKButton->click();
        // A refusal warns with the dialog's title and text 1933, keeps the dialog open with focus
        // on the edit at fault and asks for no file. An accepted change asks for the file under
        // the same title and stores its name on the printer.
        if (c.focus) {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
            EXPECT_EQ(messages.asked[0].title, dialog.windowTitle());
            EXPECT_EQ(messages.asked[0].text, widgets::LookUpText(1933));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), dialog.*c.focus);
            EXPECT_TRUE(files.asked.empty());
        } else {
            EXPECT_TRUE(messages.asked.empty());
            ASSERT_EQ(files.asked.size(), 1u);
            EXPECT_EQ(files.asked[0].title, dialog.windowTitle());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.Printer().outputFileName(), QStringLiteral("/tmp/keyboard-test.pdf"));
        }
    }
}

TEST(TTiskKlavesniceDialog, CancellingThePdfFileKeepsTheDialogOpen)
{
    const CzechTexts czech;
    TTiskKlavesniceDialog dialog;
    dialog.SetKeyboardSize(1500, 1000);
    dialog.show();
    ScriptedFileDialogs files;
    // The scripted file dialog returns no file, and OK then leaves the dialog open.
    files.Cancel();
    dialog.OKButton->click();
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(TModelDialog, OkNeedsARowAndDoubleClickIsOk)
{
    const CzechTexts czech;
    const QStringList variants{QStringLiteral("ECR 512T"), QStringLiteral("ECR 512TF fiskální")};
    struct Case {
        const char *what;
        int select;
        const char *action; // "ok", "double", "storno"
        int result;
        int row;
        bool warned;
    };
    const Case cases[] = {
        {"OK without a row", -1, "ok", -1, -1, true},
        {"OK with a row", 1, "ok", QDialog::Accepted, 1, false},
        {"double click on a row", -1, "double", QDialog::Accepted, 0, false},
        {"Storno", 0, "storno", QDialog::Rejected, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TModelDialog dialog;
        dialog.SetVariants(variants);
        dialog.SelectRow(c.select);
        dialog.show();
        // A result of -1 marks the dialog as not closed, so a case that neither accepts nor
        // rejects keeps that value.
        dialog.setResult(-1);
        ScriptedMessages messages;
        const std::string action = c.action;
        if (action == "ok") {
            dialog.OKButton->click();
        } else if (action == "storno") {
            dialog.StornoButton->click();
        } else {
            QWidget *viewport = dialog.ModelView->viewport();
            const QPoint at = dialog.ModelView->visualItemRect(dialog.ModelView->topLevelItem(0)).center();
            // Press, release, double-click, release is the order of events a real double click
            // brings; only the press and the double-click carry the pressed button.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(viewport, &event);
            }
        }
        EXPECT_EQ(dialog.result(), c.result);
        // Only the case that stays unclosed leaves the dialog visible.
        EXPECT_EQ(dialog.isVisible(), c.result == -1);
        // Storno rejects but keeps the selected row; a double click on row 0 selects it and
        // accepts.
        EXPECT_EQ(dialog.SelectedRow(), c.row);
        ASSERT_EQ(messages.asked.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
            EXPECT_EQ(messages.asked[0].title, dialog.windowTitle());
            EXPECT_EQ(messages.asked[0].text, widgets::LookUpText(819));
        }
    }
}

TEST(TModelDialog, FillingReplacesTheRowsWithNoneSelected)
{
    const CzechTexts czech;
    TModelDialog dialog;
    // Row 2 of three is selected; refilling with one row then leaves one row, one column and no
    // selection.
    dialog.SetVariants({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    dialog.SelectRow(2);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    dialog.SetVariants({QStringLiteral("x")});
    EXPECT_EQ(dialog.ModelView->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_EQ(dialog.ModelView->columnCount(), 1);
}

TEST(KeyboardDialogTexts, EveryBoundControlExists)
{
    const CzechTexts czech;
    TTiskKlavesniceDialog print;
    TModelDialog model;
    // MissingControls lists the controls named in a dialog's LanguageTexts that the dialog lacks,
    // so both lists must be empty.
    EXPECT_TRUE(widgets::MissingControls(print, TTiskKlavesniceDialog::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(model, TModelDialog::LanguageTexts()).empty());
    EXPECT_EQ(print.windowTitle(), QStringLiteral("Tisk klávesnice"));
    // WithoutMnemonic strips the shortcut mark so the text compares as it is shown.
    EXPECT_EQ(widgets::WithoutMnemonic(print.TiskarnaButton->text()), QStringLiteral("Nastavení tiskárny..."));
    EXPECT_EQ(print.VyskaCombo->itemText(2), widgets::LookUpText(837));
    EXPECT_EQ(model.windowTitle(), QStringLiteral("Varianta pokladny"));
    EXPECT_EQ(widgets::WithoutMnemonic(model.OKButton->text()), QStringLiteral("OK"));
}

} // namespace
