#include "model/reports/ReportBuilder.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

#include <charconv>
#include <cstdint>

namespace {

// The register writes a zero value as "0", a zero quantity as "0.000"; an empty cell is a
// value the record does not carry, which is not zero.
bool IsZero(std::string_view text) { return text == "0"; }
bool IsZeroQuantity(std::string_view text) { return text == "0.000"; }
// A value that is there and is not zero.
bool HasValue(const std::string &text) { return !text.empty() && !IsZero(text); }

int Number(const std::string &text)
{
    int value = 0;
    return StrToIntOrZero(text, value, true) ? value : 0;
}

// An amount in hundredths as the interpreters write it; anything else adds nothing.
std::int64_t AmountValue(std::string_view text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

std::string HourText(int hour)
{
    return (hour < 10 ? " " : "") + std::to_string(hour);
}

} // namespace

std::vector<std::vector<std::string>> ReportTable::GridRows() const
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(Rows.size());
    for (const ReportRow &row : Rows)
        rows.push_back(row.Cells);
    return rows;
}

std::vector<std::vector<std::string>> ReportTable::TakeGridRows()
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(Rows.size());
    for (ReportRow &row : Rows)
        rows.push_back(std::move(row.Cells));
    Rows.clear();
    return rows;
}

// Appends the rows of one report: every row has the report's column count, the last
// column is the amount column.
class ReportBuilder::Rows {
public:
    Rows(const ReportBuilder &builder, int columns) : m_builder(builder) { m_table.Columns = columns; }

    void Add(std::vector<std::string> cells)
    {
        cells.resize(static_cast<size_t>(m_table.Columns));
        m_table.Rows.push_back({std::move(cells), false});
    }
    // The long item reports add their rows here, without copying the texts.
    void Add(std::string name, std::string middle, std::string amount)
    {
        std::vector<std::string> cells(static_cast<size_t>(m_table.Columns));
        cells[0] = std::move(name);
        cells[1] = std::move(middle);
        cells[2] = std::move(amount);
        m_table.Rows.push_back({std::move(cells), false});
    }
    void Reserve(size_t rows) { m_table.Rows.reserve(rows); }
    void Blank() { Add({}); }
    // "~L" + text; the amount column may carry a subtotal.
    size_t Heading(const std::string &text, const std::string &amount = {})
    {
        std::vector<std::string> cells(static_cast<size_t>(m_table.Columns));
        cells.front() = "~L" + text;
        cells.back() = amount;
        m_table.Rows.push_back({std::move(cells), true});
        return m_table.Rows.size() - 1;
    }
    void SetAmount(size_t row, const std::string &amount) { m_table.Rows.at(row).Cells.back() = amount; }

    // Blank lead + count (+ "x"); empty stays empty.
    static std::string Count(const std::string &count, bool withX)
    {
        return count.empty() ? std::string() : ValueLead + count + (withX ? "x" : "");
    }
    // Blank lead + money text; empty stays empty.
    std::string Money(const std::string &amount) const
    {
        return amount.empty() ? std::string() : ValueLead + m_builder.Amount(amount);
    }
    std::string Money(std::int64_t amount) const { return Money(std::to_string(amount)); }

    ReportTable Done()
    {
        if (m_table.Rows.empty())
            return m_builder.NoData(m_table.Columns);
        return std::move(m_table);
    }

private:
    const ReportBuilder &m_builder;
    ReportTable m_table;
};

ReportBuilder::ReportBuilder(const TSoubory &set, StringFn strings, AmountFn amounts)
    : m_set(set), m_strings(std::move(strings)), m_amounts(std::move(amounts))
{
}

int ReportBuilder::ColumnsOf(int fileNumber)
{
    if (fileNumber == RegisterFile::DepartmentsDay || fileNumber == RegisterFile::DepartmentsTotal)
        return 4;
    if (fileNumber == RegisterFile::InDrawer)
        return 2;
    return 3;
}

bool ReportBuilder::IsModelGroupA(const std::string &modelName)
{
    return modelName == "ECR 22T/24T" || modelName == "ECR 707T/707TF" || modelName == "ECR 708T/708TF" ||
           modelName == "ECR 702T/702TF";
}

std::string ReportBuilder::String(int id) const
{
    return m_strings ? m_strings(id) : LoadLangString(id);
}

std::string ReportBuilder::Amount(const std::string &amount) const
{
    return m_amounts ? m_amounts(amount) : FormatAmountWithCurrency(amount);
}

ReportTable ReportBuilder::NoData(int columns) const
{
    ReportTable table;
    table.Columns = columns;
    table.NoData = true;
    std::vector<std::string> cells(static_cast<size_t>(columns));
    cells.front() = String(NoDataId);
    table.Rows.push_back({std::move(cells), false});
    return table;
}

ReportTable ReportBuilder::Build(const TSoubor &file, const TProgressFn &progress) const
{
    const int columns = ColumnsOf(file.Number);
    if (!IsReportFile(file.Number) || file.RowCount() == 0)
        return NoData(columns);
    m_progress = progress;
    ReportTable table;
    switch (static_cast<RegisterFile>(file.Number)) {
    case RegisterFile::FinancialDay:
    case RegisterFile::FinancialTotal:
        table = FinancialDay(file);
        break;
    case RegisterFile::DepartmentsDay:
    case RegisterFile::DepartmentsTotal:
        table = Departments(file);
        break;
    case RegisterFile::PluDay:
    case RegisterFile::PluTotal:
        table = Plu(file);
        break;
    case RegisterFile::ClerkPlu:
        table = ClerkPlu(file);
        break;
    case RegisterFile::LinkPluDay:
    case RegisterFile::LinkPluTotal:
        table = LinkPlu(file);
        break;
    case RegisterFile::ClerksDay:
    case RegisterFile::ClerksTotal:
        table = Clerks(file, false);
        break;
    case RegisterFile::CashiersDay:
    case RegisterFile::CashiersTotal:
        table = Clerks(file, true);
        break;
    case RegisterFile::Hourly:
        table = Hourly(file);
        break;
    case RegisterFile::InDrawer:
        table = Drawer(file);
        break;
    default:
        table = Financial(file);
        break;
    }
    if (m_progress)
        m_progress(file.RowCount(), file.RowCount());
    m_progress = {};
    return table;
}

ReportTable ReportBuilder::FinancialDay(const TSoubor &file) const
{
    Rows out(*this, 3);
    const ReportNames names(m_set, m_strings);
    const bool groupA = IsModelGroupA(m_set.ModelName);
    // Cells of a record: 2 line name, 3 amount, 4 count, 5 second amount.
    const auto cell = [&](int section, int line, int column) {
        return FindCellByKeys(&file, section, line, column);
    };
    const auto line = [&](int section, int number) {
        out.Add({cell(section, number, 2), {}, out.Money(cell(section, number, 3))});
    };
    // A line with its count, shown when amount or count is not zero; the second amount
    // (cell 5) follows in a row of its own when asked for and carried by the record.
    const auto counted = [&](int section, int number, bool secondAmount) {
        const std::string amount = cell(section, number, 3);
        const std::string count = cell(section, number, 4);
        if (IsZero(amount) && IsZero(count))
            return;
        out.Add({cell(section, number, 2), Rows::Count(count, true), out.Money(amount)});
        const std::string second = secondAmount ? cell(section, number, 5) : std::string();
        if (!second.empty())
            out.Add({{}, {}, out.Money(second)});
    };

    if (!IsZero(cell(1, 1, 3)))
        line(1, 1);
    const TSoubor *vatRates = m_set.GetSoubor(RegisterFile::VatRates);
    for (int level = 0; level < 8; ++level) {
        const int first = 3 * level + 2;
        if (IsZero(cell(1, first, 3)))
            continue;
        std::string rate;
        if (vatRates != nullptr && level < vatRates->RowCount())
            rate = vatRates->Row(level).GetCell(1);
        // The rate is kept in hundredths of a per cent; the report shows whole per cents.
        rate = rate.size() > 2 ? rate.substr(0, rate.size() - 2) : "0";
        out.Blank();
        out.Add({String(859), {}, ValueLead + rate + "%"});
        for (int number = first; number < first + 3; ++number)
            line(1, number);
    }
    out.Blank();
    for (int number = 26; number <= 28; ++number)
        line(1, number);

    out.Blank();
    out.Heading(String(860));
    for (int number = 1; number <= 4; ++number)
        if (!IsZero(cell(3, number, 3)))
            line(3, number);
    const int balanceLine = groupA ? 11 : 19;
    if (HasValue(cell(3, balanceLine, 3)))
        line(3, balanceLine);
    counted(3, 5, false);
    counted(3, 6, false);
    if (groupA) {
        for (int number : {7, 8, 9, 10, 12})
            counted(3, number, number == 8);
    } else {
        for (int number = 7; number <= 14; ++number)
            counted(3, number, true);
        for (int number : {15, 16, 17, 18, 20})
            counted(3, number, false);
    }
    const auto &records = file.Rows();
    for (size_t i = 0; i < records.size(); ++i) {
        const TRadek &record = *records[i];
        const int number = Number(record.GetCell(1));
        if (record.GetCell(0) != "3" || number <= 30)
            continue;
        const std::string amount = record.GetCell(3);
        const std::string count = record.GetCell(4);
        if (!IsZero(amount) || !IsZero(count))
            out.Add({names.Payment(number - 30), Rows::Count(count, true), out.Money(amount)});
    }

    out.Blank();
    out.Heading(String(861));
    for (const auto &record : records) {
        const int number = Number(record->GetCell(1));
        if (record->GetCell(0) == "4" && number < 51 && !IsZero(record->GetCell(5)))
            out.Add({names.Payment(number), {}, out.Money(record->GetCell(5))});
    }
    for (const auto &record : records) {
        const int number = Number(record->GetCell(1));
        if (record->GetCell(0) == "4" && number > 50 && number < 70 && !IsZero(record->GetCell(3)))
            out.Add({names.Currency(number - 50), {}, out.Money(record->GetCell(3))});
    }
    out.Blank();
    const int lastCounted = groupA ? 74 : 73;
    for (int number = 71; number <= lastCounted; ++number)
        counted(4, number, false);
    if (groupA) {
        for (int number : {75, 76}) {
            const std::string count = cell(4, number, 4);
            if (!IsZero(count))
                out.Add({cell(4, number, 2), Rows::Count(count, true), {}});
        }
    }
    return out.Done();
}

ReportTable ReportBuilder::Departments(const TSoubor &file) const
{
    // Cells: 3 amount, 4 count, 5 quantity, 6 main group (0 none, else group number).
    Rows out(*this, 4);
    const ReportNames names(m_set, m_strings);
    const auto &records = file.Rows();
    std::int64_t total = 0;
    for (const auto &record : records)
        total += AmountValue(record->GetCell(3));
    out.Add({String(839), {}, {}, out.Money(total)});
    out.Blank();

    const auto shown = [](const TRadek &record) {
        return !(IsZero(record.GetCell(3)) && IsZero(record.GetCell(4)) && IsZeroQuantity(record.GetCell(5)));
    };
    const auto add = [&](size_t index) {
        const TRadek &record = *records[index];
        out.Add({names.Department(static_cast<int>(index) + 1), Rows::Count(record.GetCell(4), true),
                 Rows::Count(record.GetCell(5), false), out.Money(record.GetCell(3))});
    };
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->GetCell(6) == "0" && shown(*records[i]))
            add(i);

    const TSoubor *groups = m_set.GetSoubor(RegisterFile::DepartmentGroups);
    const int groupCount = groups != nullptr ? groups->RowCount() : 0;
    for (int m = 0; m < groupCount; ++m) {
        const std::string key = std::to_string(m + 1);
        std::vector<size_t> members;
        std::int64_t subtotal = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i]->GetCell(6) != key)
                continue;
            subtotal += AmountValue(records[i]->GetCell(3));
            if (shown(*records[i]))
                members.push_back(i);
        }
        // A group whose departments sold nothing stays out, like those departments.
        if (members.empty())
            continue;
        out.Blank();
        out.Heading(groups->Row(m).GetCell(1), out.Money(subtotal));
        for (size_t i : members)
            add(i);
    }
    return out.Done();
}

ReportTable ReportBuilder::Plu(const TSoubor &file) const
{
    // Cells: 2 amount, 3 PLU code, 4 quantity.
    Rows out(*this, 3);
    const ReportNames names(m_set, m_strings);
    const auto &records = file.Rows();
    std::int64_t total = 0;
    for (const auto &record : records)
        total += AmountValue(record->CellView(2));
    out.Reserve(records.size() + 2);
    out.Add({String(838), {}, out.Money(total)});
    out.Blank();
    for (size_t i = 0; i < records.size(); ++i) {
        const TRadek &record = *records[i];
        if (m_progress && i % 1024 == 0)
            m_progress(static_cast<int>(i), static_cast<int>(records.size()));
        const std::string_view amount = record.CellView(2);
        const std::string_view quantity = record.CellView(4);
        if (IsZero(amount) && IsZeroQuantity(quantity))
            continue;
        out.Add(names.Plu(std::string(record.CellView(3))), Rows::Count(std::string(quantity), false),
                out.Money(std::string(amount)));
    }
    return out.Done();
}

ReportTable ReportBuilder::ClerkPlu(const TSoubor &file) const
{
    // Cells: 0 clerk number, 1 position in the PLU-clerk assignment (file 20), 3 amount,
    // 5 quantity.
    Rows out(*this, 3);
    const ReportNames names(m_set, m_strings);
    const TSoubor *clerks = m_set.GetSoubor(RegisterFile::Clerks);
    const TSoubor *assignment = m_set.GetSoubor(RegisterFile::PluClerks);
    const int clerkCount = clerks != nullptr ? clerks->RowCount() : 0;
    for (int clerk = 0; clerk < clerkCount; ++clerk) {
        const std::string key = std::to_string(clerk + 1);
        bool headed = false;
        size_t heading = 0;
        std::int64_t total = 0;
        for (const auto &record : file.Rows()) {
            if (record->GetCell(0) != key)
                continue;
            const std::string amount = record->GetCell(3);
            const std::string quantity = record->GetCell(5);
            if (IsZero(amount) && IsZeroQuantity(quantity))
                continue;
            if (!headed) {
                out.Blank();
                heading = out.Heading(clerks->Row(clerk).GetCell(1));
                headed = true;
            }
            total += AmountValue(amount);
            const int position = Number(record->GetCell(1));
            std::string code;
            if (assignment != nullptr && position >= 1 && position <= assignment->RowCount())
                code = assignment->Row(position - 1).GetCell(1);
            out.Add({names.Plu(code), Rows::Count(quantity, false), out.Money(amount)});
        }
        if (headed)
            out.SetAmount(heading, out.Money(total));
    }
    return out.Done();
}

ReportTable ReportBuilder::LinkPlu(const TSoubor &file) const
{
    // Cells: 3 amount, 4 quantity.
    Rows out(*this, 3);
    const ReportNames names(m_set, m_strings);
    const auto &records = file.Rows();
    std::int64_t total = 0;
    for (const auto &record : records)
        total += AmountValue(record->GetCell(3));
    out.Add({String(841), {}, out.Money(total)});
    out.Blank();
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string amount = records[i]->GetCell(3);
        const std::string quantity = records[i]->GetCell(4);
        if (IsZero(amount) && IsZeroQuantity(quantity))
            continue;
        out.Add({names.LinkPlu(static_cast<int>(i) + 1), Rows::Count(quantity, false), out.Money(amount)});
    }
    return out.Done();
}

ReportTable ReportBuilder::Clerks(const TSoubor &file, bool headWaiters) const
{
    // Cells: 0 clerk number, 1 line, 2 line name, 3 amount, 4 count, 5 second amount.
    Rows out(*this, 3);
    const ReportNames names(m_set, m_strings);
    const TSoubor *people = m_set.GetSoubor(headWaiters ? 7 : 6);
    const int count = people != nullptr ? people->RowCount() : 0;
    for (int person = 0; person < count; ++person) {
        const std::string key = std::to_string(person + 1);
        bool headed = false;
        for (const auto &record : file.Rows()) {
            if (record->GetCell(0) != key)
                continue;
            const std::string amount = record->GetCell(3);
            const std::string times = record->GetCell(4);
            const std::string second = record->GetCell(5);
            // Lines leave out the values they do not carry; only a carried value counts.
            if (!HasValue(amount) && !HasValue(times) && !HasValue(second))
                continue;
            if (!headed) {
                out.Blank();
                out.Heading(people->Row(person).GetCell(1));
                headed = true;
            }
            const int line = Number(record->GetCell(1));
            const std::string name = line >= 11 ? names.Payment(line - 10) : record->GetCell(2);
            out.Add({name, Rows::Count(times, true), out.Money(amount)});
            if (!second.empty())
                out.Add({{}, {}, Amount(second)});
        }
    }
    return out.Done();
}

ReportTable ReportBuilder::Hourly(const TSoubor &file) const
{
    // Record h is hour h. Cells: 3 amount, 4 count.
    Rows out(*this, 3);
    const auto &records = file.Rows();
    for (size_t hour = 0; hour < records.size(); ++hour) {
        const std::string amount = records[hour]->GetCell(3);
        const std::string count = records[hour]->GetCell(4);
        if (IsZero(amount) && IsZero(count))
            continue;
        const std::string hh = HourText(static_cast<int>(hour));
        out.Add({hh + ":00 - " + hh + ":59", Rows::Count(count, false), out.Money(amount)});
    }
    return out.Done();
}

ReportTable ReportBuilder::Drawer(const TSoubor &file) const
{
    // Record i is payment i + 1. Cell 3 amount.
    Rows out(*this, 2);
    const ReportNames names(m_set, m_strings);
    const auto &records = file.Rows();
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string amount = records[i]->GetCell(3);
        if (!IsZero(amount))
            out.Add({names.Payment(static_cast<int>(i) + 1), out.Money(amount)});
    }
    return out.Done();
}

ReportTable ReportBuilder::Financial(const TSoubor &file) const
{
    // Eight fixed rows from the one record: amounts in column 1, counts in column 2.
    static constexpr int AmountCells[8] = {0, 1, 2, 4, 6, 7, 9, -1};
    static constexpr int CountCells[8] = {-1, -1, 3, 5, -1, 8, 10, 11};
    Rows out(*this, 3);
    if (file.RowCount() == 0)
        return out.Done();
    const TRadek &record = file.Row(0);
    for (int row = 0; row < 8; ++row) {
        const int amount = AmountCells[row];
        const int count = CountCells[row];
        out.Add({String(148 + row), amount < 0 ? std::string() : out.Money(record.GetCell(amount)),
                 count < 0 ? std::string() : Rows::Count(record.GetCell(count), true)});
    }
    return out.Done();
}
