/*
 * Keeps the PLU last sent to a register in a vector in insertion order, with a case-insensitive
 * hash index beside it, and reads and writes them as a line file. Add, UpdatePLU and Merge append
 * to m_items and enter the new position in m_slots. When the slot table would become more than
 * half full, it is doubled and rebuilt. FindPLU hashes the upper-cased code and probes linearly.
 * The file starts with the magic line, holds ten lines per PLU in the order of TMoneyPLU's fields,
 * and ends with the end line; loading and saving must keep that same order.
 */
#include "records/closures/TMoneyPLUList.h"

#include "link/TMoneyPokladna.h"
#include "model/formats/TDataStream.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/CzechCase.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace {

// Decimal text of one integer line, as the class library converts it; the error names the
// file and the line.
int32_t LineToInt(const std::string &text, const TDataStream &stream, int line)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    // The sign is noted and skipped. For example, "-0042" drops the sign and two zeros, reads 42
    // and becomes -42 after the loop, while "0" keeps its last zero because one digit must remain.
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    // Ten digits at most can stay within 32 bits; leading zeros are skipped first.
    while (p != end && *p == '0' && end - p > 1)
        ++p;
    // Text with no digits ("" or "-") or with more than ten digits fails here, so the int64 sum
    // below never overflows: ten digits reach at most 9999999999.
    bool ok = p != end && end - p <= 10;
    int64_t value = 0;
    for (; ok && p != end; ++p) {
        // The unsigned subtraction wraps a byte below '0' to a huge number, so the single test
        // against 9 rejects every non-digit.
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        ok = digit <= 9;
        value = value * 10 + digit;
    }
    if (negative)
        value = -value;
    // This range check catches ten-digit values past 32 bits, such as "2147483648", while
    // "-2147483648" is accepted.
    if (ok && value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    throw EConvertError("'" + text + "' is not a valid integer value (" + stream.FileName() + ", line " +
                        std::to_string(line) + ")");
}

// The letter case table as bytes, so that hashing and comparing codes need no call per byte.
const std::array<std::uint8_t, 256> &UpperTable()
{
    // Built once on first use from UpCaseCharCz, so case folding becomes a byte lookup.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<std::uint8_t>(UpCaseCharCz(static_cast<char>(b)));
        return t;
    }();
    return table;
}

// FNV-1a over the upper-cased bytes, folded so the low bits see the high ones.
size_t HashOfCode(std::string_view code, const std::array<std::uint8_t, 256> &upper)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : code)
        h = (h ^ upper[static_cast<std::uint8_t>(c)]) * 0x100000001b3ull;
    // The mask in SlotOf keeps only the low bits; folding in the bits from 29 up lets the whole
    // hash take part in picking the slot.
    return static_cast<size_t>(h ^ (h >> 29));
}

bool SameCode(std::string_view a, std::string_view b, const std::array<std::uint8_t, 256> &upper)
{
    // The lengths must match; then each byte pair must be equal as it stands or after
    // upper-casing.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && upper[static_cast<std::uint8_t>(a[i])] != upper[static_cast<std::uint8_t>(b[i])])
            return false;
    return true;
}

void WriteInt(TDataStream &stream, int32_t value)
{
    char text[16];
    // Sixteen characters hold any int32 in decimal; the widest, "-2147483648", takes eleven.
    const auto result = std::to_chars(text, text + sizeof text, value);
    stream.WriteLine(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

} // namespace

std::string SentPluFileName(const TMoneyPokladna &entry)
{
    std::string folder = entry.Export.Native();
    // A separator is added only when the folder ends in neither kind, so register 7 with folder
    // "exp" gives "exp/P07PLU.bin".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + "P" + ZeroPadInt(entry.Number, 2) + "PLU.bin";
}

void TMoneyPLUList::Clear()
{
    m_items.clear();
    // With the slots emptied, FindPLU returns null at once and the next Add builds a 16-slot
    // table.
    m_slots.clear();
    m_keys = 0;
}

void TMoneyPLUList::Reserve(size_t count)
{
    m_items.reserve(count);
    // The slot count is the smallest power of two, from 16 up, that is at least twice count: 100
    // entries give 256 slots. A table smaller than the current one is never built.
    size_t tableSize = 16;
    while (tableSize < 2 * count)
        tableSize *= 2;
    if (tableSize > m_slots.size())
        Rehash(tableSize);
}

void TMoneyPLUList::Rehash(size_t slotCount)
{
    // Every slot is reset and m_keys is recounted from the items, so duplicate codes among them
    // count once.
    m_slots.assign(slotCount, NoEntry);
    m_keys = 0;
    // Re-entering in list order keeps the first entry of each code.
    for (size_t i = 0; i < m_items.size(); ++i)
        Index(static_cast<std::uint32_t>(i));
}

size_t TMoneyPLUList::SlotOf(std::string_view code) const
{
    const auto &upper = UpperTable();
    const size_t mask = m_slots.size() - 1;
    // Linear probing from the hashed slot. It ends because the table is never more than half full,
    // so an empty slot always lies ahead; the mask works only because the size is a power of two.
    for (size_t slot = HashOfCode(code, upper) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t position = m_slots[slot];
        if (position == NoEntry || SameCode(m_items[position].SaleCode, code, upper))
            return slot;
    }
}

void TMoneyPLUList::Index(std::uint32_t position)
{
    const size_t slot = SlotOf(m_items[position].SaleCode);
    // A code already indexed keeps its earlier position, which is why the first entry of a code
    // wins. Only a new code adds to m_keys.
    if (m_slots[slot] == NoEntry) {
        m_slots[slot] = position;
        ++m_keys;
    }
}

void TMoneyPLUList::Add(TMoneyPLU plu)
{
    // NoEntry marks an empty slot, so no position may reach it.
    if (m_items.size() >= NoEntry)
        throw std::length_error("sent PLU list is full");
    m_items.push_back(std::move(plu));
    // Growth is judged as if the new item brought a new code. With 8 keys in 16 slots, 2*9 = 18 >
    // 16, so the table doubles to 32 and the rebuild indexes the new item with the rest. An empty
    // table of 0 slots grows to 16 here.
    if (2 * (m_keys + 1) > m_slots.size())
        Rehash(std::max<size_t>(16, 2 * m_slots.size()));
    else
        Index(static_cast<std::uint32_t>(m_items.size() - 1));
}

TMoneyPLU *TMoneyPLUList::FindPLU(std::string_view code)
{
    return const_cast<TMoneyPLU *>(std::as_const(*this).FindPLU(code));
}

const TMoneyPLU *TMoneyPLUList::FindPLU(std::string_view code) const
{
    if (m_slots.empty())
        return nullptr;
    const std::uint32_t position = m_slots[SlotOf(code)];
    return position == NoEntry ? nullptr : &m_items[position];
}

void TMoneyPLUList::UpdatePLU(const TMoneyPLU &plu, bool *changed)
{
    // changed is false only when a stored entry already holds the same nine fields; both an
    // overwrite and an append report true.
    bool result = true;
    if (TMoneyPLU *stored = FindPLU(plu.SaleCode)) {
        if (stored->SameFields(plu))
            result = false;
        else
            stored->CopyFields(plu);
    } else {
        Add(plu);
    }
    if (changed)
        *changed = result;
}

void TMoneyPLUList::Merge(const TMoneyPLUList &other)
{
    // Merging a list into itself is skipped, because Add would grow m_items while the loop walks
    // it.
    if (&other == this)
        return;
    for (const auto &plu : other.m_items) {
        // A code found in this list has its fields overwritten. A code repeated within other is
        // added once and then overwritten by its later entries, so the fields of the last one
        // stay.
        if (TMoneyPLU *stored = FindPLU(plu.SaleCode))
            stored->CopyFields(plu);
        else
            Add(std::move(plu));
    }
}

void TMoneyPLUList::Swap(TMoneyPLUList &other) noexcept
{
    m_items.swap(other.m_items);
    m_slots.swap(other.m_slots);
    // m_keys moves with the slots, so each list's count still matches its own index.
    std::swap(m_keys, other.m_keys);
}

void TMoneyPLUList::LoadFromFile(const std::string &path)
{
    Clear();
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return;
    // Room for the PLU the file holds at a typical size (about 64 bytes each); judged by the
    // bytes that are there, never by a count the file states.
    Reserve(static_cast<size_t>(std::min<qint64>(info.size() / 64, 1 << 20)));
    TDataStream stream(path, 0);
    stream.OpenRead();
    LoadFromStream(stream);
    stream.Close();
}

void TMoneyPLUList::LoadFromStream(TDataStream &stream)
{
    Clear();
    std::string text;
    stream.ReadLine(text);
    // Clear has already run, so a wrong magic line leaves the list empty.
    if (text != Magic)
        throw ESentPluFileError(platform::FromQ(QString::fromUtf8("Neznámý formát souboru.")));
    // line counts the lines read so far, the magic line being 1. readInt advances it before
    // converting, so an error names the line just read.
    int line = 1;
    auto readInt = [&] {
        stream.ReadLine(text);
        return LineToInt(text, stream, ++line);
    };
    auto readText = [&](std::string &into) {
        stream.ReadLine(into);
        ++line;
    };
    for (;;) {
        TMoneyPLU plu;
        readText(plu.SaleCode);
        // The end line is recognized only where a sale code is expected; each PLU then takes
        // exactly nine more lines.
        if (plu.SaleCode == EndLine)
            break;
        plu.CardNumber = readInt();
        plu.StockNumber = readInt();
        plu.Price = readInt();
        plu.VatRate = readInt();
        readText(plu.UKod);
        readText(plu.Unit);
        readText(plu.GoodsName);
        readText(plu.ShortName);
        plu.DobZar = readInt();
        // Add keeps each entry as read, so a file with a repeated code loads both entries and
        // FindPLU returns the first.
        Add(std::move(plu));
    }
}

void TMoneyPLUList::SaveToFile(const std::string &path) const
{
    TDataStream stream(path, 0);
    stream.OpenWrite();
    SaveToStream(stream);
    stream.Close();
}

void TMoneyPLUList::SaveToStream(TDataStream &stream) const
{
    // The whole file is gathered in one buffer: size it once.
    size_t bytes = 2 * 12 + 2 * 7;
    // The estimate allows two bytes per line beyond its text and eleven characters per integer,
    // plus each PLU's five texts. The fixed part covers the two marker lines the same way.
    for (const auto &plu : m_items)
        bytes += 10 * 2 + 5 * 11 + plu.SaleCode.size() + plu.UKod.size() + plu.Unit.size() + plu.GoodsName.size() +
                 plu.ShortName.size();
    stream.ReserveWrite(bytes);
    stream.WriteLine(Magic);
    // This field order is the one LoadFromStream reads back; changing one means changing the
    // other.
    for (const auto &plu : m_items) {
        stream.WriteLine(plu.SaleCode);
        WriteInt(stream, plu.CardNumber);
        WriteInt(stream, plu.StockNumber);
        WriteInt(stream, plu.Price);
        WriteInt(stream, plu.VatRate);
        stream.WriteLine(plu.UKod);
        stream.WriteLine(plu.Unit);
        stream.WriteLine(plu.GoodsName);
        stream.WriteLine(plu.ShortName);
        WriteInt(stream, plu.DobZar);
    }
    stream.WriteLine(EndLine);
}
