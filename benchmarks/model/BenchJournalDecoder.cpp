// Decoding throughput of the journal decoder with names on, over a journal of 100000 mixed
// records shaped like a shop's day: receipts of PLU and department sales with discounts, VAT,
// totals and payments, sign-ons, reports and report lines.
#include "model/journal/JournalRecordLine.h"
#include "model/text/LangStrings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

class BenchNames : public IJournalNames {
public:
    BenchNames()
    {
        char text[40];
        for (int i = 1; i <= 99; ++i) {
            std::snprintf(text, sizeof text, "DEPARTMENT NO %02d", i);
            m_rows[JournalNameFile::Departments].push_back(text);
            std::snprintf(text, sizeof text, "CLERK NUMBER %02d", i);
            m_rows[JournalNameFile::Clerks].push_back(text);
        }
        for (int i = 1; i <= 30; ++i) {
            std::snprintf(text, sizeof text, "TENDER %02d", i);
            m_rows[JournalNameFile::Tenders].push_back(text);
        }
        m_rows[JournalNameFile::Currencies] = {"EURO", "US DOLLAR", "POUND", "ZLOTY"};
        for (int i = 1; i <= 50; ++i) {
            std::snprintf(text, sizeof text, "LINK PLU %02d", i);
            m_rows[JournalNameFile::LinkPlu].push_back(text);
        }
        m_rows[JournalNameFile::VatRates] = {"2100", "1500", "1000", "0000"};
        // A PLU file of 30000 rows, a long name for every tenth.
        for (std::int64_t plu = 1; plu <= 30000; ++plu) {
            std::snprintf(text, sizeof text, "PLU ITEM %05lld", static_cast<long long>(plu));
            m_plu[plu] = text;
            if (plu % 10 == 0)
                m_longNames[plu] = std::string(text) + " LONG";
        }
    }

    bool RowName(JournalNameFile file, int number, std::string &name) const override
    {
        const auto &list = m_rows.at(file);
        if (number < 1 || number > static_cast<int>(list.size()))
            return false;
        name = list[static_cast<size_t>(number - 1)];
        return true;
    }
    bool PluName(std::int64_t plu, std::string &name) const override { return Find(m_plu, plu, name); }
    bool LongPluName(std::int64_t plu, std::string &name) const override
    {
        return Find(m_longNames, plu, name);
    }
    bool DescriptiveText(int index, std::string &text, std::string &kind) const override
    {
        if (index < 0 || index >= 50)
            return false;
        text = "REPORT TEXT";
        kind = index % 2 ? "O" : "";
        return true;
    }
    const std::string &ModelName() const override { return m_model; }

private:
    static bool Find(const std::unordered_map<std::int64_t, std::string> &table, std::int64_t plu,
                     std::string &name)
    {
        const auto it = table.find(plu);
        if (it == table.end())
            return false;
        name = it->second;
        return true;
    }

    std::map<JournalNameFile, std::vector<std::string>> m_rows;
    std::unordered_map<std::int64_t, std::string> m_plu;
    std::unordered_map<std::int64_t, std::string> m_longNames;
    std::string m_model = "KX-620/622";
};

// Full string tables of four languages (the built-in tables hold about this many), with the
// journal's Czech labels in place.
void InstallStringTable()
{
    auto table = std::make_shared<TsvStringTable>();
    for (int base : {12000, 27000, 39000, 51000})
        for (int id = 1; id <= 1300; ++id)
            table->Set(base + id, "TEXT " + std::to_string(id));
    table->AddTsv(
        "283\tT ON\n284\tT OFF\n285\tPRODEJ\n286\tÚČET#\n287\tR\n288\tX\n289\tZ\n290\tKÚ\n291\tVKLAD\n"
        "292\tVÝBĚR\n294\tZR\n295\tST\n296\tVR\n297\tZS\n298\tSTORNO ÚČET\n299\tM-SOUČET\n"
        "300\t(-)/(+)\n301\tPLU\n302\tLink PLU\n303\t-%/+%\n304\tDPH\n305\tPLATBA\n306\tNAZPĚT\n"
        "307\tMĚNA\n308\tCELKEM\n525\tDOKLAD\n526\tPŘIHLÁŠEN\n527\tODHLÁŠEN\n626\tZDARMA\n"
        "887\tSUMA\n1033\tZA\n1039\tPOJIŠŤOVNA:\n1040\tRČ:\n",
        12000);
    SetStringTable(table);
}

class Random {
public:
    unsigned Next(unsigned bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(m_state >> 33) % bound;
    }

private:
    unsigned long long m_state = 20240315;
};

std::string Digits(unsigned long long value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(width) - std::min(text.size(), static_cast<size_t>(width)), '0') +
           text;
}

std::vector<std::string> MakeJournal(size_t count)
{
    const std::string date = "240315050930";
    Random rnd;
    std::vector<std::string> journal;
    unsigned receipt = 1;
    while (journal.size() < count) {
        const std::string clerk = Digits(1 + rnd.Next(20), 2);
        journal.push_back("40" + clerk + "0000" + Digits(receipt++, 8));
        const unsigned items = 2 + rnd.Next(8);
        for (unsigned i = 0; i < items; ++i) {
            const std::string amount = (rnd.Next(20) ? "00" : "80") + Digits(rnd.Next(500000), 10) + "00";
            const std::string vat = Digits(1 + rnd.Next(3), 2);
            switch (rnd.Next(10)) {
            case 0:
                journal.push_back("01" + amount + Digits(1 + rnd.Next(99), 2) + vat);
                break;
            case 1:
                journal.push_back("09" + amount + std::string(14, '0') + "0A000000" + vat);
                break;
            case 2:
                journal.push_back("0C" + amount + "00010000" + "000000");
                break;
            default:
                journal.push_back("05" + amount + Digits(1000 * (1 + rnd.Next(5)), 8) +
                                  Digits(1 + rnd.Next(35000), 14) + vat);
                break;
            }
        }
        // Amount fields: sign pair, 10 integer digits, 2 decimals.
        const std::string total = "00" + Digits(123400, 12);
        journal.push_back("25" + total);
        journal.push_back("10" + total + "00" + Digits(21410, 12) + "01");
        journal.push_back("20" + total + (rnd.Next(5) ? std::string(14, '0') : "02117801011234"));
        journal.push_back("21" + ("00" + Digits(150000, 12)) + Digits(1 + rnd.Next(3), 2) +
                          std::string(16, '0'));
        journal.push_back("22" + ("00" + Digits(26600, 12)));
        journal.push_back("80" + date + "01" + clerk + "00004000");
        switch (rnd.Next(12)) {
        case 0:
            journal.push_back("30" + date + clerk);
            break;
        case 1:
            journal.push_back("42" + Digits(rnd.Next(99), 2) + "FFFF" + std::string(14, '0') + date +
                              "000042");
            break;
        case 2:
            for (unsigned line = 0; line < 6; ++line)
                journal.push_back("2C" + Digits(line % 4, 2) + "0102" + Digits(rnd.Next(900000), 12) + "00");
            break;
        default:
            break;
        }
    }
    journal.resize(count);
    return journal;
}

void DecodeJournalWithNames(benchmark::State &state)
{
    InstallStringTable();
    Language language(12000);
    const Language::Use inLanguage(language);
    const BenchNames names;
    const std::vector<std::string> journal = MakeJournal(100000);
    const JournalRecordLine decoder(&names);
    JournalLines lines;
    // The journal must decode as real lines, not as error lines.
    int failed = 0;
    for (const std::string &record : journal) {
        decoder.Decode(record, true, lines);
        failed += lines.main.rfind("ERROR", 0) == 0 || lines.main.rfind("???", 0) == 0;
    }
    state.counters["failed_records"] = failed;
    for (auto _ : state) {
        for (const std::string &record : journal) {
            decoder.Decode(record, true, lines);
            benchmark::DoNotOptimize(lines.main.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(journal.size()));
}

// The same with fresh lines for every record, as a caller that keeps each record's lines would.
void DecodeJournalWithNamesNewLines(benchmark::State &state)
{
    InstallStringTable();
    Language language(12000);
    const Language::Use inLanguage(language);
    const BenchNames names;
    const std::vector<std::string> journal = MakeJournal(100000);
    const JournalRecordLine decoder(&names);
    for (auto _ : state) {
        for (const std::string &record : journal) {
            JournalLines lines = decoder.Decode(record, true);
            benchmark::DoNotOptimize(lines.main.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(journal.size()));
}

} // namespace

BENCHMARK(DecodeJournalWithNames)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeJournalWithNamesNewLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
