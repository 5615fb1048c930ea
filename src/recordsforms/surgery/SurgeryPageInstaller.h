#pragma once

class SurgeryPage;
class TMainForm;
class TPojistovnyDialog;

// The surgery page in the main window: registered for the surgery node of the file tree, its
// receipt read running through the main window's services, transfer window and message boxes,
// its insurer button opening the insurer list (made here once). Returns the page (owned by the
// window).
SurgeryPage *InstallSurgeryPage(TMainForm &form);

// The insurer list dialog of the installed page.
TPojistovnyDialog *InsurersDialog(TMainForm &form);
