// Counts, dates and decimal numbers as the UI language writes them.

#include "model/text/LanguageFormats.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// The same bases the string tables use; elsewhere 0 stands for a run without a chosen language.
constexpr int Cs = 12000, En = 27000, Sk = 39000, De = 51000;

TEST(LanguageFormats, ACountTakesItsLanguagesPluralForm)
{
    const struct {
        int base;
        long long count;
        int form;
    } cases[] = {
        {Cs, 0, 2}, {Cs, 1, 0}, {Cs, 2, 1}, {Cs, 4, 1}, {Cs, 5, 2}, {Cs, 11, 2}, {Cs, 22, 2}, {Cs, -1, 0},
        {Sk, 1, 0}, {Sk, 3, 1}, {Sk, 5, 2}, {En, 0, 2}, {En, 1, 0}, {En, 2, 2}, {En, 4, 2}, {De, 1, 0},
        {De, 3, 2}, {De, 100, 2},
    };
    // Three forms are used: 0 for one, 1 for a few and 2 for the rest. Czech and Slovak give form
    // 1 to counts 2 to 4 and form 2 to 0, 5, 11 and 22, while English and German only use forms 0
    // and 2. Under Czech, -1 takes form 0, as 1 does.
    for (const auto &c : cases)
        EXPECT_EQ(LanguageFormats::PluralIndex(c.base, c.count), c.form) << c.base << " " << c.count;
}

TEST(LanguageFormats, ACountTextPicksItsFormAndFillsTheCount)
{
    const std::string czech = "celkem na\xE8ten %d z\xE1znam|celkem na\xE8teny %d z\xE1znamy|celkem na\xE8teno %d z\xE1znam\xF9";
    const std::string english = "%d record received in total|%d records received in total|%d records received in total";
    const struct {
        const std::string *forms;
        int base;
        long long count;
        std::string shown;
    } cases[] = {
        {&czech, Cs, 1, "celkem na\xE8ten 1 z\xE1znam"},
        {&czech, Cs, 3, "celkem na\xE8teny 3 z\xE1znamy"},
        {&czech, Cs, 25, "celkem na\xE8teno 25 z\xE1znam\xF9"},
        {&english, En, 1, "1 record received in total"},
        {&english, En, 2, "2 records received in total"},
    };
    // CountText splits the forms at '|', picks one with PluralIndex and replaces %d with the
    // count, so Czech 25 takes the third form.
    for (const auto &c : cases)
        EXPECT_EQ(LanguageFormats::CountText(*c.forms, c.base, c.count), c.shown);
    // A text with one form serves every count; a text with fewer forms than wanted its last.
    EXPECT_EQ(LanguageFormats::CountText("%d rows", Cs, 3), "3 rows");
    // Czech 3 asks for form 1, which is the second of the two forms here.
    EXPECT_EQ(LanguageFormats::CountText("one|many %d", Cs, 3), "many 3");
}

TEST(LanguageFormats, DatesAndDecimalsFollowTheLanguage)
{
    const struct {
        int base;
        std::string date;
        std::string amount;
    } cases[] = {
        {Cs, "d.M.yyyy", "125,50"}, {Sk, "d.M.yyyy", "125,50"}, {De, "d.M.yyyy", "125,50"}, {En, "d/M/yyyy", "125.50"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LanguageFormats::DateFormat(c.base), c.date) << c.base;
        // Only the decimal point changes: "125.50" becomes "125,50" under the three languages that
        // use a comma.
        EXPECT_EQ(LanguageFormats::WithDecimalSeparator("125.50", c.base), c.amount) << c.base;
    }
    // A value with no decimal point comes back as it was.
    EXPECT_EQ(LanguageFormats::WithDecimalSeparator("-7", De), "-7");
}

TEST(LanguageFormats, DatesAsAPersonReadsThem)
{
    // Day and month without a leading zero, four-digit year, the time the same everywhere.
    const QDateTime early(QDate(2026, 3, 4), QTime(7, 5, 9));
    // The year 987 is written "0987", because the yyyy pattern always gives four digits.
    const QDateTime late(QDate(987, 12, 31), QTime(23, 59, 0));
    const struct {
        int base;
        std::string date, early, late;
    } cases[] = {
        {Cs, "4.3.2026", "4.3.2026 7:05:09", "31.12.0987 23:59:00"},
        {Sk, "4.3.2026", "4.3.2026 7:05:09", "31.12.0987 23:59:00"},
        {De, "4.3.2026", "4.3.2026 7:05:09", "31.12.0987 23:59:00"},
        {En, "4/3/2026", "4/3/2026 7:05:09", "31/12/0987 23:59:00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LanguageFormats::DateText(early.date(), c.base), c.date) << c.base;
        EXPECT_EQ(LanguageFormats::DateTimeText(early, c.base), c.early) << c.base;
        EXPECT_EQ(LanguageFormats::DateTimeText(late, c.base), c.late) << c.base;
        // The current language's: a run without a chosen language writes as the Czech program.
        LanguageScope language(c.base);
        // The scope is created inside the loop, so each iteration's base ends with that iteration
        // and the parameterless overload reads it.
        EXPECT_EQ(LanguageFormats::DateTimeText(early), c.early) << c.base;
    }
    // Base 0 gives the Czech d.M.yyyy date.
    LanguageScope none(0);
    EXPECT_EQ(LanguageFormats::DateText(early.date()), "4.3.2026");
}

TEST(LanguageFormats, TheCurrentLanguageGivesTheSeparatorWhateverTheSystemLocale)
{
    // A run without a chosen language (0) writes as the Czech program.
    const struct {
        int base;
        char separator;
    } cases[] = {{0, ','}, {Cs, ','}, {Sk, ','}, {De, ','}, {En, '.'}};
    for (const auto &c : cases) {
        LanguageScope language(c.base);
        // With no argument, DecimalSeparator reads the current base from the scope rather than the
        // system locale.
        EXPECT_EQ(LanguageFormats::DecimalSeparator(), c.separator) << c.base;
    }
}

} // namespace
