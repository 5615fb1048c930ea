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
