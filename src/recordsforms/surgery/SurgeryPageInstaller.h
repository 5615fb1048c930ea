#pragma once

class IRecordsShell;
class ITransferWindowHost;
class SurgeryPage;
class TPojistovnyDialog;

// The surgery page in the shell: registered for the surgery node of the file tree, its receipt
// read running through the shell's roles, transfer window and message boxes, its insurer button
// opening the insurer list (made here once). Returns the page (owned by the shell's window).
SurgeryPage *InstallSurgeryPage(IRecordsShell &shell, ITransferWindowHost &transfers);

// The insurer list dialog of the installed page.
TPojistovnyDialog *InsurersDialog(IRecordsShell &shell);
