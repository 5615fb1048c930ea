/*
 * Builds the printable reports over several closures. A run loads each chosen closure file into a
 * fresh data set and feeds it to one ClosureReport, which adds up sums across closures. It then
 * frames the result with title, register and date range and lets the report write its body.
 * ClosureReportFrame tracks the earliest and latest closure times. The four report classes each
 * read their report files by row keys and keep totals in members until Body prints them. Cells are
 * parsed as whole integers, amounts stored as hundredths and quantities as thousandths; text that
 * does not parse counts 0.
 */
#include "records/closures/ClosureReports.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/reports/ReportBuilder.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosurePrintBuilder.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/print/PrintHelpers.h"

#include <QDate>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <exception>

namespace {

constexpr int DateToStringId = 1814;
constexpr int HourlyTitleStringId = 1823;
constexpr int HourlyHeadingStringId = 1824;
constexpr int HourStringId = 1825;
constexpr int TurnoverStringId = 1826;
constexpr int CountStringId = 1827;
constexpr int NameStringId = 1828;
constexpr int CodeStringId = 1829;
constexpr int SalesQuantityStringId = 1830;
constexpr int TotalStringId = 1831;
constexpr int PluTitleStringId = 1832;
constexpr int PluHeadingStringId = 1833;
constexpr int OperatorTitleStringId = 1834;
constexpr int OperatorHeadingStringId = 1835;
constexpr int OperatorNumberStringId = 1836;
constexpr int AmountStringId = 1837;
constexpr int SaleStringId = 1838;
constexpr int CommissionStringId = 1839;
constexpr int VoidStringId = 1840;
constexpr int DepositStringId = 1841;
constexpr int CashInStringId = 1842;
constexpr int CashOutStringId = 1843;
constexpr int NoSaleStringId = 1844;
constexpr int PaymentsStringId = 1845;
constexpr int BalanceStringId = 1846;
constexpr int CashStringId = 1847;
constexpr int PaymentStringId = 1848;
constexpr int TurnoverTitleStringId = 1849;
constexpr int TurnoverHeadingStringId = 1850;
constexpr int GrossStringId = 1851;
constexpr int NetStringId = 1852;
constexpr int VatStringId = 1853;
constexpr int GrossPluStringId = 1854;
constexpr int GrossGroupsStringId = 1855;
constexpr int RoundingStringId = 1856;
constexpr int VatBaseStringId = 1857;
constexpr int VatTaxStringId = 1858;
constexpr int VatTotalStringId = 1859;
constexpr int NoVatStringId = 1900;
constexpr int StatisticsStringId = 1872;
constexpr int CountLabelStringId = 1873;
constexpr int DetailStringId = 1874;
constexpr int GoodsGroupsStringId = 1875;
constexpr int MainGroupsStringId = 1876;
constexpr int MixedModelsStringId = 1891;
constexpr int MissingFileStringId = 1892;

// Every label below is looked up in the print language by its id through this.
std::string T(int id)
{
    return PrintLangString(id);
}

// "[~E02~text]": a column head.
std::string Head(int id)
{
    return "[~E02~" + T(id) + "]";
}

// Amounts arrive here already in whole units; the hundredths were divided out when they were read.
std::string Money(double value)
{
    return FormatFixed(2, value) + platform::FromUtf8(" Kč");
}

std::string Count(double value)
{
    return FormatFixed(0, value);
}

std::string TimeText(double days)
{
    return LanguageFormats::DateTimeText(closure_time::ToDateTime(days));
}

// The whole cell must be an integer: "12" gives 12, while "12a", " 12", "+12", an empty cell or a
// value beyond int give 0. A bad row number then falls outside the valid ranges checked below.
int IntCell(const std::string &cell)
{
    int value = 0;
    const char *first = cell.data();
    const char *last = first + cell.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last ? value : 0;
}

// Passes "0" as the fallback text, which CellNumber reads as zero, so a missing file or row adds
// nothing to the sums.
std::string Cell(const TSoubor *file, int a, int b, int column)
{
    return FindCellByKeys(file, a, b, column, "0");
}

// Amount cells hold hundredths: "12345" gives 123.45. Column 3 is the usual amount column.
double Hundredths(const TSoubor *file, int a, int b, int column = 3)
{
    return ClosureReport::CellNumber(Cell(file, a, b, column)) / 100.0;
}

// Report numbers of a closure: the periodic reports follow the daily ones.
int Report(int daily, const TMoneyUzaverka &closure)
{
    return closure.Periodic ? daily + 1 : daily;
}

// Rounding to whole milliseconds keeps floating-point noise in the day fractions from making two
// equal times look different in DateText.
int64_t Milliseconds(double days)
{
    return std::llround(days * 86400000.0);
}

} // namespace

// Picks the reduced and standard rate labels in force on the date of the latest closure. A date
// before the oldest row falls back to "5" and "22".
VatLabelPair VatLabels(double latestClosureDate)
{
    // First day each pair of rates holds from, newest first.
    struct Rates {
        QDate From;
        const char *Low;
        const char *High;
    };
    // The first row whose From is not after the date wins, so a newer pair of rates must go at the
    // top. Example: a date between the 2010 and 2012 rows gives 10 and 20.
    static const Rates table[] = {
        {QDate(2013, 1, 1), "15", "21"}, {QDate(2012, 1, 1), "14", "20"}, {QDate(2010, 1, 1), "10", "20"},
        {QDate(2008, 1, 1), "9", "19"},  {QDate(2004, 5, 1), "5", "19"},
    };
    QDate date;
    QTime time;
    closure_time::ToDateAndTime(latestClosureDate, &date, &time);
    for (const Rates &rates : table)
        if (date >= rates.From)
            return {rates.Low, rates.High};
    return {"5", "22"};
}

std::string ClosureReportFrame::AllRegistersText(const std::vector<std::string> &gridNames)
{
    // Leading and trailing commas let find match whole names only. Duplicates are dropped and the
    // first-seen order is kept. Example: {"A","B","A"} builds ",A,B," and returns "A,B"; an empty
    // list leaves "," and returns an empty text.
    std::string text = ",";
    for (const std::string &name : gridNames)
        if (text.find("," + name + ",") == std::string::npos)
            text += name + ",";
    if (text.size() <= 1)
        return {};
    return text.substr(1, text.size() - 2);
}

// Widens the range that the date line of the frame shows.
void ClosureReportFrame::AddClosureTime(double time)
{
    if (time < m_earliest)
        m_earliest = time;
    if (time > m_latest)
        m_latest = time;
}

std::string ClosureReportFrame::DateText() const
{
    // Times within one second of each other print as one time; otherwise the line reads earliest,
    // the "to" text, latest.
    if (Milliseconds(m_latest) - Milliseconds(m_earliest) <= 1000)
        return TimeText(m_earliest);
    return TimeText(m_earliest) + " " + T(DateToStringId) + " " + TimeText(m_latest);
}

void ClosureReportFrame::Open(PrintText &text, const std::string &title, const std::string &heading,
                              const std::string &productName, const std::string &registerText, bool wide) const
{
    // The wide layout has a fourth column, so each facts row gets an extra empty cell to match it.
    const std::string more = wide ? "[]" : "";
    text.Add("TSKS1[" + title + "]");
    text.Add("[TB0W100[CCW100]PF-01[[" + PrintedByText() + " " + productName + "][#PP/#PT][#DT #TM]]");
    text.Add("[[~B+04~" + heading + "]]");
    text.Add("[[]]");
    text.Add(wide ? "[[[TB0W100[RCWMIN,LCWMAX000,LCW040]D[W050FTFB]" : "[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]");
    text.Add("[[" + T(ClosurePrintBuilder::RegisterLabelStringId) + "][~B+02~" + registerText + "]" + more +
             "]");
    text.Add("[[" + T(ClosurePrintBuilder::DateLabelStringId) + "][" + DateText() + "]" + more + "]");
    text.Add("[[][]" + more + "]");
    text.Add("]]]");
}

// Same whole-text rule as IntCell, but 64-bit, so large hundredths totals parse. A leading '-' is
// accepted; a '+', a decimal point or spaces make the cell 0.
double ClosureReport::CellNumber(const std::string &cell)
{
    int64_t value = 0;
    const char *first = cell.data();
    const char *last = first + cell.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last ? static_cast<double>(value) : 0.0;
}

// Quantities carry three decimals behind one separator character at the fourth place from the end.
// "12.500" loses that character to become "12500", which gives 12.5. A cell shorter than four
// characters is read as thousandths as it stands.
double ClosureReport::Quantity(const std::string &cell)
{
    if (cell.size() < 4)
        return CellNumber(cell) / 1000.0;
    const size_t point = cell.size() - 4;
    return CellNumber(cell.substr(0, point) + cell.substr(point + 1)) / 1000.0;
}

// ---- hourly

std::string HourlyReport::Title() const
{
    return T(HourlyTitleStringId);
}

std::string HourlyReport::Heading() const
{
    return T(HourlyHeadingStringId);
}

void HourlyReport::Add(const TSoubory &set, const TMoneyUzaverka &, const std::string &)
{
    // Rows are keyed by hour 1..24 with 0 as the second key. Turnover is column 3 in hundredths
    // and the count is column 4; index 0 of both arrays stays unused.
    const TSoubor *report = set.GetSoubor(ClosureReportWriter::DeviceReportFile);
    for (int hour = 1; hour <= 24; ++hour) {
        m_turnover[hour] += Hundredths(report, hour, 0);
        m_count[hour] += CellNumber(Cell(report, hour, 0, 4));
    }
}

bool HourlyReport::Body(PrintText &text, double, std::string *) const
{
    text.Add("[[[TB0W100H[LCW025,RCW025,RCW025,LCW025][LC,RC,RC,CC]");
    text.Add("[H0" + Head(HourStringId) + Head(TurnoverStringId) + Head(CountStringId) + "[]]");
    for (int hour = 1; hour <= 24; ++hour) {
        char label[32];
        // Hour n covers (n-1):00 to (n-1):59; hour 1 prints " 1. (00:00 - 00:59)".
        std::snprintf(label, sizeof label, "%2d. (%02d:00 - %02d:59)", hour, hour - 1, hour - 1);
        text.Add(std::string("[[") + label + "][" + Money(m_turnover[hour]) + "][" + Count(m_count[hour]) + "][]]");
    }
    text.Add("]]]");
    return true;
}

// ---- PLU sales

std::string PluSalesReport::Title() const
{
    return T(PluTitleStringId);
}

std::string PluSalesReport::Heading() const
{
    return T(PluHeadingStringId);
}

void PluSalesReport::Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &)
{
    // Rows with the same code merge into one line, both within a file and across closures. m_lines
    // keeps first-seen order and m_byCode maps each code to its index there.
    const TSoubor *report = set.GetSoubor(Report(74, closure));
    if (!report)
        return;
    for (int r = 0; r < report->RowCount(); ++r) {
        const TRadek &row = report->Row(r);
        const std::string code = row.GetCell(3);
        const std::string name = row.GetCell(1);
        auto [it, added] = m_byCode.try_emplace(code, m_lines.size());
        if (added)
            m_lines.push_back(TMoneyUzavPLU{name, code, 0, 0});
        TMoneyUzavPLU &line = m_lines[it->second];
        // A different name is appended once per closure row. The test is a substring search, so a
        // name already contained in the joined text, such as "Tea" within "Tea bag", is not added.
        if (line.GoodsName.find(name) == std::string::npos)
            line.GoodsName += ", " + name;
        // Column 2 holds turnover in hundredths and column 4 the quantity with three decimals.
        line.Turnover += CellNumber(row.GetCell(2)) / 100.0;
        line.Quantity += Quantity(row.GetCell(4));
    }
}

bool PluSalesReport::Body(PrintText &text, double, std::string *) const
{
    text.Add("[[[TB0W100H[LCWMIN,LCWMIN,RCWMIN,RCWMIN,LCWMAX000][LC,LC,RC,RC,CC]");
    text.Add("[H0" + Head(NameStringId) + Head(CodeStringId) + Head(TurnoverStringId) +
             Head(SalesQuantityStringId) + "[]]");
    double turnover = 0;
    double quantity = 0;
    for (const TMoneyUzavPLU &line : m_lines) {
        std::string name = line.GoodsName;
        // Stored names use '^' where the print needs a blank.
        for (char &c : name)
            if (c == '^')
                c = ' ';
        text.Add("[[" + name + "][" + line.PLUCode + "][" + Money(line.Turnover) + "][" +
                 FormatFixed(3, line.Quantity) + "][]]");
        turnover += line.Turnover;
        quantity += line.Quantity;
    }
    text.Add("[[~E02~][~E02~][~E02~][~E02~][]]");
    text.Add("[[" + T(TotalStringId) + "][][" + Money(turnover) + "][" + FormatFixed(3, quantity) + "][]]");
    text.Add("]]]");
    return true;
}

// ---- operators

std::string OperatorReport::Title() const
{
    return T(OperatorTitleStringId);
}

std::string OperatorReport::Heading() const
{
    return T(OperatorHeadingStringId);
}

void OperatorReport::Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &)
{
    const TSoubor *report = set.GetSoubor(Report(79, closure));
    if (!report)
        return;
    for (int r = 0; r < report->RowCount(); ++r) {
        const TRadek &row = report->Row(r);
        // Column 0 is the operator and column 1 the line. Rows outside 1..MaxOperator or
        // 1..OperatorCount are skipped, including unparsable cells read as 0.
        const int op = IntCell(row.GetCell(0));
        const int line = IntCell(row.GetCell(1));
        if (op < 1 || op > MaxOperator || line < 1 || line > TMoneyUzavObsluha::OperatorCount)
            continue;
        std::unique_ptr<TMoneyUzavObsluha> &sums = m_operators[static_cast<size_t>(op)];
        // Total n of a line is read from column n + 2.
        static const int columns[] = {3, 4, 5};
        for (int n = 1; n <= TMoneyUzavObsluha::TotalCount; ++n) {
            const std::string cell = row.GetCell(columns[n - 1]);
            if (cell.empty())
                continue;
            // An operator gets a sums record only once one of its cells is non-empty, so an
            // operator with no data prints no block.
            if (!sums)
                sums = std::make_unique<TMoneyUzavObsluha>();
            sums->Flag(line) = 1;
            // Total 2 is a count and is taken as it stands; totals 1 and 3 are hundredths.
            // Example: the cell "1500" adds 15.00 as an amount but 1500 as a count.
            sums->Total(line, n) += n == 2 ? CellNumber(cell) : CellNumber(cell) / 100.0;
        }
    }
}

bool OperatorReport::Body(PrintText &text, double, std::string *) const
{
    for (int op = 1; op <= MaxOperator; ++op) {
        TMoneyUzavObsluha *sums = m_operators[static_cast<size_t>(op)].get();
        if (!sums)
            continue;
        auto amount = [&](int line) { return Money(sums->Total(line, 1)); };
        auto count = [&](int line) { return Count(sums->Total(line, 2)); };
        text.Add("[PA[[TB0W100H[LCW025,RCW025,RCW025,RCW025][LC,RC,RC,RC]");
        text.Add("[[~E02B+01~" + T(OperatorNumberStringId) + std::to_string(op) + "]" + Head(AmountStringId) +
                 Head(CountStringId) + "[~E02~]]");
        text.Add("[[" + T(SaleStringId) + "][" + amount(1) + "][" + count(1) + "][]]");
        text.Add("[[" + T(CommissionStringId) + "][" + amount(2) + "][][]]");
        text.Add("[[" + T(VoidStringId) + "][" + amount(3) + "][" + count(3) + "][]]");
        text.Add("[[" + T(DepositStringId) + "][" + amount(4) + "][" + count(4) + "][]]");
        text.Add("[[" + T(CashInStringId) + "][" + amount(5) + "][" + count(5) + "][]]");
        text.Add("[[" + T(CashOutStringId) + "][" + amount(6) + "][" + count(6) + "][]]");
        text.Add("[[" + T(NoSaleStringId) + "][][" + count(7) + "][]]");
        text.Add("[[~-04E02~][~-04E02~][~-04E02~][~-04E02~]]");
        text.Add("[[][][][]]");
        text.Add("[" + Head(PaymentsStringId) + Head(TurnoverStringId) + Head(CountStringId) +
                 Head(BalanceStringId) + "]");
        for (int line = 11; line <= TMoneyUzavObsluha::OperatorCount; ++line) {
            if (!sums->Flag(line))
                continue;
            text.Add("[[" + T(line == 11 ? CashStringId : PaymentStringId) + "][" + amount(line) + "][" +
                     count(line) + "][" + Money(sums->Total(line, 3)) + "]]");
        }
        text.Add("[[~-04E02~][~-04E02~][~-04E02~][~-04E02~]]");
        text.Add("[[][][][]]");
        text.Add("]]]");
    }
    return true;
}

// ---- turnover record

std::string TurnoverRecord::Title() const
{
    return T(TurnoverTitleStringId);
}

std::string TurnoverRecord::Heading() const
{
    return T(TurnoverHeadingStringId);
}

std::string TurnoverRecord::MixedModelsText()
{
    return T(MixedModelsStringId);
}

const TurnoverRecord::Statistic &TurnoverRecord::Stat(int a, int b) const
{
    static const Statistic none;
    // A missing key gives one shared empty Statistic, so Body can print statistics no closure
    // supplied as an empty label with zeros.
    const auto it = m_stats.find(Key(a, b));
    return it == m_stats.end() ? none : it->second;
}

void TurnoverRecord::Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model)
{
    const TSoubor *financial = set.GetSoubor(Report(70, closure));
    m_gross += Hundredths(financial, 3, 4);
    m_net += Hundredths(financial, 1, 27);
    m_vat += Hundredths(financial, 1, 28);
    // In the VAT row (1, *) the second key 1 is the amount without VAT, counted into both base and
    // total. Rate level n reads keys 3n+2 (total), 3n+3 (base) and 3n+4 (tax): level 0 reads keys
    // 2, 3 and 4, and level 7 reads 23, 24 and 25.
    m_vatBase[0] += Hundredths(financial, 1, 1);
    m_vatTotal[0] += Hundredths(financial, 1, 1);
    for (int n = 0; n < 8; ++n) {
        m_vatTotal[n + 1] += Hundredths(financial, 1, 3 * n + 2);
        m_vatBase[n + 1] += Hundredths(financial, 1, 3 * n + 3);
        m_vatTax[n + 1] += Hundredths(financial, 1, 3 * n + 4);
    }

    enum Kind { AmountOnly, AmountCount, WithSecond, CountOnly };
    // Each statistic keeps the last non-empty label found in column 2. It sums the amount from
    // column 3 (plus column 5 for WithSecond) as hundredths and the count from column 4; kind
    // decides which of these are read.
    auto add = [&](int a, int b, Kind kind) {
        Statistic &stat = Stat(a, b);
        const std::string label = FindCellByKeys(financial, a, b, 2);
        if (!label.empty())
            stat.Label = label;
        if (kind != CountOnly) {
            double amount = CellNumber(Cell(financial, a, b, 3));
            if (kind == WithSecond)
                amount += CellNumber(Cell(financial, a, b, 5));
            stat.Amount += amount / 100.0;
        }
        if (kind != AmountOnly)
            stat.Count += CellNumber(Cell(financial, a, b, 4));
    };
    for (int b : {2, 3, 31, 32, 33, 34, 35})
        add(3, b, AmountOnly);
    add(3, 5, AmountCount);
    add(3, 6, AmountCount);
    // Group A models and the others lay out their statistic rows differently. Each closure sets
    // the flag of its own kind, and Body refuses a mix of both.
    if (ReportBuilder::IsModelGroupA(model)) {
        m_groupA = true;
        add(3, 7, WithSecond);
        add(3, 8, WithSecond);
        for (int b : {9, 10})
            add(3, b, AmountCount);
        add(4, 71, AmountCount);
        add(4, 72, AmountCount);
        add(4, 73, CountOnly);
    } else {
        m_other = true;
        for (int b = 7; b <= 14; ++b)
            add(3, b, WithSecond);
        for (int b = 15; b <= 18; ++b)
            add(3, b, AmountCount);
        for (int b = 71; b <= 74; ++b)
            add(4, b, AmountCount);
        add(4, 75, CountOnly);
        add(4, 76, CountOnly);
    }

    m_grossPlu += closure.GrossPLU;
    const TSoubor *groups = set.GetSoubor(Report(72, closure));
    // Goods groups 1..16 are read by key. m_groupTotal sums keys 1..RowCount, so groups beyond 16
    // count in the total but are not listed.
    for (int n = 1; n <= 16; ++n)
        m_goods[n] += Hundredths(groups, n, 0);
    if (groups)
        for (int n = 1; n <= groups->RowCount(); ++n)
            m_groupTotal += Hundredths(groups, n, 0);
    const int pluNumber = Report(74, closure);
    if (const TSoubor *plu = set.GetSoubor(pluNumber))
        for (int r = 0; r < plu->RowCount(); ++r) {
            const TRadek &row = plu->Row(r);
            // The main-group number is column 7 when the file is RegisterFile::PluDay and column 6
            // otherwise; numbers outside 1..16 add nothing.
            const int group = IntCell(row.GetCell(pluNumber == RegisterFile::PluDay ? 7 : 6));
            if (group >= 1 && group <= 16)
                m_main[group] += CellNumber(row.GetCell(2)) / 100.0;
        }
    // The names are replaced by each set in turn, so the last closure's names are the ones
    // printed.
    m_goodsNames = set.GoodsGroupNames;
    m_mainNames = set.MainGroupNames;
}

bool TurnoverRecord::Body(PrintText &text, double latest, std::string *error) const
{
    // One statistics layout cannot serve both model kinds, so the report gives the message and
    // false, and Run prints nothing.
    if (m_groupA && m_other) {
        if (error)
            *error = MixedModelsText();
        return false;
    }
    text.Add("[[[TB0W100[RCWMIN,RCWMIN,LCWMAX000,LCW040]D[W050FTFB]");
    auto sum = [&](int label, double value) {
        text.Add("[[" + T(label) + "][~B+01~" + Money(value) + "][][]]");
    };
    sum(GrossStringId, m_gross);
    sum(NetStringId, m_net);
    sum(VatStringId, m_vat);
    text.Add("[[][][][]]");
    sum(GrossPluStringId, m_grossPlu);
    // Gross from groups is the group total minus the PLU gross; rounding is what the gross exceeds
    // the group total by. Example: gross 100.00, groups 99.98 and PLU 60.00 give 39.98 and 0.02.
    sum(GrossGroupsStringId, m_groupTotal - m_grossPlu);
    sum(RoundingStringId, m_gross - m_groupTotal);
    text.Add("]]]");
    text.Add("[[]]");

    // The rate labels follow the date of the latest closure in the run, not each closure's own
    // date.
    const VatLabelPair rates = VatLabels(latest);
    text.Add("[[[TB0W100[LCW010,RCW030,RCW030,RCW030]D[W050FTFB]");
    text.Add("[[][" + T(VatBaseStringId) + "][" + T(VatTaxStringId) + "][" + T(VatTotalStringId) + "]]");
    text.Add("[[" + T(NoVatStringId) + "][" + Money(m_vatBase[0]) + "][][" + Money(m_vatTotal[0]) + "]]");
    // A and D print 0%; B, E and G print the reduced rate; C, F and H print the standard rate.
    const std::string labels[8] = {"A (0%)",           "B (" + rates.Low + "%)", "C (" + rates.High + "%)",
                                   "D (0%)",           "E (" + rates.Low + "%)", "F (" + rates.High + "%)",
                                   "G (" + rates.Low + "%)", "H (" + rates.High + "%)"};
    for (int n = 1; n <= 8; ++n)
        text.Add("[[" + labels[n - 1] + "][" + Money(m_vatBase[n]) + "][" + Money(m_vatTax[n]) + "][" +
                 Money(m_vatTotal[n]) + "]]");
    text.Add("]]]");
    text.Add("[[~E02~]]");
    text.Add("[[~B+02~" + T(StatisticsStringId) + "]]");
    text.Add("[[~-04~]]");

    auto amountCell = [&](int a, int b) { return "[" + Stat(a, b).Label + "][" + Money(Stat(a, b).Amount) + "]"; };
    auto countCell = [&](int a, int b) { return "[" + Count(Stat(a, b).Count) + "x]"; };
    if (!m_groupA) {
        text.Add("[[[TB0W100[LCW020,RCW015,RCW005,LCW010,LCW020,RCW015,RCW005,LCW010]D[W050FTFB]");
        // Paired statistics print side by side. A right-hand key above 20 is read with 4 as the
        // first key, otherwise with 3.
        for (auto [left, right] : {std::pair{2, 33}, {3, 34}, {31, 35}})
            text.Add("[" + amountCell(3, left) + "[][]" + amountCell(3, right) + "[][]]");
        text.Add("[" + amountCell(3, 32) + "[][][][][][]]");
        text.Add("[[][][][][][][][]]");
        const std::pair<int, int> pairs[] = {{5, 15}, {6, 16}, {7, 17}, {8, 18}, {9, 71}, {10, 72}, {11, 73}, {12, 74}};
        for (auto [left, right] : pairs) {
            const int a = right > 20 ? 4 : 3;
            text.Add("[" + amountCell(3, left) + countCell(3, left) + "[]" + amountCell(a, right) + countCell(a, right) +
                     "[]]");
        }
        // The last two right-hand statistics are counts only, so they show a label and a count
        // with no amount.
        for (auto [left, right] : {std::pair{13, 75}, {14, 76}})
            text.Add("[" + amountCell(3, left) + countCell(3, left) + "[][" + Stat(4, right).Label + "][]" +
                     countCell(4, right) + "[]]");
        text.Add("]]]");
    } else {
        text.Add("[[[TB0W100[LCW015,RCW015,LCW005,LCW015,RCW015,LCW005,LCW015,RCW015]D[W050FTFB]");
        const std::pair<int, int> pairs[] = {{2, 5}, {3, 6}, {31, 7}, {32, 8}, {33, 9}, {34, 10}, {35, 71}};
        for (auto [left, right] : pairs) {
            const int a = right > 20 ? 4 : 3;
            text.Add("[" + amountCell(3, left) + "[]" + amountCell(a, right) + "[][" + T(CountLabelStringId) +
                     "][" + Count(Stat(a, right).Count) + "]]");
        }
        text.Add("[[][][]" + amountCell(4, 72) + "[][" + T(CountLabelStringId) + "][" +
                 Count(Stat(4, 72).Count) + "]]");
        text.Add("[[][][][" + Stat(4, 73).Label + "][][][" + T(CountLabelStringId) + "][" +
                 Count(Stat(4, 73).Count) + "]]");
        text.Add("]]]");
    }

    text.Add("[[~E02~]]");
    text.Add("[[~B+02~" + T(DetailStringId) + "]]");
    text.Add("[[~-04~]]");
    text.Add("[[[TB0W100[LCW020,RCW020,LCW020,LCW020,RCW020]D[W050FTFB]");
    text.Add("[[~C01~" + T(GoodsGroupsStringId) + "][][][~C01~" + T(MainGroupsStringId) + "][]]");
    // Group numbers start at 1; a group beyond the set's list of names prints an empty name.
    auto name = [](const std::vector<std::string> &names, int n) {
        return static_cast<size_t>(n) <= names.size() ? names[static_cast<size_t>(n) - 1] : std::string();
    };
    for (int n = 1; n <= 16; ++n)
        text.Add("[[" + name(m_goodsNames, n) + "][" + Money(m_goods[n]) + "][][" + name(m_mainNames, n) + "][" +
                 Money(m_main[n]) + "]]");
    text.Add("]]]");
    return true;
}

std::unique_ptr<ClosureReport> MakeClosureReport(ClosureReportKind kind)
{
    // Operators, and any value outside the enum, fall through to the operator report.
    switch (kind) {
    case ClosureReportKind::Turnover:
        return std::make_unique<TurnoverRecord>();
    case ClosureReportKind::PluSales:
        return std::make_unique<PluSalesReport>();
    case ClosureReportKind::Hourly:
        return std::make_unique<HourlyReport>();
    case ClosureReportKind::Operators:
        break;
    }
    return std::make_unique<OperatorReport>();
}

// ---- the run over the chosen closures

std::string ClosureReportRun::MissingFileText(const std::string &path, double closureTime)
{
    return WithValues(T(MissingFileStringId),
                      {platform::FromQ(QString::fromStdString(path)), TimeText(closureTime)});
}

ClosureReportRun::Result ClosureReportRun::Run(ClosureReport &report, const std::vector<ClosureReportItem> &items,
                                               const std::string &registerText, const std::string &programFolder,
                                               const std::string &productName, const Pump &pump)
{
    Result result;
    try {
        ClosureReportFrame frame;
        std::vector<std::string> names;
        // Every item is visited even after a failure, so all missing or unreadable files are
        // reported together. Once any message exists, later closures are no longer added to the
        // report.
        for (const ClosureReportItem &item : items) {
            names.push_back(item.RegisterName);
            frame.AddClosureTime(item.Closure.DateTime);
            const std::string path = ClosureFileName(item.Closure, programFolder);
            // A missing file becomes a message with its path and closure time instead of ending
            // the run.
            if (!QFileInfo::exists(QString::fromStdString(path))) {
                result.Messages.push_back(MissingFileText(path, item.Closure.DateTime));
            } else {
                TSoubory set;
                // Each closure gets its own fresh set, with descriptions loaded before the file is
                // read into it.
                set.LoadDescriptions();
                const ClosureFileReader::Result loaded = ClosureFileReader::LoadClosureFile(path, set);
                if (!loaded.Ok())
                    result.Messages.push_back(ClosureFileReader::Message(loaded));
                else if (result.Messages.empty())
                    report.Add(set, item.Closure, item.Model);
            }
            // The pump runs once per item, whether the item loaded, failed or was missing, so a
            // progress bar can count items.
            if (pump)
                pump();
        }
        if (!result.Messages.empty())
            return result;
        PrintText text;
        // An empty register text stands for a run over several registers; the facts row then lists
        // each distinct register name.
        frame.Open(text, report.Title(), report.Heading(), productName,
                   registerText.empty() ? ClosureReportFrame::AllRegistersText(names) : registerText,
                   report.WideFacts());
        std::string error;
        if (!report.Body(text, frame.Latest(), &error)) {
            result.Messages.push_back(error);
            return result;
        }
        ClosureReportFrame::Close(text);
        result.Text = std::move(text);
    } catch (const std::exception &e) {
        result.Messages.push_back(T(ClosurePrintBuilder::ShowFailedStringId) + " " + e.what());
    }
    return result;
}
