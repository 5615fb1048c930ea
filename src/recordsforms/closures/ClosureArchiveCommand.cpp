/*
 * Wires the closure archive command. The dialog is found among the shell window's children, or
 * made once. Each run takes the print size from the journal page's box, or from the stored layout
 * when there is no box, and fills the dialog's register list. It then writes the chosen size back
 * to the box and to the registry. The automatic closures are held off for the whole run.
 */
#include "recordsforms/closures/ClosureArchiveCommand.h"

#include "platform/Registry.h"
#include "records/IRecordsLayout.h"
#include "records/closures/IClosureBracket.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"
#include "widgets/LazyPage.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>

void UzaverkyMenuClick(IRecordsShell &shell, TUzaverkyDialog &dialog, QComboBox *sizeBox)
{
    AutoClosureBracket bracket(shell.Closures());
    widgets::ApplyWindowTexts(dialog, TUzaverkyDialog::LanguageTexts()); // the size names of the language
    const int stored = sizeBox ? sizeBox->currentIndex() : shell.Layout().ZurnalTiskPismo();
    // An out-of-range index falls back to the first size; for example, -1 from a box with no
    // selection gives 0.
    dialog.ZurnalTiskCombo->setCurrentIndex(stored >= 0 && stored < dialog.ZurnalTiskCombo->count() ? stored : 0);
    dialog.FillPokladnaCombo(shell.Nastaveni());
    // The index is read back after FillPokladnaCombo, so the value written is the combo's state
    // after filling.
    const int chosen = dialog.ZurnalTiskCombo->currentIndex();
    if (sizeBox)
        sizeBox->setCurrentIndex(chosen);
    platform::Registry().WriteInteger("ZurnalTiskPismo", chosen);
}

TUzaverkyDialog *ClosureArchiveDialog(IRecordsShell &shell)
{
    // The lookup is by object name, so the dialog made on the first run is reused while the window
    // lives.
    auto *dialog = shell.Window()->findChild<TUzaverkyDialog *>(QStringLiteral("UzaverkyDialog"));
    if (dialog == nullptr)
        dialog = new TUzaverkyDialog(shell.ProgramFolder().Native(), shell.Window());
    return dialog;
}

void InstallClosureArchive(IRecordsShell &shell, widgets::LazyPage *journal)
{
    shell.Pages().SetClosureArchiveCommand([&shell, journal] {
        // The size box is the journal page's own, so the page is built for it.
        QComboBox *sizeBox = journal ? journal->PageAs<JournalPage>()->ZurnalTiskCombo : nullptr;
        UzaverkyMenuClick(shell, *ClosureArchiveDialog(shell), sizeBox);
    });
}
