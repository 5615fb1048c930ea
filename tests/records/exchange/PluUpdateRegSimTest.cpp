// The PLU update after a closure against the simulated register over TCP: what reaches the
// register (file 3 in update mode, then 25 and 65), the sent list and the goods tables after a
// good send, a second run with nothing to send, a refused send and the first update of all.

#include "records/exchange/PluUpdateAfterClosure.h"

#include "link/ModemSession.h"
#include "link/RegSim.h"
#include "link/SilentTransfer.h"
#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "records/RegSimModel.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/GoodsTables.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace transfer_test;

namespace {

// The program's side: log lines, progress calls, the flag and the main window's list.
class Host : public IPluUpdateHost {
public:
    void Log(const std::string &tag, const std::string &text) override { Lines.push_back(tag + " " + text); }
    void Progress(const std::string &caption, int, int max) override
    {
        if (max >= 0 && !caption.empty())
            Captions.push_back(caption);
        if (max < 0)
            ++ProgressEnds;
    }
    void SortPluFile(TSoubor &file) override
    {
        ++Sorts;
        const int key = file.KeyColumn;
        std::stable_sort(file.Rows().begin(), file.Rows().end(), [key](const auto &a, const auto &b) {
            return std::stoll(a->GetCell(key)) < std::stoll(b->GetCell(key));
        });
    }
    void SetCommBusy(bool busy) override
    {
        Busy = busy;
        if (busy)
            ++BusyHolds;
    }
    TMoneyPLUList *SentPlu() override { return &List; }

    bool Logged(const std::string &line) const { return std::find(Lines.begin(), Lines.end(), line) != Lines.end(); }

    std::vector<std::string> Lines;
    std::vector<std::string> Captions;
    int ProgressEnds = 0;
    int Sorts = 0;
    bool Busy = false;
    int BusyHolds = 0;
    TMoneyPLUList List;
};

using goods_test::Goods;
using goods_test::WriteGoodsTables;

// Requests and the records that follow them, as "request <file byte>" and "record <hex>".
std::vector<std::string> ReceivedFrames(const std::string &dir)
{
    std::vector<std::string> frames;
    const std::string capture = testing_env::ReadFile(dir + "/capture.jsonl");
    static const std::regex frame(R"re("dir": "rx", "kind": "(request|record)", "hex": "([0-9A-F ]*)")re");
    for (auto it = std::sregex_iterator(capture.begin(), capture.end(), frame); it != std::sregex_iterator(); ++it) {
        const std::string hex = (*it)[2].str();
        if ((*it)[1].str() == "request")
            frames.push_back("request " + hex.substr(6, 2));
        else {
            // Without its blanks and its two check bytes.
            std::string bytes;
            for (char c : hex)
                if (c != ' ')
                    bytes += c;
            frames.push_back("record " + bytes.substr(0, bytes.size() - 4));
        }
    }
    return frames;
}

// A row of a file as the register gets it: the record image without its check bytes.
std::string RecordHex(TSoubor &file, const TRadek &row)
{
    const std::string image = file.Interpreter->RowToRecord(row);
    return BytesToHex(image.substr(0, image.size() - 2));
}

class PluUpdateOverTcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_set = NewSet(kModel);
        m_program = testing_env::ProgramDir() + "plu-update/";
        QDir(QString::fromStdString(m_program)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_program + "Export")));
        m_entry.Number = 7;
        m_entry.Name = "Bar";
        m_entry.Type = kModel;
        m_entry.Export = platform::Path(m_program + "Export");
        m_entry.LongNames = true;
        m_entry.StockActualPLU = true;
        m_transfer.SetClock(&m_clock);
    }

    // Starts a register; faults as a fault script's entries.
    void StartRegister(const std::string &name, const std::string &faults = {})
    {
        m_dir = MakeDataDir("plu-update-" + name);
        WriteModels(m_dir + "/models.json", *m_set, 11, 12);
        std::vector<std::string> args = {"--model", kModel, "--models", m_dir + "/models.json", "--capture",
                                         m_dir + "/capture.jsonl"};
        if (!faults.empty()) {
            testing_env::WriteFile(m_dir + "/faults.json", "{\"faults\": [" + faults + "]}");
            args.insert(args.end(), {"--faults", m_dir + "/faults.json"});
        }
        m_sim = std::make_unique<RegSim>(m_dir, args);
        ASSERT_TRUE(m_sim->Ready()) << m_sim->StartError();
        m_settings = TNastaveni{};
        m_settings.TCPIP = true;
        m_settings.TCPIPAddr = "127.0.0.1";
        m_settings.TCPIPPort = m_sim->Port();
        m_settings.TimeOut[PortKindRegister] = 300;
    }

    std::string ExportPath(const char *name) const { return m_entry.Export.Native() + "/" + name; }
    bool ExportHas(const char *name) const { return QFileInfo::exists(QString::fromStdString(ExportPath(name))); }

    void WriteGoods(const std::vector<Goods> &goods) { WriteGoodsTables(m_entry.Export.Native(), goods); }

    void Run()
    {
        m_host.Lines.clear();
        UpdatePLUAfterAutoClosure(m_entry, m_settings, *m_set, m_transfer, m_host);
    }

    // Stops the register and gives what it received.
    std::vector<std::string> StopAndFrames()
    {
        EXPECT_EQ(m_sim->Stop(), 0);
        return ReceivedFrames(m_dir);
    }

    std::string m_program;
    std::string m_dir;
    std::unique_ptr<TSoubory> m_set;
    TMoneyPokladna m_entry;
    TNastaveni m_settings;
    SkippingClock m_clock;
    ModemSession m_modem;
    SilentTransfer m_transfer{m_modem};
    Host m_host;
    std::unique_ptr<RegSim> m_sim;
};

const std::vector<Goods> kRegSimGoods = {
    {"300", "Chleba", 32.5, 12},
    {"100", "Rohlik", 3.5, 120},
    {"200", "Houska s makem a solí dlouhá", 4.2, 2.5},
};

TEST_F(PluUpdateOverTcp, FirstUpdateSendsTheThreeFilesAndKeepsWhatWasSent)
{
    StartRegister("first");
    WriteGoods(kRegSimGoods);
    Run();

    // Bootstrap: no sent-PLU file yet; the first good send makes it.
    const std::string sentPath = SentPluFileName(m_entry);
    EXPECT_TRUE(m_host.Logged(Cp("    Soubor s posledně odeslanými PLU (") + sentPath +
                              Cp(") zatím neexistuje, vytvoří se po odeslání PLU do pokladny.")))
        << ::testing::PrintToString(m_host.Lines);
    EXPECT_TRUE(m_host.Logged(Cp("    Seznam PLU na pokladně \"Bar\" včetně stavu skladu byl úspěšně aktualizován")))
        << ::testing::PrintToString(m_host.Lines);
    EXPECT_EQ(m_host.Sorts, 1);
    EXPECT_EQ(m_host.BusyHolds, 1);
    EXPECT_FALSE(m_host.Busy);
    EXPECT_EQ(m_host.Captions, std::vector<std::string>{Cp("Načítá se seznam PLU...")});
    EXPECT_GE(m_host.ProgressEnds, 1);

    TSoubor &plu = *m_set->GetSoubor(3);
    TSoubor &second = *m_set->GetSoubor(25);
    TSoubor &stock = *m_set->GetSoubor(65);
    ASSERT_EQ(plu.RowCount(), 3);
    EXPECT_EQ(second.RowCount(), 1);
    EXPECT_EQ(stock.RowCount(), 3);
    // File 3 went sorted by its key column.
    for (int r = 1; r < plu.RowCount(); ++r)
        EXPECT_LT(std::stoll(plu.Row(r - 1).GetCell(plu.KeyColumn)), std::stoll(plu.Row(r).GetCell(plu.KeyColumn)));

    std::vector<std::string> expected;
    expected.push_back("request 03"); // the PLU file in update mode, not 61h
    for (int r = 0; r < plu.RowCount(); ++r)
        expected.push_back("record " + RecordHex(plu, plu.Row(r)));
    expected.push_back("request 25");
    expected.push_back("record " + RecordHex(second, second.Row(0)));
    expected.push_back("request 65");
    for (int r = 0; r < stock.RowCount(); ++r)
        expected.push_back("record " + RecordHex(stock, stock.Row(r)));
    std::vector<std::string> frames = StopAndFrames();
    // The enquiry before each file is no part of the files.
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [](const std::string &f) { return f.rfind("request ", 0) == 0 && f != "request 03" &&
                                                                  f != "request 25" && f != "request 65"; }),
                 frames.end());
    EXPECT_EQ(frames, expected);

    // The list is saved and is the main window's; the goods tables are gone.
    TMoneyPLUList saved;
    saved.LoadFromFile(sentPath);
    EXPECT_EQ(saved.Count(), 3);
    EXPECT_EQ(m_host.List.Count(), 3);
    ASSERT_NE(saved.FindPLU("200"), nullptr);
    EXPECT_EQ(saved.FindPLU("200")->Price, 420);
    for (const char *name : {"IZBOZI.DBF", "IVYRCIS.DBF", "ISKLADY.DBF"})
        EXPECT_FALSE(ExportHas(name)) << name;
}

TEST_F(PluUpdateOverTcp, NothingChangedSendsNothingAndAChangeSendsOnlyThatPlu)
{
    StartRegister("again");
    WriteGoods(kRegSimGoods);
    Run();
    ASSERT_FALSE(ExportHas("IZBOZI.DBF"));
    const std::string sentPath = SentPluFileName(m_entry);
    const std::string before = testing_env::ReadFile(sentPath);
    const size_t framesAfterFirst = ReceivedFrames(m_dir).size();

    WriteGoods(kRegSimGoods);
    Run();
    EXPECT_TRUE(m_host.Logged(Cp("    Není třeba aktualizovat žádné PLU v pokladně.")))
        << ::testing::PrintToString(m_host.Lines);
    EXPECT_EQ(m_host.BusyHolds, 1);
    EXPECT_FALSE(ExportHas("IZBOZI.DBF"));
    EXPECT_EQ(testing_env::ReadFile(sentPath), before);
    EXPECT_EQ(m_host.List.Count(), 3);

    // One price changes: file 3 holds that PLU alone.
    std::vector<Goods> changed = kRegSimGoods;
    changed[1].price = 3.9;
    WriteGoods(changed);
    Run();
    EXPECT_EQ(m_host.BusyHolds, 2);
    const TSoubor &plu = *m_set->GetSoubor(3);
    ASSERT_EQ(plu.RowCount(), 1);
    EXPECT_EQ(plu.Row(0).GetCell(1), "100");
    EXPECT_EQ(m_host.List.FindPLU("100")->Price, 390);
    const std::vector<std::string> frames = StopAndFrames();
    EXPECT_GT(frames.size(), framesAfterFirst);
    // Nothing went between the first run and the changed one but the second send.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "request 03"), 2);
}

TEST_F(PluUpdateOverTcp, ARefusedSendKeepsTheTablesAndTheOldList)
{
    StartRegister("refused", R"({"direction": "send", "file": 3, "record": 1, "kind": "status", "status": "service_error", "times": -1})");
    // An earlier update left a list of one PLU.
    {
        TMoneyPLUList old;
        TMoneyPLU one;
        one.SaleCode = "100";
        one.Price = 350;
        bool changed = false;
        old.UpdatePLU(one, &changed);
        old.SaveToFile(SentPluFileName(m_entry));
    }
    const std::string before = testing_env::ReadFile(SentPluFileName(m_entry));
    WriteGoods(kRegSimGoods);
    Run();
    const bool refusedLogged = std::any_of(m_host.Lines.begin(), m_host.Lines.end(), [](const std::string &l) {
        return l.rfind(Cp("!!! Při aktualizaci seznamu PLU na pokladně \"Bar\" došlo k chybě: #"), 0) == 0;
    });
    EXPECT_TRUE(refusedLogged) << ::testing::PrintToString(m_host.Lines);
    EXPECT_FALSE(m_host.Busy);
    for (const char *name : {"IZBOZI.DBF", "IVYRCIS.DBF", "ISKLADY.DBF"})
        EXPECT_TRUE(ExportHas(name)) << name;
    EXPECT_EQ(testing_env::ReadFile(SentPluFileName(m_entry)), before);
    // The main window's list is the one the file holds.
    EXPECT_EQ(m_host.List.Count(), 1);
    ASSERT_NE(m_host.List.FindPLU("100"), nullptr);
    EXPECT_EQ(m_host.List.FindPLU("100")->Price, 350);
    StopAndFrames();
}

TEST_F(PluUpdateOverTcp, NoGoodsListTouchesNothing)
{
    StartRegister("nogoods");
    Run();
    // Neither the sent-PLU list nor the goods list is there: the list, looked for first, is named.
    ASSERT_EQ(m_host.Lines.size(), 1u);
    EXPECT_EQ(
        m_host.Lines[0],
        Cp("    Po automatické uzávěrce nebyla spuštěna aktualizace PLU v pokladně, protože nebyl nalezen "
           "soubor s posledně odeslanými PLU (") +
            SentPluFileName(m_entry) + ")");
    EXPECT_EQ(m_host.BusyHolds, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(SentPluFileName(m_entry))));
    EXPECT_TRUE(StopAndFrames().empty());
}

} // namespace
