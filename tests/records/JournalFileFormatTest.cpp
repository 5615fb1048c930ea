// The journal file format: the version-2 lines as written, the reader on both versions with
// every fault it must name, and the test that tells a journal file's version and coding.

#include "records/journal/JournalFileFormat.h"
#include "model/formats/TDataStream.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "records/journal/EJournalFileError.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalFileWriter.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Fault = EJournalFileError::Fault;

// The lines a stream holds, read back in mode.
Lines ReadJournalLines(const std::string &bytes, std::uint8_t mode)
{
    // Lines are framed by TDataStream::ReadLine rather than by splitting on line breaks, so they
    // come back exactly as the stream frames them. A stream that holds no lines gives an empty
    // vector.
    TDataStream stream("memory", mode);
    stream.OpenReadBytes(bytes);
    Lines lines;
    while (!stream.AtEnd())
        lines.push_back(stream.ReadLine());
    return lines;
}

// Runs write against a JournalFileWriter over an in-memory mode-0 stream and returns the lines it
// produced. The stream is closed before WrittenBytes is taken, so the bytes are read back only
// after writing has ended.
Lines Written(const std::function<void(JournalFileWriter &)> &write)
{
    TDataStream stream("memory", 0);
    stream.OpenWriteMemory();
    JournalFileWriter writer(stream);
    write(writer);
    stream.Close();
    return ReadJournalLines(stream.WrittenBytes(), 0);
}

// Writes each line through a TDataStream in the given mode into the program folder and returns the
// path. The files are then read by the reader classes under test, so they are framed by the same
// stream class those classes use.
std::string WriteJournalFile(const std::string &name, const Lines &lines, std::uint8_t mode)
{
    const std::string path = testing_env::ProgramDir() + name;
    TDataStream stream(path, mode);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
    return path;
}

// Every test in the fixture runs under this LanguageScope, so the strings from LoadLangString and
// KomErrorText that the cases compare against come from one language for the whole test.
class JournalFileFormatTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
};

TEST_F(JournalFileFormatTest, Version2LinesAsWritten)
{
    // No header rows: the count "0" twice, then straight to the blocks.
    EXPECT_EQ(Written([](JournalFileWriter &w) {
                  w.WriteHeader({});
                  w.WriteEnd();
              }),
              (Lines{"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "KONECZURNALU"}));
    // Header lines keep "^" and may be empty.
    EXPECT_EQ(Written([](JournalFileWriter &w) {
                  w.WriteHeader({"^OBCHOD", ""});
              }),
              (Lines{"ZURNALZEFAMANAGERSOUBOR2", "2", "2", "^OBCHOD", "^OBCHOD", "", ""}));

    struct Case {
        JournalRecordBlock block;
        Lines lines;
    };
    // Every value of a block is written twice, and an empty second or third part leaves out its
    // marker and its pair. Traced on the second case: raw "20" gives 20/20, main gives
    // TOTAL/TOTAL, then the marker SECOND with INSURER twice; the empty fourth field adds nothing,
    // so there are seven lines in all.
    const Case cases[] = {
        {{"4002000000001234", "SALE", "", ""}, {"4002000000001234", "4002000000001234", "SALE", "SALE"}},
        {{"20", "TOTAL", "INSURER", ""}, {"20", "20", "TOTAL", "TOTAL", "SECOND", "INSURER", "INSURER"}},
        {{"2C", "A", "B", "C"}, {"2C", "2C", "A", "A", "SECOND", "B", "B", "THIRD", "C", "C"}},
        // Only a third line: no SECOND block.
        {{"2C", "A", "", "C"}, {"2C", "2C", "A", "A", "THIRD", "C", "C"}},
    };
    for (const Case &c : cases) {
        const Lines lines = Written([&](JournalFileWriter &w) { w.WriteRecord(c.block); });
        EXPECT_EQ(lines, c.lines) << c.block.Main;
        // And the reader gives the block back.
        Lines file = {"ZURNALZEFAMANAGERSOUBOR2", "0", "0"};
        file.insert(file.end(), lines.begin(), lines.end());
        file.push_back("KONECZURNALU");
        const JournalFileContent read =
            JournalFileReader::ReadFile(WriteJournalFile("block.zur", file, 0), 0);
        ASSERT_EQ(read.Records.size(), 1u);
        EXPECT_EQ(read.Records[0], c.block);
    }
}

TEST_F(JournalFileFormatTest, ReaderTakesBothVersions)
{
    // Version 1 has no header count and no raw line, so each record is only a main pair, and the
    // reader returns it with an empty first field. SECOND fills the third field and THIRD the
    // fourth field of the record before it, so B with THIRD B3 reads back as {"", "B", "", "B3"}.
    const std::string v1 = WriteJournalFile("v1.zur",
                                            {"ZURNALZEFAMANAGERSOUBOR", "A", "A", "SECOND", "A2", "A2", "B",
                                             "B", "THIRD", "B3", "B3", "C", "C", "KONECZURNALU"},
                                            0);
    const JournalFileContent one = JournalFileReader::ReadFile(v1, 0);
    EXPECT_EQ(one.Version, 1);
    EXPECT_TRUE(one.Header.empty());
    EXPECT_EQ(one.Records,
              (std::vector<JournalRecordBlock>{{"", "A", "A2", ""}, {"", "B", "", "B3"}, {"", "C", "", ""}}));

    // The same version-2 content is written and read in both stream modes, always reading in the
    // mode it was written with. The header, the version and the records must come out identical
    // either way.
    for (std::uint8_t mode : {0, 1}) {
        const std::string v2 =
            WriteJournalFile("v2.zur",
                             {"ZURNALZEFAMANAGERSOUBOR2", "1", "1", "^FIRMA", "^FIRMA", "40", "40", "SALE",
                              "SALE", "80", "80", "END", "END", "SECOND", "X", "X", "KONECZURNALU"},
                             mode);
        const JournalFileContent two = JournalFileReader::ReadFile(v2, mode);
        EXPECT_EQ(two.Version, 2);
        EXPECT_EQ(two.Header, Lines{"^FIRMA"});
        EXPECT_EQ(two.Records,
                  (std::vector<JournalRecordBlock>{{"40", "SALE", "", ""}, {"80", "END", "X", ""}}));
    }
    // Empty journal.
    EXPECT_TRUE(
        JournalFileReader::ReadFile(
            WriteJournalFile("empty.zur", {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "KONECZURNALU"}, 0), 0)
            .Records.empty());
}

TEST_F(JournalFileFormatTest, ReaderNamesEveryFault)
{
    // The expected text is first checked against a literal. A wrong language scope then fails once
    // here instead of in every case below.
    const std::string badFormat = LoadLangString(journal_file::BadFormatStringId);
    ASSERT_EQ(badFormat, "Chybn\xFD form\xE1t souboru.");
    struct Case {
        const char *name;
        Lines lines;
        Fault fault;
        std::string text; // empty: not checked
    };
    // Each case stops the reader at a different point: the count pair, a header line pair, a raw
    // or main pair that differ, a SECOND or THIRD pair that differ, a negative or non-numeric
    // count, or input that runs out before the end line. cut_inside_pair shows that running out
    // halfway through a pair is reported as a missing terminator, not as a pair fault.
    const Case cases[] = {
        {"not_a_journal", {"ZURNAL"}, Fault::NotJournal, badFormat},
        {"header_count_pair", {"ZURNALZEFAMANAGERSOUBOR2", "1", "2"}, Fault::HeaderPair, badFormat},
        {"header_line_pair", {"ZURNALZEFAMANAGERSOUBOR2", "1", "1", "A", "B"}, Fault::HeaderPair, badFormat},
        {"count_no_number", {"ZURNALZEFAMANAGERSOUBOR2", "x1", "x1"}, Fault::BadCount, ""},
        {"count_negative", {"ZURNALZEFAMANAGERSOUBOR2", "-1", "-1"}, Fault::BadCount, ""},
        {"raw_pair",
         {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "40", "41", "A", "A", "KONECZURNALU"},
         Fault::RecordPair,
         badFormat},
        {"main_pair",
         {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "40", "40", "A", "B", "KONECZURNALU"},
         Fault::RecordPair,
         badFormat},
        {"main_pair_v1", {"ZURNALZEFAMANAGERSOUBOR", "A", "B", "KONECZURNALU"}, Fault::RecordPair, badFormat},
        {"second_pair",
         {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "40", "40", "A", "A", "SECOND", "X", "Y", "KONECZURNALU"},
         Fault::ContinuationPair,
         KomErrorText(22)},
        {"third_pair",
         {"ZURNALZEFAMANAGERSOUBOR", "A", "A", "THIRD", "X", "Y", "KONECZURNALU"},
         Fault::ContinuationPair,
         KomErrorText(22)},
        {"no_terminator",
         {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "40", "40", "A", "A"},
         Fault::NoTerminator,
         ""},
        {"no_terminator_v1_empty", {"ZURNALZEFAMANAGERSOUBOR"}, Fault::NoTerminator, ""},
        {"cut_inside_pair", {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "40"}, Fault::NoTerminator, ""},
    };
    // A file that reads without throwing counts as a failure of its own. Where a case gives a
    // text, the message must equal it, and every fault must carry some message.
    for (const Case &c : cases) {
        const std::string path = WriteJournalFile(std::string(c.name) + ".zur", c.lines, 0);
        try {
            JournalFileReader::ReadFile(path, 0);
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const EJournalFileError &e) {
            EXPECT_EQ(e.GetFault(), c.fault) << c.name;
            if (!c.text.empty()) {
                EXPECT_EQ(std::string(e.what()), c.text) << c.name;
            }
            EXPECT_NE(std::string(e.what()), "") << c.name;
        }
    }
    // A missing file is a stream error, not a crash.
    try {
        JournalFileReader::ReadFile(testing_env::ProgramDir() + "missing.zur", 0);
        ADD_FAILURE() << "missing file read";
    } catch (const EJournalFileError &e) {
        EXPECT_EQ(e.GetFault(), Fault::Stream);
    }
}

TEST_F(JournalFileFormatTest, HeaderTellsVersionAndCoding)
{
    const std::string dir = testing_env::ProgramDir();
    // plain.txt holds text without the magic, and empty.zur has no bytes. missing.zur is removed
    // so that a file left from an earlier run cannot make it exist.
    testing_env::WriteFile(dir + "plain.txt", "PRODEJ 1\r\nCELKEM\r\n");
    testing_env::WriteFile(dir + "empty.zur", "");
    QFile::remove(QString::fromStdString(dir + "missing.zur"));
    struct Case {
        std::string path;
        bool enciphered;
        std::string magic;
    };
    // Only a known magic is recognised: such a file reports its magic and whether it was written
    // in mode 1. Each unrecognised, empty or missing file gives an empty magic and false.
    // ReadJournalFileHeader is called with no try around it, so none of these inputs may throw.
    const Case cases[] = {
        {WriteJournalFile("v2m1.zur", {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "KONECZURNALU"}, 1), true,
         "ZURNALZEFAMANAGERSOUBOR2"},
        {WriteJournalFile("v2m0.zur", {"ZURNALZEFAMANAGERSOUBOR2", "0", "0", "KONECZURNALU"}, 0), false,
         "ZURNALZEFAMANAGERSOUBOR2"},
        {WriteJournalFile("v1m0.zur", {"ZURNALZEFAMANAGERSOUBOR", "KONECZURNALU"}, 0), false,
         "ZURNALZEFAMANAGERSOUBOR"},
        // Enciphered version-1 files were never written: not recognised.
        {WriteJournalFile("v1m1.zur", {"ZURNALZEFAMANAGERSOUBOR", "KONECZURNALU"}, 1), false, ""},
        {WriteJournalFile("other.zur", {"ZEFAMANAGER"}, 0), false, ""},
        {dir + "plain.txt", false, ""},
        {dir + "empty.zur", false, ""},
        {dir + "missing.zur", false, ""},
    };
    for (const Case &c : cases) {
        const JournalFileHeader header = ReadJournalFileHeader(c.path);
        EXPECT_EQ(header.Enciphered, c.enciphered) << c.path;
        EXPECT_EQ(header.Magic, c.magic) << c.path;
    }
}

} // namespace
