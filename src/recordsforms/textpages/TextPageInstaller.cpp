/*
 * Installs the two text pages into the shell lazily and wires them to it. Connect fills a page's
 * Hooks with lambdas that forward to the commands object and to the shell's files.
 * InstallTextPages wraps each page's construction in a LazyPage and registers it with the shell's
 * pages for file 24 or 28, together with a fill callback. The lambdas hold shell and commands by
 * reference, so both must outlive the pages.
 */
#include "recordsforms/textpages/TextPageInstaller.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubor.h"
#include "records/ITextPageCommands.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageGrid.h"
#include "widgets/IPageHost.h"
#include "widgets/IRecordsShell.h"

#include <utility>

namespace {

// Every hook calls through when it is used, so the open set and the shown file are looked up each
// time, not once when the hooks are connected.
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
        // With no shown file, the name is empty.
        return shown != nullptr ? shown->Name : std::string();
    };
    hooks.ProductName = [&shell] { return shell.ProductName(); };
    hooks.MainTitle = [&shell] { return shell.MainTitle(); };
    page.SetHooks(std::move(hooks));
}

} // namespace

F24Page *TextPages::F24Built() const
{
    return F24->PageAs<F24Page>();
}

F28Page *TextPages::F28Built() const
{
    return F28->PageAs<F28Page>();
}

TextPages InstallTextPages(IRecordsShell &shell, ITextPageCommands &commands)
{
    // A page's place; make builds the page into it.
    const auto place = [&shell, &commands](TextPage *(*make)(QWidget *)) {
        // The place is parented to the shell's window. make is a plain function pointer captured
        // by value.
        return new widgets::LazyPage(
            [&shell, &commands, make](QWidget *parent) {
                TextPage *page = make(parent);
                // The hooks are set as soon as the page is built, before anything else can reach
                // it.
                Connect(*page, shell, commands);
                return page;
            },
            shell.Window());
    };
    TextPages pages;
    pages.F24 = place([](QWidget *parent) -> TextPage * { return new F24Page(parent); });
    pages.F28 = place([](QWidget *parent) -> TextPage * { return new F28Page(parent); });
    for (const auto &[fileNumber, page] : {std::pair{24, pages.F24}, std::pair{28, pages.F28}})
        shell.Pages().AddFilePage(fileNumber, page, [page] { page->PageAs<TextPage>()->Fill(); });
    return pages;
}
