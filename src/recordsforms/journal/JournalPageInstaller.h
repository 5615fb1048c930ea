#pragma once

#include "records/journal/JournalReadFlow.h"

class JournalPage;
class TMainForm;
class TMMCReaderDialog;
class TZurnalDialog;
class TZurnalSouborDialog;

// The journal page in the main window: registered for register file 87 with the file tree's
// page hook, its buttons running the journal read through the main window's services, its
// transfer window, message boxes, the save dialog and the existing-file dialog, which is made
// here once and keeps its choice. Returns the page (owned by the window).
JournalPage *InstallJournalPage(TMainForm &form);

// The existing-file dialog the installed page uses (the journal print shares it).
TZurnalSouborDialog *JournalFileChoiceDialog(TMainForm &form);

// The journal viewer window the installed page's open uses.
TZurnalDialog *JournalViewerDialog(TMainForm &form);

// Runs one transfer of the journal read (and of the surgery's receipt read) in the main window's
// transfer window, addressed to the current connection's network id; without an open set or a
// current connection it reports one error.
JournalTransferOutcome RunJournalTransferWindow(TMainForm &form, const JournalTransferRequest &request);
// The card-reader import dialog behind MMCReaderMenu and MMCReaderButton, made once.
TMMCReaderDialog *CardReaderDialog(TMainForm &form);
