/*
 * Tests the main window as a whole. It checks the caption in each language base, and a
 * show-and-close run through the real event loop. It also checks the keyboard dialogs the window
 * owns: they are its children, titled in its language, and created in a fixed order.
 */
#include "mainwindow/TMainForm.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TMainForm, CaptionIsProductNameAndVersionInEachLanguage)
{
    LanguageScope language;
    for (int base : {12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        TMainForm form;
        // The caption stays the same whichever language base is set.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("VIT-Manager v. 3.04.05")) << base;
    }
}

TEST(TMainForm, ShowsAndClosesCleanly)
{
    LanguageScope language(27000);
    TMainForm form;
    form.show();
    // The window closes after 50 ms, and closing the last window quits the loop. The 5 s timer
    // quits it if the close never comes, so exec cannot hang the run.
    QTimer::singleShot(50, &form, &QWidget::close);
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit); // safety net
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
    QApplication::exec();
    EXPECT_FALSE(form.isVisible());
}

TEST(TMainForm, KeyboardDialogsAreTheWindowsChildrenInItsLanguageAndOrder)
{
    LanguageScope language(12000);
    TMainForm form;
    ASSERT_NE(form.KeyboardCommands().DesignDialog(), nullptr);
    ASSERT_NE(form.Defaults().ModelDialog(), nullptr);
    ASSERT_NE(form.KeyboardCommands().PrintDialog(), nullptr);
    EXPECT_EQ(form.KeyboardCommands().DesignDialog()->parent(), &form);
    EXPECT_EQ(form.Defaults().ModelDialog()->windowTitle(), QStringLiteral("Varianta pokladny"));
    EXPECT_EQ(form.KeyboardCommands().PrintDialog()->windowTitle(), QStringLiteral("Tisk klávesnice"));
    // In the order of the program's forms: design, model, keyboard print.
    const QObjectList children = form.children();
    // children() keeps the order in which the children were added, so comparing indexes checks the
    // design, model and print dialogs were made in that order.
    const qsizetype design = children.indexOf(form.KeyboardCommands().DesignDialog());
    const qsizetype model = children.indexOf(form.Defaults().ModelDialog());
    EXPECT_LT(design, model);
    EXPECT_LT(model, children.indexOf(form.KeyboardCommands().PrintDialog()));
}
