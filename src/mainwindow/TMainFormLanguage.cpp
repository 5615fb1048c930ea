// The main window's texts in the UI language: its binding table and its own layout rules. The
// switch of the language for every window is LanguageSwitch.

#include "mainwindow/TMainForm.h"

#include "mainwindow/commands/LanguageSwitch.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

using platform::ToQ;

} // namespace

const widgets::WindowTexts &TMainForm::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                // Menus; "..." follows the captions of commands that open a dialog.
                {"SouborMenu", 54},
                {"TabulkaMenu", 55},
                {"KonfMenu", 187},
                {"NapovedaMenu", 32},
                {"NovyMenu", 36},
                {"OtevritMenu", 44},
                {"UlozitMenu", 61},
                {"UlozitJakoMenu", 60},
                {"ImportMenu", 18},
                {"ExportMenu", 6},
                {"ImportCSVMenu", 871, 0, true},
                {"ExportCSVMenu", 876, 0, true},
                {"CLOVERMenu", 415},
                {"MMCReaderMenu", 1966},
                {"Import511512Menu", 628},
                {"Import511514Menu", 628},
                {"Import538904Menu", 586},
                {"Import538906Menu", 586},
                {"Import904906Menu", 618},
                {"Import841841FMenu", 653},
                {"Import512514Menu", 881},
                {"TiskMenu", 57},
                {"KonecMenu", 25},
                {"NacistMenu", 8},
                {"OdeslatMenu", 10},
                {"NacistVseMenu", 30},
                {"OdeslatVseMenu", 38},
                {"CopyMenu", 2},
                {"CutMenu", 3},
                {"PasteMenu", 45},
                {"VlozitMenu", 62},
                {"PridatPLUMenu", 48},
                {"VymazatMenu", 63},
                {"OdebratMenu", 37},
                {"NahoruMenu", 31},
                {"DoluMenu", 4},
                {"SetriditMenu", 53},
                {"HledatMenu", 16},
                {"HledatDalsiMenu", 15},
                {"TucneMenu", 58},
                {"GenPLUMenu", 13},
                {"NastaveniMenu", 735, 0, true},
                {"UsersMenu", 736, 0, true},
                {"HesloMenu", 737, 0, true},
                {"FinOLMenu", 12},
                {"ZurnalOLMenu", 64},
                {"PluOLMenu", 435},
                {"StolyOLMenu", 509},
                {"VolatMenu", 470},
                {"ZavesitMenu", 471},
                {"PopisMenu", 46},
                {"AboutMenu", 1},
                {"TiskPLU1Menu", 981},
                {"TiskPLU2Menu", 982},
                {"ExportZpravaMenu1", 985},
                {"ExportZpravaMenu2", 986},
                // Tool buttons: caption and hint.
                {"NovyButton", 36, 35},
                {"OtevritButton", 44, 43},
                {"UlozitButton", 61, 59},
                {"ImportButton", 18, 17},
                {"ExportButton", 6, 5},
                {"NacistRAMButton", 633, 633},
                {"NacistVseButton", 30, 30},
                {"OdeslatVseButton", 38, 38},
                {"Zurnal5Button", 18, 17},
                {"MMCReaderButton", 1967, 1968},
                {"OdeslatBinDataButton", 9, 10},
                {"NastaveniButton", 187, 828},
                {"UsersButton", 736, 736},
                {"VolatButton", 470, 470},
                {"ZavesitButton", 471, 471},
                {"ModemStornoButton", 135, 135},
                {"PripojeniCombo", 0, 664},
                {"TiskButton", 129, 56},
                {"ImportCSVButton", 879, 871},
                {"ExportCSVButton", 880, 876},
            },
        // The closure archive and the sort menu of the table speak Czech in every language.
        .fixed = {{"UzaverkyMenu", "Přehled uzávěrek..."},
                  {"TriditMenu1", "Prod. k\xC3\xB3" "d/EAN"},
                  {"TriditMenu2", "N\xC3\xA1zev"}},
        .fileDialogs =
            {
                {"OpenDialog", 723, 40},
                {"OpenPictureDialog", 41, 42},
                {"ImportCLOVERDialog", 414, 413},
                {"SaveDialog", 0, 50},
                {"SaveZurnalDialog", 51, 52},
                {"SaveRAMDialog", 635, 633},
                {"OpenZurnalDialog", 51, 411},
                {"ImportZurnalDialog", 418, 417},
                {"OpenMOTDialog", 554, 553},
                {"OpenCSVDialog", 872, 0},
                {"SaveCSVDialog", 872, 0},
                {"SaveLNGDialog", 1011, 0},
                {"OpenLNGDialog", 1011, 0},
            },
    };
    return texts;
}

void TMainForm::ApplyLanguage(int base) { m_language->Apply(base); }

void TMainForm::ApplyLanguageRules(const widgets::LanguageRuleSet &)
{
    m_pripojeniLabel->setText(ToQ(LoadLangString(664) + ":"));
    widgets::ApplyWindowTexts(*m_dataToolPanel, GridToolTexts());
    m_buttons.at(ButtonId::UsersButton)->setToolTip(ToQ(LoadLangString(m_usersButtonHintId)));
    m_helpImage->setText(ToQ(MainTitle()));
    HelpScrollBoxResize();
    UpdateTransferCaptions();
    LayoutToolBar();
    ShowModemState(ModemLink().Session().State, false);
}
