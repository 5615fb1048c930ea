/*
 * Reads one receipt file and builds its printout. The printout has the journal print head, then
 * the receipt period and the reading moment. After that comes either the grid of receipt copies,
 * for tags 1 to 3, or the whole journal body. The file is read in the same order
 * LekarReceiptFile::Write writes it. JournalFileReader then continues on the same stream for the
 * header and the records. Any exception clears the text and puts its message in Result::Error, and
 * Printed stays false.
 */
#include "records/surgery/ReceiptCopiesBuilder.h"

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "records/closures/ClosureDateTime.h"
#include "records/journal/EJournalFileError.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalPrintBuilder.h"
#include "records/print/PrintHelpers.h"
#include "records/surgery/LekarReceiptFile.h"
#include "records/surgery/SurgeryPrintSize.h"
#include "records/surgery/TLekarSoubor.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

constexpr int JournalTitleId = 69;
constexpr int PeriodLabelStringId = 1877;
constexpr int ReadLabelStringId = 1878;

[[noreturn]] void BadFormat()
{
    // Every format fault of the file is raised as EJournalFileError with the NotJournal fault and
    // the language's format text.
    throw EJournalFileError(EJournalFileError::Fault::NotJournal, LoadLangString(journal_file::BadFormatStringId));
}

int Number(TDataStream &stream)
{
    int value = 0;
    // A line that is not an integer aborts the build through BadFormat. Negative numbers are
    // accepted here.
    if (!StrToIntOrZero(stream.ReadLine(), value, false))
        BadFormat();
    return value;
}

// A date and time of the file; nothing when the numbers form none.
bool ReadMoment(TDataStream &stream, int count, QDateTime &moment)
{
    // count is 5 for a stamp, which leaves the seconds at 0, and 6 for the reading moment. All
    // count lines are read even when they form no valid moment, so the stream stays in step for
    // the next field.
    int v[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        v[i] = Number(stream);
    const QDate date(v[2], v[1], v[0]);
    const QTime time(v[3], v[4], v[5]);
    // A year below 1 is rejected outright. An impossible date such as day 31 of month 2 also
    // returns false and leaves moment unchanged.
    if (v[2] < 1 || !date.isValid() || !time.isValid())
        return false;
    moment = QDateTime(date, time);
    return true;
}

} // namespace

ReceiptCopiesBuilder::Result ReceiptCopiesBuilder::Build(const std::string &path, int tag,
                                                         const std::string &productName)
{
    Result result;
    // Tags 1 to 3 print receipt copies and any other tag prints the whole journal. The tag also
    // selects the print size.
    const bool copies = tag >= 1 && tag <= 3;
    const SurgeryPrintSize size = SurgeryPrintSize::For(SurgeryPrintSize::IndexOfTag(tag));
    PrintText &text = result.Text;
    try {
        TDataStream stream(path, 1);
        std::string first;
        // A file that cannot be opened, or that has no first line, gets an empty first line. It
        // then fails the magic check after the head was added, and the outer catch clears that
        // head again.
        try {
            stream.OpenRead();
            first = stream.ReadLine();
        } catch (const EDataStreamReadError &) {
            first.clear();
        }
        const std::string title =
            copies ? JournalPrintBuilder::ReceiptCopiesTitle() : LoadLangString(JournalTitleId);
        AppendJournalPrintHead(text, size.Journal, title, productName);
        if (first != LekarReceiptFile::Magic)
            BadFormat();
        const QDateTime epoch = closure_time::ToDateTime(0);
        // If a moment cannot be read, start falls back to closure_time's zero moment and end falls
        // back to start.
        QDateTime start = epoch;
        if (!ReadMoment(stream, 5, start))
            start = epoch;
        QDateTime end = start;
        if (!ReadMoment(stream, 5, end))
            end = start;
        // Both labels take the width of the longer and a blank, so that the two dates align.
        std::string periodLabel = PrintLangString(PeriodLabelStringId);
        std::string readLabel = PrintLangString(ReadLabelStringId);
        // Example: labels of 6 and 9 characters both become 10 wide.
        const size_t width = std::max(periodLabel.size(), readLabel.size()) + 1;
        periodLabel.resize(width, ' ');
        readLabel.resize(width, ' ');
        text.Add("[[~" + size.PeriodStyle + "~" + periodLabel + DateTimeToAlignedStr(start) + " - " +
                 DateTimeToAlignedStr(end) + "]]");
        QDateTime read;
        // The reading moment is printed only when its six numbers form a valid date and time.
        if (ReadMoment(stream, 6, read))
            text.Add("[[~" + size.PeriodStyle + "~" + readLabel + DateTimeToAlignedStr(read) + "]]");
        text.Add("[[]]");

        // The reader continues on the same stream, right after the sixteen number lines read
        // above.
        JournalFileReader reader(stream, 2);
        reader.ReadHeader();
        text.Add("]]]");
        for (int i = 0; i < 3; ++i)
            text.Add("[[]]");
        JournalPrintList list;
        JournalPrintBuilder::ReadPrintList(reader, list);
        stream.Close();
        // For copies only the receipts are marked, and they are laid out in the columns of the
        // chosen size. Otherwise every record is marked and printed as the journal body.
        if (copies) {
            JournalMarkReceipts(list);
            AppendReceiptCopyGrid(text, list, size.Journal.Columns);
        } else {
            JournalMarkAll(list);
            AppendJournalBody(text, list);
        }
        text.Add("]");
        // Printed is set only after the closing markup has been added, so an exception anywhere
        // before it leaves Printed false.
        result.Printed = true;
    } catch (const std::exception &e) {
        result.Text.Clear();
        result.Error = e.what();
    }
    return result;
}
