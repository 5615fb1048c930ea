#include "model/formats/TDataStream.h"
#include "model/formats/LineCipher.h"
#include "model/DataFileFixture.h"
#include "model/RegisterFileFixture.h"
#include "model/text/RegisterData.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

using register_file_fixture::Bytes;

// A fresh empty folder per test.
std::string Folder(const std::string &name)
{
    const std::string path = testing_env::ProgramDir() + "stream-" + name + "/";
    QDir(QString::fromStdString(path)).removeRecursively();
    QDir().mkpath(QString::fromStdString(path));
    return path;
}

using data_file_fixture::FolderEntries;

void WriteLines(const std::string &path, int mode, const std::vector<std::string> &lines)
{
    TDataStream s(path, static_cast<std::uint8_t>(mode));
    s.OpenWrite();
    for (const auto &l : lines)
        s.WriteLine(l);
    s.Close();
}

std::vector<std::string> ReadLines(const std::string &path, int mode, size_t count)
{
    TDataStream s(path, static_cast<std::uint8_t>(mode));
    s.OpenRead();
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(s.ReadLine());
    EXPECT_TRUE(s.AtEnd());
    return lines;
}

std::string AllBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

// A line of n bytes that runs through every byte value.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

} // namespace

// The stored bytes are the format of every data file of the program; these must not move.
TEST(TDataStream, MaskedCodingStoresTheseExactBytes)
{
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"magic", {"ZEFA4FILE"}, Bytes({0x09, 0x00, 0xFF, 0xD7, 0x39, 0x2D, 0x6D, 0x00, 0x7A, 0x6C, 0x48})},
        // The mask runs on into the next line: the same text is stored differently.
        {"mask runs on", {"A", "A"}, Bytes({0x01, 0x00, 0xE4, 0x01, 0x00, 0xD3})},
        // An empty line is a bare zero length and does not move the mask.
        {"empty line", {"", "A"}, Bytes({0x00, 0x00, 0x01, 0x00, 0xE4})},
        // The mask wraps below zero: byte 10 uses A5 - 9*13 = 0x2E, byte 11 wraps to 0x1B, ...
        {"mask wraps",
         {std::string(12, '\0')},
         Bytes({0x0C, 0x00, 0xA5, 0x92, 0x7F, 0x6C, 0x59, 0x46, 0x33, 0x20, 0x0D, 0xFA, 0xE7, 0xD4})},
    };
    const std::string folder = Folder("exact");
    for (const auto &c : cases) {
        const std::string path = folder + "f.dat";
        WriteLines(path, 0, c.lines);
        EXPECT_EQ(BytesToHex(testing_env::ReadFile(path)), BytesToHex(c.bytes)) << c.name;
        EXPECT_EQ(ReadLines(path, 0, c.lines.size()), c.lines) << c.name;
    }
}

TEST(TDataStream, CipherKeyAndPieceMatchTheFixedValues)
{
    EXPECT_EQ(LineCipher::StreamPassphrase(), "Qm7#vR2kX9pL4wZt8"); // no setting in the test registry
    EXPECT_EQ(BytesToHex(LineCipher::KeyDigest(LineCipher::StreamPassphrase())),
              "C951F4B81BB7A1EF59D90D40F62AC9FD50DFFE2A");

    LineCipher cipher(LineCipher::StreamPassphrase());
    EXPECT_EQ(cipher.EncryptPiece("0123456789"), "1nY8tPQHVIM9/A==");
    // The vector restarts for every piece: the same piece always gives the same text, and
    // a shorter piece is a prefix of the same key stream.
    EXPECT_EQ(cipher.EncryptPiece("0123456789"), "1nY8tPQHVIM9/A==");
    std::string plain;
    ASSERT_TRUE(cipher.DecryptPiece("1nY8tPQHVIM9/A==", plain));
    EXPECT_EQ(plain, "0123456789");
    EXPECT_EQ(cipher.EncryptPiece(""), "");
    EXPECT_NE(LineCipher("other").EncryptPiece("0123456789"), "1nY8tPQHVIM9/A==");

    // The same value through a whole stream: a text of exactly ten bytes has a second,
    // empty piece.
    const std::string path = Folder("piece") + "f.dat";
    WriteLines(path, 1, {"0123456789"});
    EXPECT_EQ(testing_env::ReadFile(path),
              Bytes({0x02, 0x00, 0x10, 0x00}) + "1nY8tPQHVIM9/A==" + Bytes({0x00, 0x00}));
}

TEST(TDataStream, EncipheredLineIsCutIntoPiecesOfTen)
{
    const std::string path = Folder("pieces") + "f.dat";
    struct Case {
        size_t length;
        std::vector<size_t> pieceTexts; // Base64 lengths of the pieces
    };
    for (const Case &c :
         std::vector<Case>{{0, {0}}, {9, {12}}, {10, {16, 0}}, {11, {16, 4}}, {25, {16, 16, 8}}}) {
        WriteLines(path, 1, {Pattern(c.length)});
        const std::string bytes = testing_env::ReadFile(path);
        size_t at = 2;
        ASSERT_EQ(static_cast<unsigned char>(bytes[0]), c.pieceTexts.size()) << c.length;
        for (size_t n : c.pieceTexts) {
            ASSERT_EQ(static_cast<unsigned char>(bytes[at]), n) << c.length;
            at += 2 + n;
        }
        EXPECT_EQ(at, bytes.size()) << c.length;
    }
}

TEST(TDataStream, BothModesRoundTripEveryByteAndLength)
{
    const std::string folder = Folder("roundtrip");
    std::vector<std::string> lines = {AllBytes(),
                                      "",
                                      Pattern(9),
                                      Pattern(10),
                                      Pattern(11),
                                      Pattern(65535),
                                      "",
                                      Cp("Příliš žluťoučký kůň"),
                                      std::string(1, '\0'),
                                      "\r\n"};
    std::string reversed = AllBytes();
    std::reverse(reversed.begin(), reversed.end());
    lines.push_back(reversed);
    for (int mode : {0, 1}) {
        const std::string path = folder + "m" + std::to_string(mode) + ".dat";
        TDataStream w(path, static_cast<std::uint8_t>(mode));
        w.OpenWrite();
        for (const auto &l : lines)
            w.WriteLine(l);
        const std::int64_t written = w.ByteCount();
        w.Close();
        EXPECT_EQ(written, static_cast<std::int64_t>(testing_env::ReadFile(path).size())) << mode;

        TDataStream r(path, static_cast<std::uint8_t>(mode));
        r.OpenRead();
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(r.ReadLine(), lines[i]) << "mode " << mode << " line " << i;
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(r.ByteCount(), written);
        // Reading starts afresh: a second open gives the first line again.
        r.OpenRead();
        EXPECT_EQ(r.ReadLine(), lines[0]);
        r.Close();
    }
}

TEST(TDataStream, LongestLinesAndTooLongLines)
{
    const std::string folder = Folder("limits");
    struct Case {
        int mode;
        size_t length;
        bool fits;
    };
    const std::vector<Case> cases = {
        {0, 65535, true},
        {0, 65536, false},
        {1, 65536, true}, // pieces, each with its own length
        {1, TDataStream::MaxEncipheredLine, true},
        {1, TDataStream::MaxEncipheredLine + 1, false},
    };
    for (const auto &c : cases) {
        const std::string path = folder + "f.dat";
        testing_env::WriteFile(path, "old");
        TDataStream s(path, static_cast<std::uint8_t>(c.mode));
        s.OpenWrite();
        s.WriteLine("before");
        if (c.fits) {
            s.WriteLine(Pattern(c.length));
            s.Close();
            const auto lines = ReadLines(path, c.mode, 2);
            EXPECT_EQ(lines[1], Pattern(c.length)) << c.mode << " " << c.length;
        } else {
            EXPECT_THROW(s.WriteLine(Pattern(c.length)), EDataStreamWriteError) << c.mode << " " << c.length;
            // The stream stays failed: no more lines, and Close does not replace the file.
            EXPECT_THROW(s.WriteLine("after"), EDataStreamWriteError);
            s.Close();
            EXPECT_EQ(testing_env::ReadFile(path), "old");
        }
    }
}

TEST(TDataStream, EveryTruncationGivesTheReadError)
{
    const std::string folder = Folder("truncated");
    const std::vector<std::string> lines = {"ZEFA4FILE", "", Pattern(23), "x"};
    for (int mode : {0, 1}) {
        const std::string path = folder + "full.dat";
        WriteLines(path, mode, lines);
        const std::string full = testing_env::ReadFile(path);
        for (size_t cut = 0; cut < full.size(); ++cut) {
            const std::string part = folder + "part.dat";
            testing_env::WriteFile(part, full.substr(0, cut));
            TDataStream s(part, static_cast<std::uint8_t>(mode));
            s.OpenRead();
            try {
                for (size_t i = 0; i < lines.size(); ++i)
                    ASSERT_EQ(s.ReadLine(), lines[i]) << "mode " << mode << " cut " << cut;
                ADD_FAILURE() << "no error, mode " << mode << " cut " << cut;
            } catch (const EDataStreamReadError &e) {
                EXPECT_EQ(e.Detail(), Cp("soubor končí předčasně"));
                EXPECT_EQ(e.what(), Cp("Při čtení ze souboru \"") + part +
                                        Cp("\" došlo k chybě: soubor končí předčasně"));
            }
        }
        // Past the last line is an error too: the format has no end mark of its own.
        TDataStream s(path, static_cast<std::uint8_t>(mode));
        s.OpenRead();
        for (size_t i = 0; i < lines.size(); ++i)
            s.ReadLine();
        EXPECT_TRUE(s.AtEnd());
        EXPECT_THROW(s.ReadLine(), EDataStreamReadError);
    }
}

// The Base64 text with the lowest bit of the letter at position at set: before "=" that bit
// carries no byte and must be zero.
std::string WithLowBitSet(std::string text, size_t at)
{
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t value = letters.find(text[at]);
    text[at] = letters[value | 1];
    return text;
}

TEST(TDataStream, DamagedEncipheredLinesAreRefused)
{
    auto piece = [](const std::string &text) { return Bytes({static_cast<int>(text.size()), 0}) + text; };
    LineCipher cipher(LineCipher::StreamPassphrase());
    const std::string full = cipher.EncryptPiece("0123456789");
    const std::string good = Bytes({1, 0}) + piece(cipher.EncryptPiece("abc"));
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"no pieces", Bytes({0, 0})},
        {"not Base64", Bytes({1, 0}) + piece("!!!!")},
        {"Base64 without padding", Bytes({1, 0}) + piece(cipher.EncryptPiece("abcd").substr(0, 6))},
        // Only the writer's own form: other texts that some decoders accept are damage.
        {"unused bits set, one byte", Bytes({1, 0}) + piece(WithLowBitSet(cipher.EncryptPiece("a"), 1))},
        {"unused bits set, two bytes", Bytes({1, 0}) + piece(WithLowBitSet(cipher.EncryptPiece("ab"), 2))},
        {"padding inside", Bytes({1, 0}) + piece("AA==AAAA")},
        {"one pad letter too few", Bytes({1, 0}) + piece("AA=A")},
        {"URL-safe letter", Bytes({1, 0}) + piece("AA-_")},
        {"line break", Bytes({1, 0}) + piece("AAA\nAAAA")},
        {"last piece of ten", Bytes({1, 0}) + piece(full)},
        {"short inner piece", Bytes({2, 0}) + piece(cipher.EncryptPiece("abc")) + piece("")},
        {"long piece", Bytes({1, 0}) + piece(cipher.EncryptPiece("0123456789ABC"))},
    };
    for (const auto &c : cases) {
        TDataStream s("damaged.dat", 1);
        s.OpenReadBytes(good + c.bytes);
        EXPECT_EQ(s.ReadLine(), "abc") << c.name;
        try {
            s.ReadLine();
            ADD_FAILURE() << c.name;
        } catch (const EDataStreamReadError &e) {
            EXPECT_EQ(e.LineNumber(), 2) << c.name;
            EXPECT_EQ(e.what(), Cp("Při čtení ze souboru \"damaged.dat\" došlo k chybě: poškozený řádek 2"))
                << c.name;
        }
    }
}

TEST(TDataStream, OpenFailuresNameFileAndCause)
{
    const std::string folder = Folder("open");
    const std::string missing = folder + "missing.dat";
    TDataStream r(missing, 0);
    try {
        r.OpenRead();
        ADD_FAILURE();
    } catch (const EDataStreamReadError &e) {
        EXPECT_EQ(e.what(), Cp("Při čtení ze souboru \"") + missing + Cp("\" došlo k chybě: ") + e.Detail());
        EXPECT_FALSE(e.Detail().empty());
    }
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.ReadLine(), ""); // not open: no line and no error

    const std::string noFolder = folder + "no/such/folder/f.dat";
    TDataStream w(noFolder, 1);
    try {
        w.OpenWrite();
        ADD_FAILURE();
    } catch (const EDataStreamWriteError &e) {
        EXPECT_EQ(e.what(),
                  Cp("Při zápisu do souboru \"") + noFolder + Cp("\" došlo k chybě: ") + e.Detail());
        EXPECT_FALSE(e.Detail().empty());
    }
    w.WriteLine("dropped"); // not open: nothing happens
    EXPECT_FALSE(QFile::exists(QString::fromStdString(noFolder)));
    EXPECT_THROW(TDataStream("x", 2), std::invalid_argument);
}

// The previous file must survive every way a write can end other than a good Close.
TEST(TDataStream, UnfinishedWriteLeavesPreviousFile)
{
    const std::string folder = Folder("atomic");
    struct Case {
        const char *name;
        std::function<void(TDataStream &)> end;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"closed", [](TDataStream &s) { s.Close(); }, true},
        {"destroyed while open", [](TDataStream &) {}, false},
        {"abandoned", [](TDataStream &s) { s.Abandon(); }, false},
        {"failed line then Close",
         [](TDataStream &s) {
             EXPECT_THROW(s.WriteLine(std::string(TDataStream::MaxEncipheredLine + 1, 'x')),
                          EDataStreamWriteError);
             s.Close();
         },
         false},
    };
    for (const auto &c : cases) {
        for (int mode : {0, 1}) {
            const std::string target = folder + "data" + std::to_string(mode) + ".dat";
            testing_env::WriteFile(target, "previous");
            {
                TDataStream s(target, static_cast<std::uint8_t>(mode));
                s.OpenWrite();
                s.WriteLine("new line");
                EXPECT_EQ(testing_env::ReadFile(target), "previous") << c.name; // nothing visible yet
                c.end(s);
            }
            if (c.replaced)
                EXPECT_EQ(ReadLines(target, mode, 1)[0], "new line") << c.name;
            else
                EXPECT_EQ(testing_env::ReadFile(target), "previous") << c.name << " mode " << mode;
        }
        // No temporary file is left behind.
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"data0.dat", "data1.dat"})) << c.name;
    }
}

// A large file goes to its temporary file piece by piece while it is written; the target
// still changes only at Close, and a write that fails on the way (a full disk) keeps it.
TEST(TDataStream, LargeFileIsWrittenInPiecesAndStaysWholeOrNothing)
{
    const std::string folder = Folder("large");
    std::vector<std::string> lines;
    for (size_t i = 0; i < 1500; ++i)
        lines.push_back(Pattern(500 + i % 700)); // about 1.3 MB, several pieces
    for (int mode : {0, 1}) {
        const std::string target = folder + "large.dat";
        testing_env::WriteFile(target, "previous");
        {
            TDataStream s(target, static_cast<std::uint8_t>(mode));
            s.OpenWrite();
            for (const auto &l : lines)
                s.WriteLine(l);
            EXPECT_EQ(testing_env::ReadFile(target), "previous") << mode;
            EXPECT_EQ(FolderEntries(folder).size(), 2u) << mode; // the target and the temporary file
            s.Close();
        }
        EXPECT_EQ(ReadLines(target, mode, lines.size()), lines) << mode;
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"large.dat"})) << mode;

        // The file size limit stands in for a full disk.
        testing_env::WriteFile(target, "previous");
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 300 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        std::string detail;
        {
            TDataStream s(target, static_cast<std::uint8_t>(mode));
            s.OpenWrite();
            try {
                for (const auto &l : lines)
                    s.WriteLine(l);
                s.Close();
            } catch (const EDataStreamWriteError &e) {
                detail = e.Detail();
            }
            EXPECT_THROW(s.WriteLine("more"), EDataStreamWriteError); // the stream stays failed
            s.Close();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(detail, platform::AtomicFile::ErrnoText(EFBIG)) << mode;
        EXPECT_EQ(testing_env::ReadFile(target), "previous") << mode;
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"large.dat"})) << mode;
    }
}

TEST(TDataStream, FailedCommitIsReported)
{
    const std::string folder = Folder("commit");
    const std::string path = folder + "f.dat";
    TDataStream s(path, 0);
    s.OpenWrite();
    s.WriteLine("line");
    QDir(QString::fromStdString(folder)).removeRecursively(); // the target can no longer be replaced
    try {
        s.Close();
        ADD_FAILURE() << "Close reported success";
    } catch (const EDataStreamWriteError &e) {
        EXPECT_EQ(e.what(), Cp("Při zápisu do souboru \"") + path + Cp("\" došlo k chybě: ") + e.Detail());
    }
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}
