#include "recordsforms/RecordsLanguageWindows.h"

#include "model/text/LangStrings.h"
#include "widgets/LanguageWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

namespace {

// The windows of this library. Other windows may sit in the process's list too (a test before
// these made a main window, which registers its own); their own tests check them.
constexpr std::string_view kRecordsWindows[] = {
    "ZurnalPanel",       "F24Panel",           "F28Panel",          "TZurnalDialog",   "TZurnalSouborDialog",
    "TStitkyDialog",     "SklDefPanel",        "SklSezPanel",       "TSklKartaDialog", "TVyberPLUDialog",
    "THodnotaDialog",    "TProdejSkladDialog", "LekarPanel",        "LekarDataPanel",  "TPojistovnyDialog",
    "TPojistovnaDialog", "TLekarTiskDialog",   "TVymazLekarDialog", "TUzaverkyDialog", "TTiskUzaverkyDialog",
    "TUzaverkaForm",     "TMMCReaderDialog"};

bool IsRecordsWindow(std::string_view className)
{
    return std::find(std::begin(kRecordsWindows), std::end(kRecordsWindows), className) !=
           std::end(kRecordsWindows);
}

} // namespace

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
    for (std::string_view name : kRecordsWindows)
        EXPECT_TRUE(found.count(std::string(name))) << name;
}

// What a user of each language sees in these windows: the texts of each window's table, and no
// Czech left where the language has its own text.
TEST(RecordsLanguageWindows, EveryWindowSpeaksEachOfTheFourLanguages)
{
    RegisterRecordsLanguageWindows();
    const std::shared_ptr<IStringTable> tables = LoadBuiltInStringTable();
    std::set<std::string> checked;
    for (const widgets::LanguageWindow &entry : widgets::LanguageWindows()) {
        if (!IsRecordsWindow(entry.className))
            continue;
        checked.insert(entry.className);
        for (int base : {12000, 27000, 39000, 51000})
            EXPECT_EQ(widgets::UntranslatedTexts(entry, *tables, base), std::vector<std::string>{});
    }
    EXPECT_EQ(checked.size(), std::size(kRecordsWindows));
}
