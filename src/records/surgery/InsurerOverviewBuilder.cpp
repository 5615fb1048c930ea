/*
 * Builds the printed overview of doctor receipts, grouped by insurer and then by patient, over a
 * period of days. Build resets the per-run state and reads each receipt file that overlaps the
 * period through ReadFile. ReadFile groups the journal entries into receipts and hands each
 * finished receipt to Count. Count files the receipt's lines under a key of insurer code and
 * patient id in m_patients, and records the receipt key in m_counted so that a receipt read from
 * two files counts once. Build then walks m_patients and writes PrintText with a total for each
 * patient and for each insurer, and a file that fails to read only adds a warning.
 */
#include "records/surgery/InsurerOverviewBuilder.h"

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "model/text/TextRoutines.h"
#include "records/closures/ClosureDateTime.h"
#include "records/journal/EJournalFileError.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalPrintBuilder.h"
#include "records/print/PrintHelpers.h"
#include "records/surgery/LekarReceiptFile.h"
#include "records/surgery/SurgeryPrintSize.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// Each entry is a space, the raw record padded to this width, then the main line; the 1-based Sub
// positions in ReadFile count within this layout, so position 2 is the raw record's first
// character.
constexpr size_t kRawWidth = 60; // marker and raw record, padded before the main line
constexpr int OverviewTitleStringId = 1879;
constexpr int BirthNumberStringId = 1880;
constexpr int PatientTotalStringId = 1881;
constexpr int InsurerTotalStringId = 1882;
constexpr int AllInsurersStringId = 1910; // the insurer box's first choice

// Characters of text from the 1-based position pos, at most len; fewer or none past its end.
std::string Sub(const std::string &text, size_t pos, size_t len)
{
    // Sub("abcdef", 2, 2) gives "bc", while position 0 or a position past the end gives empty
    // text.
    if (pos < 1 || pos > text.size())
        return {};
    return text.substr(pos - 1, len);
}

bool CodeIs(const std::string &entry, const char *code)
{
    return Sub(entry, 2, 2) == code;
}

long long IntOrZero(const std::string &text)
{
    // An optional sign followed by digits only is accepted, so "-0042" gives -42; empty text, a
    // lone sign, any other character, or a value close to overflowing gives 0.
    if (text.empty())
        return 0;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        if (value > (INT64_MAX - 9) / 10)
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// A field the overview must have as a number.
int RequiredInt(const std::string &text)
{
    int value = 0;
    // Unlike IntOrZero this throws, which ends reading the current file; Build catches the
    // exception and records it as a warning.
    if (!StrToIntOrZero(text, value, false))
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    return value;
}

[[noreturn]] void BadOverviewFormat()
{
    throw EJournalFileError(EJournalFileError::Fault::NotJournal, LoadLangString(journal_file::BadFormatStringId));
}

std::string PadLeft(const std::string &text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The totals' amounts end in this column, whatever the length of the words before them.
constexpr size_t kTotalWidth = 44;

// "   <label> <amount> Kč": a total line, the amount right-aligned to kTotalWidth.
std::string TotalLine(int labelId, const std::string &amount)
{
    const std::string label = "   " + PrintLangString(labelId) + " ";
    // With a 20-character label the amount gets 24 characters, so "15,00" is padded with 19
    // spaces; a label of 44 or more characters leaves no room and the amount follows it directly.
    const size_t room = label.size() < kTotalWidth ? kTotalWidth - label.size() : 0;
    return "[[~B~" + label + PadLeft(amount, room) + " K\xE8]]";
}

// The whole minute of a date and time since the day numbers' epoch, as TLekarSoubor::MinuteOf
// gives it for the day number.
std::int64_t MinuteOf(const QDate &date, int hour, int minute)
{
    // Day numbers count from this epoch, so the next day at 10:30 is 1 * 1440 + 630 = 2070.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return (date.toJulianDay() - epoch) * 1440 + hour * 60 + minute;
}

} // namespace

double InsurerOverviewBuilder::ParseLekarAmount(const std::string &digits)
{
    // A leading "00" means a positive amount in hundredths: "0000001250" gives 12.50.
    if (digits.compare(0, 2, "00") == 0)
        return static_cast<double>(IntOrZero(digits)) / 100.0;
    // Any other first two characters are replaced by "00" and the result is negated, so
    // "0100001250" gives -12.50.
    const std::string rest = "00" + (digits.size() > 2 ? digits.substr(2) : std::string());
    return -static_cast<double>(IntOrZero(rest)) / 100.0;
}

std::string InsurerOverviewBuilder::MakeInsurerKey(int code, const std::string &patientId)
{
    // The code is padded to 4 digits and the key is filled with '0' on the right to at least 14
    // characters; code 111 with "805512/123" already gives 14 characters.
    std::string key = IntToZeroPaddedStr(code, 4) + patientId;
    if (key.size() < 14)
        key.append(14 - key.size(), '0');
    return key;
}

std::string InsurerOverviewBuilder::Money(double amount)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", amount);
    std::string text = buffer;
    for (char &c : text)
        if (c == '.')
            c = LanguageFormats::DecimalSeparator();
    return text;
}

std::int64_t InsurerOverviewBuilder::FromMinute(const QDate &from)
{
    return TLekarSoubor::MinuteOf(closure_time::FromDateTime(from, QTime(0, 0)));
}

std::int64_t InsurerOverviewBuilder::ToMinute(const QDate &to)
{
    // Adding 1439 minutes moves to 23:59 of the same day, so the period includes the whole last
    // day.
    return FromMinute(to) + 1439;
}

std::pair<QDate, QDate> InsurerOverviewBuilder::PreviousMonth(const QDate &today)
{
    // A day in March gives the first and the last day of February, and a day in January gives
    // December of the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

std::vector<std::pair<std::string, int>> InsurerOverviewBuilder::InsurerChoices(const InsurerList &insurers)
{
    // The first choice carries code 0, which Build treats as no insurer filter.
    std::vector<std::pair<std::string, int>> choices = {{PrintLangString(AllInsurersStringId), 0}};
    for (const Insurer &item : insurers.Items)
        choices.emplace_back(IntToZeroPaddedStr(item.Code, 3) + " - " + item.Name, item.Code);
    return choices;
}

int InsurerOverviewBuilder::FilesToRead(const std::vector<TLekarSoubor> &files, std::int64_t from, std::int64_t to)
{
    int count = 0;
    for (const TLekarSoubor &file : files)
        if (file.OverlapsPeriod(from, to))
            ++count;
    return count;
}

void InsurerOverviewBuilder::Count(TPojPac &receipt, const QDate &date, std::int64_t minute, std::int64_t from,
                                   std::int64_t to)
{
    // Receipts with no insurer, receipts outside the period, and receipt keys already counted are
    // skipped; the key holds the number, patient, time and total, so the same receipt read from
    // two overlapping files counts once.
    if (receipt.InsurerCode == 0 || minute < from || minute > to || m_counted.count(receipt.ReceiptKey) > 0)
        return;
    const std::string key = MakeInsurerKey(receipt.InsurerCode, receipt.PatientId);
    auto it = m_patients.find(key);
    if (it == m_patients.end())
        it = m_patients.emplace(key, TPojPac(receipt.InsurerCode, receipt.PatientId)).first;
    // Many receipts share a day; its text is made once.
    auto shown = m_dayTexts.find(date.toJulianDay());
    if (shown == m_dayTexts.end())
        shown = m_dayTexts.emplace(date.toJulianDay(), DateTimeToAlignedStr(QDateTime(date, QTime(0, 0))).substr(0, 11)).first;
    const std::string &day = shown->second;
    for (const std::string &line : receipt.Lines)
        it->second.Lines.push_back(day + line);
    it->second.Total += receipt.Total;
    m_counted.insert(receipt.ReceiptKey);
}

void InsurerOverviewBuilder::ReadFile(const TLekarSoubor &file, std::int64_t from, std::int64_t to)
{
    TDataStream stream(file.FileName, 1);
    stream.OpenRead();
    if (stream.ReadLine() != LekarReceiptFile::Magic)
        BadOverviewFormat();
    // The 16 lines after the magic line are read and discarded before the journal reader starts.
    for (int i = 0; i < 16; ++i)
        stream.ReadLine();
    JournalFileReader reader(stream, 2);
    reader.ReadHeader();
    JournalPrintList entries;
    JournalRecordBlock block;
    while (reader.ReadRecord(block)) {
        std::string entry = " " + block.Raw;
        if (entry.size() < kRawWidth)
            entry.append(kRawWidth - entry.size(), ' ');
        entries.push_back(entry + block.Main);
    }
    stream.Close();
    JournalMarkReceipts(entries);

    std::unique_ptr<TPojPac> receipt;
    for (const std::string &entry : entries) {
        // A '#' entry starts a new receipt and drops any unfinished one; its key is the 8
        // characters from position 10, or that number plus one for code 41.
        if (!entry.empty() && entry[0] == '#') {
            receipt = std::make_unique<TPojPac>();
            if (CodeIs(entry, "40") || CodeIs(entry, "43"))
                receipt->ReceiptKey = Sub(entry, 10, 8);
            else if (CodeIs(entry, "41"))
                receipt->ReceiptKey = IntToZeroPaddedStr(IntOrZero(Sub(entry, 10, 8)) + 1, 8);
            continue;
        }
        // Entries before the first '#' and after a closing 80 entry have no receipt and are
        // skipped.
        if (!receipt)
            continue;
        if (CodeIs(entry, "20")) {
            const std::string patient = Sub(entry, 18, 14);
            if (patient == std::string(14, '0') || patient == std::string(14, 'F'))
                continue;
            receipt->InsurerCode = static_cast<int>(IntOrZero(Sub(entry, 18, 4)));
            std::string id = Sub(entry, 22, 10);
            // A trailing 'F' in the tenth character is cut off, then '/' goes after the sixth:
            // "8055121234" gives "805512/1234" and "805512123F" gives "805512/123".
            if (id.size() >= 10 && id[9] == 'F')
                id.resize(9);
            if (id.size() >= 6)
                id.insert(6, "/");
            receipt->PatientId = id;
            receipt->ReceiptKey += "_" + MakeInsurerKey(receipt->InsurerCode, receipt->PatientId);
        } else if (CodeIs(entry, "05") || CodeIs(entry, "06") || CodeIs(entry, "07") || CodeIs(entry, "08")) {
            const long long count = IntOrZero(Sub(entry, 26, 14));
            // A line whose count is outside 1 to 20 is left out of both the lines and the total.
            if (count < 1 || count > 20)
                continue;
            const double amount = ParseLekarAmount(Sub(entry, 4, 14));
            // The item text is padded to 20 characters and the amount is right-aligned in 13.
            receipt->Lines.push_back(PadRightTo(Sub(entry, 65, 18), 20) + PadLeft(Money(amount) + " K\xE8", 13));
            receipt->Total += amount;
        } else if (CodeIs(entry, "80")) {
            // Fields that are not numbers, or a date or time that is not valid, throw and stop
            // this file; receipts counted earlier from it stay counted.
            const int day = RequiredInt(Sub(entry, 8, 2));
            const int month = RequiredInt(Sub(entry, 6, 2));
            const int year = RequiredInt(Sub(entry, 4, 2)) + 2000;
            const int hour = RequiredInt(Sub(entry, 12, 2));
            const int minute = RequiredInt(Sub(entry, 14, 2));
            const QDate date(year, month, day);
            const QTime time(hour, minute);
            if (!date.isValid() || !time.isValid())
                throw std::runtime_error("Invalid argument to date encode");
            // The total goes into the key in hundredths, so a total of 12.5 adds "1250".
            receipt->ReceiptKey += "_" + IntToZeroPaddedStr(year, 4) + IntToZeroPaddedStr(month, 2) +
                                   IntToZeroPaddedStr(day, 2) + IntToZeroPaddedStr(hour, 2) +
                                   IntToZeroPaddedStr(minute, 2) + "_" +
                                   std::to_string(std::llround(receipt->Total * 100));
            Count(*receipt, date, MinuteOf(date, hour, minute), from, to);
            // The 80 entry closes the receipt, so later entries wait for the next '#'.
            receipt.reset();
        }
    }
}

InsurerOverviewBuilder::Result InsurerOverviewBuilder::Build(const Request &request,
                                                             const std::function<void()> &afterFile)
{
    Result result;
    m_patients.clear();
    m_counted.clear();
    const std::int64_t from = FromMinute(request.From);
    const std::int64_t to = ToMinute(request.To);
    for (const TLekarSoubor &file : m_files) {
        // Files that do not overlap the period or no longer exist are skipped without calling
        // afterFile.
        if (!file.OverlapsPeriod(from, to) || !QFileInfo::exists(QString::fromStdString(file.FileName)))
            continue;
        try {
            ReadFile(file, from, to);
        } catch (const std::exception &e) {
            // The exception's text becomes a warning, and the loop goes on with the next file.
            result.Warnings.push_back(e.what());
        }
        if (afterFile)
            afterFile();
    }

    const SurgeryPrintSize size = SurgeryPrintSize::For(request.Size);
    PrintText &text = result.Text;
    text.Add("TSKS1F[Courier New," + size.Journal.FontSize + "][" + PrintLangString(OverviewTitleStringId) +
             "]");
    text.Add("[TB0W100[CCW100]");
    const std::string fromText = DateTimeToAlignedStr(QDateTime(request.From, QTime(0, 0))).substr(0, 10);
    const std::string toText = DateTimeToAlignedStr(QDateTime(request.To, QTime(0, 0))).substr(0, 10);
    const auto insurerTotal = [](double sum) { return TotalLine(InsurerTotalStringId, Money(sum)); };
    bool printed = false;
    int previous = 0;
    double sum = 0;
    for (const auto &[key, patient] : m_patients) {
        // A nonzero Insurer in the request keeps only that insurer's patients.
        if (request.Insurer != 0 && request.Insurer != patient.InsurerCode)
            continue;
        // Keys start with the zero-padded insurer code, so in key order one insurer's patients are
        // adjacent; a change of code closes the previous section with its sum before the new
        // heading is written.
        if (!printed || patient.InsurerCode != previous) {
            if (printed) {
                text.Add("[[]]");
                text.Add("[[~E02~]]");
                text.Add(insurerTotal(sum));
                text.Add("]]][PN[");
                sum = 0;
            } else {
                text.Add("[[");
            }
            const std::string insurer =
                std::to_string(patient.InsurerCode) + " - " + m_insurers.GetInsurerName(patient.InsurerCode);
            text.Add("[TB0W100[LCW100]" + size.Journal.FooterCode + "[[" + insurer + "][#TP/#TT][" + fromText +
                     " - " + toText + "]]");
            text.Add("[[~" + size.PeriodStyle + "~" + insurer + "]]");
            text.Add("[[~E02~]]");
            previous = patient.InsurerCode;
            printed = true;
        }
        text.Add("[[]]");
        text.Add("[[~B~" + PrintLangString(BirthNumberStringId) + " " + patient.PatientId + "]]");
        const std::string *last = nullptr;
        for (const std::string &line : patient.Lines) {
            // When a line has the same first 10 characters as the line before, the repeated date
            // is replaced by 13 spaces (the indent plus the date), so the amounts stay aligned.
            if (last != nullptr && line.compare(0, 10, *last, 0, 10) == 0)
                text.Add("[[" + std::string(13, ' ') + (line.size() > 10 ? line.substr(10) : std::string()) + "]]");
            else
                text.Add("[[   " + line + "]]");
            last = &line;
        }
        text.Add(TotalLine(PatientTotalStringId, Money(patient.Total)));
        sum += patient.Total;
    }
    if (printed) {
        text.Add("[[]]");
        text.Add("[[~E02~]]");
        text.Add(insurerTotal(sum));
        text.Add("]]]");
    }
    // When nothing matched the filter, NoData is set and the text is cleared, so no bare heading
    // is left to print.
    result.NoData = !printed;
    if (!printed)
        text.Clear();
    return result;
}
