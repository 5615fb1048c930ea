#include "records/closures/ClosureIndex.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureDateTime.h"
#include "support/EnvironmentScope.h"
#include "support/PythonOracle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const std::string &path, const QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class ClosureIndexFile : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.filePath(QStringLiteral("Uzaverky.bin")).toStdString(); }
    QTemporaryDir m_dir;
};

TMoneyUzaverka IndexRecord(uint32_t number, double when, int32_t status)
{
    return TMoneyUzaverka{number, when, 1234.5, 99999.99, status, static_cast<uint8_t>(number % 2)};
}

} // namespace

// Records packed by Python's struct module, as another program would write them, read back
// field by field; our packing gives Python's bytes.
TEST_F(ClosureIndexFile, ReadsRecordsPackedByPython)
{
    const std::string packed = testing_env::RunPython(
        QStringLiteral("import struct,sys\n"
                       "recs=[(5,39847.29455,1234.5,98765.43,0,0),(4294967295,-1.25,0.0,-0.01,-1,1),(12,"
                       "45000.5,1e10,2.5,7,1)]\n"
                       "sys.stdout.write(b''.join(struct.pack('<IdddiB3x',*r) for r in recs).hex())\n"));
    ASSERT_FALSE(packed.empty()) << "Python did not run";
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(packed));
    ASSERT_EQ(bytes.size(), 3 * 36);
    WriteBytes(Path(), bytes);

    std::vector<TMoneyUzaverka> records;
    std::string error;
    ASSERT_TRUE(ClosureIndex(Path()).Read(&records, &error)) << error;
    const std::vector<TMoneyUzaverka> expected = {
        {5, 39847.29455, 1234.5, 98765.43, 0, 0},
        {4294967295u, -1.25, 0.0, -0.01, -1, 1},
        {12, 45000.5, 1e10, 2.5, 7, 1},
    };
    EXPECT_EQ(records, expected);
    std::string repacked;
    for (const TMoneyUzaverka &record : expected)
        repacked += ClosureIndex::Pack(record);
    EXPECT_EQ(QByteArray::fromStdString(repacked), bytes);
}

// Append adds exactly one record at the end, RewriteLast replaces the last one; neither
// touches the records before. A missing file is an empty index.
TEST_F(ClosureIndexFile, AppendAndRewriteLast)
{
    ClosureIndex index(Path());
    std::vector<TMoneyUzaverka> records;
    std::string error;
    EXPECT_TRUE(index.Read(&records, &error));
    EXPECT_TRUE(records.empty());

    ASSERT_TRUE(index.Append(IndexRecord(1, 40000.5, -1), &error)) << error;
    EXPECT_EQ(FileBytes(Path()).size(), 36);
    ASSERT_TRUE(index.Append(IndexRecord(2, 40001.5, -1), &error)) << error;
    EXPECT_EQ(FileBytes(Path()).size(), 72);
    const QByteArray firstRecord = FileBytes(Path()).left(36);
    ASSERT_TRUE(index.RewriteLast(IndexRecord(2, 40001.5, 6), &error)) << error;
    const QByteArray after = FileBytes(Path());
    EXPECT_EQ(after.size(), 72);
    EXPECT_EQ(after.left(36), firstRecord);
    EXPECT_EQ(after.mid(36), QByteArray::fromStdString(ClosureIndex::Pack(IndexRecord(2, 40001.5, 6))));
    EXPECT_EQ(after.mid(33, 3), QByteArray(3, '\0')) << "padding is zero";

    ASSERT_TRUE(index.Read(&records, &error));
    EXPECT_EQ(records,
              (std::vector<TMoneyUzaverka>{IndexRecord(1, 40000.5, -1), IndexRecord(2, 40001.5, 6)}));

    // The index was removed between the two writes of a closure: its record is not lost.
    QFile::remove(QString::fromStdString(Path()));
    ASSERT_TRUE(index.RewriteLast(IndexRecord(3, 40002.5, 0), &error)) << error;
    ASSERT_TRUE(index.Read(&records, &error));
    EXPECT_EQ(records, std::vector<TMoneyUzaverka>{IndexRecord(3, 40002.5, 0)});
}

// Two closures of different registers overlap: the first one's final status replaces its own
// record, not the other register's that was added after it.
TEST_F(ClosureIndexFile, FinalStatusReplacesTheClosuresOwnRecord)
{
    ClosureIndex index(Path());
    std::string error;
    ASSERT_TRUE(index.Append(IndexRecord(1, 40000.5, 2), &error)) << error;
    ASSERT_TRUE(index.Append(IndexRecord(2, 40000.5, 2), &error)) << error;
    ASSERT_TRUE(index.RewriteLast(IndexRecord(1, 40000.5, 0), &error)) << error;
    ASSERT_TRUE(index.RewriteLast(IndexRecord(2, 40000.5, 1), &error)) << error;
    std::vector<TMoneyUzaverka> records;
    ASSERT_TRUE(index.Read(&records, &error)) << error;
    EXPECT_EQ(records, (std::vector<TMoneyUzaverka>{IndexRecord(1, 40000.5, 0), IndexRecord(2, 40000.5, 1)}));
    // The lock file goes with the change.
    EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(Path())).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(QString::fromStdString(Path())).fileName()});
}

// A file cut inside a record: the reader gives the whole records and an error; a change keeps
// the whole records, drops the tail with a log line and lands on a record boundary.
TEST_F(ClosureIndexFile, BrokenTail)
{
    QTemporaryDir programDir;
    EnvironmentScope programFolder("VITM_PROGRAM_DIR", programDir.path().toUtf8());
    const std::string whole =
        ClosureIndex::Pack(IndexRecord(1, 40000.5, 0)) + ClosureIndex::Pack(IndexRecord(2, 40001, 0));
    struct Case {
        const char *name;
        int tail;
        bool append;
    };
    for (const Case &c : {Case{"1 byte, append", 1, true}, Case{"35 bytes, append", 35, true},
                          Case{"17 bytes, rewrite", 17, false}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), QByteArray::fromStdString(whole + std::string(static_cast<size_t>(c.tail), 'x')));
        ClosureIndex index(Path());
        std::vector<TMoneyUzaverka> records;
        std::string error;
        EXPECT_FALSE(index.Read(&records, &error));
        EXPECT_EQ(records.size(), 2u);
        EXPECT_NE(platform::ToQ(error).indexOf(QStringLiteral("%1 bajt").arg(c.tail)), -1) << error;

        // A rewrite gives the final status of the last closure, an append adds a new one.
        const TMoneyUzaverka added = c.append ? IndexRecord(3, 40002, 2) : IndexRecord(2, 40001, 2);
        ASSERT_TRUE(c.append ? index.Append(added, &error) : index.RewriteLast(added, &error)) << error;
        EXPECT_TRUE(index.Read(&records, &error)) << error;
        EXPECT_EQ(records.size(), c.append ? 3u : 2u);
        EXPECT_EQ(records.back(), added);
        EXPECT_EQ(records.front(), IndexRecord(1, 40000.5, 0));
    }
    const QString log = QString::fromUtf8(FileBytes(AppLogFileName()));
    EXPECT_EQ(log.count(QStringLiteral("!!! ")), 3) << log.toStdString();
}

// An index that cannot be read is an error, not an empty list, and a change leaves it alone.
TEST_F(ClosureIndexFile, UnreadableIndexIsAnError)
{
    QDir().mkpath(QString::fromStdString(Path())); // a folder where the file should be
    ClosureIndex index(Path());
    std::vector<TMoneyUzaverka> records;
    std::string error;
    EXPECT_FALSE(index.Read(&records, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(index.Append(IndexRecord(1, 1, 0), &error));
}

// Date-time numbers are wall time by calendar arithmetic, rounded to the millisecond.
TEST(ClosureDateTime, CalendarArithmetic)
{
    struct Case {
        double days;
        QDate date;
        QTime time;
    };
    const double second = 1.0 / 86400;
    const std::vector<Case> cases = {
        {0, QDate(1899, 12, 30), QTime(0, 0)},
        {39847 + (7 * 3600 + 4 * 60 + 9) * second, QDate(2009, 2, 3), QTime(7, 4, 9)},
        {39847 + (7 * 3600 + 4 * 60 + 9 - 1e-6) * second, QDate(2009, 2, 3), QTime(7, 4, 9)},
        {39847 + (86400 - 1e-6) * second, QDate(2009, 2, 4), QTime(0, 0)},
        {46110 + 2.5 * 3600 * second, QDate(2026, 3, 29), QTime(2, 30)}, // a DST gap in Europe
        {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        QDate date;
        QTime time;
        closure_time::ToDateAndTime(c.days, &date, &time);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
        if (c.time.msec() == 0 && c.days >= 0) {
            EXPECT_NEAR(closure_time::FromDateTime(c.date, c.time), c.days, 1e-8);
        }
    }
    EXPECT_EQ(closure_time::FromDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
}
