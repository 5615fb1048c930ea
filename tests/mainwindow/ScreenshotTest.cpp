/*
 * Grabs the splash, the language dialog and the main window, in English and in Czech, idle and in
 * the middle of a progress run, and saves each as a PNG through ShowAndSave. Each grab must be
 * non-null and must save.
 */
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "mainwindow/TLanguageDialog.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/TStartForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// Pictures of the start windows and of the main window in English and Czech, saved in the build
// folder for a look by eye (build/screenshots).
void ShowAndSave(QWidget &widget, const char *name)
{
    // Showing the widget and processing events before grab lets it lay out and paint.
    widget.show();
    QApplication::processEvents();
    const QPixmap shot = widget.grab();
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(ScreenshotPath(name))) << name;
}

TEST(Screenshots, SplashAndLanguageDialog)
{
    TStartForm splash;
    splash.VerzeLabel()->setText(QStringLiteral("3.04.05"));
    // The splash has a fixed size of 400 by 299.
    EXPECT_EQ(splash.size(), QSize(400, 299));
    ShowAndSave(splash, "splash.png");
    TLanguageDialog dialog;
    ShowAndSave(dialog, "language.png");
}

TEST(Screenshots, MainWindowInEnglishAndCzech)
{
    LanguageScope language;
    // The settings are saved so that every form built in the loop starts with one modem connection
    // and one register with auto days.
    TNastaveni settings;
    TPripojeni remote;
    remote.Name = "Prodejna - modem";
    remote.Modem = true;
    remote.Port = 2;
    settings.Connections = {remote};
    TMoneyPokladna reg;
    reg.Number = 1;
    reg.AutoDays = "AAAAANN";
    settings.AddPokladna(reg);
    ASSERT_TRUE(settings.Save().Ok);
    // Base 27000 gives the English pictures and 12000 the Czech ones, as the file names show.
    for (int base : {27000, 12000}) {
        Language::Current().SetBase(base);
        TMainForm form;
        form.ApplyLanguage(Language::Current().Base());
        form.resize(1220, 700);
        form.ResumeAutoClosure();
        form.Link().ShowModemState(ModemConnected, false);
        ShowAndSave(form, base == 27000 ? "main-en.png" : "main-cs.png");
        auto set = NewSet("ECR 512T/512TF", true);
        form.SuspendAutoClosure(); // as New does
        form.SetOpenSet(std::move(set));
        form.ResumeAutoClosure();
        form.ShowModelInStatusBar();
        form.Progress().BeginProgress(base == 27000 ? "Reading..." : "Na\xE8\xEDt\xE1n\xED...", 100);
        form.findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->setValue(40);
        ShowAndSave(form, base == 27000 ? "main-en-progress.png" : "main-cs-progress.png");
        // The modem state is reset before the form is destroyed at the end of the pass.
        form.Link().ShowModemState(ModemTerminated, false);
    }
    // The language and the settings file are reset for the tests that follow.
    Language::Current().SetBase(0);
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
}

} // namespace
