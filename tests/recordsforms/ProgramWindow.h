/*
 * Builds the main window as the program does. The shell is made over the form, so the form must be
 * declared first, since members initialize in that order. Each feature then installs its pages
 * into the shell, the journal page's result goes to the closure archive, both language window
 * lists are registered, and the file tree gets a user with all rights.
 */
#pragma once

#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "recordsforms/RecordsLanguageWindows.h"
#include "recordsforms/closures/ClosureArchiveCommand.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/stock/StockPagesInstaller.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "recordsforms/textpages/TextPageInstaller.h"
#include "support/AllRights.h"

// The program's main window with the pages of every feature, as the program puts them in.
struct ProgramWindow {
    TMainForm form;
    MainRecordsShell shell{form};
    ProgramWindow()
    {
        InstallClosureArchive(shell, InstallJournalPage(shell, shell));
        InstallTextPages(shell, shell);
        InstallStockPages(shell, shell);
        InstallSurgeryPage(shell, shell);
        RegisterLanguageWindows();
        RegisterRecordsLanguageWindows();
        form.SetFileTreeUser(AllRights());
    }
};
