#pragma once

#include "model/files/TSloupec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Why a text from outside (import, paste, the cell editor) cannot become a cell: the row's
// text form ends every cell with "|", and the data file writes its field separator in
// place of "|", so neither may stand inside a cell.
enum class TCellTextFault { None, RowSeparator, FieldSeparator };

// One row of a register file: a cell text (code page 1250) per column and the mark that
// the transfer sets once the register has taken the row. Owned by its TSoubor.
//
// The cells live in one block per row, so that an open set of 165,000 rows is not a million
// heap strings: first one length byte per cell (255: a 4-byte length follows), then the
// cells' bytes back to back. Views given out by CellView and Cells stay valid until the row
// changes.
class TRadek {
public:
    // The cells of a row as views, for reading them where they lie.
    class CellRange {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::string_view;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string_view *;
            using reference = std::string_view;

            Iterator() = default;
            std::string_view operator*() const
            {
                const unsigned char *length = m_length;
                return {m_text, TakeLength(length)};
            }
            Iterator &operator++()
            {
                m_text += TakeLength(m_length);
                ++m_index;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator &other) const { return m_index == other.m_index; }

        private:
            friend class CellRange;
            Iterator(const unsigned char *length, const char *text, size_t index)
                : m_length(length), m_text(text), m_index(index)
            {
            }
            const unsigned char *m_length = nullptr;
            const char *m_text = nullptr;
            size_t m_index = 0;
        };
        using iterator = Iterator;
        using const_iterator = Iterator;
        using value_type = std::string_view;

        explicit CellRange(const TRadek &row) : m_row(&row) {}
        size_t size() const { return m_row->m_count; }
        bool empty() const { return m_row->m_count == 0; }
        // Empty text outside the row.
        std::string_view operator[](size_t index) const;
        Iterator begin() const;
        Iterator end() const;

        friend bool operator==(const CellRange &cells, const std::vector<std::string> &texts);
        friend bool operator==(const CellRange &cells, const CellRange &other) { return cells.Same(other); }

    private:
        bool Same(const CellRange &other) const;
        const TRadek *m_row;
    };

    explicit TRadek(int count = 0);
    // A row of defaults' cells: those the "|"-terminated text form holds taken from it (cut to
    // the column's text kind), the rest as defaults has them. A data file's rows come this way.
    TRadek(std::string_view text, const TColumnList &columns, const TRadek &defaults);
    TRadek(const TRadek &other);
    TRadek &operator=(const TRadek &other);
    TRadek(TRadek &&other) noexcept;
    TRadek &operator=(TRadek &&other) noexcept;
    ~TRadek() = default;

    bool Sent = false;

    int CellCount() const { return m_count; }
    CellRange Cells() const { return CellRange(*this); }

    // Empty text outside the row.
    std::string GetCell(int index) const;
    // The cell where it lies; empty outside the row. Valid until the row changes.
    std::string_view CellView(int index) const;
    // The cell followed by blanks up to width characters (never cut).
    std::string GetCellPadded(int index, int width) const;
    // Outside the row nothing changes and the communication log says so.
    void SetCell(int index, std::string_view text);

    void FillDefaults(const TColumnList &columns);
    // Appends default cells until there is one per column.
    void Extend(const TColumnList &columns);

    // Cells from the "|"-terminated text form, cut to the column's text kind.
    void SetText(std::string_view text, const TColumnList &columns);
    // Cells from start on, each followed by "|".
    std::string GetText(int start = 0) const;

    // Every character of cells first..last is "0", " " or "." (true when first > last).
    bool IsBlankRange(int first, int last) const;
    // Same cells, exactly; a difference is written to the communication log.
    bool SameAs(const TRadek &other) const;

    // The check for outside input; fieldSeparator is the data file's separator of the file
    // set ("|" when there is none).
    static TCellTextFault CheckCellText(std::string_view text, char fieldSeparator = '|');
    // Message for the user (code page 1250); empty for TCellTextFault::None.
    static std::string CellTextFaultMessage(TCellTextFault fault, char fieldSeparator = '|');
    // UI string of that message; its "%s" takes the character.
    static constexpr int CellTextFaultStringId = 1907;

private:
    static constexpr unsigned char LongLength = 255; // the length is in the next four bytes

    // The length at length; moves length past it.
    static size_t TakeLength(const unsigned char *&length)
    {
        if (*length != LongLength)
            return *length++;
        std::uint32_t value;
        std::memcpy(&value, length + 1, sizeof value);
        length += 5;
        return value;
    }

    // Writes a length at length; gives the place after it.
    static unsigned char *PutLength(unsigned char *length, size_t value)
    {
        if (value < LongLength) {
            *length = static_cast<unsigned char>(value);
            return length + 1;
        }
        *length = LongLength;
        const auto wide = static_cast<std::uint32_t>(value);
        std::memcpy(length + 1, &wide, sizeof wide);
        return length + 5;
    }

    // Makes the block anew from count texts (which may lie in the old block).
    void Assign(const std::string_view *cells, size_t count);
    // Cells of rest's count: those the text form holds, then rest's own.
    void AssignText(std::string_view text, const TColumnList &columns, const TRadek &rest);
    bool SameCells(const TRadek &other) const;

    std::uint16_t m_count = 0;
    std::uint32_t m_size = 0;      // bytes of the block
    std::uint32_t m_textStart = 0; // where the cells' bytes start: the lengths' bytes
    std::unique_ptr<char[]> m_block;
};
