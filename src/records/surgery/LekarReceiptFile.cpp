/*
 * Reads the date stamps of the register's "80" records and finds the span they cover in a journal.
 * It also picks a file name that no earlier reading has taken and writes a receipt file. The file
 * holds the magic line, then the start and end stamps as five numbers each, then the reading
 * moment as six numbers, then the journal body written by JournalFileWriter.
 */
#include "records/surgery/LekarReceiptFile.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "records/journal/JournalFileWriter.h"

#include <QFileInfo>

namespace {

// Two digits of the raw record from the 1-based position; a pair that is no number counts 0.
int TwoDigits(const std::string &raw, size_t pos)
{
    // pos is 1-based, so pos - 1 is the string index. A position past the end gives an empty
    // string, which parses as no number and counts 0. A pair that is cut off at the end gives just
    // its one digit. Example: "8024..." at pos 3 gives "24".
    const std::string digits = pos - 1 < raw.size() ? raw.substr(pos - 1, 2) : std::string();
    int value = 0;
    return StrToIntOrZero(digits, value, false) && value >= 0 ? value : 0;
}

void WriteNumber(TDataStream &stream, int value)
{
    stream.WriteLine(std::to_string(value));
}

void WriteStamp(TDataStream &stream, const LekarReceiptFile::Stamp &stamp)
{
    for (int value : {stamp.Day, stamp.Month, stamp.Year, stamp.Hour, stamp.Minute})
        WriteNumber(stream, value);
}

} // namespace

std::optional<LekarReceiptFile::Stamp> LekarReceiptFile::StampOf(const std::string &raw)
{
    // Only a record that starts with "80" carries a stamp; every other record gives nothing.
    if (raw.compare(0, 2, "80") != 0)
        return std::nullopt;
    Stamp stamp;
    // The fields are two digits each: year at 3, month at 5, day at 7, hour at 11 and minute at
    // 13, with positions 9 and 10 left unread. Example: "80240315xx0930" gives day 15, month 3,
    // year 2024, 09:30.
    stamp.Year = 2000 + TwoDigits(raw, 3);
    stamp.Month = TwoDigits(raw, 5);
    stamp.Day = TwoDigits(raw, 7);
    stamp.Hour = TwoDigits(raw, 11);
    stamp.Minute = TwoDigits(raw, 13);
    return stamp;
}

std::optional<LekarReceiptFile::Period> LekarReceiptFile::PeriodOf(const TSoubor &journal)
{
    std::optional<Period> period;
    for (int i = 0; i < journal.RowCount(); ++i) {
        const std::optional<Stamp> stamp = StampOf(journal.Row(i).GetCell(1));
        if (!stamp)
            continue;
        // The first stamped row sets both Start and End. Each later stamped row overwrites End, so
        // End is the last stamp in row order, not necessarily the latest in time.
        if (!period)
            period = Period{*stamp, *stamp};
        period->End = *stamp;
    }
    return period;
}

std::string LekarReceiptFile::NewFileName(const std::string &folder, const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    const std::string stem = folder + LoadLangString(PrefixStringId) + "_" + IntToZeroPaddedStr(d.year(), 4) +
                             IntToZeroPaddedStr(d.month(), 2) + IntToZeroPaddedStr(d.day(), 2) + "_" +
                             IntToZeroPaddedStr(t.hour(), 2) + IntToZeroPaddedStr(t.minute(), 2) +
                             IntToZeroPaddedStr(t.second(), 2);
    std::string name = stem + ".bin";
    // Each candidate name is tested both for existence and as a symbolic link, because
    // QFileInfo::exists follows links and reports false for a dangling one. The numbered names
    // start at "_2".
    for (int n = 2; QFileInfo::exists(QString::fromStdString(name)) || QFileInfo(QString::fromStdString(name)).isSymLink(); ++n)
        name = stem + "_" + std::to_string(n) + ".bin";
    return name;
}

void LekarReceiptFile::Write(const std::string &path, const Period &period, const QDateTime &readTime,
                             const TSoubory &set)
{
    // The stream is opened with the same second argument, 1, that ReceiptCopiesBuilder reads these
    // files with.
    TDataStream stream(path, 1);
    stream.OpenWrite();
    stream.WriteLine(Magic);
    // ReceiptCopiesBuilder reads the file back in this order: start stamp, then end stamp (day,
    // month, year, hour, minute each), then the reading day, month, year, hour, minute and second.
    WriteStamp(stream, period.Start);
    WriteStamp(stream, period.End);
    const QDate d = readTime.date();
    const QTime t = readTime.time();
    for (int value : {d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second()})
        WriteNumber(stream, value);
    JournalFileWriter(stream).WriteBody(set);
    stream.Close();
}
