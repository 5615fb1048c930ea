/*
 * Stores each closure as a fixed 36-byte slot in one flat file. Pack and Unpack map a record to
 * and from its slot, ReadBytes fetches the raw file, and Parse splits the bytes into slots. Read
 * is ReadBytes followed by Parse. Append and RewriteLast both go through Change, which holds a
 * file lock while it reads, edits and rewrites the whole file.
 */
#include "records/closures/ClosureIndex.h"

#include "model/text/AppLog.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QString>

#include <bit>
#include <cstring>

namespace {

// Copies the value's bytes with memcpy, so the buffer needs no aligned or typed access; offset
// plus the value's size must stay inside out.
template <typename T> void Put(std::string &out, size_t offset, T value)
{
    std::memcpy(out.data() + offset, &value, sizeof value); // the program's hosts are little-endian
}

template <typename T> T Get(const char *bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// A big-endian build fails here at compile time, instead of writing an index with swapped bytes.
static_assert(std::endian::native == std::endian::little, "the index is little-endian like its hosts");

} // namespace

ClosureIndex ClosureIndex::InProgramFolder()
{
    return ClosureIndex(platform::ProgramFolder::Path() + FileName);
}

std::string ClosureIndex::Pack(const TMoneyUzaverka &record)
{
    // Fields go at offsets 0, 4, 12, 20, 28 and 32. The string starts all zero, so any byte that
    // no field covers stays zero.
    std::string out(RecordSize, '\0');
    Put(out, 0, record.Number);
    Put(out, 4, record.DateTime);
    Put(out, 12, record.GrossPLU);
    Put(out, 20, record.GrossTotal);
    Put(out, 28, record.Status);
    Put(out, 32, record.Periodic);
    return out;
}

TMoneyUzaverka ClosureIndex::Unpack(const char *bytes)
{
    // Reads back the offsets Pack writes, with fixed widths: a 4-byte Number, three 8-byte
    // doubles, a 4-byte Status and a 1-byte Periodic, 33 bytes in all; bytes must hold at least
    // that many.
    TMoneyUzaverka record;
    record.Number = Get<uint32_t>(bytes, 0);
    record.DateTime = Get<double>(bytes, 4);
    record.GrossPLU = Get<double>(bytes, 12);
    record.GrossTotal = Get<double>(bytes, 20);
    record.Status = Get<int32_t>(bytes, 28);
    record.Periodic = Get<uint8_t>(bytes, 32);
    return record;
}

bool ClosureIndex::ReadBytes(std::string *bytes, std::string *error) const
{
    bytes->clear();
    QFile file(QString::fromStdString(m_path));
    // A missing file is not an error: bytes stays empty, and Parse turns that into no records.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = platform::FromQ(QString::fromUtf8("Soubor \"%1\" nelze otevřít: %2")
                                         .arg(QString::fromStdString(m_path), file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll reports no failure itself, so the device error is checked to tell a failed read from
    // an empty file.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = platform::FromQ(QString::fromUtf8("Ze souboru \"%1\" nelze číst: %2")
                                         .arg(QString::fromStdString(m_path), file.errorString()));
        return false;
    }
    bytes->assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

bool ClosureIndex::Read(std::vector<TMoneyUzaverka> *records, std::string *error) const
{
    records->clear();
    std::string bytes;
    if (!ReadBytes(&bytes, error))
        return false;
    return Parse(bytes, records, error, m_path);
}

bool ClosureIndex::Parse(const std::string &bytes, std::vector<TMoneyUzaverka> *records, std::string *error,
                         const std::string &path)
{
    records->clear();
    // Whole records are decoded before the tail is checked, so a cut file still yields them; for
    // example, 80 bytes give two records and an error naming the 8 bytes left over.
    const size_t whole = bytes.size() / RecordSize;
    records->reserve(whole);
    for (size_t i = 0; i < whole; ++i)
        records->push_back(Unpack(bytes.data() + i * RecordSize));
    if (bytes.size() % RecordSize != 0) {
        if (error)
            *error = platform::FromQ(
                QString::fromUtf8(
                    "Soubor \"%1\" končí neúplným záznamem (%2 bajtů za posledním celým záznamem).")
                    .arg(QString::fromStdString(path))
                    .arg(bytes.size() % RecordSize));
        return false;
    }
    return true;
}

bool ClosureIndex::Change(const TMoneyUzaverka &record, bool replaceLast, std::string *error)
{
    // The program and the tools rewrite the index whole: without the lock, two closures
    // ending together would each write the file they read, and one record would be lost.
    std::string lockError;
    // The lock lives until the function returns, so it covers the read, the edit and the write.
    const std::unique_ptr<platform::FileLock> lock = platform::FileLock::TakeShortFor(m_path, &lockError);
    if (!lock) {
        if (error)
            *error = platform::FromQ(QString::fromStdString(lockError));
        return false;
    }
    std::string bytes;
    if (!ReadBytes(&bytes, error))
        return false;
    if (const size_t tail = bytes.size() % RecordSize; tail != 0) {
        AppendLogFile(
            "!!!", platform::FromQ(QString::fromUtf8("Soubor uzávěrek \"%1\" končil neúplným záznamem; "
                                                     "%2 bajtů za posledním celým záznamem bylo vynecháno.")
                                       .arg(QString::fromStdString(m_path))
                                       .arg(tail)));
        // Dropping the tail keeps later records on 36-byte boundaries; the shortened bytes are
        // what gets written back.
        bytes.resize(bytes.size() - tail);
    }
    // Another closure may have added its record since this one's: the record replaced is this
    // closure's own (same register and time), searched from the end.
    size_t own = bytes.size();
    if (replaceLast) {
        // Walks slot starts from the last record backwards: with 108 bytes it checks the records
        // at 72, 36 and 0, then stops because at falls below RecordSize. A match needs the same
        // Number and an exactly equal DateTime, and the first match from the end wins.
        for (size_t at = bytes.size(); at >= RecordSize; at -= RecordSize) {
            const TMoneyUzaverka stored = Unpack(bytes.data() + at - RecordSize);
            if (stored.Number == record.Number && stored.DateTime == record.DateTime) {
                own = at - RecordSize;
                break;
            }
        }
    }
    // If own still equals the size, there was no match (or this is an Append), so the record goes
    // at the end.
    if (own < bytes.size())
        bytes.replace(own, RecordSize, Pack(record));
    else
        bytes += Pack(record);
    std::string writeError;
    if (!platform::AtomicFile::Write(m_path, bytes, &writeError)) {
        if (error)
            *error = platform::FromQ(QString::fromStdString(writeError)); // the text is UTF-8
        return false;
    }
    return true;
}

bool ClosureIndex::Append(const TMoneyUzaverka &record, std::string *error)
{
    return Change(record, false, error);
}

bool ClosureIndex::RewriteLast(const TMoneyUzaverka &record, std::string *error)
{
    return Change(record, true, error);
}
