#pragma once

class JournalPage;
class QComboBox;
class TMainForm;
class TUzaverkyDialog;

// The main window's closure archive (UzaverkyMenu): the overview takes the print size of the
// journal page's size box, shows the closures, and gives the size chosen back to that box and
// to "ZurnalTiskPismo". The automatic closures wait meanwhile.
void UzaverkyMenuClick(TMainForm &form, TUzaverkyDialog &dialog, QComboBox *sizeBox);

// Makes the overview once and puts the command behind UzaverkyMenu; page: the journal page
// whose size box the archive shares (may be null).
TUzaverkyDialog *InstallClosureArchive(TMainForm &form, JournalPage *page);
