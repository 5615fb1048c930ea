/*
 * Runs the journal page's print. It checks the Tag and stores the print size, then asks for a
 * journal file and has JournalPrintBuilder turn it into print text. That text is handed on, or the
 * refusal is shown as a warning.
 */
#include "recordsforms/journal/JournalPrintCommand.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalPrintBuilder.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "widgets/FileDialog.h"
#include "widgets/IRecordsShell.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int PrintOpenTitleStringId = 411; // "Otevřít el. žurnál ze souboru"
constexpr int PrintTextFilterStringId = 51;
constexpr int ConversionFailedId = 641;

using platform::ToQ;

} // namespace

void RunJournalPrint(IRecordsShell &shell, int tag, int sizeItem, const JournalPrintHandOff &handOff)
{
    // Only Tag 1 and Tag 2 print; any other tag returns before the closure bracket or the registry
    // is touched.
    if (tag != 1 && tag != 2)
        return;
    AutoClosureBracket bracket(shell.Closures());
    platform::Registry registry;
    // Stored before the file dialog, so the size is kept even if the user cancels.
    registry.WriteInteger("ZurnalTiskPismo", sizeItem);

    widgets::FileDialogRequest request;
    request.title = ToQ(LoadLangString(PrintOpenTitleStringId));
    request.folder = registry.ReadPath("ZurnalDir", shell.ProgramFolder());
    request.filter = ToQ(LoadLangString(PrintTextFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(shell.Window(), request);
    // A cancelled dialog, an empty path or a path that is not a regular file ends with no message.
    if (!chosen.accepted || chosen.path.empty() || !QFileInfo(platform::PathToQ(chosen.path)).isFile())
        return;

    const TSoubory *set = shell.Files().OpenSet();
    const JournalPrintResult result = JournalPrintBuilder::Build(
        chosen.path.Native(), set != nullptr && set->Fiscal,
        tag == 2 ? JournalPrintBuilder::Kind::ReceiptCopies : JournalPrintBuilder::Kind::Whole, sizeItem,
        shell.ProductName());
    if (result.Refused()) {
        std::string text = LoadLangString(result.RefusalId);
        // Only the conversion-failure refusal adds the builder's detail below the message.
        if (result.RefusalId == ConversionFailedId)
            text += "\n\n" + result.Detail;
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()), ToQ(text));
        return;
    }
    // An empty hand-off prints through the viewer above the shell's window.
    if (handOff)
        handOff(result.Text);
    else
        PrintTextViaViewer(result.Text, shell.Window());
}
