#include "model/reports/ReportNames.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <algorithm>
#include <iterator>

namespace {

// Column 1 of record n (from 1); false when the file or the record is missing.
bool RecordName(const TSoubor *file, int n, std::string &name)
{
    if (file == nullptr || n < 1 || n > file->RowCount())
        return false;
    name = file->Row(n - 1).GetCell(1);
    return true;
}

} // namespace

ReportNames::ReportNames(const TSoubory &set, StringFn strings, FileSource files)
    : m_set(set), m_strings(std::move(strings)), m_files(std::move(files))
{
}

const TSoubor *ReportNames::File(RegisterFile file) const
{
    return m_files ? m_files(FileNo(file)) : m_set.GetSoubor(file);
}

std::string ReportNames::Word(int id) const
{
    return m_strings ? m_strings(id) : LoadLangString(id);
}

std::string ReportNames::Numbered(RegisterFile file, int n, int wordId) const
{
    std::string name;
    if (RecordName(File(file), n, name))
        return name;
    return Word(wordId) + " " + std::to_string(n);
}

std::string ReportNames::Payment(int n) const
{
    return Numbered(RegisterFile::Tenders, n, PaymentWordId);
}
std::string ReportNames::Currency(int n) const
{
    return Numbered(RegisterFile::Currencies, n, CurrencyWordId);
}
std::string ReportNames::Department(int n) const
{
    return Numbered(RegisterFile::Departments, n, DepartmentWordId);
}
std::string ReportNames::LinkPlu(int n) const
{
    return Numbered(RegisterFile::LinkPlu, n, LinkPluWordId);
}

std::string ReportNames::Clerk(int n) const
{
    std::string name;
    RecordName(File(RegisterFile::Clerks), n, name);
    return name;
}

std::string ReportNames::HeadWaiter(int n) const
{
    std::string name;
    RecordName(File(RegisterFile::Cashiers), n, name);
    return name;
}

std::string ReportNames::Plu(const std::string &code) const
{
    const TSoubor *file = File(RegisterFile::Plu);
    if (!m_pluIndexed) {
        m_pluIndexed = true;
        if (file != nullptr) {
            m_pluIndex.reserve(static_cast<size_t>(file->RowCount()));
            for (int r = 0; r < file->RowCount(); ++r) {
                if (const TRadek &row = file->Row(r); row.CellCount() > 1)
                    m_pluIndex.emplace_back(row.CellView(1), r);
            }
            std::sort(m_pluIndex.begin(), m_pluIndex.end());
        }
    }
    // The last row with the code names it.
    const auto after = std::upper_bound(m_pluIndex.begin(), m_pluIndex.end(), std::string_view(code),
                                        [](std::string_view key, const auto &entry) { return key < entry.first; });
    if (after != m_pluIndex.begin() && std::prev(after)->first == code)
        return file->Row(std::prev(after)->second).GetCell(2);
    return Word(PluWordId) + " " + code;
}
