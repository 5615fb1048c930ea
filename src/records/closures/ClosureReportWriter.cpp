/*
 * Names, writes and saves closure files. ClosureFileName derives the path from the register number
 * and the closure time. ClosureReportWriter::Write emits the magic and the title, then one section
 * per report file present in the data set, the optional obliged-subject and journal sections, and
 * the end mark. SaveClosureReports opens the stream and runs the writer; any exception becomes a
 * log line and a false result.
 */
#include "records/closures/ClosureReportWriter.h"

#include "link/TMoneyPokladna.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureDateTime.h"
#include "records/journal/JournalFileWriter.h"
#include "records/print/PrintHelpers.h"

#include <QString>

#include <array>
#include <exception>

namespace {

// Each date and time field of the file name takes at least two digits.
std::string Two(int value)
{
    return IntToStrZero(value, 2);
}

} // namespace

std::string ClosureFileName(const TMoneyUzaverka &record, const std::string &programFolder)
{
    QDate date;
    QTime time;
    closure_time::ToDateAndTime(record.DateTime, &date, &time);
    // The year keeps only year % 100, so two closures of the same register a century apart, at the
    // same moment, would get the same name.
    return programFolder + "Uzaverky/P" + IntToStrZero(record.Number, 2) + "_" + Two(date.year() % 100) +
           Two(date.month()) + Two(date.day()) + "_" + Two(time.hour()) + Two(time.minute()) +
           Two(time.second()) + ".uzv";
}

bool ClosureReportWriter::IsJournalModel(const std::string &modelName)
{
    // Names must match exactly, case included. Any other spelling counts as no journal model, and
    // Write then skips both the obliged-subject and journal sections.
    static const std::array<const char *, 13> models = {
        "ECR 511T",       "ECR 21T",        "ECR 22T/24T",    "ECR 512T/512TF", "ECR 514T/514TF",
        "ECR 708T/708TF", "ECR 707T/707TF", "ECR 702T/702TF", "ECR 538F",       "ECR 903F",
        "ECR 904F",       "ECR 906F",       "ECR 841F"};
    for (const char *model : models)
        if (modelName == model)
            return true;
    return false;
}

std::string ClosureReportWriter::Title(const TMoneyUzaverka &record, const std::string &registerName)
{
    const std::string when =
        platform::SystemEnvironment::FormatDateTime(closure_time::ToDateTime(record.DateTime));
    return platform::FromQ(QString::fromUtf8("Uzávěrka z \"")) + when +
           platform::FromQ(QString::fromUtf8("\" na pokladně \"")) + registerName + "\"";
}

void ClosureReportWriter::WriteSection(TDataStream &stream, int fileNumber, bool pluReport) const
{
    // A model without the file has nothing to keep; readers go on with the next section.
    const TSoubor *file = m_set.GetSoubor(fileNumber);
    if (!file)
        return;
    stream.WriteLine(SectionPrefix + std::to_string(fileNumber));
    stream.WriteLine(file->Name);
    // For the PLU section the count includes the extra main-group caption written after the file's
    // own captions, so a reader takes that many caption lines.
    stream.WriteLine(std::to_string(file->ColumnCount() + (pluReport ? 1 : 0)));
    for (const auto &column : file->Columns())
        stream.WriteLine(column->Caption);
    if (pluReport)
        stream.WriteLine(MainGroupColumn);
    stream.WriteLine(std::to_string(file->RowCount()));
    // The pump runs once before each row line; captions and header lines do not call it.
    for (const auto &row : file->Rows()) {
        PumpRow();
        stream.WriteLine(row->GetText(0));
    }
}

void ClosureReportWriter::Write(TDataStream &stream) const
{
    stream.WriteLine(Magic);
    stream.WriteLine(Title(m_record, m_entry.Name));
    // Sections always come in this order. The file numbers come from the register entry, and a
    // file the set lacks only drops its own section.
    WriteSection(stream, m_entry.FinancialReportFile(), false);
    WriteSection(stream, m_entry.DepartmentReportFile(), false);
    WriteSection(stream, m_entry.PLUReportFile(), true);
    WriteSection(stream, m_entry.LinkPLUReportFile(), false);
    WriteSection(stream, m_entry.ClerkReportFile(), false);
    WriteSection(stream, DeviceReportFile, false);

    if (m_journale && IsJournalModel(m_entry.Type)) {
        if (m_entry.Fiskal) {
            // File 31 may be absent; the section is then still written, with a row count of 0, so
            // it keeps its shape for readers.
            const TSoubor *file31 = m_set.GetSoubor(RegisterFile::LogoMessages);
            stream.WriteLine(ObligedSubject);
            stream.WriteLine(platform::FromQ(QString::fromUtf8("Povinný subjekt (DIČ, DKP):")));
            stream.WriteLine("1");
            stream.WriteLine("");
            stream.WriteLine(std::to_string(file31 ? file31->RowCount() : 0));
            if (file31)
                for (const auto &row : file31->Rows()) {
                    PumpRow();
                    stream.WriteLine(row->GetCell(1));
                }
        }
        // The journal marker is written for every journal model when journale is on, fiscal or
        // not; only fiscal registers get the obliged-subject block before it.
        stream.WriteLine(JournalSection);
        JournalFileWriter journal(stream);
        journal.WriteRecords(m_set, [this] { PumpRow(); });
        journal.WriteEnd();
    }
    stream.WriteLine(EndMark);
}

bool SaveClosureReports(const TSoubory &set, const TMoneyPokladna &entry, const TMoneyUzaverka &record,
                        bool journale, const std::string &programFolder,
                        const ClosureReportWriter::Pump &pump,
                        const std::function<void(const std::string &tag, const std::string &text)> &log)
{
    // The mode is 1 for a fiscal register and 0 otherwise, which the header describes as
    // enciphered versus masked.
    TDataStream stream(ClosureFileName(record, programFolder), entry.Fiskal ? 1 : 0);
    try {
        stream.OpenWrite();
        ClosureReportWriter(set, entry, record, journale, pump).Write(stream);
        stream.Close();
        return true;
    } catch (const std::exception &e) {
        // This runs for an exception from OpenWrite, Write or Close alike. The error goes to the
        // given log callback, or to the program log file when none is given.
        stream.Abandon();
        const std::string text =
            platform::FromQ(QString::fromUtf8("Při ukládání souboru z aktuálními finančními zprávami došlo k chybě: ")) +
            e.what();
        if (log)
            log("!!!", text);
        else
            AppendLogFile("!!!", text);
    }
    return false;
}
