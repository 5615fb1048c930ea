/*
 * Exercises the list of PLUs sent to a register: saving to and loading from TDataStream files (a
 * magic line, ten lines per PLU, an end line), the exception each kind of foreign or broken file
 * raises, update, find and merge with codes compared regardless of Czech letter case, the code
 * index against a plain search from the top, integer parsing, file names, and that a failed save
 * keeps the old file. Helpers write and read raw line files, so the load tests can feed files the
 * list did not write.
 */
#include "link/TMoneyPokladna.h"
#include "model/formats/TDataStream.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "platform/CzechCase.h"
#include "records/closures/TMoneyPLUList.h"
#include "support/Cp1250Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <optional>
#include <random>
#include <sys/resource.h>

namespace {

// Every field comes from the seed, so PLUs with different seeds differ in their numeric fields;
// for example seed 2 gives card 2, stock 3, price -200 and DobZar 2. The goods name holds Czech
// letters in CP1250.
TMoneyPLU MakePlu(const std::string &code, int32_t seed)
{
    TMoneyPLU plu;
    plu.SaleCode = code;
    plu.CardNumber = seed;
    plu.StockNumber = seed + 1;
    plu.Price = -seed * 100;
    plu.VatRate = 21;
    plu.UKod = "U" + std::to_string(seed);
    plu.Unit = "ks";
    plu.GoodsName = Cp("Žluťoučký kůň ") + std::to_string(seed);
    plu.ShortName = "";
    plu.DobZar = seed % 7;
    return plu;
}

// Writes arbitrary lines through TDataStream in mode 0, so the tests can build files line by line.
void WriteSentLines(const std::string &path, const std::vector<std::string> &lines)
{
    TDataStream stream(path, 0);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
}

// Reads lines until AtEnd, in the given mode.
std::vector<std::string> ReadSentLines(const std::string &path, std::uint8_t mode)
{
    TDataStream stream(path, mode);
    stream.OpenRead();
    std::vector<std::string> lines;
    while (!stream.AtEnd())
        lines.push_back(stream.ReadLine());
    return lines;
}

// The ten lines of one PLU in the order the file stores them, with numbers written as plain
// decimals.
std::vector<std::string> PluLines(const TMoneyPLU &plu)
{
    return {plu.SaleCode,
            std::to_string(plu.CardNumber),
            std::to_string(plu.StockNumber),
            std::to_string(plu.Price),
            std::to_string(plu.VatRate),
            plu.UKod,
            plu.Unit,
            plu.GoodsName,
            plu.ShortName,
            std::to_string(plu.DobZar)};
}

class SentPluList : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, and Path joins a file name into it.
    std::string Path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir m_dir;
};

} // namespace

// Save writes the magic, ten lines per PLU and the end line; the file loads back equal. An
// empty list is the two lines alone.
TEST_F(SentPluList, RoundTrips)
{
    // An empty list, a single PLU, and four PLUs including an empty code, a Czech code and the
    // largest int32 card number.
    const std::vector<std::vector<TMoneyPLU>> cases = {
        {},
        {MakePlu("8594001234567", 1)},
        {MakePlu("1", 0), MakePlu("ABC", 2147483647), MakePlu(Cp("čaj"), -5), MakePlu("", 3)},
    };
    for (const auto &plus : cases) {
        SCOPED_TRACE(plus.size());
        TMoneyPLUList list;
        for (const TMoneyPLU &plu : plus)
            list.Add(plu);
        const std::string path = Path("P03PLU.bin");
        list.SaveToFile(path);

        // The magic line, then ten lines per PLU, then LASTPLU; for an empty list that is just the
        // two lines.
        std::vector<std::string> expected = {"MONEYPLUFILE"};
        for (const TMoneyPLU &plu : plus)
            for (const std::string &line : PluLines(plu))
                expected.push_back(line);
        expected.push_back("LASTPLU");
        EXPECT_EQ(ReadSentLines(path, 0), expected);

        TMoneyPLUList loaded;
        loaded.Add(MakePlu("stale", 9)); // a load starts from an empty list
        loaded.LoadFromFile(path);
        ASSERT_EQ(loaded.Count(), static_cast<int>(plus.size()));
        for (int i = 0; i < loaded.Count(); ++i)
            EXPECT_EQ(loaded.Item(i), plus[static_cast<size_t>(i)]);
    }
}

// Files the list meets that it did not write: how far it reads and what it raises.
TEST_F(SentPluList, LoadOfOutsideFiles)
{
    const TMoneyPLU a = MakePlu("A1", 1), b = MakePlu("B2", 2);
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (auto &part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    };
    std::vector<std::string> cutInB = PluLines(b);
    // Keeps only the first six lines of B, so the file ends in the middle of a PLU.
    cutInB.resize(6);
    std::vector<std::string> badPrice = PluLines(b);
    // The fourth line is the price, so this makes the price a non-number.
    badPrice[3] = "12a";

    // Groups the caught exceptions: ESentPluFileError is Format, EDataStreamReadError is Read,
    // EConvertError is Convert.
    enum class Raises { Nothing, Format, Read, Convert };
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        Raises raises;
        std::vector<std::string> codes;
    };
    // LASTPLU in the place of a code ends the list, so B is never read. A wrong magic loads
    // nothing. Read and convert errors keep the PLUs loaded before the throw.
    const std::vector<Case> cases = {
        {"LASTPLU as a code ends the list",
         join({{"MONEYPLUFILE"}, PluLines(a), {"LASTPLU"}, PluLines(b)}),
         Raises::Nothing,
         {"A1"}},
        {"older magic", join({{"MONEYPLU"}, PluLines(a), {"LASTPLU"}}), Raises::Format, {}},
        {"empty first line", {""}, Raises::Format, {}},
        {"cut inside a PLU", join({{"MONEYPLUFILE"}, PluLines(a), cutInB}), Raises::Read, {"A1"}},
        {"no end line", join({{"MONEYPLUFILE"}, PluLines(a)}), Raises::Read, {"A1"}},
        {"non-number in the price",
         join({{"MONEYPLUFILE"}, PluLines(a), badPrice, {"LASTPLU"}}),
         Raises::Convert,
         {"A1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("P01PLU.bin");
        WriteSentLines(path, c.lines);
        TMoneyPLUList list;
        Raises raised = Raises::Nothing;
        std::string message;
        try {
            list.LoadFromFile(path);
        } catch (const ESentPluFileError &e) {
            raised = Raises::Format;
            message = e.what();
        } catch (const EDataStreamReadError &) {
            raised = Raises::Read;
        } catch (const EConvertError &e) {
            raised = Raises::Convert;
            message = e.what();
        }
        EXPECT_EQ(raised, c.raises);
        if (raised == Raises::Format) {
            EXPECT_EQ(message, Cp("Neznámý formát souboru."));
        }
        if (raised == Raises::Convert) {
            EXPECT_NE(message.find("'12a'"), std::string::npos) << message;
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("line 15"), std::string::npos) << message; // 1 + 10 + the fourth of B
        }
        std::vector<std::string> codes;
        for (int i = 0; i < list.Count(); ++i)
            codes.push_back(list.Item(i).SaleCode);
        // Checks the codes the list holds after the load or the throw.
        EXPECT_EQ(codes, c.codes);
    }

    TMoneyPLUList list;
    list.Add(a);
    // A missing file clears the list and raises nothing.
    list.LoadFromFile(Path("missing.bin")); // no file: empty, nothing raised
    EXPECT_EQ(list.Count(), 0);
}

// UpdatePLU: equal fields change nothing; any one field differing copies all nine; a new code
// adds a copy that stays apart from the caller's object.
TEST_F(SentPluList, UpdatePLU)
{
    const TMoneyPLU stored = MakePlu("X", 10);
    using Edit = void (*)(TMoneyPLU &);
    // Captureless lambdas convert to the function pointer type; each entry changes exactly one of
    // the nine non-code fields, or none.
    const std::vector<std::pair<const char *, Edit>> edits = {
        {"nothing", [](TMoneyPLU &) {}},
        {"CardNumber", [](TMoneyPLU &p) { ++p.CardNumber; }},
        {"StockNumber", [](TMoneyPLU &p) { ++p.StockNumber; }},
        {"Price", [](TMoneyPLU &p) { ++p.Price; }},
        {"VatRate", [](TMoneyPLU &p) { p.VatRate = 12; }},
        {"UKod", [](TMoneyPLU &p) { p.UKod += "x"; }},
        {"Unit", [](TMoneyPLU &p) { p.Unit = "kg"; }},
        {"GoodsName", [](TMoneyPLU &p) { p.GoodsName += "x"; }},
        {"ShortName", [](TMoneyPLU &p) { p.ShortName = "s"; }},
        {"DobZar", [](TMoneyPLU &p) { p.DobZar += 1; }},
    };
    for (const auto &[name, edit] : edits) {
        SCOPED_TRACE(name);
        TMoneyPLUList list;
        list.Add(MakePlu("A", 1));
        list.Add(stored);
        TMoneyPLU update = stored;
        update.SaleCode = "x"; // found in other case; the stored code stays
        edit(update);
        // Starting from true proves that UpdatePLU writes false when nothing differs.
        bool changed = true;
        list.UpdatePLU(update, &changed);
        EXPECT_EQ(changed, std::string(name) != "nothing");
        ASSERT_EQ(list.Count(), 2);
        // The stored item takes every field of the update but keeps its own code "X".
        TMoneyPLU expected = update;
        expected.SaleCode = "X";
        EXPECT_EQ(list.Item(1), expected);
    }

    TMoneyPLUList list;
    TMoneyPLU fresh = MakePlu("NEW", 3);
    // Starting from false proves that adding a new code reports a change.
    bool changed = false;
    list.UpdatePLU(fresh, &changed);
    EXPECT_TRUE(changed);
    fresh.Price = 1; // the list holds its own copy
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), MakePlu("NEW", 3));
}

// Codes compare without letter case (Czech letters too); with two entries of a code the
// first wins for FindPLU, UpdatePLU and Merge.
TEST_F(SentPluList, FindAndMergeKeepFirstMatch)
{
    TMoneyPLUList list;
    list.Add(MakePlu(Cp("čaj"), 1));
    list.Add(MakePlu("Abc", 2));
    // Both Abc and ABC stay, as separate entries.
    list.Add(MakePlu("ABC", 3)); // Add refuses no duplicate
    ASSERT_NE(list.FindPLU(Cp("ČAJ")), nullptr);
    EXPECT_EQ(list.FindPLU(Cp("ČAJ"))->CardNumber, 1);
    EXPECT_EQ(list.FindPLU("abc")->CardNumber, 2);
    EXPECT_EQ(list.FindPLU("abd"), nullptr);

    TMoneyPLUList other;
    other.Add(MakePlu("aBC", 7));
    other.Add(MakePlu("Z", 8));
    other.Add(MakePlu("z", 9)); // a second entry of a code added by Merge overwrites the first
    // "aBC" updates the first match, Abc at index 1. "Z" is appended as index 3, and "z" then
    // updates it to card 9 while the stored code stays "Z". That makes 4 entries.
    list.Merge(other);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1).SaleCode, "Abc");
    EXPECT_EQ(list.Item(1).CardNumber, 7);
    EXPECT_EQ(list.Item(2).CardNumber, 3); // the later duplicate is untouched
    EXPECT_EQ(list.Item(3).SaleCode, "Z");
    EXPECT_EQ(list.Item(3).CardNumber, 9);
    EXPECT_EQ(other.Count(), 3); // the other list keeps its entries

    list.Clear();
    // After Clear the index no longer finds the removed codes.
    EXPECT_EQ(list.FindPLU("abc"), nullptr);
}

// The index against the plain reading of the rules: a search from the top comparing
// upper-cased codes. Thousands of codes from a few letters (Czech ones in both cases) give
// duplicates, collisions and every growth of the index; a load rebuilds it from the file.
TEST_F(SentPluList, IndexAgreesWithASearchFromTheTop)
{
    // Ten symbols, including Czech letters in both cases, so that codes made from them collide
    // often.
    const std::vector<std::string> letters = {"a", "A", "b", "B", "1", Cp("č"), Cp("Č"), Cp("ž"), Cp("Ž"), "-"};
    // A fixed seed makes the sequence of codes, and any failure, repeatable.
    std::mt19937 random(48);
    auto code = [&] {
        std::string text;
        // Lengths run from 0 to 4, so empty codes also occur.
        const int length = static_cast<int>(random() % 5);
        for (int i = 0; i < length; ++i)
            text += letters[random() % letters.size()];
        return text;
    };
    std::vector<TMoneyPLU> model; // what the list must hold, searched from the top
    auto firstOf = [&](const std::string &key) -> const TMoneyPLU * {
        for (const TMoneyPLU &plu : model)
            if (UpperCaseCz(plu.SaleCode) == UpperCaseCz(key))
                return &plu;
        return nullptr;
    };
    TMoneyPLUList list;
    // One code in three goes through Add, which allows duplicates; the others go through
    // UpdatePLU, which the model mirrors by copying fields into the first match from the top or
    // appending when none matches.
    for (int i = 0; i < 6000; ++i) {
        TMoneyPLU plu = MakePlu(code(), i);
        if (i % 3 == 0) {
            list.Add(plu);
            model.push_back(plu);
        } else {
            bool changed = false;
            list.UpdatePLU(plu, &changed);
            if (const TMoneyPLU *first = firstOf(plu.SaleCode))
                const_cast<TMoneyPLU *>(first)->CopyFields(plu);
            else
                model.push_back(plu);
        }
    }
    // Same count and same order as the model, item by item.
    ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
    for (int i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list.Item(i), model[static_cast<size_t>(i)]) << i;

    const std::string path = Path("P09PLU.bin");
    list.SaveToFile(path);
    TMoneyPLUList loaded;
    // The loaded list builds its index from the file, and is searched alongside the original.
    loaded.LoadFromFile(path);
    ASSERT_EQ(loaded.Count(), list.Count());
    for (int i = 0; i < 3000; ++i) {
        // Every tenth key gets an "x", a letter not among the symbols in either case, so those
        // keys are always absent from the list.
        const std::string key = code() + (i % 10 == 0 ? "x" : "");
        SCOPED_TRACE(key);
        const TMoneyPLU *expected = firstOf(key);
        for (const TMoneyPLUList *searched : {&list, &loaded}) {
            const TMoneyPLU *found = searched->FindPLU(key);
            ASSERT_EQ(found == nullptr, expected == nullptr);
            if (found) {
                // Comparing positions proves the very first match was found, not just an equal
                // entry.
                EXPECT_EQ(found - &searched->Item(0), expected - model.data());
            }
        }
    }
}

// Integer lines convert as the class library's StrToInt does with plain decimal text.
TEST_F(SentPluList, IntegerLines)
{
    // Accepted: a sign, leading zeros, and the int32 bounds. Rejected: out-of-range values, empty
    // text, a lone sign, spaces, an exponent and hex.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
        {"0", 0},
        {"-0", 0},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"000000000002147483647", 2147483647},
        {"-00012", -12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"18446744073709551617", std::nullopt}, // 2^64 + 1: must not wrap to 1
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> lines = {"MONEYPLUFILE"};
        std::vector<std::string> plu = PluLines(MakePlu("A", 1));
        // Only the price line of an otherwise valid single-PLU file is replaced.
        plu[3] = text;
        lines.insert(lines.end(), plu.begin(), plu.end());
        lines.push_back("LASTPLU");
        const std::string path = Path("P02PLU.bin");
        WriteSentLines(path, lines);
        TMoneyPLUList list;
        if (value) {
            ASSERT_NO_THROW(list.LoadFromFile(path));
            ASSERT_EQ(list.Count(), 1);
            EXPECT_EQ(list.Item(0).Price, *value);
        } else {
            EXPECT_THROW(list.LoadFromFile(path), EConvertError);
            // With A as the only PLU, a failed conversion leaves the list empty.
            EXPECT_EQ(list.Count(), 0);
        }
    }
}

TEST(SentPluFileName, PadsTheRegisterNumber)
{
    TMoneyPokladna entry;
    entry.Export = platform::Path("/data/money");
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {3, "/data/money/P03PLU.bin"}, {7, "/data/money/P07PLU.bin"}, {123, "/data/money/P123PLU.bin"}};
    for (const auto &[number, name] : cases) {
        entry.Number = number;
        EXPECT_EQ(SentPluFileName(entry), name);
    }
    // A trailing slash on Export doesn't add a second separator.
    entry.Export = platform::Path("/data/money/");
    entry.Number = 12;
    EXPECT_EQ(SentPluFileName(entry), "/data/money/P12PLU.bin");
}

namespace {

// Lowers the limit of the size of written files, as a full disk would stop a write.
class FileSizeLimit {
public:
    // Ignores SIGXFSZ first, so a write past the limit fails with an error instead of ending the
    // process, then lowers only the soft limit. The destructor restores the limit and then the
    // signal handler, in the reverse order.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_old{};
    void (*m_signal)(int);
};

// Returns an empty array when the file cannot be opened.
QByteArray SentFileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The file is the only record of what a register holds: a save that cannot finish (a full
// disk) leaves the previous file byte for byte.
TEST_F(SentPluList, FailedSaveKeepsThePreviousFile)
{
    const std::string path = Path("P05PLU.bin");
    TMoneyPLUList list;
    for (int i = 0; i < 20; ++i)
        list.Add(MakePlu("OLD" + std::to_string(i), i));
    list.SaveToFile(path);
    const QByteArray before = SentFileBytes(path);
    ASSERT_GT(before.size(), 0);

    // With 2000 more PLUs the new file needs far more than the old size plus 100 bytes, so the
    // save hits the limit.
    for (int i = 0; i < 2000; ++i)
        list.Add(MakePlu("NEW" + std::to_string(i), i));
    {
        // The limit lives only in this block, so it is lifted again before the file is compared.
        FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
        EXPECT_THROW(list.SaveToFile(path), EDataStreamWriteError);
    }
    // The old contents must come back unchanged, byte for byte.
    EXPECT_EQ(SentFileBytes(path), before);
    // A single file in the folder means the failed save left no other file behind.
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.path().toStdString())).entryList(QDir::Files).size(), 1)
        << "no temporary file is left behind";
}
