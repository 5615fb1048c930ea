#pragma once

#include <string>
#include <vector>

class TSoubor;

// A rectangle of grid cells, both corners included (grid coordinates: row 0 the titles,
// grid row r the file's row r-1, column c the file's column c, extra columns after them).
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

// The table editor's own cell clipboard: a block of texts copied from a file's grid, pasted
// by tiling it over a selection. Cells of rows beyond the last record, and of extra columns,
// have no record and stay out of every change.
class ClipboardBlock {
public:
    enum class PasteResult { Pasted, SizeRefused, Empty };

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    // Text at block column c, row r.
    const std::string &At(int c, int r) const { return m_cells[static_cast<size_t>(c)][static_cast<size_t>(r)]; }

    void Copy(const TSoubor &file, const GridRect &selection);
    // Copy, then every selected cell becomes its column's default. True when a record changed.
    bool Cut(TSoubor &file, const GridRect &selection);
    // The selection must be whole multiples of the block. A value the column refuses becomes
    // its default; a text holding "|" or fieldSeparator leaves the cell as it was and counts
    // in refusedTexts. changed tells whether a record changed.
    PasteResult Paste(TSoubor &file, const GridRect &selection, char fieldSeparator, int &refusedTexts,
                      bool &changed) const;

    // Every selected cell := its column's default; true when a record changed.
    static bool Clear(TSoubor &file, const GridRect &selection);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::vector<std::string>> m_cells; // [column][row]
};
