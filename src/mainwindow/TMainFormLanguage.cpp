// The main window's texts in the UI language: its binding table and its own layout rules. The
// switch of the language for every window is LanguageSwitch.

#include "mainwindow/TMainForm.h"

#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/shell/StartPictureBox.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/GridEditorPanel.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/LanguageWindows.h"
#include "widgets/Mnemonics.h"

#include <QLabel>

namespace {

using platform::ToQ;

} // namespace

const widgets::WindowTexts &TMainForm::LanguageTexts()
{
    // The menus' and the buttons' texts live with the bars that make them.
    static const widgets::WindowTexts texts = [] {
        widgets::WindowTexts all = MainMenus::LanguageTexts();
        const std::vector<widgets::TextBinding> &buttons = MainToolBar::LanguageTexts().controls;
        all.controls.insert(all.controls.end(), buttons.begin(), buttons.end());
        all.fileDialogs = {
            {"OpenDialog", 723, 40},
            {"OpenPictureDialog", 41, 42},
            {"ImportCLOVERDialog", 414, 413},
            {"SaveDialog", 1804, 50},
            {"SaveZurnalDialog", 51, 52},
            {"SaveRAMDialog", 635, 633},
            {"OpenZurnalDialog", 51, 411},
            {"ImportZurnalDialog", 418, 417},
            {"OpenMOTDialog", 554, 553},
            {"OpenCSVDialog", 872, 0},
            {"SaveCSVDialog", 872, 0},
            {"SaveLNGDialog", 1011, 0},
            {"OpenLNGDialog", 1011, 0},
        };
        // The tree, the table, its description and the start picture have no label of their own.
        // ui: 1418-1421
        all.names = {
            {"FileTree", 1418}, {"DataGrid", 1419}, {"DataPopisMemo", 1420}, {"HelpScrollBox", 1421}};
        return all;
    }();
    return texts;
}

widgets::LanguageWindow MainWindowLanguageEntry()
{
    return widgets::LanguageWindowOf<TMainForm>(
        "TMainForm", [](QWidget &window, const widgets::LanguageRuleSet &rules) {
            static_cast<TMainForm &>(window).ApplyLanguageRules(rules);
        });
}

void TMainForm::ApplyLanguage(int base) { m_language->Apply(base); }

void TMainForm::ApplyLanguageRules(const widgets::LanguageRuleSet &)
{
    m_toolBar->ApplyTexts();
    widgets::ApplyWindowTexts(m_data->ToolPanel(), GridEditorPanel::ToolTexts());
    m_data->StartPage().SetTitle(ToQ(MainTitle()));
    UpdateTransferCaptions();
    widgets::MarkMenuMnemonics(*this);
    m_toolBar->LayoutToolBar();
    m_linkPanel->ShowModemState(m_linkPanel->Modem().Session().State, false);
}
