#include "mainwindow/ProgramMain.h"

#include "mainwindow/TLanguageDialog.h"
#include "mainwindow/TStartForm.h"
#include "model/text/LangStrings.h"
#include "widgets/GridTitleEliding.h"

#include <QApplication>
#include <QLabel>

#include <memory>

namespace {

// Keeps the hourglass until the windows exist, also on a way out by an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Release(); }
    void Release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

} // namespace

int ProgramMain(const ProgramHooks &hooks)
{
    WaitCursor cursor;
    widgets::GridTitleEliding::Install();

    ReadLanguageBase();
    if (LanguageBase == 0) {
        TLanguageDialog dialog;
        if (hooks.RunLanguageDialog)
            hooks.RunLanguageDialog(dialog);
        else
            dialog.exec();
    }

    auto splash = std::make_unique<TStartForm>();
    splash->VerzeLabel()->setText(QStringLiteral("3.04.05"));
    splash->show();
    splash->repaint();
    if (hooks.SplashShown)
        hooks.SplashShown(*splash);

    int exitCode = 0;
    {
        TMainForm mainForm(hooks.Arguments);
        if (hooks.Login)
            mainForm.SetLoginHook(hooks.Login);
        if (hooks.MainFormCreated)
            hooks.MainFormCreated(mainForm);
        cursor.Release();
        if (LanguageBase != 0) {
            mainForm.RestoreLayout();
            if (mainForm.StartAfterLogin()) {
                splash->hide();
                mainForm.ShowRestored();
                exitCode = hooks.RunMessageLoop ? hooks.RunMessageLoop() : QApplication::exec();
            }
        }
    }
    splash->hide();
    splash.reset();
    return exitCode;
}
