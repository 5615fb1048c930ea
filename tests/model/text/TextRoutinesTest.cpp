/*
 * Checks the general text helpers: trimming, padding and parsing, amounts with currency under each
 * language, aligned date and time text, quiet file erase, model names and header sizes by type, IP
 * address text, the application and communication logs, and %s filling. Some tests install hooks
 * on SystemEnvironment and platform::ProgramFolder for the clock, computer name or executable
 * name. Those tests reset the hooks at their end so that later tests see the real values. Files
 * are written under testing_env::ProgramDir.
 */
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/files/ModelTypes.h"
#include "model/text/NetAddress.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemEnvironment.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::SystemEnvironment;

TEST(TextRoutines, TrimPadStripAndConvert)
{
    // A NUL counts as blank just like a space. Left trimming removes the leading " \0" and keeps
    // the trailing " \0".
    EXPECT_EQ(TrimLeftCz(std::string(" \0 ab \0", 7)), std::string("ab \0", 4));
    EXPECT_EQ(TrimRightCz(std::string(" ab \0 ", 6)), " ab");
    // The second argument is the number of characters that must remain: "000123" kept to 4 gives
    // "0123", and "0000" kept to 1 gives "0".
    EXPECT_EQ(StripLeadingZeros("000123", 4), "0123");
    EXPECT_EQ(StripLeadingZeros("0000", 1), "0");
    EXPECT_EQ(StripLeadingZerosAll("000"), "");
    EXPECT_EQ(StripLeadingZerosAll("0102"), "102");
    // PadRightTo also cuts a longer text down to the width.
    EXPECT_EQ(PadRightTo("abcdef", 3), "abc");
    EXPECT_EQ(PadRightTo("ab", 4), "ab  ");
    EXPECT_EQ(IntToZeroPaddedStr(70000, 8), "00070000");
    EXPECT_EQ(ZeroPadInt(5, 2), "05");
    // ZeroPadInt never cuts a wider number.
    EXPECT_EQ(ZeroPadInt(123, 2), "123");
    EXPECT_EQ(ReplaceChar("a|b|c", '|', ';'), "a;b;c");
    EXPECT_EQ(StripDotsSpaces("1 234.56"), "123456");
    // The caret, the tab and byte 0x01 are dropped, while the letter after the caret stays.
    EXPECT_EQ(StripControlChars("^A\tB\x01" "C"), "ABC");
    EXPECT_EQ(KeyDesignVariantSuffix(1), "1");
    EXPECT_EQ(KeyDesignVariantSuffix(2), "2");
    // Only variants 1 and 2 get a suffix.
    EXPECT_EQ(KeyDesignVariantSuffix(3), "");

    const struct {
        const char *text;
        bool emptyAllowed, ok;
        int value;
    } ints[] = {{"", true, true, 0},        {"", false, false, -1},  {"42", false, true, 42},
                {"-7", false, true, -7},    {"4x", true, false, -1}, {"99999999999", true, false, -1},
                {"-2147483648", false, true, -2147483647 - 1}};
    // On every failure v stays at its starting -1. An empty text gives 0 only when empties are
    // allowed, and a value past the int range fails, while INT_MIN itself parses.
    for (const auto &c : ints) {
        int v = -1;
        EXPECT_EQ(StrToIntOrZero(c.text, v, c.emptyAllowed), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TextRoutines, AmountsWithCurrency)
{
    // The decimal separator is the UI language's, whatever the system's locale; the currency is
    // the table's (the register's).
    LanguageScope language;
    // nullptr puts the built-in table back, so the currency word comes from its Czech block except
    // under Slovak.
    SetStringTable(nullptr);
    const struct {
        int base;
        const char *amount, *text;
    } cases[] = {
        {12000, "1234", "12,34 Kč"},    {12000, "12345", " 123,45 Kč"},  {12000, "1234567", "12 345,67 Kč"},
        {12000, "-45", "-0,45 Kč"},     {12000, "45", "0,45 Kč"},        {12000, "5", "5 Kč"},
        {12000, "12.34", "12,34 Kč"},   {39000, "1234", "12,34 Sk"},     {51000, "12550", " 125,50 Kč"},
        {51000, "-45", "-0,45 Kč"},     {27000, "12550", " 125.50 Kč"},   {27000, "1234567", "12 345.67 Kč"},
        {27000, "-45", "-0.45 Kč"},     {12000, "E0000000", "ZDARMA"},
        {27000, "E0.000 000", "FREE"},  {51000, "E0000000", "GRATIS"},
    };
    for (const auto &c : cases) {
        Language::Current().SetBase(c.base);
        // Amounts are in hundredths. A text already holding a point, "12.34", is read the same
        // way, and an all-zero amount with the E prefix gives the language's word for free.
        EXPECT_EQ(FormatAmountWithCurrency(c.amount), Cp(c.text)) << c.amount << " " << c.base;
    }
}

TEST(TextRoutines, AlignedDateTime)
{
    // A run without a chosen language aligns the Czech date; English aligns its own.
    LanguageScope language(0);
    const struct {
        QDateTime dt;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), " 5. 3.2024  9:07:03"},
        {QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59)), "25.12.2024 23:59:59"},
        {QDateTime(QDate(2024, 11, 1), QTime(0, 0, 1)), " 1.11.2024  0:00:01"},
        // Midnight is a date without a time.
        {QDateTime(QDate(2024, 11, 1), QTime(0, 0, 0)), " 1.11.2024"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)), "30.12.1899"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)), " 5. 3.2024"},
        {QDateTime(QDate(2024, 1, 31), QTime(10, 0, 0)), "31. 1.2024 10:00:00"},
    };
    // Day, month and hour are padded with a space, minutes and seconds with a zero. The time is
    // left out at exactly midnight.
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeToAlignedStr(c.dt), c.text);

    const struct {
        int base;
        QDateTime dt;
        const char *text;
    } languages[] = {
        {12000, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), " 5. 3.2024  9:07:03"},
        {51000, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), " 5. 3.2024  9:07:03"},
        {27000, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), " 5/ 3/2024  9:07:03"},
        {27000, QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59)), "25/12/2024 23:59:59"},
        {27000, QDateTime(QDate(2024, 1, 31), QTime(0, 0, 0)), "31/ 1/2024"},
    };
    for (const auto &c : languages) {
        // Get returns the scope's Language, so changing it here also ends with the scope. English
        // keeps the same alignment with '/'.
        language.Get().SetBase(c.base);
        EXPECT_EQ(DateTimeToAlignedStr(c.dt), c.text) << c.base;
    }
}

TEST(TextRoutines, EraseFileQuiet)
{
    const std::string path = testing_env::ProgramDir() + "erase-me.txt";
    testing_env::WriteFile(path, "data");
    EXPECT_TRUE(EraseFileQuiet(path));
    struct stat st;
    // A non-zero stat result means the file no longer exists.
    EXPECT_NE(stat(path.c_str(), &st), 0);
    // A path in a missing directory gives false instead of throwing.
    EXPECT_FALSE(EraseFileQuiet(testing_env::ProgramDir() + "missing/x.txt"));
}

TEST(ModelTypes, DesignationsAndHeaderGeometry)
{
    EXPECT_EQ(ModelNameByType(8), " 903F/538F plus");
    // Both 24 and the unused 0 give a single space.
    EXPECT_EQ(ModelNameByType(24), " ");
    EXPECT_EQ(ModelNameByType(0), " ");
    EXPECT_EQ(ModelNameByType(14), " 841/841R (flash)");
    EXPECT_EQ(ModelNameByType(23), " 702TF");
    const struct {
        int code, width;
    } widths[] = {{1, 24}, {4, 0}, {7, 48}, {10, 32}, {13, 32}, {15, 24}, {23, 32}, {24, 0}, {-1, 0}};
    // Width 0 is given for unknown codes and also for some known ones, such as 4.
    for (const auto &w : widths)
        EXPECT_EQ(HeaderWidthByType(w.code), w.width) << w.code;
    // The flag adds one line for type 7 only among those tried: 5, 6 and 14 give 7 with it set.
    EXPECT_EQ(HeaderLinesByType(7, true), 8);
    EXPECT_EQ(HeaderLinesByType(7, false), 7);
    for (int code : {5, 6, 14})
        EXPECT_EQ(HeaderLinesByType(code, true), 7);
}

TEST(NetAddress, CheckNormaliseAndDoubleFF)
{
    const struct {
        const char *text;
        bool valid;
    } checks[] = {{"192.168.1.10", true}, {" 192 .168.1. 10", true}, {"999.1.1.1", true}, {"1.2.3", false},
                  {"1.2.3.4.5", false},   {"1..3.4", false},         {"1.2.3.1234", false}, {"a.b.c.d", false}};
    // Only the shape is checked: four dot-separated groups of one to three digits, with spaces
    // ignored. Values above 255, such as 999, still pass.
    for (const auto &c : checks)
        EXPECT_EQ(IsValidIPAddress(c.text), c.valid) << c.text;
    EXPECT_EQ(NormalizeIPAddress(" 192.168.001.010"), "192.168.1.10");
    // Leading zeros are dropped and empty or non-digit groups become 0. Of the five groups here,
    // only the first four are used.
    EXPECT_EQ(NormalizeIPAddress("10..x.1.7"), "10.0.0.1");
    EXPECT_EQ(NormalizeIPAddress(""), "0.0.0.0");
    // Each 0xFF byte is doubled, so 01 FF 02 FF FF becomes 01 FF FF 02 FF FF FF FF.
    EXPECT_EQ(DoubleFFBytes(std::string("\x01\xFF\x02\xFF\xFF", 5)), std::string("\x01\xFF\xFF\x02\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(WindowsVersionClass(), 8);
    EXPECT_EQ(SettingsRegistryRoot(), RegistryRoot::CurrentUser);
}

TEST(AppLog, LineLayoutWithFixedClockAndComputer)
{
    SystemEnvironment::SetClockForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)); });
    SystemEnvironment::SetComputerNameForTesting("PC1");
    // The name is padded to 15 columns, followed by a separating space and the aligned date, so
    // "PC1" plus 13 spaces reaches the date's own leading space. In the message, the tab becomes a
    // space and CR LF becomes two spaces.
    EXPECT_EQ(FormatAppLogLine("SEND", "file 3\tok\r\n"), "PC1" + std::string(13, ' ') + " 5. 3.2024  9:07:03 SEND file 3 ok  ");
    SystemEnvironment::SetComputerNameForTesting("A-VERY-LONG-COMPUTER-NAME");
    // A longer name is cut to 15 characters, followed by the separator and the date's leading
    // space.
    EXPECT_EQ(FormatAppLogLine("T", "x").substr(0, 17), "A-VERY-LONG-COM  ");

    platform::ProgramFolder::SetExecutableNameForTesting("WZEFAMAN.exe");
    // The log is named after the executable without its extension, with "Log.txt" added, in the
    // program directory.
    EXPECT_EQ(AppLogFileName(), testing_env::ProgramDir() + "WZEFAMANLog.txt");
    // The old log is removed so the file can be compared as exactly two appended lines.
    std::remove(AppLogFileName().c_str());
    std::string error;
    ASSERT_TRUE(AppendLogFile("A", "one", &error)) << error;
    ASSERT_TRUE(AppendLogFile("B", "two", &error)) << error;
    // AppendLogFile ends each line with CR LF.
    EXPECT_EQ(testing_env::ReadFile(AppLogFileName()),
              FormatAppLogLine("A", "one") + "\r\n" + FormatAppLogLine("B", "two") + "\r\n");

    // A log that cannot be written is reported, not thrown.
    platform::ProgramFolder::SetExecutableNameForTesting("missing-dir/x");
    EXPECT_FALSE(AppendLogFile("C", "three", &error));
    EXPECT_NE(error.find("missing-dir"), std::string::npos);
    // Empty values and nullptr put back the real executable name, computer name and clock.
    platform::ProgramFolder::SetExecutableNameForTesting({});
    SystemEnvironment::SetComputerNameForTesting({});
    SystemEnvironment::SetClockForTesting(nullptr);
}

TEST(AppLog, CommunicationLogOnlyWhenNamed)
{
    SystemEnvironment::SetClockForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)); });
    const std::string path = testing_env::ProgramDir() + "comm.log";
    std::remove(path.c_str());
    CommLog commLog;
    // Use installs commLog as the log WriteCommLog writes to for as long as inCommLog lives.
    // Without a file name set, nothing is written.
    const CommLog::Use inCommLog(commLog);
    WriteCommLog("write: ", "\x01\xFF");
    EXPECT_EQ(testing_env::ReadFile(path), "");
    commLog.SetFileName(path);
    WriteCommLog("write: ", std::string("\x05\xFF\x00", 3));
    WriteCommLog("Otevreni portu 1");
    // Data bytes come first as space-separated hex, the NUL included, followed by the prefix and
    // the unaligned d.M.yyyy H:mm:ss time. A line with no data is just the text and the time.
    EXPECT_EQ(testing_env::ReadFile(path), "05 FF 00 write:  5.3.2024 9:07:03\r\nOtevreni portu 1 5.3.2024 9:07:03\r\n");
    SystemEnvironment::SetClockForTesting(nullptr);
}

TEST(TextRoutines, FillPlaceholdersInOrder)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> values;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"in order", "file %s line %s", {"a.zfd", "7"}, "file a.zfd line 7"},
        {"fewer values than places", "%s and %s", {"one"}, "one and %s"},
        {"more values than places", "only %s", {"one", "two"}, "only one"},
        {"a value holding %s is not filled again", "%s then %s", {"%s", "b"}, "%s then b"},
        {"no places", "plain", {"x"}, "plain"},
        {"empty value", "<%s>", {""}, "<>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each %s is replaced from left to right by the next value, and inserted values are never
        // scanned again. Spare values are ignored, and unfilled places keep their %s.
        EXPECT_EQ(FillPlaceholders(c.text, c.values), c.expected);
    }
}
