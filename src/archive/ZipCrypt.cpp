#include "archive/ZipCrypt.h"

#include "archive/ArcCrc.h"
#include "archive/EArcError.h"

#include <openssl/rand.h>

namespace archive {

void ZipCryptUpdateKeys(ZipCryptKeys &keys, std::uint8_t plain)
{
    keys.Key0 = ArcCRC32Byte(keys.Key0, plain);
    keys.Key1 = (keys.Key1 + (keys.Key0 & 0xFF)) * 134775813u + 1;
    keys.Key2 = ArcCRC32Byte(keys.Key2, static_cast<std::uint8_t>(keys.Key1 >> 24));
}

void ZipCryptInitKeys(ZipCryptKeys &keys, const std::string &password)
{
    keys = ZipCryptKeys{};
    for (char c : password)
        ZipCryptUpdateKeys(keys, static_cast<std::uint8_t>(c));
}

std::uint8_t ZipCryptDecryptByte(const ZipCryptKeys &keys)
{
    const std::uint32_t t = (keys.Key2 & 0xFFFF) | 2;
    return static_cast<std::uint8_t>(((t * (t ^ 1)) >> 8) & 0xFF);
}

std::uint8_t ZipCryptEncryptByte(ZipCryptKeys &keys, std::uint8_t plain)
{
    const std::uint8_t t = ZipCryptDecryptByte(keys);
    ZipCryptUpdateKeys(keys, plain);
    return plain ^ t;
}

void ZipCryptEncodeBuffer(ZipCryptKeys &keys, void *buffer, std::size_t count)
{
    auto *p = static_cast<std::uint8_t *>(buffer);
    for (std::size_t i = 0; i < count; ++i)
        p[i] = ZipCryptEncryptByte(keys, p[i]);
}

void ZipCryptDecodeBuffer(ZipCryptKeys &keys, void *buffer, std::size_t count)
{
    auto *p = static_cast<std::uint8_t *>(buffer);
    for (std::size_t i = 0; i < count; ++i) {
        p[i] ^= ZipCryptDecryptByte(keys);
        ZipCryptUpdateKeys(keys, p[i]);
    }
}

std::string ZipCryptMakeHeader(ZipCryptKeys &keys, const std::string &password, std::uint32_t crc)
{
    std::uint8_t header[12];
    if (RAND_bytes(header, 10) != 1)
        throw EArcError("No random bytes for the encryption header");
    header[10] = static_cast<std::uint8_t>(crc >> 16);
    header[11] = static_cast<std::uint8_t>(crc >> 24);
    ZipCryptInitKeys(keys, password);
    ZipCryptEncodeBuffer(keys, header, sizeof header);
    return std::string(reinterpret_cast<const char *>(header), sizeof header);
}

bool ZipCryptCheckHeader(ZipCryptKeys &keys, std::uint8_t *buffer, std::uint16_t generalFlags,
                         std::uint32_t crc, const std::string &password, std::uint32_t dosTime)
{
    if (password.empty())
        return false;
    ZipCryptInitKeys(keys, password);
    for (int i = 0; i < 12; ++i)
        buffer[i] = buffer[12 + i];
    ZipCryptDecodeBuffer(keys, buffer, 12);
    const std::uint8_t expected = (generalFlags & 0x08) ? static_cast<std::uint8_t>((dosTime & 0xFFFF) >> 8)
                                                        : static_cast<std::uint8_t>(crc >> 24);
    return buffer[11] == expected;
}

} // namespace archive
