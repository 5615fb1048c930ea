// The PLU update after a closure: goods list in, changed PLU out, the sent list kept only when
// the register took the rows, and the goods tables kept for another try when it did not.

#include "records/exchange/PluUpdater.h"

#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "platform/StaleTemporaries.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/GoodsTables.h"
#include "support/Cp1250Text.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

using goods_test::Goods;
using goods_test::WriteGoodsTables;

class PluUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Export")));
        for (int c = 0; c < 15; ++c)
            m_plu.AddColumn(TSloupec::TypeText, 20);
        for (int c = 0; c < 3; ++c)
            m_second.AddColumn(TSloupec::TypeText, 20);
        for (int c = 0; c < 4; ++c)
            m_stock.AddColumn(TSloupec::TypeText, 20);
        m_request.ExportFolder = platform::Path(m_dir.filePath(QStringLiteral("Export")).toStdString());
        m_request.SentPluPath = m_dir.filePath(QStringLiteral("Export/P07PLU.bin")).toStdString();
        m_request.RegisterName = "Bar";
        m_request.Options = {0, true, false};
        m_request.StockActualPLU = true;
        m_request.PluFile = &m_plu;
        m_request.SecondNameFile = &m_second;
        m_request.StockFile = &m_stock;
        m_request.SentPlu = &m_sentList;
    }

    QString Export(const char *name) const { return m_dir.filePath(QStringLiteral("Export/") + QString::fromUtf8(name)); }

    void WriteGoods(const std::vector<Goods> &goods)
    {
        WriteGoodsTables(m_dir.filePath(QStringLiteral("Export")).toStdString(), goods);
    }

    // Runs the update; the register takes the rows when accept is set.
    void Run(bool accept)
    {
        m_log.clear();
        m_sent.clear();
        PluUpdater updater([this](const std::string &tag, const std::string &text) { m_log.push_back(tag + " " + text); },
                           [this, accept](const std::vector<TSoubor *> &files, std::string *lastError) {
                               KeepSent(files);
                               if (!accept)
                                   *lastError = "#12:refused";
                               return accept;
                           });
        updater.Run(m_request);
    }

    void KeepSent(const std::vector<TSoubor *> &files)
    {
        for (TSoubor *f : files) {
            std::vector<std::string> rows;
            for (int r = 0; r < f->RowCount(); ++r)
                rows.push_back(f->Row(r).GetText());
            m_sent.push_back(rows);
        }
    }

    QByteArray SentListFile() const
    {
        QFile f(QString::fromStdString(m_request.SentPluPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList ExportFiles() const { return QDir(m_dir.filePath(QStringLiteral("Export"))).entryList(QDir::Files); }
    // The same with each table an update has taken under a work name shown under its own name.
    QStringList ExportFilesByName() const
    {
        QStringList files;
        for (const QString &file : ExportFiles()) {
            long pid = 0;
            std::string name;
            files.push_back(platform::StaleTemporaries::IsClaimed(file.toStdString(), &pid, &name)
                                ? QString::fromStdString(name)
                                : file);
        }
        files.sort();
        return files;
    }

    QTemporaryDir m_dir;
    TSoubor m_plu, m_second, m_stock;
    TMoneyPLUList m_sentList;
    PluUpdateRequest m_request;
    std::vector<std::string> m_log;
    std::vector<std::vector<std::string>> m_sent; // rows of each file sent
};

const std::vector<Goods> kGoods = {
    {"8590001", "Rohlik", 3.5, 120},
    {"12345678901234", "Too long", 1, 0},
    {"", "No code", 1, 0},
    {"42", "Name of 25 characters abc", 24.2, 2.5},
};

} // namespace

TEST_F(PluUpdaterTest, FirstSendThenNothingToDo)
{
    WriteGoods(kGoods);
    Run(true);
    const std::string goods = Export("IZBOZI.DBF").toStdString();
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         Cp("    Spouští se automatická aktualizace PLU v pokladně po automatické uzávěrce"),
                         Cp("    Soubor s posledně odeslanými PLU (") + m_request.SentPluPath +
                             Cp(") zatím neexistuje, vytvoří se po odeslání PLU do pokladny."),
                         Cp("    Načítání seznamu PLU ze souboru \"") + goods + "\"",
                         "    Aktualizace PLU: 8590001 \"Rohlik\"",
                         Cp("!!! Prodejní kód \"12345678901234\" zboží \"Too long\" je delší než 13 znaků."),
                         "    Aktualizace PLU: 42 \"Name of 25 characters abc\"",
                         Cp("    Seznam PLU na pokladně \"Bar\" včetně stavu skladu byl úspěšně aktualizován"),
                     }));
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{"1|8590001|Rohlik|350|0|1|0|1|0|0|0|0|0|0|00|",
                                                   "2|42|Name of 25 charact|2420|0|1|0|1|0|0|0|0|0|0|00|"}));
    EXPECT_EQ(m_sent[1], (std::vector<std::string>{"1|42|ers abc|"}));
    EXPECT_EQ(m_sent[2], (std::vector<std::string>{"1|8590001|120000|Rohlik|", "2|42|2500|Name of 25 charact|"}));
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});
    EXPECT_EQ(m_sentList.Count(), 2);
    TMoneyPLUList saved;
    saved.LoadFromFile(m_request.SentPluPath);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Item(1).Price, 2420);

    // The package exports the same goods again: nothing to send, even with stock rows.
    WriteGoods(kGoods);
    Run(true);
    EXPECT_TRUE(m_sent.empty());
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(), Cp("    Není třeba aktualizovat žádné PLU v pokladně."));
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});
}

TEST_F(PluUpdaterTest, RefusedSendKeepsTablesAndTheOldList)
{
    WriteGoods({{"8590001", "Rohlik", 3.5, 1}});
    Run(true);
    const QByteArray before = [&] {
        QFile f(QString::fromStdString(m_request.SentPluPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    WriteGoods({{"8590001", "Rohlik", 3.9, 1}}); // a new price
    Run(false);
    ASSERT_EQ(m_sent.size(), 2u);
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[m_log.size() - 2],
              Cp("!!! Při aktualizaci seznamu PLU na pokladně \"Bar\" došlo k chybě: #12:refused"));
    EXPECT_EQ(m_log.back(), Cp("    Tabulky zboží z MONEY zůstávají ve složce \"") + m_request.ExportFolder.Native() +
                                Cp("\" pro aktualizaci po příští uzávěrce."));
    EXPECT_EQ(ExportFiles(), (QStringList{QStringLiteral("ISKLADY.DBF"), QStringLiteral("IVYRCIS.DBF"),
                                          QStringLiteral("IZBOZI.DBF"), QStringLiteral("P07PLU.bin")}));
    QFile f(QString::fromStdString(m_request.SentPluPath));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(m_sentList.Item(0).Price, 350);

    Run(true); // the next closure sends the same change again
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{"1|8590001|Rohlik|390|0|1|0|1|0|0|0|0|0|0|00|"}));
    EXPECT_EQ(m_sentList.Item(0).Price, 390);
}

// The update with its send left to the event loop: nothing of what follows the send happens
// before the send has ended, and then it ends as the whole update does.
TEST_F(PluUpdaterTest, AStartedUpdateWaitsForItsSendAndThenEndsAsAWholeOne)
{
    struct Case {
        const char *what;
        bool goods;  // the goods list is there
        bool accept; // the register takes the rows
    };
    const std::vector<Case> cases = {
        {"taken", true, true},
        {"refused", true, false},
        {"no goods list", false, true},
    };
    for (const Case &c : cases) {
        const auto fresh = [&] {
            for (const QString &name : ExportFiles())
                QFile::remove(m_dir.filePath(QStringLiteral("Export/") + name));
            TMoneyPLUList().SaveToFile(m_request.SentPluPath);
            if (c.goods)
                WriteGoods(kGoods);
            m_sentList.Clear();
            m_log.clear();
            m_sent.clear();
        };
        fresh();
        Run(c.accept);
        const std::vector<std::string> wholeLog = m_log;
        const std::vector<std::vector<std::string>> wholeSent = m_sent;
        const QStringList wholeFiles = ExportFiles();
        const QByteArray wholeList = SentListFile();
        const int wholeCount = m_sentList.Count();

        fresh();
        const QStringList filesBefore = ExportFiles();
        const QByteArray listBefore = SentListFile();
        PluUpdater::SendDone held;
        int dones = 0;
        PluUpdater updater([this](const std::string &tag, const std::string &text) { m_log.push_back(tag + " " + text); },
                           {});
        updater.Start(
            m_request,
            [this, &held](const std::vector<TSoubor *> &files, PluUpdater::SendDone sent) {
                KeepSent(files);
                held = std::move(sent);
            },
            [&dones] { ++dones; });
        if (c.goods) {
            ASSERT_TRUE(held) << c.what;
            EXPECT_EQ(dones, 0) << c.what;
            const size_t linesAfterSend = c.accept ? 1 : 2; // the outcome; a refusal also keeps the tables
            EXPECT_EQ(m_log.size() + linesAfterSend, wholeLog.size()) << c.what;
            // Taken, neither deleted nor put back yet.
            EXPECT_EQ(ExportFilesByName(), filesBefore) << c.what;
            EXPECT_NE(ExportFiles(), filesBefore) << c.what;
            EXPECT_EQ(SentListFile(), listBefore) << c.what;
            held(c.accept, c.accept ? std::string() : std::string("#12:refused"));
        } else {
            EXPECT_FALSE(held) << c.what;
        }
        EXPECT_EQ(dones, 1) << c.what;
        EXPECT_EQ(m_log, wholeLog) << c.what;
        EXPECT_EQ(m_sent, wholeSent) << c.what;
        EXPECT_EQ(ExportFiles(), wholeFiles) << c.what;
        EXPECT_EQ(SentListFile(), wholeList) << c.what;
        EXPECT_EQ(m_sentList.Count(), wholeCount) << c.what;
    }
}

TEST_F(PluUpdaterTest, NoGoodsListNoUpdate)
{
    TMoneyPLUList().SaveToFile(m_request.SentPluPath);
    Run(true);
    EXPECT_EQ(m_log, (std::vector<std::string>{Cp("    Po automatické uzávěrce nebyla spuštěna aktualizace PLU v "
                                                  "pokladně, protože nebyl nalezen exportovaný soubor z MONEY (") +
                                               Export("IZBOZI.DBF").toStdString() + ")"}));
    EXPECT_TRUE(m_sent.empty());

    // A damaged goods table ends the update with its cause, and stays for a look.
    QFile f(Export("IZBOZI.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    Run(true);
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_TRUE(
        m_log[m_log.size() - 2].starts_with(Cp("!!! Seznam PLU \"") + Export("IZBOZI.DBF").toStdString()))
        << m_log[m_log.size() - 2];
    EXPECT_TRUE(m_log.back().starts_with(Cp("    Tabulky zboží z MONEY zůstávají"))) << m_log.back();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(QFile::exists(Export("IZBOZI.DBF")));
}

// The accounting package may name its tables in any letter case: they are read and removed all
// the same.
TEST_F(PluUpdaterTest, GoodsTablesInAnyLetterCase)
{
    WriteGoods(kGoods);
    for (const auto &[from, to] : {std::pair{"IZBOZI.DBF", "izbozi.dbf"}, std::pair{"IVYRCIS.DBF", "Ivyrcis.Dbf"},
                                   std::pair{"ISKLADY.DBF", "isklady.DBF"}})
        ASSERT_TRUE(QFile::rename(Export(from), Export(to)));
    Run(true);
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0].size(), 2u);
    EXPECT_NE(std::find(m_log.begin(), m_log.end(),
                        Cp("    Načítání seznamu PLU ze souboru \"") + Export("izbozi.dbf").toStdString() + "\""),
              m_log.end());
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});
}

namespace {

// A goods table of tests/records/data/izbozi as the export folder's IZBOZI.DBF, with the two
// tables that go with it.
void PutGoodsFixture(const QString &exportFolder, const char *fixture)
{
    const QString source = QString::fromStdString(testing_env::SourcePath("tests/records/data/izbozi/")) +
                           QString::fromUtf8(fixture);
    QFile::remove(exportFolder + QStringLiteral("/IZBOZI.DBF"));
    ASSERT_TRUE(QFile::copy(source, exportFolder + QStringLiteral("/IZBOZI.DBF"))) << fixture;
    for (const char *other : {"IVYRCIS.DBF", "ISKLADY.DBF"}) {
        QFile f(exportFolder + QStringLiteral("/") + QString::fromUtf8(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += platform::ToQ(line).toStdString() + "\n";
    return text;
}

bool Contains(const std::vector<std::string> &lines, const std::string &part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.find(part) != std::string::npos; });
}

} // namespace

// A goods table that cannot be read whole sends nothing, names the file and its fault, and
// stays with the other two tables for the next closure. A header claiming 2^31 - 1 records
// must not keep the update busy (it took hours), a cut table must not pass for a whole one.
TEST_F(PluUpdaterTest, DamagedGoodsTableIsRefusedAndKept)
{
    const struct {
        const char *fixture;
        const char *cause;
    } cases[] = {
        {"claims-2g-records.dbf", "claims 2147483647 records"},
        {"claims-1m-records.dbf", "claims 1000000 records"},
        {"cut-short.dbf", "claims 3 records"},
        {"wrong-record-length.dbf", "records of 70 bytes, its fields make 66"},
        {"header-length-beyond-file.dbf", "not a dBase table"},
        {"no-code-column.dbf", "BARKOD"},
    };
    const QString exportFolder = m_dir.filePath(QStringLiteral("Export"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        PutGoodsFixture(exportFolder, c.fixture);
        QElapsedTimer clock;
        clock.start();
        Run(true);
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(m_sent.empty());
        EXPECT_TRUE(m_plu.Rows().empty());
        const std::string goods = Export("IZBOZI.DBF").toStdString();
        EXPECT_TRUE(Contains(m_log, Cp("!!! Seznam PLU \"") + goods + Cp("\" nelze načíst: ")))
            << m_log.back();
        EXPECT_TRUE(Contains(m_log, c.cause)) << Joined(m_log);
        EXPECT_EQ(m_log.back(), Cp("    Tabulky zboží z MONEY zůstávají ve složce \"") +
                                    m_request.ExportFolder.Native() + Cp("\" pro aktualizaci po příští uzávěrce."));
        EXPECT_FALSE(Contains(m_log, Cp("úspěšně aktualizován")));
        EXPECT_FALSE(Contains(m_log, Cp("Není třeba aktualizovat")));
        EXPECT_EQ(ExportFiles(), (QStringList{QStringLiteral("ISKLADY.DBF"), QStringLiteral("IVYRCIS.DBF"),
                                              QStringLiteral("IZBOZI.DBF")}));
    }
}

// A price or quantity the register's columns cannot take refuses that goods row alone, with
// its code and name in the log; the other goods go and the tables are done with.
TEST_F(PluUpdaterTest, ValuesTheRegisterCannotTakeRefuseTheirRowOnly)
{
    // Register file 3's price as the models have it (4 BCD bytes), file 65's quantity a decimal.
    TSoubor plu, stock;
    for (int c = 0; c < 15; ++c)
        plu.AddColumn(c == 3 ? TSloupec::TypeBcd : TSloupec::TypeText, c == 3 ? 4 : 20);
    for (int c = 0; c < 4; ++c)
        stock.AddColumn(c == 2 ? TSloupec::TypeDecimal : TSloupec::TypeText, c == 2 ? 4 : 20);
    m_request.PluFile = &plu;
    m_request.StockFile = &stock;
    PutGoodsFixture(m_dir.filePath(QStringLiteral("Export")), "price-and-quantity-too-big.dbf");
    Run(true);
    EXPECT_TRUE(Contains(m_log, Cp("!!! Zboží \"Zlato\" s prodejním kódem \"11\" má cenu 21474837.00, kterou "
                                   "pokladna nepřijme; toto PLU se neodešle.")));
    EXPECT_TRUE(Contains(m_log, Cp("!!! Zboží \"Písek\" s prodejním kódem \"12\" má stav skladu "
                                   "99999999999999999, který pokladna nepřijme; toto PLU se neodešle.")))
        << Joined(m_log);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{Cp("1|8590001|Rohlík|350|0|1|0|1|0|0|0|0|0|0|00|"),
                                                   "2|42|Voda|1200|0|1|0|1|0|0|0|0|0|0|00|"}));
    EXPECT_EQ(m_sent[1], (std::vector<std::string>{Cp("1|8590001|120000|Rohlík|"), "2|42|2500|Voda|"}));
    EXPECT_EQ(m_sentList.Count(), 2);
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});

    // Without the register's column a price still has to fit the list's 32 bits.
    m_request.PluFile = &m_plu;
    m_request.StockFile = &m_stock;
    QFile::remove(QString::fromStdString(m_request.SentPluPath));
    PutGoodsFixture(m_dir.filePath(QStringLiteral("Export")), "price-and-quantity-too-big.dbf");
    Run(true);
    EXPECT_TRUE(Contains(m_log, Cp("!!! Zboží \"Zlato\" s prodejním kódem \"11\" má cenu 21474837.00")));
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0].size(), 2u);
}

// The tables go only once the sent-PLU file says what the register holds: a list that cannot
// be written keeps them, so the next closure sends the goods again.
TEST_F(PluUpdaterTest, UnwritableSentListKeepsTheTables)
{
    m_request.SentPluPath = m_dir.filePath(QStringLiteral("Export/gone/P07PLU.bin")).toStdString();
    WriteGoods(kGoods);
    Run(true);
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_TRUE(Contains(m_log, Cp("!!! Při uložení souboru \"") + m_request.SentPluPath));
    EXPECT_EQ(m_log.back(), Cp("    Tabulky zboží z MONEY zůstávají ve složce \"") + m_request.ExportFolder.Native() +
                                Cp("\" pro aktualizaci po příští uzávěrce."));
    EXPECT_EQ(ExportFiles(), (QStringList{QStringLiteral("ISKLADY.DBF"), QStringLiteral("IVYRCIS.DBF"),
                                          QStringLiteral("IZBOZI.DBF")}));
}

// With neither the sent-PLU file nor the goods list there, the log names the one looked for
// first: the sent-PLU file.
TEST_F(PluUpdaterTest, NoListAndNoGoodsNamesTheList)
{
    Run(true);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0],
              Cp("    Po automatické uzávěrce nebyla spuštěna aktualizace PLU v pokladně, protože nebyl "
                 "nalezen soubor s posledně odeslanými PLU (") +
                  m_request.SentPluPath + ")");
}

namespace {

// A goods list whose PCS0 cells hold the texts given, as the accounting package (or a hand)
// may have written them: one goods row per text, sale codes 1, 2, 3...
void WriteGoodsWithPriceTexts(const std::string &path, const std::vector<std::string> &prices)
{
    std::string error;
    auto t = DbfTable::Create(path,
                              {{"BARKOD", 'C', 20, 0}, {"NAZEV", 'C', 40, 0}, {"PCS0", 'N', 12, 2},
                               {"JEDNOTEK", 'N', 12, 3}},
                              0xC8, &error);
    ASSERT_TRUE(t) << error;
    for (size_t i = 0; i < prices.size(); ++i) {
        const int r = t->AppendRecord(&error);
        ASSERT_TRUE(t->SetText(r, 0, std::to_string(i + 1), &error)) << error;
        ASSERT_TRUE(t->SetText(r, 1, "Goods " + std::to_string(i + 1), &error)) << error;
        ASSERT_TRUE(t->SetText(r, 2, prices[i], &error)) << error;
        ASSERT_TRUE(t->SetText(r, 3, "1", &error)) << error;
    }
    ASSERT_TRUE(t->Close(&error)) << error;
}

} // namespace

// A goods list the accounting package exports while the update is sending is a new list: it
// keeps its name and goes to the register with the next update; only the list read and sent
// is deleted, with the two tables taken together with it.
TEST_F(PluUpdaterTest, AGoodsListArrivingDuringTheSendSurvives)
{
    std::vector<std::string> codes;
    for (int i = 1; i <= 30; ++i)
        codes.push_back(std::to_string(8590000 + i));
    std::vector<Goods> many;
    for (size_t i = 0; i < codes.size(); ++i)
        many.push_back({codes[i].c_str(), "Zbozi", 1.0 + static_cast<double>(i), 1});
    WriteGoods(many);
    const QString later = m_dir.filePath(QStringLiteral("later"));
    ASSERT_TRUE(QDir().mkdir(later));
    WriteGoodsTables(later.toStdString(), {{"999", "Novinka", 9.99, 3}});
    m_log.clear();
    PluUpdater updater([this](const std::string &tag, const std::string &text) { m_log.push_back(tag + " " + text); },
                       [this, &later](const std::vector<TSoubor *> &files, std::string *) {
                           KeepSent(files);
                           // Meanwhile the package exports anew, as it does: renamed into place.
                           for (const char *name : {"IZBOZI.DBF", "IVYRCIS.DBF", "ISKLADY.DBF"})
                               EXPECT_EQ(::rename((later + QStringLiteral("/") + QString::fromLatin1(name)).toUtf8().constData(),
                                                  Export(name).toUtf8().constData()),
                                         0)
                                   << name;
                           return true;
                       });
    updater.Run(m_request);
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0].size(), 30u);
    EXPECT_EQ(ExportFiles(), (QStringList{QStringLiteral("ISKLADY.DBF"), QStringLiteral("IVYRCIS.DBF"),
                                          QStringLiteral("IZBOZI.DBF"), QStringLiteral("P07PLU.bin")}))
        << Joined(m_log);

    // The next update sends the new list's goods and then deletes it.
    Run(true);
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{"1|999|Novinka|999|0|1|0|1|0|0|0|0|0|0|00|"}));
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});
}

// A run killed after it took the goods list leaves it under its work name, which the start-up
// sweep leaves alone: the next update puts it back and sends it, or drops it when the package
// has exported a newer list meanwhile. A work name of a running program is not touched.
TEST_F(PluUpdaterTest, AListLeftUnderItsWorkNameByAKilledRunIsPutBack)
{
    constexpr long gone = 2147483646; // no such process
    const auto leave = [&](long pid, const char *name) {
        const QString work = Export(platform::StaleTemporaries::ClaimedName(name, pid, 1).c_str());
        EXPECT_TRUE(QFile::rename(Export(name), work)) << name;
        return work;
    };
    WriteGoods(kGoods);
    const QString leftGoods = leave(gone, "IZBOZI.DBF");
    leave(gone, "IVYRCIS.DBF");
    EXPECT_FALSE(platform::StaleTemporaries::IsOwnPattern(QFileInfo(leftGoods).fileName().toStdString()));
    EXPECT_TRUE(platform::StaleTemporaries::Remove({m_request.ExportFolder.Native()}, std::time(nullptr) + 10).empty());
    Run(true);
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0].size(), 2u);
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")}) << Joined(m_log);

    // Left, and a newer list exported since: the newer one goes, the old one is dropped.
    WriteGoods({{"8590001", "Rohlik", 3.5, 120}});
    leave(gone, "IZBOZI.DBF");
    WriteGoods({{"8590001", "Rohlik", 4.2, 120}});
    Run(true);
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{"1|8590001|Rohlik|420|0|1|0|1|0|0|0|0|0|0|00|"}));
    EXPECT_TRUE(Contains(m_log, Cp("byla mezitím nahrazena novější"))) << Joined(m_log);
    EXPECT_EQ(ExportFiles(), QStringList{QStringLiteral("P07PLU.bin")});

    // Taken by a program that still runs: its own.
    WriteGoods({{"8590001", "Rohlik", 5, 120}});
    const QString running = leave(::getppid(), "IZBOZI.DBF");
    Run(true);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(QFile::exists(running));
}

// A price that cannot be read is never sent as 0: its goods row is refused with the record, the
// column and the text; the others go; the list is then set aside under a dated name for the
// accounting package's user to mend, not deleted. A decimal comma is the decimal point of a
// Czech export; a number too large for the register is logged as it stands in the table.
TEST_F(PluUpdaterTest, AnUnreadablePriceNeverReachesTheRegister)
{
    const std::vector<std::string> prices = {"12,50", "abc", "nan", "inf", "1e400", "3.5", "1,2,3", "1e308", "-inf"};
    WriteGoodsWithPriceTexts(Export("IZBOZI.DBF").toStdString(), prices);
    for (const char *other : {"IVYRCIS.DBF", "ISKLADY.DBF"}) {
        QFile f(Export(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Run(true);
    ASSERT_EQ(m_sent.size(), 2u) << Joined(m_log);
    EXPECT_EQ(m_sent[0], (std::vector<std::string>{"1|1|Goods 1|1250|0|1|0|1|0|0|0|0|0|0|00|",
                                                   "2|6|Goods 6|350|0|1|0|1|0|0|0|0|0|0|00|"}));
    for (size_t i : {1, 2, 3, 4, 6, 8})
        EXPECT_TRUE(Contains(m_log, "!!! " + Cp("Zboží \"Goods ") + std::to_string(i + 1) + Cp("\" s prodejním kódem \"") +
                                        std::to_string(i + 1) + "\" (" + Cp("záznam ") + std::to_string(i + 1) +
                                        Cp(" seznamu PLU) má ve sloupci PCS0 \"") + prices[i] + "\""))
            << prices[i] << "\n" << Joined(m_log);
    EXPECT_TRUE(Contains(m_log, Cp("!!! Zboží \"Goods 8\" s prodejním kódem \"8\" má cenu 1e308, kterou pokladna "
                                   "nepřijme")))
        << Joined(m_log);
    TMoneyPLUList saved;
    saved.LoadFromFile(m_request.SentPluPath);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Item(0).Price, 1250);
    const QStringList files = ExportFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^IZBOZI_[0-9]{14}\\.DBF$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    EXPECT_EQ(files[1], QStringLiteral("P07PLU.bin"));
    EXPECT_TRUE(Contains(m_log, Cp("je odložen jako \"") + Export(files[0].toUtf8().constData()).toStdString()));
}
