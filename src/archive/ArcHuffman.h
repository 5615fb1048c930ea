#pragma once

#include "archive/ArcDecoderContext.h"

#include <cstdint>
#include <vector>

namespace archive {

// Decoding tables of one prefix code, built from code lengths (0..16) the way deflate and
// implode define them: a first-level table indexed by the next LookupBits input bits, and a
// bit-by-bit canonical walk for longer codes. Each symbol carries its value: symbols below
// SimpleCount are plain values (op 0; symbol 256 of a literal/length code is op 1, the end
// of a block), the others a base value and a number of extra bits (op 2).
struct ArcHuffman {
    struct Entry {
        std::uint16_t Value = 0;
        std::uint8_t Op = 3;   // 0 value, 1 end of block, 2 base + extra bits, 3 invalid,
                               // 4 link to a second-level table (Value = its start)
        std::uint8_t Extra = 0;
        std::uint8_t Bits = 0; // code length; 0 = longer than LookupBits or no code
    };
    int LookupBits = 0;
    std::vector<Entry> Table;           // 1 << LookupBits
    std::vector<Entry> Sub;             // second-level tables, 1 << SubBits entries each
    int SubBits = 0;
    std::uint16_t Count[17] = {};       // codes per length
    std::vector<std::uint16_t> Symbols; // in canonical order
    std::vector<Entry> Values;          // per symbol
    int MaxBits = 0;

    // Decodes one symbol. invert complements every input bit (implode's codes). False when
    // the input failed or the bits form no code.
    bool Decode(ArcDecoderContext &ctx, const Entry *&out, bool invert = false) const;
};

// Builds the tables: 0 complete, 1 incomplete (accepted by the decoders only when the longest
// code is 1 bit), 2 invalid or over-subscribed lengths, 3 out of memory. lookupBits is
// lowered to the longest code when that is shorter.
int ArcBuildHuffman(const std::uint8_t *lengths, int count, int simpleCount, const std::uint16_t *baseValues,
                    const std::uint8_t *extraBits, ArcHuffman &table, int &lookupBits);
// Frees the tables of a code (kept for the shape of the decoders: the tables own their memory).
void FreeHuftList(ArcHuffman &table);

} // namespace archive
