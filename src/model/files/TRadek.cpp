#include "model/files/TRadek.h"

#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Views of a row's cells while its block is made anew: on the stack for a row of usual width.
class CellViews {
public:
    explicit CellViews(size_t count)
    {
        if (count > Local)
            m_heap.resize(count);
    }
    // Left uninitialised: every view is written before it is read.
    std::string_view *Data()
    {
        return m_heap.empty() ? reinterpret_cast<std::string_view *>(m_local) : m_heap.data();
    }

private:
    static constexpr size_t Local = 64;
    alignas(std::string_view) unsigned char m_local[Local * sizeof(std::string_view)];
    std::vector<std::string_view> m_heap;
};

// The bytes a block of size bytes is given: malloc hands out chunks of 16 bytes less an
// 8-byte head, so the bytes up to the end of the chunk cost nothing and let a cell grow in
// place. A block has at least this many bytes for the size it holds.
size_t BlockBytes(size_t size)
{
    return ((size + 8 + 15) & ~size_t{15}) - 8;
}

std::unique_ptr<char[]> NewBlock(size_t size)
{
    return size > 0 ? std::make_unique_for_overwrite<char[]>(BlockBytes(size)) : nullptr;
}

} // namespace

std::string_view TRadek::CellRange::operator[](size_t index) const
{
    return m_row->CellView(static_cast<int>(index));
}

TRadek::CellRange::Iterator TRadek::CellRange::begin() const
{
    const char *block = m_row->m_block.get();
    return {reinterpret_cast<const unsigned char *>(block), block + m_row->m_textStart, 0};
}

TRadek::CellRange::Iterator TRadek::CellRange::end() const
{
    return {nullptr, nullptr, m_row->m_count};
}

bool operator==(const TRadek::CellRange &cells, const std::vector<std::string> &texts)
{
    if (cells.size() != texts.size())
        return false;
    size_t i = 0;
    for (std::string_view cell : cells)
        if (cell != texts[i++])
            return false;
    return true;
}

bool TRadek::CellRange::Same(const CellRange &other) const
{
    return m_row->SameCells(*other.m_row);
}

TRadek::TRadek(int count)
    : m_count(static_cast<std::uint16_t>(count > 0 ? count : 0)), m_size(m_count), m_textStart(m_count)
{
    m_block = NewBlock(m_size);
    if (m_size > 0)
        std::memset(m_block.get(), 0, m_size); // every length 0
}

TRadek::TRadek(std::string_view text, const TColumnList &columns, const TRadek &defaults)
{
    AssignText(text, columns, defaults);
}

TRadek::TRadek(const TRadek &other)
    : Sent(other.Sent), m_count(other.m_count), m_size(other.m_size), m_textStart(other.m_textStart)
{
    m_block = NewBlock(m_size);
    if (m_size > 0)
        std::memcpy(m_block.get(), other.m_block.get(), m_size);
}

TRadek &TRadek::operator=(const TRadek &other)
{
    if (this != &other)
        *this = TRadek(other);
    return *this;
}

TRadek::TRadek(TRadek &&other) noexcept
    : Sent(other.Sent), m_count(other.m_count), m_size(other.m_size), m_textStart(other.m_textStart),
      m_block(std::move(other.m_block))
{
    other.m_count = 0;
    other.m_size = 0;
    other.m_textStart = 0;
}

TRadek &TRadek::operator=(TRadek &&other) noexcept
{
    if (this != &other) {
        Sent = other.Sent;
        m_count = std::exchange(other.m_count, 0);
        m_size = std::exchange(other.m_size, 0);
        m_textStart = std::exchange(other.m_textStart, 0);
        m_block = std::move(other.m_block);
    }
    return *this;
}

void TRadek::Assign(const std::string_view *cells, size_t count)
{
    size_t lengths = 0;
    size_t texts = 0;
    for (size_t i = 0; i < count; ++i) {
        lengths += cells[i].size() < LongLength ? 1 : 5;
        texts += cells[i].size();
    }
    const size_t size = lengths + texts;
    // The new block is complete before the old one goes: the cells may lie in it.
    std::unique_ptr<char[]> block = NewBlock(size);
    auto *length = reinterpret_cast<unsigned char *>(block.get());
    char *text = block.get() + lengths;
    for (size_t i = 0; i < count; ++i) {
        const size_t n = cells[i].size();
        length = PutLength(length, n);
        if (n > 0)
            std::memcpy(text, cells[i].data(), n);
        text += n;
    }
    m_block = std::move(block);
    m_count = static_cast<std::uint16_t>(count);
    m_size = static_cast<std::uint32_t>(size);
    m_textStart = static_cast<std::uint32_t>(lengths);
}

void TRadek::AssignText(std::string_view text, const TColumnList &columns, const TRadek &rest)
{
    // Each cell is taken where it lies in the text: a data file's rows come through here.
    const size_t count = rest.m_count;
    CellViews buffer(count);
    std::string_view *cells = buffer.Data();
    size_t cell = 0;
    size_t from = 0;
    for (size_t end = text.find('|'); end != std::string_view::npos && cell < count;
         from = end + 1, end = text.find('|', from), ++cell) {
        size_t length = end - from;
        const int limit = cell < columns.size() ? columns[cell]->TextKindLimit() : -1;
        if (limit >= 0 && length > static_cast<size_t>(limit))
            length = static_cast<size_t>(limit);
        cells[cell] = text.substr(from, length);
    }
    if (cell < count) {
        CellRange::Iterator kept = rest.Cells().begin();
        for (size_t i = 0; i < cell; ++i)
            ++kept;
        for (; cell < count; ++cell, ++kept)
            cells[cell] = *kept;
    }
    Assign(cells, count);
}

std::string TRadek::GetCell(int index) const
{
    return std::string(CellView(index));
}

std::string_view TRadek::CellView(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const auto *length = reinterpret_cast<const unsigned char *>(m_block.get());
    size_t at = m_textStart;
    if (m_textStart == m_count) {
        // No cell of 255 bytes or more, so one byte a length: the grid asks for a cell of
        // every row when it sizes a column. Eight lengths are added at a time, in four pairs
        // of at most 508 and then across.
        int i = 0;
        for (; i + 8 <= index; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, length + i, sizeof eight);
            eight = (eight & 0x00FF00FF00FF00FFu) + ((eight >> 8) & 0x00FF00FF00FF00FFu);
            at += static_cast<size_t>((eight * 0x0001000100010001u) >> 48);
        }
        for (; i < index; ++i)
            at += length[i];
        return {m_block.get() + at, length[index]};
    }
    for (int i = 0; i < index; ++i)
        at += TakeLength(length);
    return {m_block.get() + at, TakeLength(length)};
}

std::string TRadek::GetCellPadded(int index, int width) const
{
    std::string text = GetCell(index);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.resize(static_cast<size_t>(width), ' ');
    return text;
}

void TRadek::SetCell(int index, std::string_view text)
{
    if (index < 0 || index >= CellCount()) {
        WriteCommLog("ZADAVANO DO SLOUPCE, KTERY NEEXISTUJE!!!");
        return;
    }
    char *block = m_block.get();
    const auto *lengths = reinterpret_cast<const unsigned char *>(block);
    const unsigned char *length = lengths;
    size_t at = m_textStart;
    for (int i = 0; i < index; ++i)
        at += TakeLength(length);
    const size_t lengthAt = static_cast<size_t>(length - lengths);
    const size_t oldSize = TakeLength(length);
    const size_t oldWidth = static_cast<size_t>(length - lengths) - lengthAt;
    const size_t newWidth = text.size() < LongLength ? 1 : 5;
    const size_t size = m_size - oldWidth - oldSize + newWidth + text.size();
    const size_t textStart = m_textStart - oldWidth + newWidth;
    if (size <= BlockBytes(m_size)) {
        // In place: the lengths and texts between this cell's length and its text move by
        // the change of the length's width, those after the text by the change of the row.
        std::string copy;
        if (text.data() >= block && text.data() < block + m_size)
            text = copy.assign(text); // the cell from the row itself
        const size_t between = lengthAt + oldWidth;
        const auto move = [block](size_t from, size_t to, size_t count) {
            if (count > 0 && from != to)
                std::memmove(block + to, block + from, count);
        };
        const size_t after = at + oldSize;
        const size_t newAfter = at - oldWidth + newWidth + text.size();
        if (newAfter > after) {
            move(after, newAfter, m_size - after);
            move(between, lengthAt + newWidth, at - between);
        } else {
            move(between, lengthAt + newWidth, at - between);
            move(after, newAfter, m_size - after);
        }
        PutLength(reinterpret_cast<unsigned char *>(block + lengthAt), text.size());
        if (!text.empty())
            std::memcpy(block + at - oldWidth + newWidth, text.data(), text.size());
        m_size = static_cast<std::uint32_t>(size);
        m_textStart = static_cast<std::uint32_t>(textStart);
        return;
    }
    // A new block with the one length and text in between; text may lie in the old block.
    std::unique_ptr<char[]> grown = NewBlock(size);
    char *out = grown.get();
    std::memcpy(out, block, lengthAt);
    PutLength(reinterpret_cast<unsigned char *>(out + lengthAt), text.size());
    std::memcpy(out + lengthAt + newWidth, block + lengthAt + oldWidth, m_textStart - lengthAt - oldWidth);
    out += textStart;
    std::memcpy(out, block + m_textStart, at - m_textStart);
    out += at - m_textStart;
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    out += text.size();
    std::memcpy(out, block + at + oldSize, m_size - at - oldSize);
    m_block = std::move(grown);
    m_size = static_cast<std::uint32_t>(size);
    m_textStart = static_cast<std::uint32_t>(textStart);
}

void TRadek::FillDefaults(const TColumnList &columns)
{
    std::vector<std::string> defaults;
    CellViews buffer(m_count);
    std::string_view *cells = buffer.Data();
    size_t i = 0;
    for (std::string_view cell : Cells())
        cells[i++] = cell;
    const size_t filled = std::min<size_t>(m_count, columns.size());
    defaults.reserve(filled);
    for (i = 0; i < filled; ++i)
        cells[i] = defaults.emplace_back(columns[i]->DefaultText());
    Assign(cells, m_count);
}

void TRadek::Extend(const TColumnList &columns)
{
    if (columns.size() <= m_count)
        return;
    const size_t count = columns.size();
    std::vector<std::string> defaults;
    defaults.reserve(count - m_count);
    CellViews buffer(count);
    std::string_view *cells = buffer.Data();
    size_t i = 0;
    for (std::string_view cell : Cells())
        cells[i++] = cell;
    for (; i < count; ++i)
        cells[i] = defaults.emplace_back(columns[i]->DefaultText());
    Assign(cells, count);
}

void TRadek::SetText(std::string_view text, const TColumnList &columns)
{
    // A text without a "|" changes no cell.
    if (m_count > 0 && text.find('|') != std::string_view::npos)
        AssignText(text, columns, *this);
}

std::string TRadek::GetText(int start) const
{
    std::string text;
    text.reserve(m_size - m_textStart + m_count);
    int i = 0;
    for (std::string_view cell : Cells()) {
        if (i++ < start)
            continue;
        text += cell;
        text += '|';
    }
    return text;
}

bool TRadek::IsBlankRange(int first, int last) const
{
    for (int i = first; i <= last; ++i)
        for (char c : CellView(i))
            if (c != '0' && c != ' ' && c != '.')
                return false;
    return true;
}

bool TRadek::SameCells(const TRadek &other) const
{
    return m_count == other.m_count && m_size == other.m_size &&
           (m_size == 0 || std::memcmp(m_block.get(), other.m_block.get(), m_size) == 0);
}

bool TRadek::SameAs(const TRadek &other) const
{
    if (SameCells(other))
        return true;
    WriteCommLog("COMPARE - Rozdilne radky");
    WriteCommLog(GetText());
    WriteCommLog(other.GetText());
    return false;
}

TCellTextFault TRadek::CheckCellText(std::string_view text, char fieldSeparator)
{
    if (text.find('|') != std::string_view::npos)
        return TCellTextFault::RowSeparator;
    if (fieldSeparator != '\0' && text.find(fieldSeparator) != std::string_view::npos)
        return TCellTextFault::FieldSeparator;
    return TCellTextFault::None;
}

std::string TRadek::CellTextFaultMessage(TCellTextFault fault, char fieldSeparator)
{
    if (fault == TCellTextFault::None)
        return {};
    std::string text = LoadLangString(CellTextFaultStringId);
    if (text.empty())
        text = "A text must not contain the character \"%s\".";
    const std::string character(1, fault == TCellTextFault::RowSeparator ? '|' : fieldSeparator);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, character);
    return text;
}
