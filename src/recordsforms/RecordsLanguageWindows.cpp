/*
 * Registers the journal, stock, surgery, closure and text-page windows with the language change,
 * each under the name it is looked up by. Every call adds one window built by LanguageWindowOf for
 * its type. A second argument is a callback run with the window when texts are applied; it casts
 * the QWidget to the concrete type and calls that window's own text method. A third argument makes
 * a parentless instance of the window. The calls run in a fixed sequence, and the sequence is the
 * registration order.
 */
#include "recordsforms/RecordsLanguageWindows.h"

#include "recordsforms/TStitkyDialog.h"
#include "recordsforms/closures/TTiskUzaverkyDialog.h"
#include "recordsforms/closures/TUzaverkaForm.h"
#include "recordsforms/closures/TUzaverkyDialog.h"
#include "recordsforms/journal/JournalPage.h"
#include "recordsforms/journal/TMMCReaderDialog.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/THodnotaDialog.h"
#include "recordsforms/stock/TProdejSkladDialog.h"
#include "recordsforms/stock/TSklKartaDialog.h"
#include "recordsforms/stock/TVyberPLUDialog.h"
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "recordsforms/surgery/TVymazLekarDialog.h"
#include "recordsforms/surgery/TPojistovnaDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "recordsforms/textpages/F28Page.h"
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
    // The F24 and F28 pages pass only a text callback and no factory.
    AddLanguageWindow(LanguageWindowOf<F24Page>(
        "F24Panel", [](QWidget &window, const widgets::LanguageRuleSet &) { static_cast<F24Page &>(window).ApplyTexts(); }));
    AddLanguageWindow(LanguageWindowOf<F28Page>(
        "F28Panel", [](QWidget &window, const widgets::LanguageRuleSet &) { static_cast<F28Page &>(window).ApplyTexts(); }));
    // The viewer dialog's callback calls ApplyLanguage instead of ApplyTexts.
    AddLanguageWindow(LanguageWindowOf<TZurnalDialog>("TZurnalDialog", [](QWidget &window, const widgets::LanguageRuleSet &) {
        static_cast<TZurnalDialog &>(window).ApplyLanguage();
    }));
    // From here to the surgery page, each entry passes only a name and no callback of its own.
    AddLanguageWindow(LanguageWindowOf<TZurnalSouborDialog>("TZurnalSouborDialog"));
    AddLanguageWindow(LanguageWindowOf<TStitkyDialog>("TStitkyDialog"));
    AddLanguageWindow(LanguageWindowOf<StockDefPage>("SklDefPanel"));
    AddLanguageWindow(LanguageWindowOf<StockListPage>("SklSezPanel"));
    AddLanguageWindow(LanguageWindowOf<TSklKartaDialog>("TSklKartaDialog"));
    AddLanguageWindow(LanguageWindowOf<TVyberPLUDialog>("TVyberPLUDialog"));
    AddLanguageWindow(LanguageWindowOf<THodnotaDialog>("THodnotaDialog"));
    AddLanguageWindow(LanguageWindowOf<TProdejSkladDialog>("TProdejSkladDialog"));
    // The surgery page shows the Czech texts where the language has none.
    AddLanguageWindow(LanguageWindowOf<SurgeryPage>(
        "LekarPanel",
        [](QWidget &window, const widgets::LanguageRuleSet &) { static_cast<SurgeryPage &>(window).ApplyTexts(); },
        [] { return std::make_unique<SurgeryPage>(nullptr); }));
    // The data page passes an empty callback ({}) and only a factory.
    AddLanguageWindow(LanguageWindowOf<SurgeryDataPage>("LekarDataPanel", {},
                                                        [] { return std::make_unique<SurgeryDataPage>(nullptr); }));
    AddLanguageWindow(LanguageWindowOf<TPojistovnyDialog>("TPojistovnyDialog"));
    AddLanguageWindow(LanguageWindowOf<TPojistovnaDialog>("TPojistovnaDialog"));
    AddLanguageWindow(LanguageWindowOf<TLekarTiskDialog>("TLekarTiskDialog"));
    AddLanguageWindow(LanguageWindowOf<TVymazLekarDialog>("TVymazLekarDialog"));
    // This dialog's constructor takes a string, so its factory passes an empty one and no parent.
    AddLanguageWindow(LanguageWindowOf<TUzaverkyDialog>(
        "TUzaverkyDialog", {}, [] { return std::make_unique<TUzaverkyDialog>(std::string(), nullptr); }));
    AddLanguageWindow(LanguageWindowOf<TTiskUzaverkyDialog>("TTiskUzaverkyDialog"));
    // The progress window keeps the step captions a running closure has set.
    AddLanguageWindow(LanguageWindowOf<TUzaverkaForm>("TUzaverkaForm", [](QWidget &window, const widgets::LanguageRuleSet &) {
        static_cast<TUzaverkaForm &>(window).ApplyTexts();
    }));
    // The reader dialog, like the viewer dialog, applies its texts through ApplyLanguage.
    AddLanguageWindow(LanguageWindowOf<TMMCReaderDialog>("TMMCReaderDialog", [](QWidget &window, const widgets::LanguageRuleSet &) {
        static_cast<TMMCReaderDialog &>(window).ApplyLanguage();
    }));
}
