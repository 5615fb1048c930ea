#include "mainwindow/TMainForm.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TMainForm, CaptionIsProductNameAndVersionInEachLanguage)
{
    for (int base : {12000, 27000, 39000, 51000}) {
        LanguageBase = base;
        TMainForm form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("VIT-Manager v. 3.04.05")) << base;
    }
    LanguageBase = 0;
}

TEST(TMainForm, ShowsAndClosesCleanly)
{
    LanguageBase = 27000;
    TMainForm form;
    form.show();
    QTimer::singleShot(50, &form, &QWidget::close);
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit); // safety net
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
    QApplication::exec();
    EXPECT_FALSE(form.isVisible());
    LanguageBase = 0;
}
