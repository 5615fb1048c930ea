// The goods-movement table a closure leaves for the accounting package: rows of sold and sent
// PLU, the old table kept, and nothing half-written left behind when a step fails.

#include "records/exchange/MoneyImportWriter.h"

#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfReadOracle.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "records/exchange/WriteMoneyImportFile.h"

#include "link/TMoneyPokladna.h"
#include "records/closures/TMoneyUzaverka.h"
#include "support/Cp1250Text.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One logged message: its tag and its text.
struct Line {
    std::string tag, text;
};

// Each test gets a temporary folder holding the template and an empty Import folder, a five-column
// sales report and the PLU list sent to the register. Run hands these to MoneyImportWriter with a
// fixed clock and collects every logged message in m_log.
class MoneyImportWriterTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Five columns match the five |-separated fields each AddSale row carries: row number,
        // filler, turnover, sale code and quantity.
        for (int c = 0; c < 5; ++c)
            m_report.AddColumn(TSloupec::TypeText, 24);
        Reset();

        TMoneyPLU tea;
        tea.SaleCode = "123";
        tea.CardNumber = 45;
        tea.StockNumber = 2;
        // Price is in hundredths: 2420 prints as 24.20, and its price without VAT is 24.20 / 1.21
        // = 20.00.
        tea.Price = 2420; // 24.20 with 21 % VAT
        tea.VatRate = 21;
        tea.UKod = "000123";
        tea.Unit = "ks";
        // Longer than the 50-character NAZEV field; the table keeps the first 50 characters.
        tea.GoodsName = Cp("Čaj zelený sypaný, velké balení s dárkem pro zákazníky věrnostního programu");
        tea.ShortName = Cp("Čaj zelený");
        tea.DobZar = 30;
        m_sent.Add(tea);
        // A copy keeps the card, stock number, unit and DobZar; only the code, price, VAT, names
        // and UKod change.
        TMoneyPLU rolls = tea;
        rolls.SaleCode = "8590001";
        rolls.Price = 350;
        rolls.VatRate = 0;
        rolls.GoodsName = "Rohlik";
        rolls.ShortName.clear();
        rolls.UKod.clear();
        m_sent.Add(rolls);
    }

    // A fresh folder holding the template and an empty Import folder; no sales, no log.
    void Reset()
    {
        // Replacing the pointer deletes the previous temporary folder with all its files, so each
        // case starts with none.
        m_dir = std::make_unique<QTemporaryDir>();
        // Clears the rows but keeps the columns added in SetUp.
        m_report.Rows().clear();
        m_log.clear();
        ASSERT_TRUE(QDir(m_dir->path()).mkdir(QStringLiteral("Import")));
        std::string error;
        ASSERT_TRUE(WriteMoneyImportTemplate(TemplatePath(), &error)) << error;
    }

    std::string TemplatePath() const { return m_dir->filePath(QStringLiteral("MoneyImp.bin")).toStdString(); }
    QString Import(const char *name) const { return m_dir->filePath(QStringLiteral("Import/") + QString::fromUtf8(name)); }

    void AddSale(const std::string &turnover, const std::string &code, const std::string &quantity)
    {
        // Row numbers run from 1; the turnover is in hundredths, so "4840" means 48.40.
        m_report.AddRow(-1, std::to_string(m_report.RowCount() + 1) + "|x|" + turnover + "|" + code + "|" + quantity + "|");
    }

    bool Run(double *gross)
    {
        MoneyImportRequest request;
        request.ImportFolder = platform::Path(m_dir->filePath(QStringLiteral("Import")).toStdString());
        request.TemplatePath = platform::Path(TemplatePath());
        request.PluReport = &m_report;
        request.SentPlu = &m_sent;
        // A fixed clock yields the timestamp 20090203070409 in every kept table's name.
        request.Now = QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9));
        MoneyImportWriter writer([this](const std::string &tag, const std::string &text) { m_log.push_back({tag, text}); });
        // Write adds the sold sum to gross only on success; each failing case checks that gross is
        // unchanged.
        return writer.Write(request, gross);
    }

    QStringList ImportFiles() const { return QDir(m_dir->filePath(QStringLiteral("Import"))).entryList(QDir::Files); }

    std::unique_ptr<QTemporaryDir> m_dir;
    TSoubor m_report;
    TMoneyPLUList m_sent;
    std::vector<Line> m_log;
};

} // namespace

TEST(MoneyImport, TimestampText)
{
    // Zero-padded year, month, day, hour, minute and second with no separators.
    EXPECT_EQ(TimestampText(QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9))), "20090203070409");
    EXPECT_EQ(TimestampText(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))), "20261231235958");
}

TEST_F(MoneyImportWriterTest, RowsOfSoldAndSentPluBesideTheKeptOldTable)
{
    const QByteArray old("an older table the package has booked");
    WriteBytes(Import("OZBOZI.DBF"), old);
    AddSale("4840", "123", "2.000");      // two teas for 48.40
    AddSale("999", "777", "1.000");       // never sent: left out, also of the sum
    AddSale("0", "8590001", "0.000");     // nothing sold
    AddSale("-700", "8590001", "-2.000"); // returned rolls
    AddSale("1050", "8590001", "3.500");  // a quantity with three decimals

    // Starting at 100 shows that Write adds to gross instead of overwriting it.
    double gross = 100;
    ASSERT_TRUE(Run(&gross));
    EXPECT_TRUE(m_log.empty());
    // Code 777 was never sent, so its 9.99 is left out; the zero row adds nothing: 48.40 - 7.00 +
    // 10.50.
    EXPECT_DOUBLE_EQ(gross, 100 + 48.40 - 7.00 + 10.50);
    EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409.DBF")), old);
    // The old table is moved to the timestamped name byte for byte, and no temporary file remains.
    EXPECT_EQ(ImportFiles(), (QStringList{QStringLiteral("OZBOZI.DBF"), QStringLiteral("OZBOZI_20090203070409.DBF")}));

    // The header is the template's except the date of the change and the record count.
    const QByteArray table = FileBytes(Import("OZBOZI.DBF"));
    const QByteArray pattern = FileBytes(QString::fromStdString(TemplatePath()));
    // Header length is the little-endian 16-bit value at bytes 8 and 9.
    const int headerLength = static_cast<unsigned char>(pattern[8]) | static_cast<unsigned char>(pattern[9]) << 8;
    // 32 header bytes, 32 per field for 14 fields, and one terminator: 481.
    ASSERT_EQ(headerLength, 32 + 14 * 32 + 1);
    EXPECT_EQ(table[0], pattern[0]);
    // Date bytes (2009 - 1900, month, day), then the record count 3 as a 32-bit little-endian
    // value: tea, the returned rolls and the 3.5 rolls; the zero row and code 777 add no record.
    EXPECT_EQ(table.mid(1, 7), QByteArray("\x6D\x02\x03\x03\x00\x00\x00", 7));
    EXPECT_EQ(table.mid(8, headerLength - 8), pattern.mid(8, headerLength - 8));

    const std::string seen = RunDbfRead(QStringLiteral(
        "import dbfread\n"
        "for r in dbfread.DBF('%1', encoding='cp1250'): print('|'.join(str(v) for v in r.values()))\n")
                                            .arg(Import("OZBOZI.DBF")));
    // PCS is the sent price; NPCS is turnover over quantity: 48.40 / 2 = 24.20, -7.00 / -2 = 3.50,
    // 10.50 / 3.5 = 3.00. The prices without VAT divide by 1.21 for tea; quantities keep their
    // sign.
    EXPECT_EQ(seen, "2|45|24.2|20.0|24.2|20.0|21.0|2.0|000123|123|ks|"
                    "Čaj zelený sypaný, velké balení s dárkem pro zákaz|Čaj zelený|30\n"
                    "2|45|3.5|3.5|3.5|3.5|0.0|-2.0||8590001|ks|Rohlik||30\n"
                    "2|45|3.5|3.5|3.0|3.0|0.0|3.5||8590001|ks|Rohlik||30\n");
}

// Tables kept in one second (registers sharing the folder, a clock set back) never replace one
// another: each previous table takes the first free name, written or handed over.
TEST_F(MoneyImportWriterTest, KeptTablesOfOneSecondEachGetTheirOwnName)
{
    WriteBytes(Import("OZBOZI.DBF"), "first");
    // The timestamped name is already taken before Run, so the table in OZBOZI.DBF must move to
    // the next free name.
    WriteBytes(Import("OZBOZI_20090203070409.DBF"), "kept before");
    AddSale("4840", "123", "2.000");
    double gross = 0;
    // "first" goes to _2, since the plain timestamped name is taken.
    ASSERT_TRUE(Run(&gross));
    EXPECT_TRUE(m_log.empty());
    const QByteArray table = FileBytes(Import("OZBOZI.DBF"));

    // A pending table of a closure handed over in the same second.
    WriteBytes(Import("~OZBOZI_P04_090203_070409.dbf"), "pending");
    MoneyImportWriter writer([this](const std::string &tag, const std::string &text) {
        m_log.push_back({tag, text});
    });
    // Publishing the pending file first moves the table Run wrote to the next free name, _3, and
    // then puts the pending file in its place as OZBOZI.DBF.
    ASSERT_TRUE(writer.Publish(platform::Path(Import("").toStdString()), "~OZBOZI_P04_090203_070409.dbf",
                               QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9))));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(ImportFiles(),
              (QStringList{QStringLiteral("OZBOZI.DBF"), QStringLiteral("OZBOZI_20090203070409.DBF"),
                           QStringLiteral("OZBOZI_20090203070409_2.DBF"),
                           QStringLiteral("OZBOZI_20090203070409_3.DBF")}));
    EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409.DBF")), "kept before");
    EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409_2.DBF")), "first");
    EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409_3.DBF")), table);
    EXPECT_EQ(FileBytes(Import("OZBOZI.DBF")), "pending");
}

TEST_F(MoneyImportWriterTest, FailedStepsStopTheClosureAndLeaveNoTable)
{
    // Which path, if any, sits between the before and after parts of the expected message.
    enum Named { Target, Template, Nothing };
    const QStringList none;
    // Every name the old table could be kept under.
    QStringList keptNames{QStringLiteral("OZBOZI_20090203070409.DBF")};
    // Names from _2 up to MaxKeptNames follow the plain timestamped one.
    for (int n = 2; n <= MoneyImportWriter::MaxKeptNames; ++n)
        keptNames << QStringLiteral("OZBOZI_20090203070409_%1.DBF").arg(n);
    QStringList blocked = keptNames;
    blocked << QStringLiteral("OZBOZI.DBF");
    // Sorted so that it can be compared with the folder listing.
    blocked.sort();
    const struct {
        const char *name;
        std::function<void(MoneyImportWriterTest &)> arrange;
        const char *before; // the logged text: before, the named path, after
        Named path;
        const char *after;
        QStringList files; // left in the import folder
    } cases[] = {
        {"old table cannot move: every name to keep it under is taken",
         [&keptNames](MoneyImportWriterTest &t) {
             WriteBytes(t.Import("OZBOZI.DBF"), "old");
             for (const QString &name : keptNames)
                 WriteBytes(t.Import(name.toUtf8().constData()), "older");
         },
         "Nepodařilo se přejmenovat předchozí importní soubor \"", Target,
         "\". Není možné pokračovat v uzávěrce.", blocked},
        {"no template",
         [](MoneyImportWriterTest &t) { QFile::remove(QString::fromStdString(t.TemplatePath())); },
         "Nebyl nalezen vzorový soubor \"", Template, "\". Není možné pokračovat v uzávěrce.", none},
        {"import folder gone",
         [](MoneyImportWriterTest &t) { QDir(t.m_dir->path()).rmdir(QStringLiteral("Import")); },
         "Nepodařilo se vytvořit importní soubor \"", Target, "\". Není možné pokračovat v uzávěrce.", none},
        {"bad turnover cell", [](MoneyImportWriterTest &t) { t.AddSale("12x", "123", "1.000"); },
         "Pří vytváření přehledu pro Money došlo k chybě: \"12x\" is not a valid turnover", Nothing, "",
         none},
        {"quantity too wide",
         [](MoneyImportWriterTest &t) {
             t.AddSale("100", "123", "1.000");
             // "99999999999999.000" is 18 characters, wider than JEDNOTEK's 15; the valid sale
             // before it still leaves no table behind.
             t.AddSale("100", "123", "99999999999999.000");
         },
         "Pří vytváření přehledu pro Money došlo k chybě: ", Nothing, "", none},
        {"template without the columns",
         [](MoneyImportWriterTest &t) {
             std::string error;
             // The template is replaced with a table that has only an OTHER field.
             ASSERT_TRUE(DbfTable::Create(t.TemplatePath(), {{"OTHER", 'C', 5, 0}}, 0xC8, &error)->Close(&error));
             t.AddSale("100", "123", "1.000");
         },
         "Pří vytváření přehledu pro Money došlo k chybě: ", Nothing, "", none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh folder, so no earlier case's files or sales remain.
        Reset();
        c.arrange(*this);
        const std::string path = c.path == Target     ? Import("OZBOZI.DBF").toStdString()
                                 : c.path == Template ? TemplatePath()
                                                      : std::string();

        // Any value other than 0 shows that a failed run leaves gross as it was.
        double gross = 5;
        EXPECT_FALSE(Run(&gross));
        EXPECT_DOUBLE_EQ(gross, 5);
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0].tag, "!!!");
        const std::string expected = Cp(c.before) + path + Cp(c.after);
        // A prefix check, so a cause appended after the fixed text does not fail the case.
        EXPECT_TRUE(m_log[0].text.starts_with(expected)) << m_log[0].text;
        EXPECT_EQ(ImportFiles(), c.files);
    }
}

// A full disk or an I/O error at any write, flush, seek or close of the table, or in the copy of
// the template, in turn: the closure gets either a whole table that holds every sale (the old
// one kept) or a failed step with the file and the cause, and no table at all, so that the
// register keeps its sales for the next closure.
TEST_F(MoneyImportWriterTest, AFailedWriteAnywhereGivesAWholeTableOrNone)
{
    const auto sales = [this] {
        // Sixteen sales alternating between the two sent codes, each 36.30 for 1.5 units.
        for (int n = 0; n < 16; ++n)
            AddSale("3630", n % 2 ? "123" : "8590001", "1.500");
    };
    int failures = 0, whole = 0;
    for (const int errnum : {ENOSPC, EIO}) {
        // n is the I/O operation made to fail; the loop stops once a run performs fewer than n
        // operations, so every operation is hit once per errno.
        for (long long n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "errno " << errnum << ", operation " << n);
            Reset();
            WriteBytes(Import("OZBOZI.DBF"), "booked before");
            sales();
            // Makes the n-th table I/O operation fail with errnum; it is switched off right after
            // Run so that the reads below work normally.
            DbfTable::FailIoForTests(n, errnum);
            double gross = 0;
            const bool written = Run(&gross);
            // Read before the counter is reset, to tell whether this run ever reached operation n.
            const long long operations = DbfTable::IoCountForTests();
            DbfTable::FailIoForTests(0, 0);
            // Whatever the outcome, the earlier table is kept under its timestamped name.
            EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409.DBF")), "booked before");
            if (written) {
                ++whole;
                std::string error;
                const std::unique_ptr<DbfTable> table = DbfTable::Open(Import("OZBOZI.DBF").toStdString(), false, &error);
                ASSERT_TRUE(table) << error;
                ASSERT_EQ(table->RecordCount(), 16);
                for (int r = 0; r < 16; ++r)
                    EXPECT_EQ(table->Number(r, table->FieldIndex("JEDNOTEK")), 1.5);
                // 16 * 36.30 = 580.80, added to a gross of 0.
                EXPECT_DOUBLE_EQ(gross, 16 * 36.30);
                EXPECT_TRUE(m_log.empty());
            } else {
                ++failures;
                EXPECT_DOUBLE_EQ(gross, 0);
                // Only the kept old table remains; neither OZBOZI.DBF nor the temporary
                // ~OZBOZI.dbf is left.
                EXPECT_EQ(ImportFiles(), QStringList{QStringLiteral("OZBOZI_20090203070409.DBF")});
                ASSERT_EQ(m_log.size(), 1u);
                EXPECT_EQ(m_log[0].tag, "!!!");
                // The message names the temporary ~OZBOZI.dbf the table is written to, followed by
                // ": " and the cause.
                EXPECT_TRUE(m_log[0].text.starts_with(Cp("Pří vytváření přehledu pro Money došlo k chybě: ") +
                                                      Import("~OZBOZI.dbf").toStdString() + ": "))
                    << m_log[0].text;
                EXPECT_NE(m_log[0].text.find(platform::AtomicFile::ErrnoText(errnum)), std::string::npos)
                    << m_log[0].text;
            }
            if (operations < n)
                break; // the table's writes are all through: the fault was never met
        }
    }
    EXPECT_GT(failures, 40);
    EXPECT_GE(whole, 2); // the runs past the last operation, and those whose fault hit the read back

    // The copy of the template cut by a full disk.
    Reset();
    sales();
    platform::AtomicFile::FailWritesForTests(100, ENOSPC);
    double gross = 0;
    EXPECT_FALSE(Run(&gross));
    platform::AtomicFile::FailWritesForTests(0, 0);
    // No old table was written in this case, so nothing is kept and the folder stays empty.
    EXPECT_TRUE(ImportFiles().isEmpty());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(m_log[0].text.starts_with(Cp("Nepodařilo se vytvořit importní soubor \"") +
                                          Import("OZBOZI.DBF").toStdString()))
        << m_log[0].text;
    EXPECT_NE(m_log[0].text.find("No space left on device"), std::string::npos) << m_log[0].text;
}

// A table that does not read back as it was written (the header update lost, a record cut) is
// never handed over.
TEST_F(MoneyImportWriterTest, ATableThatDoesNotReadBackAsWrittenIsNoTable)
{
    AddSale("3630", "123", "1.500");
    AddSale("700", "8590001", "2.000");
    double gross = 0;
    ASSERT_TRUE(Run(&gross));
    const QByteArray good = FileBytes(Import("OZBOZI.DBF"));
    std::string error;
    // Four damaged copies: record count 1 instead of 2, header and record length zeroed, the last
    // 40 bytes cut, and the quantity text changed.
    for (const auto &[what, bytes] : std::vector<std::pair<const char *, QByteArray>>{
             {"record count lost", good.left(4) + QByteArray("\x01\0\0\0", 4) + good.mid(8)},
             {"header and record length lost", good.left(8) + QByteArray(4, '\0') + good.mid(12)},
             {"last record cut", good.left(good.size() - 40)},
             {"a quantity changed", QByteArray(good).replace("2.000", "3.000")},
         }) {
        SCOPED_TRACE(what);
        WriteBytes(Import("check.dbf"), bytes);
        // Verify checks a table against the template and the expected rows of sale code, card
        // number and quantity.
        EXPECT_FALSE(MoneyImportWriter::Verify(platform::Path(TemplatePath()),
                                                       platform::Path(Import("check.dbf").toStdString()),
                                                       {{"123", 45, 1.5}, {"8590001", 45, 2.0}}, &error));
        EXPECT_FALSE(error.empty());
    }
    WriteBytes(Import("check.dbf"), good);
    EXPECT_TRUE(MoneyImportWriter::Verify(platform::Path(TemplatePath()),
                                                  platform::Path(Import("check.dbf").toStdString()),
                                                  {{"123", 45, 1.5}, {"8590001", 45, 2.0}}, &error))
        << error;
}

// The closure run's entry point: folders from the register entry and the program folder, the
// sum into the closure record, names found in any letter case.
TEST_F(MoneyImportWriterTest, ClosureStepFindsNamesInAnyCaseAndAddsToTheRecord)
{
    const QString folder = m_dir->path();
    // An upper-case template must still be found under its mixed-case name.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/MoneyImp.bin"), folder + QStringLiteral("/MONEYIMP.BIN")));
    WriteBytes(Import("ozbozi.dbf"), "booked");
    AddSale("4840", "123", "2.000");
    TMoneyPokladna entry;
    entry.Import = platform::Path(Import("").toStdString());
    TMoneyUzaverka record;
    record.GrossPLU = 1;
    const auto clock = [] { return QDateTime(QDate(2009, 2, 3), QTime(7, 4, 9)); };
    const ExchangeLog log = [this](const std::string &tag, const std::string &text) { m_log.push_back({tag, text}); };

    ASSERT_TRUE(WriteMoneyImportFile(record, m_report, m_sent, entry, folder.toStdString(), log, clock));
    EXPECT_TRUE(m_log.empty());
    EXPECT_DOUBLE_EQ(record.GrossPLU, 1 + 48.40);
    // The lower-case ozbozi.dbf is kept under the upper-case timestamped name, and the new table
    // is written as OZBOZI.DBF.
    EXPECT_EQ(ImportFiles(), (QStringList{QStringLiteral("OZBOZI.DBF"), QStringLiteral("OZBOZI_20090203070409.DBF")}));
    EXPECT_EQ(FileBytes(Import("OZBOZI_20090203070409.DBF")), QByteArray("booked"));

    // Without a template (in no letter case) the closure stops with the record untouched.
    QFile::remove(folder + QStringLiteral("/MONEYIMP.BIN"));
    ASSERT_TRUE(QFile::rename(Import("OZBOZI.DBF"), Import("OZBOZI_1.DBF")));
    // The trailing slash on the program folder still gives a single slash in the logged path.
    EXPECT_FALSE(WriteMoneyImportFile(record, m_report, m_sent, entry, (folder + QStringLiteral("/")).toStdString(),
                                      log, clock));
    // A failed step leaves GrossPLU with the earlier sum.
    EXPECT_DOUBLE_EQ(record.GrossPLU, 1 + 48.40);
    ASSERT_EQ(m_log.size(), 1u);
    // The message gives the template's mixed-case name, since no file exists in any case.
    EXPECT_EQ(m_log[0].text, Cp("Nebyl nalezen vzorový soubor \"") + folder.toStdString() + "/MoneyImp.bin" +
                                 Cp("\". Není možné pokračovat v uzávěrce."));
}

// The template the program puts beside itself at start: only where none is, whatever its case.
TEST(MoneyImportTemplate, InstalledWhenMissingAndNeverOverAUsersOwn)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    std::string error;
    // With no template present, one is written.
    ASSERT_EQ(InstallMoneyImportTemplate(folder, &error), TemplateInstall::Written) << error;
    const QString path = dir.filePath(QStringLiteral("MoneyImp.bin"));
    const QByteArray written = FileBytes(path);
    const QString reference = dir.filePath(QStringLiteral("reference.dbf"));
    ASSERT_TRUE(WriteMoneyImportTemplate(reference.toStdString(), &error)) << error;
    // Compared from byte 4 because bytes 1 to 3 hold the date of writing.
    EXPECT_EQ(written.mid(4), FileBytes(reference).mid(4)) << "the same table apart from its date";
    // Hidden files are listed too, so any leftover temporary file would fail this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("MoneyImp.bin"), QStringLiteral("reference.dbf")}));

    for (const char *name : {"MoneyImp.bin", "moneyimp.bin", "MONEYIMP.BIN"}) {
        SCOPED_TRACE(name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString own = dir.filePath(QString::fromUtf8(name));
        WriteBytes(own, "the user's own template");
        // A file of any letter case counts as present and is left untouched, with no second file
        // beside it.
        EXPECT_EQ(InstallMoneyImportTemplate(dir.path().toStdString(), &error), TemplateInstall::Present);
        EXPECT_EQ(FileBytes(own), QByteArray("the user's own template"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(name)});
    }

    // A folder that does not exist yields Failed with an error text.
    EXPECT_EQ(InstallMoneyImportTemplate(dir.path().toStdString() + "/missing/", &error), TemplateInstall::Failed);
    EXPECT_FALSE(error.empty());
}
