#include "mainwindow/LanguageWindowList.h"

#include "linkforms/TChybyDialog.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TStulForm.h"
#include "linkforms/TZurnalOLDialog.h"
#include "linkforms/TKomDialog.h"
#include "linkforms/TNastaveniDialog.h"
#include "linkforms/THledatModemDialog.h"
#include "linkforms/THledatPoklDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "linkforms/TTestDialog.h"
#include "linkforms/TTestBCRDialog.h"
#include "keyboardforms/KeyboardPage.h"
#include "keyboardforms/TKlavFunkceDialog.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TModelDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "link/ModemSession.h"
#include "mainwindow/exchange/LogoPage.h"
#include "mainwindow/flash/FirmwarePage.h"
#include "mainwindow/flash/FlashInfoPage.h"
#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "mainwindow/EditDialogs.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/TPridatPLUDialog.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/file/TPopisForm.h"
#include "widgets/TTiskForm.h"
#include "mainwindow/file/TZacatekDialog.h"
#include "mainwindow/users/THesloDialog.h"
#include "mainwindow/users/TManLoginDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "mainwindow/users/TUsersDialog.h"
#include "users/PasswordHasher.h"
#include "users/SupervisorAccount.h"
#include "users/TManUsers.h"
#include "widgets/LanguageWindows.h"

namespace {

// A window's own layout rules, as the registry calls them.
template <class W> auto RulesOf()
{
    return [](QWidget &window, const widgets::LanguageRuleSet &rules) {
        static_cast<W &>(window).ApplyLanguageRules(rules);
    };
}

// Windows whose own routine adds texts to the table's (captions made of two strings, widths).
template <class W, void (W::*Own)()> auto OwnTexts()
{
    return [](QWidget &window, const widgets::LanguageRuleSet &) { (static_cast<W &>(window).*Own)(); };
}

// The pages of the system-flag files, built without a data set for the binding check.
template <class P> std::unique_ptr<QWidget> NewSysFlagPage()
{
    static PageFilling filling;
    SysFlagPageContext context;
    context.Filling = &filling;
    return std::make_unique<P>(std::move(context));
}

// Windows built with arguments get them from here for the binding check.
std::unique_ptr<QWidget> NewLoginDialog()
{
    static const TManUsers users;
    return std::make_unique<TManLoginDialog>(users, SupervisorAccount{});
}

std::unique_ptr<QWidget> NewUsersDialog()
{
    static const PasswordHasher hasher;
    return std::make_unique<TUsersDialog>(hasher);
}

// The binding check runs no transfer; the window's session is never dialled.
std::unique_ptr<QWidget> NewTransferWindow()
{
    static ModemSession noConnection;
    return std::make_unique<TKomDialog>(noConnection);
}

} // namespace

void RegisterLanguageWindows()
{
    using widgets::AddLanguageWindow;
    using widgets::LanguageWindowOf;
    // One line per window; a later window adds its line here (or, from a library above this
    // one, calls AddLanguageWindow itself). The place in the order follows the class name.
    AddLanguageWindow(MainWindowLanguageEntry());
    AddLanguageWindow(LanguageWindowOf<TAboutDialog>("TAboutDialog"));
    AddLanguageWindow(LanguageWindowOf<TFinOLDialog>("TFinOLDialog"));
    AddLanguageWindow(LanguageWindowOf<TPluOLDialog>("TPluOLDialog"));
    AddLanguageWindow(LanguageWindowOf<TStolyOLDialog>("TStolyOLDialog"));
    AddLanguageWindow(LanguageWindowOf<TStulForm>("TStulForm"));
    AddLanguageWindow(LanguageWindowOf<TGenPLUDialog>("TGenPLUDialog"));
    AddLanguageWindow(LanguageWindowOf<THledatDialog>("THledatDialog"));
    AddLanguageWindow(LanguageWindowOf<TChybyDialog>("TChybyDialog"));
    AddLanguageWindow(LanguageWindowOf<TNovyDialog>("TNovyDialog", RulesOf<TNovyDialog>()));
    AddLanguageWindow(LanguageWindowOf<TOdeslPLUDialog>("TOdeslPLUDialog"));
    AddLanguageWindow(LanguageWindowOf<TPopisForm>("TPopisForm"));
    AddLanguageWindow(LanguageWindowOf<TPridatPLUDialog>("TPridatPLUDialog"));
    AddLanguageWindow(LanguageWindowOf<TTiskForm>("TTiskForm"));
    AddLanguageWindow(LanguageWindowOf<TTrideniDialog>(
        "TTrideniDialog", {}, [] { return std::make_unique<TTrideniDialog>(TTrideniDialog::Sort{}); }));
    AddLanguageWindow(LanguageWindowOf<TZacatekDialog>(
        "TZacatekDialog", [](QWidget &window, const widgets::LanguageRuleSet &) {
            static_cast<TZacatekDialog &>(window).FormActivate();
        }));
    AddLanguageWindow(LanguageWindowOf<TZurnalOLDialog>("TZurnalOLDialog"));
    AddLanguageWindow(LanguageWindowOf<TKomDialog>("TKomDialog", {}, NewTransferWindow));
    AddLanguageWindow(LanguageWindowOf<TManLoginDialog>("TManLoginDialog", {}, NewLoginDialog));
    AddLanguageWindow(LanguageWindowOf<THesloDialog>("THesloDialog"));
    AddLanguageWindow(
        LanguageWindowOf<TUserDialog>("TUserDialog", [](QWidget &window, const widgets::LanguageRuleSet &) {
            static_cast<TUserDialog &>(window).ApplyLanguage();
        }));
    AddLanguageWindow(LanguageWindowOf<TUsersDialog>("TUsersDialog", {}, NewUsersDialog));
    AddLanguageWindow(LanguageWindowOf<LogoPage>("LogoPanel", OwnTexts<LogoPage, &LogoPage::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<KeyboardPage>("KlavPanel", OwnTexts<KeyboardPage, &KeyboardPage::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<F13Page>("F13Panel", OwnTexts<SwitchListPage, &SwitchListPage::ApplyTexts>(),
                                                NewSysFlagPage<F13Page>));
    AddLanguageWindow(LanguageWindowOf<DateTimePage>(
        "F14Panel",
        [](QWidget &window, const widgets::LanguageRuleSet &) {
            auto &page = static_cast<DateTimePage &>(window);
            page.ApplyTexts();
            page.ApplyLanguageRules(Language::Current().Base());
        },
        NewSysFlagPage<DateTimePage>));
    AddLanguageWindow(LanguageWindowOf<F18Page>("F18Panel", OwnTexts<SwitchListPage, &SwitchListPage::ApplyTexts>(),
                                                NewSysFlagPage<F18Page>));
    AddLanguageWindow(LanguageWindowOf<F19Page>("F19Panel", OwnTexts<SwitchListPage, &SwitchListPage::ApplyTexts>(),
                                                NewSysFlagPage<F19Page>));
    AddLanguageWindow(LanguageWindowOf<PortsPage>("F23Panel", OwnTexts<PortsPage, &PortsPage::ApplyTexts>(),
                                                  NewSysFlagPage<PortsPage>));
    AddLanguageWindow(LanguageWindowOf<F21Page>("F21Panel", OwnTexts<F21Page, &F21Page::ApplyTexts>(),
                                                NewSysFlagPage<F21Page>));
    AddLanguageWindow(LanguageWindowOf<F26Page>("F26Panel", OwnTexts<F26Page, &F26Page::ApplyTexts>(),
                                                NewSysFlagPage<F26Page>));
    AddLanguageWindow(LanguageWindowOf<F27Page>("F27Panel", OwnTexts<F27Page, &F27Page::ApplyTexts>(),
                                                NewSysFlagPage<F27Page>));
    AddLanguageWindow(LanguageWindowOf<FlashInfoPage>(
        "Flash1Panel", OwnTexts<FlashInfoPage, &FlashInfoPage::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<FirmwarePage>(
        "Flash3Panel", OwnTexts<FirmwarePage, &FirmwarePage::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<TPokladnaDialog>(
        "TPokladnaDialog", OwnTexts<TPokladnaDialog, &TPokladnaDialog::ApplyLanguage>()));
    AddLanguageWindow(LanguageWindowOf<TPripojeniDialog>(
        "TPripojeniDialog", OwnTexts<TPripojeniDialog, &TPripojeniDialog::ApplyLanguage>()));
    // The language choice names each language in that language.
    widgets::LanguageWindow settings = LanguageWindowOf<TNastaveniDialog>(
        "TNastaveniDialog", OwnTexts<TNastaveniDialog, &TNastaveniDialog::ApplyLanguage>());
    settings.ownNames = {"JazykCombo"};
    AddLanguageWindow(std::move(settings));
    AddLanguageWindow(LanguageWindowOf<TTestBCRDialog>("TTestBCRDialog"));
    AddLanguageWindow(LanguageWindowOf<TTestDialog>("TTestDialog"));
    AddLanguageWindow(LanguageWindowOf<THledatPoklDialog>("THledatPoklDialog"));
    AddLanguageWindow(LanguageWindowOf<THledatModemDialog>("THledatModemDialog"));
    AddLanguageWindow(LanguageWindowOf<TKlavesaDesignDialog>(
        "TKlavesaDesignDialog", OwnTexts<TKlavesaDesignDialog, &TKlavesaDesignDialog::ApplyTexts>()));
    AddLanguageWindow(
        LanguageWindowOf<TModelDialog>("TModelDialog", OwnTexts<TModelDialog, &TModelDialog::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<TTiskKlavesniceDialog>(
        "TTiskKlavesniceDialog", OwnTexts<TTiskKlavesniceDialog, &TTiskKlavesniceDialog::ApplyTexts>()));
    AddLanguageWindow(LanguageWindowOf<TKlavFunkceDialog>(
        "TKlavFunkceDialog", OwnTexts<TKlavFunkceDialog, &TKlavFunkceDialog::ApplyTexts>()));
}
