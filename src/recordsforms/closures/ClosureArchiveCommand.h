#pragma once

class JournalPage;
class IRecordsShell;
class QComboBox;
class TUzaverkyDialog;

// The shell's closure archive (UzaverkyMenu): the overview takes the print size of the
// journal page's size box, shows the closures, and gives the size chosen back to that box and
// to "ZurnalTiskPismo". The automatic closures wait meanwhile.
void UzaverkyMenuClick(IRecordsShell &shell, TUzaverkyDialog &dialog, QComboBox *sizeBox);

// Makes the overview once and puts the command behind UzaverkyMenu; page: the journal page
// whose size box the archive shares (may be null).
TUzaverkyDialog *InstallClosureArchive(IRecordsShell &shell, JournalPage *page);
