#include "recordsforms/RecordsLanguageWindows.h"

#include "recordsforms/TStitkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "widgets/LanguageWindows.h"

void RegisterRecordsLanguageWindows()
{
    using widgets::AddLanguageWindow;
    using widgets::LanguageWindowOf;
    // The journal page sets the captions of the open set and its own shown controls after the
    // table's texts.
    AddLanguageWindow(LanguageWindowOf<JournalPage>(
        "ZurnalPanel",
        [](QWidget &window, const widgets::LanguageRuleSet &) { static_cast<JournalPage &>(window).Fill(); },
        [] { return std::make_unique<JournalPage>(nullptr); }));
    AddLanguageWindow(LanguageWindowOf<TZurnalSouborDialog>("TZurnalSouborDialog"));
    AddLanguageWindow(LanguageWindowOf<TStitkyDialog>("TStitkyDialog"));
}
