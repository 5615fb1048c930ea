/*
 * Page of file 24: a TextPage for file number 24 whose captions come from its own LanguageTexts
 * table.
 */
#include "recordsforms/textpages/F24Page.h"

F24Page::F24Page(QWidget *parent) : TextPage(24, parent)
{
    // The captions are applied here and not in TextPage's constructor, because the virtual Texts
    // call reaches this override only once the subclass is built.
    ApplyTexts();
}

const widgets::WindowTexts &F24Page::LanguageTexts()
{
    // The table is built once. Each button name matches an objectName that TextPage builds from
    // the prefix F24, and each button carries two text ids, with the second 0 for the Vychozi
    // button.
    static const widgets::WindowTexts texts{
        0,
        {
            {"F24NacistButton", 7, 8},
            {"F24OdeslatButton", 9, 10},
            {"F24VychoziButton", 622, 0},
            {"F24ImportCSVButton", 879, 871},
            {"F24ExportCSVButton", 880, 876},
            {"F24TiskButton", 129, 56},
        },
        {},
        {},
        -1,
        {},
        {},
        {},
        // The cell editor is named like its grid.
        {{"F24Grid", 1340}, {"F24Edit", 1340}},
    };
    return texts;
}
