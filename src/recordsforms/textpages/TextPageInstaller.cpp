#include "recordsforms/textpages/TextPageInstaller.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubor.h"
#include "records/ITextPageCommands.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageGrid.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"

namespace {

void Connect(TextPage &page, IRecordsShell &shell, ITextPageCommands &commands)
{
    TextPage::Hooks hooks;
    hooks.OpenSet = [&shell] { return shell.Files().OpenSet(); };
    hooks.Read = [&commands] { commands.Read(); };
    hooks.Send = [&commands] { commands.Send(); };
    hooks.ExportLNG = [&commands] { commands.ExportLNG(); };
    hooks.ImportLNG = [&commands] { return commands.ImportLNG(); };
    hooks.ExportCSV = [&commands] { commands.ExportCSV(); };
    hooks.ImportCSV = [&commands] { commands.ImportCSV(); };
    hooks.SortEnabled = [&commands] { return commands.SortEnabled(); };
    hooks.Sort = [&commands] { commands.Sort(); };
    hooks.FileName = [&shell] {
        const TSoubor *shown = shell.Files().ShownFile();
        return shown != nullptr ? shown->Name : std::string();
    };
    hooks.ProductName = [&shell] { return shell.ProductName(); };
    hooks.MainTitle = [&shell] { return shell.MainTitle(); };
    page.SetHooks(std::move(hooks));
}

} // namespace

TextPages InstallTextPages(IRecordsShell &shell, ITextPageCommands &commands)
{
    TextPages pages;
    pages.F24 = new F24Page(shell.Window());
    pages.F28 = new F28Page(shell.Window());
    for (TextPage *page : {static_cast<TextPage *>(pages.F24), static_cast<TextPage *>(pages.F28)}) {
        Connect(*page, shell, commands);
        shell.Pages().AddFilePage(page->FileNumber(), page, [page] { page->Fill(); });
    }
    return pages;
}
