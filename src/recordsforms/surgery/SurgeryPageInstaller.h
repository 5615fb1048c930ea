#pragma once

#include "widgets/LazyPage.h"

class IRecordsShell;
class ITransferWindowHost;
class TPojistovnyDialog;

// The surgery page in the shell: registered for the surgery node of the file tree, its receipt
// read running through the shell's roles, transfer window and message boxes, its insurer button
// opening the insurer list (made once, when first needed); and the surgery data page. Returns
// the places of both pages (owned by the shell's window): each page is built when its place is
// first shown or filled, or when asked for (PageAs; the data page's backup asks for the
// surgery page's list).
struct SurgeryPages {
    widgets::LazyPage *Surgery = nullptr;
    widgets::LazyPage *Data = nullptr;
};
SurgeryPages InstallSurgeryPage(IRecordsShell &shell, ITransferWindowHost &transfers);

// The insurer list dialog of the installed page.
TPojistovnyDialog *InsurersDialog(IRecordsShell &shell);
