#include "recordsforms/closures/ClosureArchiveCommand.h"

#include "mainwindow/TMainForm.h"
#include "platform/Registry.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>

void UzaverkyMenuClick(TMainForm &form, TUzaverkyDialog &dialog, QComboBox *sizeBox)
{
    AutoClosureBracket bracket(form);
    widgets::ApplyWindowTexts(dialog, TUzaverkyDialog::LanguageTexts()); // the size names of the language
    const int stored = sizeBox ? sizeBox->currentIndex() : form.Layout().ZurnalTiskPismo;
    dialog.ZurnalTiskCombo->setCurrentIndex(stored >= 0 && stored < dialog.ZurnalTiskCombo->count() ? stored : 0);
    dialog.FillPokladnaCombo(form.Nastaveni());
    const int chosen = dialog.ZurnalTiskCombo->currentIndex();
    if (sizeBox)
        sizeBox->setCurrentIndex(chosen);
    platform::Registry().WriteInteger("ZurnalTiskPismo", chosen);
}

TUzaverkyDialog *InstallClosureArchive(TMainForm &form, JournalPage *page)
{
    auto *dialog = form.findChild<TUzaverkyDialog *>(QStringLiteral("UzaverkyDialog"));
    if (dialog == nullptr)
        dialog = new TUzaverkyDialog(form.ProgramFolder().Native(), &form);
    QComboBox *sizeBox = page ? page->ZurnalTiskCombo : nullptr;
    form.SetClosureArchiveCommand([&form, dialog, sizeBox] { UzaverkyMenuClick(form, *dialog, sizeBox); });
    return dialog;
}
