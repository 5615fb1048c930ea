#pragma once

#include "model/files/TPoklRegistr.h"

#include <cstdint>
#include <string>
#include <vector>

class TSoubor;

// The option switches of one system-flag file (or of one model variant, kept by the file
// set until ApplyModelKeyFunctions copies it into a file): a row count and the switches,
// which it owns. Each row of the file carries two switch digits in cell 1.
class TPoklRegistry {
public:
    explicit TPoklRegistry(int rowCount = 0);

    int RowCount() const { return m_rowCount; }
    std::vector<TPoklRegistr> &Switches() { return m_switches; }
    const std::vector<TPoklRegistr> &Switches() const { return m_switches; }

    TPoklRegistr &Add(const TPoklRegistr &item);
    TPoklRegistr &AddFromText(const std::string &line) { return Add(TPoklRegistr::CreateFromText(line)); }
    // Frees every switch; the row count stays.
    void Clear();
    // Takes the other set's row count and copies of its switches.
    void Assign(const TPoklRegistry &other);

    // Checked := the digit at the switch's position in cell 1 of its row is an "on"
    // digit. Switches whose row the file lacks are left as they are.
    void ReadChecks(const TSoubor &file);
    // Cell 1 of each row of the file that the set covers becomes the two smallest digits
    // that satisfy every switch of that row and position: a checked switch keeps its
    // on-digits, an unchecked one removes them; "0" where nothing is left. Switches of
    // rows beyond the set, and positions other than 1 and 2, take no part.
    void WriteChecks(TSoubor &file);

private:
    int m_rowCount;
    std::vector<std::uint8_t> m_digitSets; // two per row: the digits still allowed
    std::vector<TPoklRegistr> m_switches;
};
