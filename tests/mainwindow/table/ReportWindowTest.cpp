/*
 * Fills hourly report file 83 from a register simulator over a TCP transfer, then shows it in the
 * main window and checks the grid's text and column widths; a second test fills the financial day
 * and department reports by hand. Show builds a fresh TMainForm over the set and selects the file
 * node in the tree, and processEvents lets the selection's show run before the grid is read.
 * Screenshots of each report are saved through SaveGrab. The settings file is removed before and
 * after each test, so no settings carry over between tests.
 */
#include "support/AllRights.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "link/PortTransferLink.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TransferEngine.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/GrabbedScreenshot.h"
#include "mainwindow/table/ReportTableModel.h"
#include "widgets/TableRoles.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using transfer_test::RegSim;
using transfer_test::SkippingClock;

namespace {

// One hourly record image without its check bytes: hour, amount (BCD, bytes 3-9 after the
// sign byte 2), count (bytes 17-18).
std::string HourRecord(int hour, long long amount, int count)
{
    // All 47 bytes start at zero, so every field not written below stays zero.
    unsigned char bytes[47] = {};
    bytes[0] = static_cast<unsigned char>(hour);
    // Two decimal digits go into each byte, the least significant pair into byte 9: an amount of
    // 1250 gives 0x50 in byte 9 and 0x12 in byte 8, with the rest zero. Any digits beyond fourteen
    // are dropped.
    for (int i = 9; i >= 3; --i, amount /= 100)
        bytes[i] = static_cast<unsigned char>((amount % 100 / 10) << 4 | amount % 10);
    // Only the last four digits of the count are kept, in bytes 17 and 18: 41 gives 0x00 and 0x41.
    bytes[17] = static_cast<unsigned char>((count / 1000 % 10) << 4 | count / 100 % 10);
    bytes[18] = static_cast<unsigned char>((count / 10 % 10) << 4 | count % 10);
    std::string hex;
    char pair[3];
    // Each byte becomes two upper-case hex digits, 94 characters in all; the three-character
    // buffer holds the two digits and the terminating null.
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        hex += pair;
    }
    return hex;
}

using table_test::SaveGrab;

class ReportWindow : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override
    {
        // The window is destroyed before the settings file is removed.
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void Show(std::unique_ptr<TSoubory> set, int fileNumber)
    {
        form = std::make_unique<TMainForm>(std::vector<std::string>{});
        form->resize(900, 1150);
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        // Selecting the file node is what makes the window show the file.
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(fileNumber));
        QApplication::processEvents();
    }
    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    // Collects the display text of every model cell, converted back to the code page, so the whole
    // grid can be compared at once.
    std::vector<std::vector<std::string>> GridRows() const
    {
        std::vector<std::vector<std::string>> rows;
        const QAbstractItemModel *model = Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < model->columnCount(); ++c)
                rows.back().push_back(platform::FromQ(model->index(r, c).data().toString()));
        }
        return rows;
    }

    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(ReportWindow, HourlyReportReadFromTheRegisterShowsAsTheReport)
{
    const std::string dir = transfer_test::MakeDataDir("report83");
    {
        std::ofstream hex(dir + "/83.hex");
        // One record is written per hour, with sales only at 9 and 17; every other hour is zero.
        for (int hour = 0; hour < 24; ++hour)
            hex << (hour == 9    ? HourRecord(9, 1250, 3)
                    : hour == 17 ? HourRecord(17, 123456, 41)
                                 : HourRecord(hour, 0, 0))
                << "\n";
    }
    RegSim sim(dir, {"--model", "ECR 707T/707TF"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();

    auto set = ShopSet("ECR 707T/707TF");
    TransferJob job;
    job.Files = {set->GetSoubor(83)};
    job.ModelName = set->ModelName;
    job.EnqCode = set->EnqCode();
    job.DrqCode = set->DrqCode();
    job.DtxCode = set->DtxCode();
    TNastaveni settings;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim.Port();
    // The register port gets a timeout of three seconds.
    settings.TimeOut[PortKindRegister] = 3000;
    ModemSession noModem;
    PortTransferLink link(settings, noModem);
    SkippingClock clock;
    const TransferResults results = TransferEngine(link, clock).Run(job);
    ASSERT_EQ(results.ErrorCount, 0) << results.ErrorText << results.FailureMessage;
    ASSERT_EQ(set->GetSoubor(83)->RowCount(), 24);

    Show(std::move(set), 83);
    EXPECT_TRUE(form->GetSoubor(83)->Shown);
    // Hours with zero sales are left out. Amounts are in hundredths, so 1250 reads as 12,50 and
    // 123456 as 1 234,56.
    EXPECT_EQ(GridRows(), (std::vector<std::vector<std::string>>{
                              {" 9:00 -  9:59", "      3", Cp("      12,50 Kč")},
                              {"17:00 - 17:59", "      41", Cp("      1 234,56 Kč")},
                          }));
    // Every column is wide enough for its widest text; the names are painted in the register's
    // fixed pitch.
    const QFontMetrics metrics(Grid()->font());
    // The hour range " 9:00 -  9:59" is 13 characters long, each as wide as 'A' in a fixed-pitch
    // font.
    EXPECT_GE(Grid()->columnWidth(0), 13 * metrics.horizontalAdvance(QLatin1Char('A')));
    EXPECT_GE(Grid()->columnWidth(2), metrics.horizontalAdvance(QString::fromUtf8("      1 234,56 Kč")));
    SaveGrab(*form, "report-hourly.png");
}

TEST_F(ReportWindow, FinancialDayAndDepartmentReportsForALook)
{
    auto set = ShopSet("ECR 707T/707TF");
    // Replaces all records of a file with the given rows, converted to the code page.
    const auto fill = [&set](int number, std::initializer_list<const char *> rows) {
        TSoubor *file = set->GetSoubor(number);
        file->ClearRows();
        for (const char *row : rows)
            file->AddRow(-1, Cp(row));
    };
    fill(1, {"1|Pečivo|", "2|Mléko|", "3|Maso|", "4|Nápoje|"});
    fill(2, {"1|Potraviny|", "2|Nápoje|"});
    fill(8, {"1|HOTOVOST|", "2|KARTA|"});
    fill(16, {"1|EUR|"});
    fill(30, {"1|2100|", "2|1500|"});
    fill(72, {"1|0||1250|3|2.500|0|", "2|0||0|0|0.000|1|", "3|0||4500|2|1.250|1|", "4|0||98000|40|0.000|2|"});
    fill(70, {"1|1|OBRAT|120000|||",       "1|2|ZAKLAD 21%|99174|||", "1|3|DPH 21%|20826|||",
              "1|4|CELKEM 21%|120000|||", "1|26|ZAOKROUHLENI|0|||",  "1|27|SLEVY|-1500|||",
              "1|28|PRIRAZKY|0|||",        "3|1|NULOVE UCTY|0|||",    "3|5|STORNO|2500|3||",
              "3|8|VRACENI|1000|1|500|",  "3|11|PRUMER|3500|||",     "3|31|HOTOVE|100000|30||",
              "3|32|KARTOU|20000|4||",     "4|1|HOTOVOST|||100000|",   "4|2|KARTA|||20000|",
              "4|51|EUR|4000|1||",         "4|71|VKLAD|50000|1||",     "4|75|BEZPRODEJ||2||"});
    // The register sends every line; the VAT levels without sales are zero.
    for (int line = 5; line <= 25; ++line)
        set->GetSoubor(70)->AddRow(-1, "1|" + std::to_string(line) + "|DPH|0|||");
    for (int line : {2, 3, 4, 6, 7, 9, 10, 12})
        set->GetSoubor(70)->AddRow(-1, "3|" + std::to_string(line) + "|STATISTIKA|0|0||");
    for (int line : {72, 73, 74, 76})
        set->GetSoubor(70)->AddRow(-1, "4|" + std::to_string(line) + "|POKLADNA|0|0||");
    Show(std::move(set), 70);
    // The first line's amount of 120000 shows as 1 200,00.
    ASSERT_EQ(GridRows().front(), (std::vector<std::string>{"OBRAT", "", Cp("      1 200,00 Kč")}));
    SaveGrab(*form, "report-financial-day.png");

    form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(72));
    QApplication::processEvents();
    // The department report fills nine grid rows, and row 4 is marked as a heading.
    ASSERT_EQ(GridRows().size(), 9u);
    EXPECT_TRUE(Grid()->model()->index(4, 0).data(TableRoles::HeadingRow).toBool());
    SaveGrab(*form, "report-departments.png");
}
