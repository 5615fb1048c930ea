#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

// Traditional PKWARE encryption of ZIP members: three 32-bit keys updated through the CRC-32
// table. Every member carries its own key state (one object per member being written or
// read), so members never share keys.
struct ZipCryptKeys {
    std::uint32_t Key0 = 0x12345678u;
    std::uint32_t Key1 = 0x23456789u;
    std::uint32_t Key2 = 0x34567890u;
};

void ZipCryptUpdateKeys(ZipCryptKeys &keys, std::uint8_t plain);
void ZipCryptInitKeys(ZipCryptKeys &keys, const std::string &password);
std::uint8_t ZipCryptDecryptByte(const ZipCryptKeys &keys);
std::uint8_t ZipCryptEncryptByte(ZipCryptKeys &keys, std::uint8_t plain);
void ZipCryptEncodeBuffer(ZipCryptKeys &keys, void *buffer, std::size_t count);
void ZipCryptDecodeBuffer(ZipCryptKeys &keys, void *buffer, std::size_t count);

// The 12-byte encryption header for a member whose CRC-32 is crc: ten random bytes (from the
// system's cryptographic generator), then bits 16-23 and 24-31 of crc, all encrypted. The
// keys are left ready for the member's data.
std::string ZipCryptMakeHeader(ZipCryptKeys &keys, const std::string &password, std::uint32_t crc);
// Decrypts the 12 header bytes at buffer + 12 into buffer[0..11] and compares the last one with
// bits 24-31 of crc, or with the high byte of dosTime when bit 3 of generalFlags is set.
// An empty password gives false. On success the keys are ready for the member's data.
bool ZipCryptCheckHeader(ZipCryptKeys &keys, std::uint8_t *buffer, std::uint16_t generalFlags,
                         std::uint32_t crc, const std::string &password, std::uint32_t dosTime);

} // namespace archive
