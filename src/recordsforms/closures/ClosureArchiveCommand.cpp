#include "recordsforms/closures/ClosureArchiveCommand.h"

#include "platform/Registry.h"
#include "records/IRecordsLayout.h"
#include "records/closures/IClosureBracket.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>

void UzaverkyMenuClick(IRecordsShell &shell, TUzaverkyDialog &dialog, QComboBox *sizeBox)
{
    AutoClosureBracket bracket(shell.Closures());
    widgets::ApplyWindowTexts(dialog, TUzaverkyDialog::LanguageTexts()); // the size names of the language
    const int stored = sizeBox ? sizeBox->currentIndex() : shell.Layout().ZurnalTiskPismo();
    dialog.ZurnalTiskCombo->setCurrentIndex(stored >= 0 && stored < dialog.ZurnalTiskCombo->count() ? stored : 0);
    dialog.FillPokladnaCombo(shell.Nastaveni());
    const int chosen = dialog.ZurnalTiskCombo->currentIndex();
    if (sizeBox)
        sizeBox->setCurrentIndex(chosen);
    platform::Registry().WriteInteger("ZurnalTiskPismo", chosen);
}

TUzaverkyDialog *InstallClosureArchive(IRecordsShell &shell, JournalPage *page)
{
    auto *dialog = shell.Window()->findChild<TUzaverkyDialog *>(QStringLiteral("UzaverkyDialog"));
    if (dialog == nullptr)
        dialog = new TUzaverkyDialog(shell.ProgramFolder().Native(), shell.Window());
    QComboBox *sizeBox = page ? page->ZurnalTiskCombo : nullptr;
    shell.Pages().SetClosureArchiveCommand([&shell, dialog, sizeBox] { UzaverkyMenuClick(shell, *dialog, sizeBox); });
    return dialog;
}
