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
    if (m_size > 0)
        m_block = std::make_unique<char[]>(m_size); // every length 0
}

TRadek::TRadek(std::string_view text, const TColumnList &columns, const TRadek &defaults)
{
    AssignText(text, columns, defaults);
}

TRadek::TRadek(const TRadek &other)
    : Sent(other.Sent), m_count(other.m_count), m_size(other.m_size), m_textStart(other.m_textStart)
{
    if (m_size > 0) {
        m_block = std::make_unique_for_overwrite<char[]>(m_size);
        std::memcpy(m_block.get(), other.m_block.get(), m_size);
    }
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
    std::unique_ptr<char[]> block = size > 0 ? std::make_unique_for_overwrite<char[]>(size) : nullptr;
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
    const auto *lengths = reinterpret_cast<const unsigned char *>(m_block.get());
    const unsigned char *length = lengths;
    size_t at = m_textStart;
    for (int i = 0; i < index; ++i)
        at += TakeLength(length);
    const size_t lengthAt = static_cast<size_t>(length - lengths);
    const size_t oldSize = TakeLength(length);
    if (oldSize == text.size()) {
        // Same length (a renumbered row): in place; the text may be the cell itself.
        if (!text.empty())
            std::memmove(m_block.get() + at, text.data(), text.size());
        return;
    }
    // The block again with the one length and text in between; text may lie in the old block.
    const size_t oldWidth = static_cast<size_t>(length - lengths) - lengthAt;
    const size_t newWidth = text.size() < LongLength ? 1 : 5;
    const size_t size = m_size - oldWidth - oldSize + newWidth + text.size();
    const size_t textStart = m_textStart - oldWidth + newWidth;
    const char *old = m_block.get();
    auto block = std::make_unique_for_overwrite<char[]>(size);
    char *out = block.get();
    std::memcpy(out, old, lengthAt);
    PutLength(reinterpret_cast<unsigned char *>(out + lengthAt), text.size());
    std::memcpy(out + lengthAt + newWidth, old + lengthAt + oldWidth, m_textStart - lengthAt - oldWidth);
    out += textStart;
    std::memcpy(out, old + m_textStart, at - m_textStart);
    out += at - m_textStart;
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    out += text.size();
    std::memcpy(out, old + at + oldSize, m_size - at - oldSize);
    m_block = std::move(block);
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
