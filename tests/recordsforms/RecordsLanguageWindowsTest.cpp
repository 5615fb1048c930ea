#include "recordsforms/RecordsLanguageWindows.h"

#include "model/text/LangStrings.h"
#include "widgets/LanguageWindows.h"

#include <gtest/gtest.h>

#include <set>

TEST(RecordsLanguageWindows, EveryWindowHasItsControlsAndItsTextsInAllLanguages)
{
    RegisterRecordsLanguageWindows();
    std::set<std::string> found;
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
        found.insert(entry.className);
        EXPECT_EQ(widgets::LanguageBindingProblems(entry, *tables), std::vector<std::string>{})
            << entry.className;
    }
    for (const char *name : {"ZurnalPanel", "F24Panel", "F28Panel", "TZurnalDialog", "TZurnalSouborDialog", "TStitkyDialog",
                             "SklDefPanel", "SklSezPanel", "TSklKartaDialog", "TVyberPLUDialog", "THodnotaDialog",
                             "TProdejSkladDialog", "LekarPanel", "LekarDataPanel", "TPojistovnyDialog", "TPojistovnaDialog", "TLekarTiskDialog",
                             "TVymazLekarDialog",
                             "TUzaverkyDialog", "TTiskUzaverkyDialog", "TUzaverkaForm",
                             "TMMCReaderDialog"})
        EXPECT_TRUE(found.count(name)) << name;
}

// What a user of each language sees in these windows: the texts of each window's table, and no
// Czech left where the language has its own text.
TEST(RecordsLanguageWindows, EveryWindowSpeaksEachOfTheFourLanguages)
{
    RegisterRecordsLanguageWindows();
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows())
        for (int base : {12000, 27000, 39000, 51000})
            EXPECT_EQ(widgets::UntranslatedTexts(entry, *tables, base), std::vector<std::string>{});
}
