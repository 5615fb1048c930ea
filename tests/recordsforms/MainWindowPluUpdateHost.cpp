/*
 * Forwards each PLU-update host call to the main window it holds: log lines go to the program's
 * log file, while progress, sorting, the busy flag and the sent-PLU list go to the form.
 */
#include "recordsforms/MainWindowPluUpdateHost.h"

#include "mainwindow/TMainForm.h"
#include "model/text/AppLog.h"

void MainWindowPluUpdateHost::Log(const std::string &tag, const std::string &text) { AppendLogFile(tag, text); }

void MainWindowPluUpdateHost::Progress(const std::string &caption, int position, int max)
{
    m_form.Progress().StatusProgress(caption, position, max);
}

void MainWindowPluUpdateHost::SortPluFile(TSoubor &file) { m_form.TableEditor().Sort.SortFileByKey(file); }

void MainWindowPluUpdateHost::SetCommBusy(bool busy) { m_form.SetCommBusy(busy); }

TMoneyPLUList *MainWindowPluUpdateHost::SentPlu() { return m_form.SentPlu(); }
