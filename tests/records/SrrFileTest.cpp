// The card-reader journal: the key of the plain head, the labels of the head, the blanks runs,
// the reshaping of the padded models, the conversion into a journal file line by line, the
// files that end early and the copy kept in "SRR_Files".

#include "records/SrrFixture.h"
#include "records/journal/KeepSrrCopy.h"
#include "records/journal/SrrFile.h"
#include "records/journal/SrrToJournalConverter.h"

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace {

// Reads every line of a written journal through TDataStream until AtEnd; the mode is passed
// through unchanged, and the tests read the plain journal with 0 and the fiscal journal with 1.
std::vector<std::string> StreamLines(const std::string &path, int mode)
{
    TDataStream stream(path, static_cast<std::uint8_t>(mode));
    stream.OpenRead();
    std::vector<std::string> lines;
    while (!stream.AtEnd())
        lines.push_back(stream.ReadLine());
    return lines;
}

class SrrFileTest : public ::testing::Test {
protected:
    // Each test runs inside this language scope, so the weekday words, messages and log lines
    // expected below are the ones for 12000; tests that need 27000 open a second scope of their
    // own.
    LanguageScope m_language{12000};
};

} // namespace

TEST_F(SrrFileTest, KeyAndStepFromThePlainHead)
{
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        std::uint8_t start;
        std::uint8_t step;
    };
    // The sum of the four key bytes picks which byte gives the start and which the step: with sum
    // A1h the start is the second byte and the step the first, while with sum 18 the start is the
    // third byte. A picked byte of zero is replaced on its own, A5h for the start and 13h for the
    // step, so one or both fallbacks can apply.
    const Case cases[] = {
        {{0x10, 0x20, 0x30, 0x41}, 0x20, 0x10}, // sum A1h: start byte 3, step byte 2
        {{0x00, 0x05, 0x00, 0x03}, 0xA5, 0x13}, // both selected bytes zero: both fallbacks
        {{0x00, 0x07, 0x01, 0x00}, 0xA5, 0x01}, // zero start only
        {{0x04, 0x00, 0x00, 0x00}, 0x04, 0x13}, // zero step only
        {{0x0C, 0x01, 0x02, 0x03}, 0x02, 0x0C}, // sum 18: start byte 4, step byte 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.bytes[0]) << " " << int(c.bytes[3]));
        // KeyOf is given only an eight-byte head with the four key bytes at offsets 2 to 5, the
        // same offsets where SrrFixture::Bytes writes them.
        std::string head(8, '\0');
        for (int i = 0; i < 4; ++i)
            head[static_cast<size_t>(2 + i)] = static_cast<char>(c.bytes[static_cast<size_t>(i)]);
        const SrrFile::Key key = SrrFile::KeyOf(head);
        EXPECT_EQ(key.Start, c.start);
        EXPECT_EQ(key.Step, c.step);
    }
}

TEST_F(SrrFileTest, TheHeadGivesTheLabels)
{
    struct Case {
        const char *name;
        std::uint8_t model;
        char fiscal;
        std::array<std::uint8_t, 7> created;
        const char *modelLabel;
        const char *createdLabel;
    };
    // Created holds year, month, day, weekday, hour, minute and second as BCD bytes. For most
    // codes the weekday word comes from the date and the weekday byte is ignored. Code 9 takes the
    // word from that byte, and a byte of 8 gives the date alone. A date that does not exist gets
    // no word, and a byte that is not BCD is printed as its two hex digits, for example month 1A.
    const Case cases[] = {
        {"weekday from the date", 12, 'N', {0x25, 0x03, 0x14, 0x01, 0x10, 0x20, 0x30}, "ECR  512TF",
         "p\xE1tek 14.03.2025 10:20:30"},
        {"fiscal", 8, 'F', {0x24, 0x02, 0x29, 0x01, 0x23, 0x59, 0x00}, "ECR  903F/538F plus FISK\xC1L",
         "\xE8tvrtek 29.02.2024 23:59:00"},
        {"not a date", 12, 'N', {0x25, 0x02, 0x30, 0x01, 0x10, 0x20, 0x30}, "ECR  512TF", "30.02.2025 10:20:30"},
        {"no BCD", 12, 'N', {0x25, 0x1A, 0x01, 0x01, 0x10, 0x20, 0x30}, "ECR  512TF", "01.1A.2025 10:20:30"},
        {"code 9 takes the weekday byte", 9, 'N', {0x25, 0x03, 0x14, 0x02, 0x10, 0x20, 0x30}, "ECR  904F",
         "pond\xECl\xED 14.03.2025 10:20:30"},
        {"code 9, Saturday", 9, 'N', {0x25, 0x03, 0x14, 0x07, 0x10, 0x20, 0x30}, "ECR  904F",
         "sobota 14.03.2025 10:20:30"},
        {"code 9, no such day", 9, 'N', {0x25, 0x03, 0x14, 0x08, 0x10, 0x20, 0x30}, "ECR  904F",
         "14.03.2025 10:20:30"},
        {"code outside the table", 99, 'N', {0x25, 0x03, 0x15, 0x00, 0x00, 0x00, 0x01}, "ECR  ",
         "sobota 15.03.2025 00:00:01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SrrFixture f;
        f.ModelCode = c.model;
        f.Fiscal = c.fiscal;
        f.Created = c.created;
        // The 513 is written as the two bytes 01h and then 02h, low byte first, so LineCount shows
        // that ReadHead joins the pair into one number.
        f.CountOverride = 513;
        const SrrFile::Head head = SrrFile::ReadHead(f.Bytes());
        EXPECT_EQ(head.Model, c.modelLabel);
        EXPECT_EQ(head.Created, c.createdLabel);
        EXPECT_EQ(head.Fiscal, c.fiscal == 'F');
        EXPECT_EQ(head.Serial, "A1234567");
        EXPECT_EQ(head.LineCount, 513);
        EXPECT_EQ(head.ModelCode, c.model);
    }
    // First and last line without seconds; 01.03.2025 is a Saturday.
    const SrrFile::Head head = SrrFile::ReadHead(SrrFixture().Bytes());
    // First and Last are six BCD bytes without seconds; the fixture's First 25,03,01,07,08,05
    // becomes 01.03.2025 08:05.
    EXPECT_EQ(head.First, "sobota 01.03.2025 08:05");
    EXPECT_EQ(head.Last, "p\xE1tek 14.03.2025 09:59");
    // Opening a second scope inside the test changes the language for the rest of it; only the
    // weekday word changes and the date and time stay the same.
    LanguageScope language(27000);
    EXPECT_EQ(SrrFile::ReadHead(SrrFixture().Bytes()).First, "Saturday 01.03.2025 08:05");
}

TEST_F(SrrFileTest, AWrongFiscalByteOrAShortHeadFails)
{
    SrrFixture f;
    f.Fiscal = 'X';
    try {
        SrrFile::ReadHead(f.Bytes());
        FAIL() << "no error";
    } catch (const ESrrError &e) {
        // The fiscal byte must be F or N. The message gives the descrambled byte in hex, and X is
        // 58h.
        EXPECT_STREQ(e.what(), "Chybn\xFD byte pro fik\xE1ln\xED/nefisk\xE1ln\xED verzi (58)");
    }
    try {
        // A complete head is 44 bytes (8 plain, then serial, date, fiscal byte, 6 zeros, count,
        // first and last), so 43 bytes is one too few, and the message gives the length it found.
        SrrFile::ReadHead(SrrFixture().Bytes().substr(0, 43));
        FAIL() << "no error";
    } catch (const ESrrError &e) {
        EXPECT_STREQ(e.what(), "soubor je zkr\xE1" "cen\xFD, m\xE1 jen 43 bajt\xF9");
    }
}

TEST_F(SrrFileTest, BlankRuns)
{
    // FFh followed by a count byte becomes that many blanks; here 05h gives five blanks between A
    // and B.
    EXPECT_EQ(SrrFile::ExpandBlanks("A\xFF\x05" "B"), "A     B");
    // A count of zero writes nothing, and an FFh with no count byte after it is dropped; two runs
    // in a row add up, so 2 and 1 give three blanks.
    EXPECT_EQ(SrrFile::ExpandBlanks(std::string("A\xFF\x00" "B", 4)), "AB");
    EXPECT_EQ(SrrFile::ExpandBlanks("AB\xFF"), "AB");
    EXPECT_EQ(SrrFile::ExpandBlanks("\xFF\x02\xFF\x01"), "   ");
}

TEST_F(SrrFileTest, ReshapingOfThePaddedModels)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Worked on the 64-character line of type 05: cut20at30 keeps A to V, drops W to a, keeps b to
    // f, drops g to z and keeps the digits. cut32at34 and cut24at34 drop W to a in the same way
    // and then keep b to j, with cut24at34 also keeping the last two digits.
    const std::string cut20at30 = "05ABCDEFGHIJKLMNOPQRSTUVbcdef0123456789";
    const std::string cut32at34 = "05ABCDEFGHIJKLMNOPQRSTUVbcdefghij";
    const std::string cut24at34 = "05ABCDEFGHIJKLMNOPQRSTUVbcdefghij89";
    struct Case {
        int code;
        std::string expected;
    };
    // The model code chooses the cut; codes 9 and 1 leave the line as it is.
    const Case deletions[] = {{7, cut20at30},  {8, cut20at30},  {13, cut20at30}, {16, cut32at34},
                              {17, cut32at34}, {5, cut24at34},  {6, cut24at34},  {11, cut24at34},
                              {12, cut24at34}, {14, cut24at34}, {9, "05" + letters}, {1, "05" + letters}};
    for (const Case &c : deletions) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> lines = {"05" + letters};
        SrrFile::Reshape(lines, c.code);
        EXPECT_EQ(lines[0], c.expected);
    }
    // Every type of the delete group, and a line too short for the second cut.
    for (const char *type : {"05", "06", "07", "08"}) {
        // The second line has 28 characters, so the first cut removes W to a and leaves only b,
        // and the second cut starts past the end and removes nothing.
        std::vector<std::string> lines = {type + letters, std::string(type) + "ABCDEFGHIJKLMNOPQRSTUVWXYZab"};
        SrrFile::Reshape(lines, 7);
        EXPECT_EQ(lines[0], type + cut20at30.substr(2)) << type;
        EXPECT_EQ(lines[1], std::string(type) + "ABCDEFGHIJKLMNOPQRSTUVb") << type;
    }
    // The insert group: 7 blanks before the last 11 characters; never before the type.
    for (const char *type : {"45", "46", "01", "02", "03", "04", "09", "0A", "0B", "0C", "0D", "20", "21", "22",
                             "23", "24", "25"}) {
        // The first text has 18 characters, so 7 characters stay in front of the blanks and the
        // last 11 follow them. Texts of 11 characters or fewer get their blanks straight after the
        // type.
        std::vector<std::string> lines = {type + std::string("PRODEJ     12.50 A"), type + std::string("ABC"),
                                          std::string(type), type + std::string("ABCDEFGHIJK")};
        SrrFile::Reshape(lines, 12);
        EXPECT_EQ(lines[0], type + std::string("PRODEJ ") + std::string(7, ' ') + "    12.50 A") << type;
        EXPECT_EQ(lines[1], type + std::string(7, ' ') + "ABC") << type;
        EXPECT_EQ(lines[2], type + std::string(7, ' ')) << type;
        EXPECT_EQ(lines[3], type + std::string(7, ' ') + "ABCDEFGHIJK") << type;
    }
    // Other types stay.
    std::vector<std::string> others = {"40" + letters, "80" + letters, "10" + letters, "0E" + letters};
    const std::vector<std::string> before = others;
    // Types 40, 80, 10 and 0E belong to neither group, so even 64-character lines come back
    // unchanged.
    SrrFile::Reshape(others, 12);
    EXPECT_EQ(others, before);
}

TEST_F(SrrFileTest, ConvertsANonFiscalFileLineByLine)
{
    SrrFixture f; // 512TF (code 12), non-fiscal: 24 characters, 7 header lines
    f.HeaderText = std::string("FIRMA S.R.O.            ") + "ULICE 1                 " + std::string(24, '\0') +
                   "IC 12345678             ";
    // The 05 record expands to PLU, four blanks and A, which is shorter than where the code-12
    // cuts begin. The 20 record is in the insert group and gains seven blanks before its last 11
    // characters.
    f.Lines = {{0x40, "UCTENKA"}, {0x05, "PLU \xFF\x03" "A"}, {0x20, "CELKEM      12.50 A"}, {0x80, ""}};
    const std::string source = f.Write("journal.srr");
    const std::string target = testing_env::ProgramDir() + "converted.zur";
    std::vector<std::string> log;
    int steps = 0;
    const std::vector<std::string> viewer = SrrToJournalConverter::Convert(
        source, target, {[&log](const std::string &line) { log.push_back(line); }, [&steps] { ++steps; }});
    // For this file of 7 header lines and 4 records the progress callback fires eight times.
    EXPECT_EQ(steps, 8);
    const std::string blank24(24, ' ');
    const std::vector<std::string> header = {"FIRMA S.R.O.            ", "ULICE 1                 ", "",
                                             "IC 12345678             ", "", "", ""};
    // The journal starts with the marker and two counts, here 7 and 7. Each header line, and each
    // record's type and text, is then written twice, and KONECZURNALU closes the file.
    std::vector<std::string> expected = {"ZURNALZEFAMANAGERSOUBOR2", "7", "7"};
    for (const std::string &line : header)
        expected.insert(expected.end(), {line, line});
    for (const std::string &line : {std::string("40"), std::string("UCTENKA"), std::string("05"),
                                    std::string("PLU    A"), std::string("20"),
                                    std::string("CELKEM") + std::string(7, ' ') + "      12.50 A",
                                    std::string("80"), std::string()})
        expected.insert(expected.end(), {line, line});
    expected.push_back("KONECZURNALU");
    EXPECT_EQ(StreamLines(target, 0), expected);
    // The viewer gets the header lines, then one empty line, then each record's text without its
    // type; the empty text of record 80 shows as an empty line.
    std::vector<std::string> shown = header;
    shown.insert(shown.end(), {"", "UCTENKA", "PLU    A", "CELKEM" + std::string(7, ' ') + "      12.50 A", ""});
    EXPECT_EQ(viewer, shown);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Prevadim MMCReader soubor " + source);
    // The log gives the record count from the head, then the header width and height for the
    // model, then one line per header line and record; the last record is numbered 3 with its type
    // 80 in hex.
    EXPECT_EQ(log[1], "pocet radku zurnalu: 4");
    EXPECT_EQ(log[2], "Zahlavi znaku: 24");
    EXPECT_EQ(log[3], "Zahlavi pocet: 7");
    EXPECT_EQ(log[4], "0. radek zahlavi: FIRMA S.R.O.            ");
    EXPECT_EQ(log.back(), "3. radek zurnalu: 80");
}

TEST_F(SrrFileTest, AFiscalFileBecomesAnEncipheredJournal)
{
    SrrFixture f;
    f.ModelCode = 7; // 538F: 48 characters, 8 lines when fiscal
    f.Fiscal = 'F';
    // Both key bytes picked for sum 8 are zero, so KeyOf falls back to A5h and 13h, and the
    // fixture scrambles with that same pair so the converter can read the file back.
    f.KeyBytes = {0x00, 0x05, 0x00, 0x03}; // both selected bytes zero: the fallbacks
    f.Key = {0xA5, 0x13};
    f.HeaderText = "FISKALNI POKLADNA" + std::string(31, ' ') + std::string(48 * 7, 'X');
    f.Lines = {{0x45, "VKLAD 100.00"}, {0x4A, "\x8A" "ECK"}};
    const std::string target = testing_env::ProgramDir() + "fiscal.zur";
    const std::vector<std::string> viewer = SrrToJournalConverter::Convert(f.Write("fiscal.srr"), target);
    const std::vector<std::string> lines = StreamLines(target, 1);
    // 3 opening lines, 8 header lines written twice, 2 records of 4 lines each (type and text,
    // each twice) and the end marker: 28 lines.
    ASSERT_EQ(lines.size(), 3u + 8 * 2 + 2 * 4 + 1);
    EXPECT_EQ(lines[1], "8");
    EXPECT_EQ(lines[3], "FISKALNI POKLADNA" + std::string(31, ' '));
    EXPECT_EQ(lines[5], std::string(48, 'X'));
    EXPECT_EQ(lines[19], "45");
    // VKLAD 100.00 has 12 characters, so only V stays in front of the seven blanks that go before
    // the last 11.
    EXPECT_EQ(lines[21], "V" + std::string(7, ' ') + "KLAD 100.00");
    EXPECT_EQ(lines[23], "4A");
    // The text of type 4A is passed through RegisterToWinStr, so a byte such as 8Ah reaches the
    // journal converted by that function.
    EXPECT_EQ(lines[25], RegisterToWinStr("\x8A" "ECK"));
    // 8 header lines, the one empty line after the header, and 2 record texts: 11 in all.
    EXPECT_EQ(viewer.size(), 8u + 1 + 2);
}

TEST_F(SrrFileTest, AModelOutsideTheWidthTableGivesEmptyHeaderLines)
{
    SrrFixture f;
    f.ModelCode = 30;
    f.HeaderText = "NEPOUZITO";
    const std::string target = testing_env::ProgramDir() + "unknown.zur";
    SrrToJournalConverter::Convert(f.Write("unknown.srr"), target);
    // Code 30 has no width, so the 7 header lines are written empty (twice each, 14 lines) and the
    // header text is not used.
    const std::vector<std::string> lines = StreamLines(target, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"ZURNALZEFAMANAGERSOUBOR2", "7", "7", "", "", "", "", "", "", "", "",
                                               "", "", "", "", "", "", "KONECZURNALU"}));
}

TEST_F(SrrFileTest, AFileThatEndsEarlyWritesNothing)
{
    SrrFixture f;
    f.Lines = {{0x40, "UCTENKA"}, {0x80, "KONEC"}};
    const std::string whole = f.Bytes();
    const std::string target = testing_env::ProgramDir() + "kept.zur";
    const std::string old = "the journal saved before";
    struct Case {
        size_t length;
        int count;
    };
    // In the head, in the header, in a line's type and length, in its text, and a count
    // past the lines that are there.
    const Case cases[] = {{10, -1}, {200, -1}, {428, -1}, {429, -1}, {432, -1}, {whole.size() - 1, -1},
                          {whole.size(), 3}};
    // The cut lengths 10 and 200 fall in the head and in the header; 428 is the first record's
    // type byte and 429 its length byte; 432 falls inside the UCTENKA text; whole minus 1 drops
    // the last text byte; and the full file with a count of 3 claims a record that is not there.
    // Every case must throw the error whose text contains zkr\xE1cen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        SrrFixture cut = f;
        cut.CountOverride = c.count;
        const std::string path = testing_env::ProgramDir() + "cut.srr";
        testing_env::WriteFile(path, cut.Bytes().substr(0, c.length));
        // Each cut is tried with an earlier journal at the target and with no target file. The
        // earlier journal must come out byte for byte the same, and a target that did not exist
        // must still not exist.
        for (bool existing : {true, false}) {
            QFile::remove(QString::fromStdString(target));
            if (existing)
                testing_env::WriteFile(target, old);
            try {
                SrrToJournalConverter::Convert(path, target);
                ADD_FAILURE() << "no error";
            } catch (const ESrrError &e) {
                EXPECT_NE(std::string(e.what()).find("zkr\xE1" "cen"), std::string::npos) << e.what();
            }
            if (existing)
                EXPECT_EQ(testing_env::ReadFile(target), old);
            else
                EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
        }
    }
    // A source file that does not exist also throws ESrrError rather than another error type.
    EXPECT_THROW(SrrToJournalConverter::Convert(testing_env::ProgramDir() + "missing.srr", target), ESrrError);
}

TEST_F(SrrFileTest, TheCardFileIsKeptInSrrFiles)
{
    // The program folder under the temporary directory does not exist yet, so KeepSrrCopy must
    // create the whole path down to SRR_Files.
    QTemporaryDir dir;
    const std::string program = dir.path().toStdString() + "/deep/program/";
    const std::string source = SrrFixture().Write("kept.srr");
    // The outcome reports Copied and the folder it used, which is the program folder plus
    // SRR_Files/.
    SrrCopyResult result = KeepSrrCopy(source, program);
    EXPECT_EQ(result.Result, SrrCopyResult::Outcome::Copied);
    EXPECT_EQ(result.Folder, program + "SRR_Files/");
    const std::string copy = program + "SRR_Files/kept.srr";
    EXPECT_EQ(testing_env::ReadFile(copy), testing_env::ReadFile(source));
    // A copy of the same name is replaced.
    testing_env::WriteFile(copy, "old");
    EXPECT_EQ(KeepSrrCopy(source, program).Result, SrrCopyResult::Outcome::Copied);
    EXPECT_EQ(testing_env::ReadFile(copy), testing_env::ReadFile(source));
    // Converting the copy itself makes none, also when named through another path.
    EXPECT_EQ(KeepSrrCopy(copy, program).Result, SrrCopyResult::Outcome::AlreadyThere);
    EXPECT_EQ(KeepSrrCopy(program + "SRR_Files/../SRR_Files/kept.srr", program).Result,
              SrrCopyResult::Outcome::AlreadyThere);
    EXPECT_EQ(testing_env::ReadFile(copy), testing_env::ReadFile(source));
    // A file where the folder should be; a source that is gone.
    const std::string blocked = dir.path().toStdString() + "/blocked/";
    // A plain file named SRR_Files blocks the folder, which gives NoFolder; a missing source gives
    // CopyFailed instead.
    QDir().mkpath(QString::fromStdString(blocked));
    testing_env::WriteFile(blocked + "SRR_Files", "a file");
    EXPECT_EQ(KeepSrrCopy(source, blocked).Result, SrrCopyResult::Outcome::NoFolder);
    EXPECT_EQ(KeepSrrCopy(testing_env::ProgramDir() + "gone.srr", program).Result,
              SrrCopyResult::Outcome::CopyFailed);
}
