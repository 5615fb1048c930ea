#pragma once

class IRecordsShell;
class QComboBox;
class TUzaverkyDialog;

namespace widgets {
class LazyPage;
}

// The shell's closure archive (UzaverkyMenu): the overview takes the print size of the
// journal page's size box, shows the closures, and gives the size chosen back to that box and
// to "ZurnalTiskPismo". The automatic closures wait meanwhile.
void UzaverkyMenuClick(IRecordsShell &shell, TUzaverkyDialog &dialog, QComboBox *sizeBox);

// The overview of the shell's window, made the first time it is needed.
TUzaverkyDialog *ClosureArchiveDialog(IRecordsShell &shell);

// Puts the command behind UzaverkyMenu; journal: the place of the journal page whose size box
// the archive shares (may be null), built when the command first runs.
void InstallClosureArchive(IRecordsShell &shell, widgets::LazyPage *journal);
