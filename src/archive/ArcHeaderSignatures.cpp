#include "archive/ArcHeaderSignatures.h"

namespace archive {

namespace {

HeaderKeySource &KeySource()
{
    static HeaderKeySource source;
    return source;
}

bool LoadKeys(ZipCryptKeys &keys)
{
    return KeySource() && KeySource()(keys.Key0, keys.Key1, keys.Key2);
}

} // namespace

std::uint32_t GetHeaderSignature(int kind, bool encrypted)
{
    switch (kind) {
    case hkLocal:
        return encrypted ? kSigLocalL : kSigLocal;
    case hkCentral:
        return encrypted ? kSigCentralL : kSigCentral;
    case hkEnd:
        return kSigEnd;
    default:
        return kSigDescriptor;
    }
}

int ClassifyHeaderSignature(std::uint32_t sig, int kind, bool &encrypted)
{
    encrypted = false;
    const std::uint32_t plain = GetHeaderSignature(kind, false);
    if (kind == hkLocal || kind == hkCentral || kind == hkEnd) {
        if (sig == plain)
            return kind;
        if (sig == plain + 0x0100u && ((plain >> 8) & 0xFF) == 0x4b) {
            encrypted = true;
            return kind;
        }
        if (kind == hkEnd && (sig == kSigEndExt || sig == kSigEndExtL)) {
            encrypted = sig == kSigEndExtL;
            return kind;
        }
    }
    return hkNone;
}

bool IsLocalOrCentralSig(std::uint32_t sig)
{
    return sig == kSigLocal || sig == kSigLocalL || sig == kSigCentral || sig == kSigCentralL;
}

bool IsEncryptedHeaderSig(std::uint32_t sig)
{
    return sig == kSigLocalL || sig == kSigCentralL || sig == kSigEndL || sig == kSigEndExtL;
}

int HeaderBodySize(const std::uint8_t *header, int kind)
{
    switch (kind) {
    case hkLocal:
        return 26;
    case hkCentral:
        return 42;
    case hkEnd: {
        const std::uint32_t sig = Le32(header);
        return sig == kSigEndExt || sig == kSigEndExtL ? 22 : 18;
    }
    default:
        return 0;
    }
}

void SetHeaderKeySource(HeaderKeySource source) { KeySource() = std::move(source); }
bool HasHeaderKeys() { return static_cast<bool>(KeySource()); }

bool EncryptHeader(std::uint8_t *header, int kind)
{
    ZipCryptKeys keys;
    if (!LoadKeys(keys))
        return false;
    ZipCryptEncodeBuffer(keys, header + 4, static_cast<std::size_t>(HeaderBodySize(header, kind)));
    return true;
}

bool DecryptHeader(std::uint8_t *header, int kind)
{
    ZipCryptKeys keys;
    if (!LoadKeys(keys))
        return false;
    ZipCryptDecodeBuffer(keys, header + 4, static_cast<std::size_t>(HeaderBodySize(header, kind)));
    return true;
}

bool ArcIsLeapYear(int year)
{
    const auto y = static_cast<std::uint16_t>(year);
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::uint64_t ArcOctalToInt(const std::string &text)
{
    std::uint64_t v = 0;
    for (char c : text)
        if (c >= '0' && c <= '7')
            v = v * 8 + static_cast<std::uint64_t>(c - '0');
    return v;
}

} // namespace archive
