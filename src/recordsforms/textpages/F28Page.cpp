/*
 * Page of file 28: a TextPage for file number 28 whose captions come from its own LanguageTexts
 * table.
 */
#include "recordsforms/textpages/F28Page.h"

F28Page::F28Page(QWidget *parent) : TextPage(28, parent)
{
    // The captions are applied here, not in TextPage's constructor, so that the virtual Texts call
    // reaches this override.
    ApplyTexts();
}

const widgets::WindowTexts &F28Page::LanguageTexts()
{
    // The table is built once. Its names match TextPage's F28-prefixed objectNames; the
    // F28VychoziButton entry still gets a caption although TextPage hides that button for file 28.
    static const widgets::WindowTexts texts{
        0,
        {
            {"F28NacistButton", 7, 8},
            {"F28OdeslatButton", 9, 10},
            {"F28VychoziButton", 622, 0},
            {"F28ImportCSVButton", 879, 871},
            {"F28ExportCSVButton", 880, 876},
            {"F28TiskButton", 129, 56},
        },
        {},
        {},
        -1,
        {},
        {},
        {},
        // The cell editor is named like its grid.
        {{"F28Grid", 1341}, {"F28Edit", 1341}},
    };
    return texts;
}
