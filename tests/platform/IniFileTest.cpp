/*
 * Checks IniFile, which holds an INI text as bytes and answers lookups from them. Section and key
 * match with ASCII letter case folded and surrounding spaces trimmed; the first match wins, and a
 * missing value gives the caller's default. WriteString changes only the affected line, or appends
 * a line or a section, and leaves every other byte as it was. The static WriteKey replaces a file
 * on disk whole or leaves it untouched, and a failed Load leaves the object unchanged.
 */
#include "platform/IniFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using platform::IniFile;

namespace {

// Odd spacing, letter case, duplicates, comments, mixed line endings and code page 1250
// bytes ("Příliš" = 50 F8 ED 6C 69 9A).
const char *const OddFile = "; Settings\r\n"
                            "Orphan=before any section\r\n"
                            "[General]\r\n"
                            "  Name  =  Pokladna 1  \r\n"
                            "NAME=second of the same key\r\n"
                            "Empty=\r\n"
                            "NoEquals\r\n"
                            ";Hidden=comment\r\n"
                            "Path=C:\\a=b\r\n"
                            "\r\n"
                            "[ Czech ]\n"
                            "Text=P\xF8\xEDli\x9A\n"
                            "K\xF8=letter above 127\n"
                            "[general]\r\n"
                            "Name=second section of the same name\r\n"
                            "Later=only in the second section\r\n";

} // namespace

TEST(IniFile, LooksUpLikeTheWindowsProfileFunctions)
{
    const IniFile ini{std::string(OddFile)};
    const struct {
        const char *section;
        const char *key;
        std::optional<std::string> value; // nullopt: missing, the default comes back
    } cases[] = {
        {"General", "Name", "Pokladna 1"},        // trimmed, first of two
        {"GENERAL", "name", "Pokladna 1"},        // case of section and key ignored
        {"General", "Empty", ""},                 // present and empty is not missing
        {"General", "NoEquals", std::nullopt},
        {"General", ";Hidden", std::nullopt},
        {"General", "Hidden", std::nullopt},
        {"General", "Path", "C:\\a=b"},           // the value runs from the first '='
        {"General", "Later", std::nullopt},       // the second [general] is never searched
        {"General", "Orphan", std::nullopt},
        {"Czech", "Text", "P\xF8\xEDli\x9A"},    // LF endings, bytes unchanged
        {"czech", "K\xF8", "letter above 127"},
        {"Czech", "k\xD8", std::nullopt},         // only ASCII letters fold
        {"Missing", "Name", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // ValueExists and ReadString must agree: a missing value is absent and yields "<def>",
        // while a present empty value exists and yields "".
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value.has_value());
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.value.value_or("<def>"));
    }
    // "[ Czech ]" is found despite the spaces inside its brackets and a different letter case.
    EXPECT_TRUE(ini.SectionExists("CZECH"));

    // Notepad puts a byte-order mark in front of the first section.
    const std::string marked = "\xEF\xBB\xBF[General]\r\nName=A\r\n";
    // The byte-order mark is skipped for lookups, yet Bytes still returns it.
    const IniFile withMark{marked};
    EXPECT_EQ(withMark.ReadString("General", "Name", "<def>"), "A");
    EXPECT_EQ(withMark.Bytes(), marked);
    // Section names match whole, never as a prefix, so "Cz" does not find "Czech".
    EXPECT_FALSE(ini.SectionExists("Cz"));
    // Parsing alters nothing: mixed line endings, comments and duplicate keys all come back byte
    // for byte.
    EXPECT_EQ(ini.Bytes(), OddFile);
}

TEST(IniFile, ReadsDecimalIntegersAndFallsBackToTheDefault)
{
    const struct {
        const char *value;
        int expected;
    } cases[] = {
        {"12", 12},          {" 38400 ", 38400},   {"-5", -5},          {"+7", 7},
        {"007", 7},          {"", -1},             {"abc", -1},         {"12a", -1},
        {"1 2", -1},         {"-", -1},            {"0x10", -1},        {"$10", -1},
        {"2147483647", 2147483647},                {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},  {"99999999999999999999", -1},
    };
    for (const auto &c : cases) {
        // Each value becomes the only key of a one-section file, and -1 as the default marks a
        // rejected value.
        const IniFile ini(std::string("[S]\r\nN=") + c.value + "\r\n");
        EXPECT_EQ(ini.ReadInteger("S", "N", -1), c.expected) << '"' << c.value << '"';
    }
    // A default-constructed IniFile has no sections, so any read yields the default.
    EXPECT_EQ(IniFile().ReadInteger("S", "N", 4000), 4000);
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherByte)
{
    const std::string file = "[General]\r\n"
                             "NotConfirm=1\r\n"
                             "\r\n"
                             "[Connection]\r\n"
                             "Count=2\r\n"
                             "current = 0\r\n"
                             "Unknown=kept\r\n"
                             "; note\r\n"
                             "\r\n"
                             "[Money]\n"
                             "Export=P\xF8\xEDli\x9A\n";
    const struct {
        const char *name;
        const char *section;
        const char *key;
        const char *value;
        std::string expected;
    } cases[] = {
        {"existing key: only its line changes, its spelling stays", "CONNECTION", "Current", "1",
         "[General]\r\nNotConfirm=1\r\n\r\n[Connection]\r\nCount=2\r\ncurrent=1\r\nUnknown=kept\r\n; note\r\n"
         "\r\n[Money]\nExport=P\xF8\xEDli\x9A\n"},
        {"missing key: after the section's last line, before the blank line", "Connection", "Added", "x",
         "[General]\r\nNotConfirm=1\r\n\r\n[Connection]\r\nCount=2\r\ncurrent = 0\r\nUnknown=kept\r\n; note\r\n"
         "Added=x\r\n\r\n[Money]\nExport=P\xF8\xEDli\x9A\n"},
        {"missing section: appended after a blank line", "BCR", "BCR", "1",
         file + "\r\n[BCR]\r\nBCR=1\r\n"},
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh copy, so one case's write cannot show up in the next
        // case's bytes.
        IniFile ini(file);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ini.Bytes(), c.expected) << c.name;
        // The read-back uses the case's own spelling of section and key, e.g.
        // "CONNECTION"/"Current", and still finds the line spelled "current".
        EXPECT_EQ(ini.ReadString(c.section, c.key), c.value) << c.name;
    }

    // A last line without its ending gets one before anything follows it.
    IniFile open("[S]\r\nA=1");
    // Before "B=2" is appended, the open last line gets a CRLF ending.
    open.WriteString("S", "B", "2");
    EXPECT_EQ(open.Bytes(), "[S]\r\nA=1\r\nB=2\r\n");
    IniFile empty;
    // An empty object gets the new section with no blank line before it, unlike an append to a
    // non-empty file.
    empty.WriteString("S", "A", "1");
    EXPECT_EQ(empty.Bytes(), "[S]\r\nA=1\r\n");
}

TEST(IniFile, FilesOnDiskAreReplacedWholeOrNotAtAll)
{
    const std::string path = testing_env::ProgramDir() + "inifile-test.ini";
    // The file is removed first, so the next WriteKey has to create it.
    std::remove(path.c_str());
    std::string error;

    // Writing a key into a file that is not there yet creates it.
    ASSERT_TRUE(IniFile::WriteKey(path, "Connection", "Current", "0", &error)) << error;
    EXPECT_EQ(testing_env::ReadFile(path), "[Connection]\r\nCurrent=0\r\n");

    // About 40,000 bytes of ';' make the rewritten file larger than the 4096-byte size limit set
    // below, so the write cannot finish.
    const std::string before = "[Connection]\r\nCurrent=0\r\n" + std::string(40000, ';') + "\r\n";
    testing_env::WriteFile(path, before);
    // With SIGXFSZ ignored, going past the size limit makes the write fail with an error instead
    // of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096; // stands in for a full disk
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = IniFile::WriteKey(path, "Connection", "Current", "1", &error);
    // The old limit is restored straight after the call, so the write at 221 and the later tests
    // are not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("inifile-test.ini"), std::string::npos) << error;
    // After the failed write, the old file is still there byte for byte, with no partial content.
    EXPECT_EQ(testing_env::ReadFile(path), before);

    ASSERT_TRUE(IniFile::WriteKey(path, "Connection", "Current", "1", &error)) << error;
    IniFile reread;
    ASSERT_TRUE(reread.Load(path, &error)) << error;
    EXPECT_EQ(reread.ReadInteger("Connection", "Current", -1), 1);

    // A failed read names the file and leaves the object as it was.
    EXPECT_FALSE(IniFile::Exists(testing_env::ProgramDir()));
    EXPECT_FALSE(reread.Load(testing_env::ProgramDir() + "missing.ini", &error));
    EXPECT_NE(error.find("missing.ini"), std::string::npos) << error;
    // The failed Load left the values read earlier in place.
    EXPECT_EQ(reread.ReadInteger("Connection", "Current", -1), 1);
    std::remove(path.c_str());
}
