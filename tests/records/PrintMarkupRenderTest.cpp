// The prints as the viewer sees them: read without a warning and rendered to PDF by Tiskomat.
// The first pages are left as pictures in build/screenshots for a person to look at.
#include "records/journal/JournalFileWriter.h"
#include "records/journal/JournalPrintBuilder.h"
#include "records/print/LabelPrintBuilder.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptCopiesBuilder.h"
#include "records/print/TablePrintBuilder.h"

#include "model/files/TSoubor.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "printview/PrintMarkupParser.h"
#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of one process run: exitCode stays −1 if the process did not finish in time, and err
// holds its standard error.
struct Run {
    int exitCode = -1;
    QString err;
};

// Waits up to 30 s; on timeout the default Run comes back with exitCode −1 and empty error text.
Run Start(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    Run r;
    if (!process.waitForFinished(30000))
        return r;
    r.exitCode = process.exitCode();
    r.err = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

// Writes the print file, renders it and leaves its first page as a picture.
void Render(const PrintText &text, const char *name, const std::string &expectedWarnings = "")
{
    // The markup is parsed first, and every parser warning is joined with a newline so the list
    // can be compared with expectedWarnings, empty unless a test passes one.
    const printview::PrintDocument document = printview::PrintMarkupParser::Parse(text.FileBytes());
    std::string warnings;
    for (const std::string &w : document.warnings)
        warnings += w + "\n";
    EXPECT_EQ(warnings, expectedWarnings) << name;

    // The print bytes go into a fresh temporary folder under the name tisk.tmp, the same name the
    // launcher uses.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tisk.tmp"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = text.FileBytes();
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    out.close();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // The viewer is run from the build's bin folder with FILE and the path, and --pdf names the
    // output file.
    const Run viewer = Start(QStringLiteral(VITM_BINARY_DIR "/bin/Tiskomat"),
                             {QStringLiteral("FILE"), file, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(viewer.exitCode, 0) << viewer.err.toStdString();
    // ASSERT ends the helper here if no PDF was made, so pdftoppm never runs on a missing file.
    ASSERT_TRUE(QFile::exists(pdf)) << name;
    // pdftoppm adds ".png" itself.
    const QString picture = ScreenshotPath(name);
    // Renders only page one, at 60 dots per inch, into a single file at the screenshot path.
    const Run png =
        Start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, picture});
    EXPECT_EQ(png.exitCode, 0) << "pdftoppm (poppler-utils) must be installed";
}

class PrintRender : public CzechPrintTest {};

} // namespace

TEST_F(PrintRender, PluListRegisterTableAndReport)
{
    GridSnapshot plu;
    plu.FileNumber = 3;
    plu.FileName = "PLU";
    plu.FixedRows = 1;
    plu.FixedColumns = 1;
    plu.FileColumns = 5;
    // The fifth column has width 0 while its cells all hold "x"; one fixed row and one fixed
    // column frame 60 data rows.
    plu.Widths = {48, 180, 80, 60, 0};
    plu.TextColumns = {false, true, false, false, false};
    plu.Cells.push_back({Cp("Číslo"), Cp("Název"), "Cena", "Skupina", "Skryto"});
    // Names carry "^" marks, prices use a decimal comma, and the group cycles through 1 to 7 as i
    // % 7 + 1.
    for (int i = 1; i <= 60; ++i)
        plu.Cells.push_back({std::to_string(i), Cp("Žluťoučký^kůň ") + std::to_string(i),
                             std::to_string(i) + ",90", std::to_string(i % 7 + 1), "x"});
    Render(TablePrintBuilder::Build(plu, "VIT-Manager"), "print-plu-list");

    GridSnapshot report;
    report.FileNumber = 74;
    report.FileName = Cp("Hodinová zpráva");
    report.FileColumns = 3;
    report.Widths = {120, 40, 80};
    report.TextColumns = {true, false, false};
    report.Cells = {
        {"~LHodina", Cp("Počet"), Cp("Tržba")}, {"08:00", "12", "1 250,00"}, {"09:00", "7", "640,50"}};
    Render(TablePrintBuilder::Build(report, "VIT-Manager"), "print-report");
}

TEST_F(PrintRender, LabelSheet)
{
    TSoubor file;
    file.Number = 3;
    file.AddColumn(TSloupec::TypeBcd, 3);
    file.AddColumn(TSloupec::TypeText, 18);
    file.AddColumn(TSloupec::TypeText, 18);
    file.AddColumn(TSloupec::TypeBcd, 5);
    for (int i = 1; i <= 25; ++i)
        file.AddRow(-1, std::to_string(i) + "|" + Cp("Rohlík tukový ") + std::to_string(i) + "|" + Cp("kus") +
                            "|" + std::to_string(390 + i * 10) + "|");
    LabelSheet sheet;
    sheet.Copies = 1;
    // Four missing cells plus 25 labels make 29 cells, more than the 24 a 3×8 sheet holds, so only
    // the first sheet ends up in the picture.
    sheet.Missing = 4;
    sheet.Across = 3;
    sheet.Down = 8;
    sheet.Top = 10;
    sheet.Bottom = 10;
    sheet.Left = 5;
    sheet.Right = 5;
    Render(LabelPrintBuilder::Build(file, sheet), "print-labels");
    // Second render: one label across, no missing cells and a single row.
    sheet.Across = 1;
    sheet.Missing = 0;
    file.ClearRows();
    file.AddRow(-1, "1|" + Cp("Chléb") + "|kg|2990|");
    Render(LabelPrintBuilder::Build(file, sheet), "print-labels-one-across");
}

TEST_F(PrintRender, JournalWholeAndReceiptCopies)
{
    // Receipts between other entries; one cancelled ("41" ... "81"), one after a "43" line.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("journal.zur")).toStdString();
    {
        TDataStream stream(path, 0);
        stream.OpenWrite();
        JournalFileWriter writer(stream);
        writer.WriteHeader({Cp("^^^Pekařství^U^Lípy"), "^^^DIC^CZ12345678"});
        // Each record's first field is the two-digit type padded with 38 '0' to 40 characters,
        // followed by a main text and an optional second text.
        const auto record = [&](const char *type, const std::string &main, const std::string &second = {}) {
            writer.WriteRecord({std::string(type) + std::string(38, '0'), main, second, ""});
        };
        record("50", Cp("Otevření směny 06:00"));
        for (int receipt = 1; receipt <= 7; ++receipt) {
            // Receipt 3 opens with "41" and closes with "81". Receipt n has n % 3 + 2 items, so 3,
            // 4, 2, 3, 4, 2, 3, and item 2 carries a second text.
            record(receipt == 3 ? "41" : "40", Cp("ÚČTENKA č. ") + std::to_string(receipt));
            for (int item = 1; item <= receipt % 3 + 2; ++item)
                record("20",
                       Cp("Rohlík tukový ") + std::to_string(item) + "x   " + std::to_string(item * 3) +
                           ",00",
                       item == 2 ? Cp("Pojišťovna 111") : std::string());
            record(receipt == 3 ? "81" : "80",
                   "CELKEM    " + std::to_string(receipt * 11) + ",00" + Cp(" Kč"));
            record("50", "----------------------------");
        }
        // After the last receipt comes the "43" line followed by two more records.
        record("43", Cp("Vklad do pokladny 500,00"));
        record("20", "HOTOVOST");
        record("80", "----------------------------");
        writer.WriteEnd();
        stream.Close();
    }
    const JournalPrintResult whole =
        JournalPrintBuilder::Build(path, false, JournalPrintBuilder::Kind::Whole, 2, "VIT-Manager");
    ASSERT_FALSE(whole.Refused()) << whole.Detail;
    Render(whole.Text, "print-journal-whole");
    const char *names[] = {"print-journal-copies-1", "print-journal-copies-2", "print-journal-copies-3"};
    // Item values 2, 1 and 0 pick the picture names ending in 1, 2 and 3 through names[2 - item].
    for (int item : {2, 1, 0}) {
        const JournalPrintResult copies =
            JournalPrintBuilder::Build(path, false, JournalPrintBuilder::Kind::ReceiptCopies, item, "VIT-Manager");
        ASSERT_FALSE(copies.Refused()) << copies.Detail;
        Render(copies.Text, names[2 - item]);
    }
}

TEST_F(PrintRender, SurgeryCopiesAndInsurerOverview)
{
    const QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Uctenky_20080401_100000.bin")).toStdString();
    {
        TDataStream stream(path, 1);
        stream.OpenWrite();
        // The file starts with the "LEKARZURNAL1" line and sixteen number lines before
        // JournalFileWriter writes the header and records.
        stream.WriteLine("LEKARZURNAL1");
        for (const char *line : {"1", "3", "2008", "8", "0", "31", "3", "2008", "18", "0", "1", "4", "2008", "10", "5", "7"})
            stream.WriteLine(line);
        JournalFileWriter writer(stream);
        writer.WriteHeaderLines({Cp("^MUDr. Novák")});
        // Pads a field with '0' to 40 characters; resize would cut a longer one.
        const auto raw = [](std::string text) {
            text.resize(40, '0');
            return text;
        };
        // Receipt n uses patient field n % 3 and has n % 3 + 1 items, so the twelve receipts cycle
        // through all three patients.
        const char *patients[] = {"01118001011234", "02017502021230", "01116512240011"};
        for (int n = 0; n < 12; ++n) {
            writer.WriteRecord({raw("40000000" + std::to_string(10001234 + n)),
                                Cp("ÚČTENKA č. ") + std::to_string(n + 1), "", ""});
            writer.WriteRecord({raw(std::string("2000000000000000") + patients[n % 3]), "RC", "", ""});
            for (int item = 1; item <= n % 3 + 1; ++item)
                writer.WriteRecord(
                    {raw("050000000000" + std::to_string(1000 + 250 * item) + "00000000" + "00000000000001"),
                     Cp("05  Vyšetření ") + std::to_string(item), "", ""});
            writer.WriteRecord({raw("800803" + std::to_string(10 + n) + "000930"), "CELKEM", "", ""});
        }
        writer.WriteEnd();
        stream.Close();
    }
    // Tags 1 and 6 produce the two pictures; Printed must be true, otherwise the error text is
    // shown.
    for (int tag : {1, 6}) {
        const ReceiptCopiesBuilder::Result copies = ReceiptCopiesBuilder::Build(path, tag, "VIT-Manager");
        ASSERT_TRUE(copies.Printed) << copies.Error;
        Render(copies.Text, tag == 1 ? "print-surgery-copies" : "print-surgery-journal");
    }
    const std::vector<TLekarSoubor> files = {TLekarSoubor(path)};
    InsurerList insurers;
    insurers.Items = {{111, Cp("Všeobecná zdravotní pojišťovna")},
                      {201, Cp("Vojenská zdravotní pojišťovna")}};
    const InsurerOverviewBuilder::Result overview =
        InsurerOverviewBuilder(files, insurers).Build({QDate(2008, 3, 1), QDate(2008, 3, 31), 0, 1});
    ASSERT_FALSE(overview.NoData);
    EXPECT_TRUE(overview.Warnings.empty());
    // The overview leaves its outer table for the viewer to close, as it always has.
    Render(overview.Text, "print-surgery-overview", "unclosed table closed at the end\n");
}
