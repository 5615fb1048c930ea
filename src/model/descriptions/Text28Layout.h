#pragma once

#include "model/descriptions/TPopisText28.h"

#include <stdexcept>
#include <string>
#include <vector>

class TSoubor;

// What Text28Layout::WriteRecords refuses: an entry of a section the layout does not
// place, or a section whose texts would run into the next section.
class EText28Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text layout of file 28: print and display texts of four language sections laid
// one after another through the file's 40-character rows. It owns the entries (filled
// from the model description) and knows where each section starts: the first entry of
// each kind and section is recorded in a 2 x 4 grid. Print sections start at fixed
// places; a display section without a fixed place follows the display section before it.
class Text28Layout {
public:
    static constexpr int LineLength = 40;
    static constexpr int SectionCount = 4;

    const std::vector<TPopisText28> &Entries() const { return m_entries; }
    std::vector<TPopisText28> &Entries() { return m_entries; }
    // Index of the entry that starts the section; -1 when none.
    int SectionEntry(int kind, int section) const;

    // Empties the entries and the grid.
    void Clear();
    // Appends an entry from a description line. It continues the running number of the
    // entry before it when that has the same kind and section (a heading does not count
    // on); otherwise it starts its section, and section 1 gets its fixed start.
    TPopisText28 &Add(const std::string &line, int kind);
    // Copies every entry for sections 2, 3 and 4 (the other languages).
    void Build();

    // Fills each placed entry's characters and shown text from the rows of the file.
    void ReadRecords(const TSoubor &file);
    // Rebuilds the rows of the file from the entries' characters. Characters that no
    // entry covers keep what the rows held. Throws EText28Error, leaving the file as it
    // was, for an unplaced section or one that would overrun the next.
    void WriteRecords(TSoubor &file) const;

private:
    struct Span {
        int kind;
        int section;
        int start; // character offset from the first row, -1 unknown
        int end;
    };
    std::vector<Span> Spans() const;
    static int Occupied(const TPopisText28 &entry);

    std::vector<TPopisText28> m_entries;
    int m_grid[2][SectionCount] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
};
