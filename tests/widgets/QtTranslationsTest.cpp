// Qt's own texts (question buttons, file dialogs) follow the UI language.

#include "widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The text Qt shows for the Yes button of a question and the "Look in:" label of its file dialog.
QString YesButton()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

QString LookIn()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    return label ? label->text() : QString();
}

} // namespace

TEST(QtTranslations, QtSpeaksTheLanguageAndChangesWithIt)
{
    struct Case {
        int base;
        const char *catalogue;
        const char *yes;
        const char *cancel;
    };
    const Case cases[] = {
        {12000, "qtbase_cs", "&Ano", "Zrušit"},
        {39000, "qtbase_sk", "Án&o", "Zrušiť"},
        {51000, "qtbase_de", "&Ja", "Abbrechen"},
        {27000, "", "&Yes", "Cancel"},
        {12000, "qtbase_cs", "&Ano", "Zrušit"}, // back again: the catalogue is replaced, not stacked
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(widgets::QtTranslations::CatalogueName(c.base), QString::fromLatin1(c.catalogue));
        ASSERT_TRUE(widgets::QtTranslations::Follow(c.base)) << "Qt's translations are installed (scripts/deps.sh)";
        EXPECT_EQ(YesButton(), QString::fromUtf8(c.yes));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
    // The file dialog too.
    widgets::QtTranslations::Follow(27000);
    const QString english = LookIn();
    widgets::QtTranslations::Follow(12000);
    const QString czech = LookIn();
    EXPECT_FALSE(english.isEmpty());
    EXPECT_NE(czech, english);
    widgets::QtTranslations::Follow(27000);
    EXPECT_EQ(LookIn(), english);
    // A base of no language leaves Qt in English.
    EXPECT_EQ(widgets::QtTranslations::CatalogueName(0), QString());
}
