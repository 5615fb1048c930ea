#pragma once

#include "model/files/RegisterFileNo.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TSoubor;
class TSoubory;

// Names of the numbered things that reports and online windows show: payments (file 8),
// foreign currencies (16), departments (1), PLU by code (3), link PLU (4), clerks (6) and
// head waiters (7). A lookup never fails: where the named file lacks the record the name is
// the generic word and the number ("PLATBA 2", "ZS 5", "PLU 123", "Link PLU 4"). Numbers
// count records from 1. The file set must outlive the object; PLU names are indexed once,
// on the first PLU asked for, and the index points into file 3, so the object belongs to one
// fill during which file 3 does not change.
class ReportNames {
public:
    using StringFn = std::function<std::string(int id)>;
    // Where the names come from: register file n of the set by default; the online windows
    // read the copies they received instead.
    using FileSource = std::function<const TSoubor *(int fileNumber)>;

    // Generic words: UI strings of the fallbacks.
    static constexpr int PaymentWordId = 305;
    static constexpr int CurrencyWordId = 307;
    static constexpr int DepartmentWordId = 297;
    static constexpr int PluWordId = 301;
    static constexpr int LinkPluWordId = 302;

    // strings gives UI strings by id; empty means LoadLangString.
    explicit ReportNames(const TSoubory &set, StringFn strings = {}, FileSource files = {});

    std::string Payment(int n) const;
    std::string Currency(int n) const;
    std::string Department(int n) const;
    // Name column 2 of the last PLU whose column 1 is code.
    std::string Plu(const std::string &code) const;
    std::string LinkPlu(int n) const;
    // Clerks and head waiters have no generic word: empty when the record is missing.
    std::string Clerk(int n) const;
    std::string HeadWaiter(int n) const;

private:
    // Column 1 of record n of the file, or word + " " + n.
    std::string Numbered(RegisterFile file, int n, int wordId) const;
    std::string Word(int id) const;
    const TSoubor *File(RegisterFile file) const;

    const TSoubory &m_set;
    StringFn m_strings;
    FileSource m_files;
    mutable bool m_pluIndexed = false;
    // (code, row of file 3) sorted by code, then row: one allocation for the whole file.
    mutable std::vector<std::pair<std::string_view, int>> m_pluIndex;
};
