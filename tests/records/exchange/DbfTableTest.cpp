// dBase tables through our wrapper: what we write must be what an independent reader sees
// (Python's dbfread), field by field, and what we read back must be the stored bytes.

#include "records/exchange/DbfTable.h"
#include "records/exchange/MoneyImportTemplate.h"

#include "records/exchange/DbfReadOracle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::string PathIn(const QTemporaryDir &dir, const char *name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

// An unreadable file gives an empty array, which then fails the size assertions instead of
// aborting the test.
QByteArray TableFileBytes(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(DbfTable, TemplateFieldsAsAnIndependentReaderSeesThem)
{
    QTemporaryDir dir;
    const std::string path = PathIn(dir, "MoneyImp.bin");
    std::string error;
    ASSERT_TRUE(WriteMoneyImportTemplate(path, &error)) << error;

    const QByteArray bytes = TableFileBytes(path);
    // The fixed dBase header is 32 bytes, so bytes 0, 4 and 29 read below are in range.
    ASSERT_GE(bytes.size(), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);  // dBase III without memo
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xC8); // Windows code page 1250
    // Byte 4 is the low byte of the little-endian record count.
    EXPECT_EQ(bytes[4], 0);                                 // no records
    // No side files: the wrapper opens exactly the path it was given.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MoneyImp.bin")});

    const std::string seen = RunDbfRead(QStringLiteral(
        "import dbfread\n"
        "t = dbfread.DBF(%1, load=True)\n"
        "print(len(t.records))\n"
        "for f in t.fields: print(f.name, f.type, f.length, f.decimal_count)\n")
                                                             .arg(QStringLiteral("'") + QString::fromStdString(path) + QStringLiteral("'")));
    // Fourteen fields in this order; the writer test derives the template's header length from the
    // same count, 32 + 14 * 32 + 1.
    EXPECT_EQ(seen, "0\n"
                    "CISSKLAD N 10 0\nCISKARTY N 10 0\nPCS N 15 2\nPCB N 15 4\nNPCS N 15 4\nNPCB N 15 4\n"
                    "DPH N 6 2\nJEDNOTEK N 15 3\nUKOD C 20 0\nNUMKOD C 20 0\nJEDNOTKA C 10 0\nNAZEV C 50 0\n"
                    "ZKRATKA C 20 0\nDOBZAR N 4 0\n");
}

TEST(DbfTable, WritesCheckedCellsAndReadsThemBack)
{
    QTemporaryDir dir;
    const std::string path = PathIn(dir, "goods.DBF");
    std::string error;
    {
        // Each field is name, type, length and decimals; 0xC8 is the code page byte checked in the
        // template test.
        auto table = DbfTable::Create(path, {{"NAME", 'C', 6, 0}, {"PRICE", 'N', 8, 2}, {"QTY", 'N', 4, 0}}, 0xC8, &error);
        ASSERT_TRUE(table) << error;
        int r = table->AppendRecord(&error);
        ASSERT_EQ(r, 0) << error;
        EXPECT_TRUE(table->SetText(r, 0, "\xC8" "aj ze", &error)); // "Čaj ze" in code page 1250
        // Rounded to the field's two decimals and right-aligned in eight characters: "   12.35".
        EXPECT_TRUE(table->SetNumber(r, 1, 12.345, &error));
        // -12 in the four-wide QTY prints as " -12".
        EXPECT_TRUE(table->SetNumber(r, 2, -12, &error));
        r = table->AppendRecord(&error);
        ASSERT_EQ(r, 1);
        EXPECT_TRUE(table->SetText(r, 0, "Longer than six", &error)); // cut to the field
        EXPECT_FALSE(table->SetNumber(r, 1, 123456.5, &error));       // "123456.50" is 9 wide
        EXPECT_NE(error.find("PRICE"), std::string::npos) << error;
        // 12345 needs five characters, one more than QTY holds, so the cell is refused and stays
        // blank.
        EXPECT_FALSE(table->SetNumber(r, 2, 12345, &error));
        EXPECT_TRUE(table->SetNumber(r, 1, -0.001, &error)); // rounds to 0.00, no "-0.00"
        // A fixed date makes header bytes 1 to 3 predictable.
        table->SetLastModifiedDate(2009, 2, 3);
        ASSERT_TRUE(table->Close(&error)) << error;
    }
    const QByteArray bytes = TableFileBytes(path);
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x6D\x02\x03", 3)); // 2009-1900, February, 3
    EXPECT_EQ(bytes[4], 2);

    // raw=True hands back each field's stored bytes, so padding stays visible after decoding.
    const std::string seen = RunDbfRead(
        QStringLiteral("import dbfread\n"
                       "for r in dbfread.DBF('%1', encoding='cp1250', raw=True): "
                       "print('|'.join(v.decode('cp1250') for v in r.values()))\n")
            .arg(QString::fromStdString(path)));
    // The second record shows the text cut to six characters, PRICE rewritten as 0.00 after the
    // refused value, and QTY left as four spaces.
    EXPECT_EQ(seen, "Čaj ze|   12.35| -12\nLonger|    0.00|    \n");

    auto table = DbfTable::Open(path, false, &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->RecordCount(), 2);
    // Field lookup ignores letter case; an unknown name gives -1.
    EXPECT_EQ(table->FieldIndex("price"), 1);
    EXPECT_EQ(table->FieldIndex("missing"), -1);
    EXPECT_EQ(table->Text(0, 0), "\xC8" "aj ze");
    EXPECT_DOUBLE_EQ(table->Number(0, 1), 12.35);
    EXPECT_DOUBLE_EQ(table->Number(0, 2), -12);
    EXPECT_EQ(table->Text(1, 0), "Longer");
    EXPECT_DOUBLE_EQ(table->Number(1, 2), 0); // left blank
    // A field index of -1 reads as 0 and as empty text rather than failing.
    EXPECT_DOUBLE_EQ(table->Number(0, -1), 0);
    EXPECT_EQ(table->Text(0, -1), "");
    EXPECT_DOUBLE_EQ(table->Number(0, 0), 0); // text that is not a number
}

// Leading blanks, a sign and an exponent are accepted; a decimal comma, trailing text, nan, inf
// and an overflow of stars all read as 0.
TEST(DbfTable, NumbersFromCellText)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {{"", 0}, {"   ", 0}, {"  12.50", 12.5}, {"-3", -3}, {"+7", 7}, {"1e2", 100}, {"12,5", 0},
                 {"abc", 0}, {"1.2.3", 0}, {"nan", 0}, {"inf", 0}, {"*****", 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(DbfNumberFromText(c.text), c.value) << c.text;
}

// A missing file fails with its name in the error, and a file too short to hold a header fails
// with some error.
TEST(DbfTable, RefusesWhatIsNoTable)
{
    QTemporaryDir dir;
    std::string error;
    EXPECT_FALSE(DbfTable::Open(PathIn(dir, "none.dbf"), false, &error));
    EXPECT_NE(error.find("none.dbf"), std::string::npos);

    const std::string junk = PathIn(dir, "junk.dbf");
    QFile f(QString::fromStdString(junk));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a table at all");
    f.close();
    error.clear();
    EXPECT_FALSE(DbfTable::Open(junk, false, &error));
    EXPECT_FALSE(error.empty());
}
