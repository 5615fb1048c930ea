#pragma once

#include "records/closures/TMoneyPLU.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TDataStream;
class TMoneyPokladna;

// The file of the PLU last sent to one register, P<nn>PLU.bin in the register's export folder
// (register 7: P07PLU.bin, register 123: P123PLU.bin). A native (UTF-8) path.
std::string SentPluFileName(const TMoneyPokladna &entry);

// A sent-PLU file whose first line is not "MONEYPLUFILE"; the message is code page 1250.
class ESentPluFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PLU last sent to a register, in the order they were added. Codes compare without
// regard to letter case and the first entry of a code wins, as in a string list searched
// from the top; an index by the upper-cased code finds that entry without walking the list.
// Add does not refuse a second entry of a code; UpdatePLU and Merge keep one per code.
// A pointer from FindPLU stays valid until the list next grows (Add, UpdatePLU, Merge, a load)
// or is cleared.
class TMoneyPLUList {
public:
    static constexpr const char *Magic = "MONEYPLUFILE";
    static constexpr const char *EndLine = "LASTPLU";

    TMoneyPLUList() = default;
    TMoneyPLUList(const TMoneyPLUList &) = delete;
    TMoneyPLUList &operator=(const TMoneyPLUList &) = delete;

    void Clear();
    void Add(TMoneyPLU plu);
    int Count() const { return static_cast<int>(m_items.size()); }
    const TMoneyPLU &Item(int index) const { return m_items.at(static_cast<size_t>(index)); }

    // The first entry of code (letter case ignored), or null.
    TMoneyPLU *FindPLU(std::string_view code);
    const TMoneyPLU *FindPLU(std::string_view code) const;
    // Stores plu under its code: nothing when an entry holds the same nine fields, else
    // those fields overwritten, or a copy added. *changed tells which.
    void UpdatePLU(const TMoneyPLU &plu, bool *changed);
    // Every entry of other, in order, as UpdatePLU would store it.
    void Merge(const TMoneyPLUList &other);
    // Exchanges the entries of both lists without copying them.
    void Swap(TMoneyPLUList &other) noexcept;

    // Replaces the list with the file's PLU. A missing file leaves the list empty. A first
    // line other than "MONEYPLUFILE" raises ESentPluFileError with the list empty; a non-number
    // in an integer line raises EConvertError naming file and line; the stream's read error
    // (a file cut inside a PLU) passes on. The PLU read before an error stay.
    void LoadFromFile(const std::string &path);
    // The same from a stream opened for reading (a file or bytes in memory).
    void LoadFromStream(TDataStream &stream);
    // Writes the list as a masked line stream; the old file stays until the new one is whole
    // (EDataStreamWriteError otherwise).
    void SaveToFile(const std::string &path) const;
    // The lines of the file into a stream opened for writing.
    void SaveToStream(TDataStream &stream) const;

private:
    // The index is an open-addressing table of positions in m_items, hashed and compared
    // by the upper-cased code without building it: no allocation per entry, and a lookup
    // touches one slot array and the entry itself.
    static constexpr std::uint32_t NoEntry = 0xFFFFFFFFu;
    void Reserve(size_t count);
    void Rehash(size_t slotCount);
    // The slot holding the entry of code, or the empty slot where it would go.
    size_t SlotOf(std::string_view code) const;
    void Index(std::uint32_t position);

    std::vector<TMoneyPLU> m_items;
    std::vector<std::uint32_t> m_slots; // a power of two long, at most half full
    size_t m_keys = 0;                  // distinct codes in the index
};
