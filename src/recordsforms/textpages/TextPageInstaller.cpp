#include "recordsforms/textpages/TextPageInstaller.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/TableExchange.h"
#include "model/files/TSoubor.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageGrid.h"

#include <QAction>

namespace {

void Connect(TextPage &page, TMainForm &form)
{
    TextPage::Hooks hooks;
    hooks.OpenSet = [&form] { return form.OpenSet(); };
    hooks.Read = [&form] { form.NacistButtonClick(); };
    hooks.Send = [&form] { form.OdeslatButtonClick(); };
    hooks.ExportLNG = [&form] { form.Exchange().ExportLNGFile(); };
    hooks.ImportLNG = [&form] { return form.Exchange().ImportLNGFile(); };
    hooks.ExportCSV = [&form] { form.Exchange().ExportCSVButtonClick(); };
    hooks.ImportCSV = [&form] { form.Exchange().ImportCSVButtonClick(); };
    hooks.SortEnabled = [&form] {
        const auto *sort = form.findChild<QAction *>(QStringLiteral("SetriditMenu"));
        return sort != nullptr && sort->isEnabled();
    };
    hooks.Sort = [&form] { form.SetriditMenuClick(); };
    hooks.FileName = [&form] { return form.CurrentFile != nullptr ? form.CurrentFile->Name : std::string(); };
    hooks.ProductName = [] { return TMainForm::ProductName(); };
    hooks.MainTitle = [] { return TMainForm::MainTitle(); };
    page.SetHooks(std::move(hooks));
}

} // namespace

TextPages InstallTextPages(TMainForm &form)
{
    TextPages pages;
    pages.F24 = new F24Page(&form);
    pages.F28 = new F28Page(&form);
    for (TextPage *page : {static_cast<TextPage *>(pages.F24), static_cast<TextPage *>(pages.F28)}) {
        Connect(*page, form);
        form.AddFilePage(page->FileNumber(), {page, [page] { page->Fill(); }});
    }
    return pages;
}
