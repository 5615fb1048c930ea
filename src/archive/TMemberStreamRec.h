#pragma once

#include "archive/ZipCrypt.h"

#include <cstdint>

namespace archive {

// The member context the writer and reader hand to every filter stream: the running CRC
// register, whether the member is encrypted (its data then passes through Keys and the CRC,
// computed in a pass of its own, is not updated), the counter of bytes still to process
// (progress) and the cancel flag. Keys belong to the member being processed.
struct TMemberStreamRec {
    std::uint32_t Crc = 0xFFFFFFFFu;
    bool Encrypted = false;
    std::int64_t *Remaining = nullptr;
    bool *Cancel = nullptr;
    std::uint8_t Spare = 0;
    ZipCryptKeys *Keys = nullptr;
};

} // namespace archive
