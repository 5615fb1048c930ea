#pragma once

#include "records/journal/JournalReadFlow.h"
#include "widgets/LazyPage.h"

class IRecordsShell;
class ITransferWindowHost;
class JournalPage;
class TMMCReaderDialog;
class TZurnalDialog;
class TZurnalSouborDialog;

// The journal page in the shell: registered for register file 87 with the shell's pages, its
// buttons running the journal read through the shell's roles, its transfer window, message
// boxes, the save dialog and the existing-file dialog, which is made once, when first needed,
// and keeps its choice. Returns the page's place (owned by the shell's window): the page is
// built when the place is first shown or filled, or when asked for (PageAs<JournalPage>()).
widgets::LazyPage *InstallJournalPage(IRecordsShell &shell, ITransferWindowHost &transfers);

// The existing-file dialog the installed page uses (the journal print shares it).
TZurnalSouborDialog *JournalFileChoiceDialog(IRecordsShell &shell);

// The journal viewer window the installed page's open uses.
TZurnalDialog *JournalViewerDialog(IRecordsShell &shell);

// Runs one transfer of the journal read (and of the surgery's receipt read) in the shell's
// transfer window, addressed to the current connection's network id; without an open set or a
// current connection it reports one error.
JournalTransferOutcome RunJournalTransferWindow(IRecordsShell &shell, ITransferWindowHost &transfers,
                                                const JournalTransferRequest &request);
// The card-reader import dialog behind MMCReaderMenu and MMCReaderButton, made once.
TMMCReaderDialog *CardReaderDialog(IRecordsShell &shell);
