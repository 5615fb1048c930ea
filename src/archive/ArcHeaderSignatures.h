#pragma once

#include "archive/ZipCrypt.h"

#include <cstdint>
#include <functional>
#include <string>

namespace archive {

// ZIP header signatures as the component knows them, including the 'L' forms of archives
// whose headers are encrypted (50 4C instead of 50 4B) and the 26-byte extended end record.
constexpr std::uint32_t kSigLocal = 0x04034b50, kSigCentral = 0x02014b50, kSigEnd = 0x06054b50;
constexpr std::uint32_t kSigDescriptor = 0x08074b50, kSigZip64End = 0x06064b50, kSigZip64Locator = 0x07064b50;
constexpr std::uint32_t kSigLocalL = 0x04034c50, kSigCentralL = 0x02014c50, kSigEndL = 0x06054c50;
constexpr std::uint32_t kSigEndExt = 0x06055b50, kSigEndExtL = 0x06055c50;

enum THeaderKind { hkLocal = 0, hkCentral = 1, hkEnd = 2, hkDescriptor = 3, hkNone = 5 };

std::uint32_t GetHeaderSignature(int kind, bool encrypted);
// kind when sig is its plain or 'L' form (end: also the extended forms), else hkNone.
int ClassifyHeaderSignature(std::uint32_t sig, int kind, bool &encrypted);
bool IsLocalOrCentralSig(std::uint32_t sig);
bool IsEncryptedHeaderSig(std::uint32_t sig);
// Bytes after the signature: local 26, central 42, end 18 (extended end 22); else 0.
int HeaderBodySize(const std::uint8_t *header, int kind);

// The three key words of the header cipher come from the host; the program has none, so
// encrypted headers cannot be read or written unless a key source is installed (tests).
using HeaderKeySource = std::function<bool(std::uint32_t &k0, std::uint32_t &k1, std::uint32_t &k2)>;
void SetHeaderKeySource(HeaderKeySource source);
bool HasHeaderKeys();
// Encrypt/decrypt the body after the 4-byte signature in place; false without keys.
bool EncryptHeader(std::uint8_t *header, int kind);
bool DecryptHeader(std::uint8_t *header, int kind);

bool ArcIsLeapYear(int year);
// The value of the octal digits of text; other characters are skipped.
std::uint64_t ArcOctalToInt(const std::string &text);

// Little-endian fields read from a buffer.
inline std::uint16_t Le16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Le32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint64_t Le64(const std::uint8_t *p) { return Le32(p) | static_cast<std::uint64_t>(Le32(p + 4)) << 32; }

} // namespace archive
