/*
 * Builds the byte images of ZIP records and reads an existing archive's central directory back
 * into members. The Append helpers write every field in little-endian order. ZipLocalHeader,
 * CentralDirectoryBytes and EndRecordBytes each set a field to all ones when its value reaches the
 * field's limit, and carry the real value in a ZIP64 record. On the read side,
 * ReadZipCentralDirectory loads the directory bytes using the end record that TArcComponent
 * detected. ParseZipCentralDirectory then turns those bytes into members, shifting each local
 * offset by the gap between where the directory really lies and where its record says it lies.
 */
#include "archive/ZipRecords.h"

#include "archive/ArcHeaderSignatures.h"
#include "archive/TArcComponent.h"
#include "archive/TArcType.h"
#include "archive/TStream32.h"

#include <cctype>

namespace archive {

void AppendLe16(std::string &s, std::uint32_t v)
{
    // Only the low 16 bits of v are kept, and AppendLe32 relies on that when it passes each half;
    // AppendLe32 with 0x12345678 appends the bytes 78 56 34 12.
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void AppendLe32(std::string &s, std::uint32_t v)
{
    AppendLe16(s, v & 0xFFFF);
    AppendLe16(s, v >> 16);
}

void AppendLe64(std::string &s, std::uint64_t v)
{
    AppendLe32(s, static_cast<std::uint32_t>(v));
    AppendLe32(s, static_cast<std::uint32_t>(v >> 32));
}

std::string ZipLocalHeader(const TZipBase::Member &m)
{
    std::string h;
    AppendLe32(h, kSigLocal);
    AppendLe16(h, m.Version);
    AppendLe16(h, m.Flags);
    AppendLe16(h, m.Method);
    AppendLe32(h, m.DosTime);
    AppendLe32(h, m.Crc);
    // The presence of a local extra alone decides the 0xFFFFFFFF placeholders; the real sizes are
    // then carried in that extra as Zip64LocalExtra lays them out.
    const bool zip64 = !m.LocalExtra.empty();
    AppendLe32(h, zip64 ? kZipMax32 : static_cast<std::uint32_t>(m.CompressedSize));
    AppendLe32(h, zip64 ? kZipMax32 : static_cast<std::uint32_t>(m.Size));
    AppendLe16(h, static_cast<std::uint32_t>(m.Name.size()));
    AppendLe16(h, static_cast<std::uint32_t>(m.LocalExtra.size()));
    return h + m.Name + m.LocalExtra;
}

std::string Zip64LocalExtra(std::uint64_t size, std::uint64_t compressedSize)
{
    std::string extra;
    AppendLe16(extra, 0x0001);
    // The data length is 16, covering the two 8-byte sizes that follow, uncompressed first.
    AppendLe16(extra, 16);
    AppendLe64(extra, size);
    AppendLe64(extra, compressedSize);
    return extra;
}

void WriteBytes(TStream32 &s, const std::string &bytes)
{
    s.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

std::string UpperAscii(std::string s)
{
    // The cast to unsigned char keeps bytes above 0x7F from reaching std::toupper as negative
    // values, which it does not accept.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TZipBase::CentralDirectoryBytes(const std::vector<Member> &members, std::uint64_t &count)
{
    std::string cd;
    count = 0;
    for (const Member &m : members) {
        // Members flagged Replaced are neither written nor counted, so count ends as the number of
        // entries actually in cd.
        if (m.Replaced)
            continue;
        ++count;
        std::string extra;
        // A member that has a local ZIP64 extra also gets its sizes in the central ZIP64 extra,
        // even when they would fit 32 bits, so both headers mark the same fields.
        const bool bigSizes = m.Size >= kZipMax32 || m.CompressedSize >= kZipMax32 || !m.LocalExtra.empty();
        const bool bigOffset = m.Offset >= kZipMax32;
        if (bigSizes || bigOffset) {
            std::string body;
            // Only the fields set to 0xFFFFFFFF get values in the extra, in the fixed order size,
            // compressed size, offset; a member with only a large offset gets an 8-byte body.
            if (bigSizes) {
                AppendLe64(body, m.Size);
                AppendLe64(body, m.CompressedSize);
            }
            if (bigOffset)
                AppendLe64(body, m.Offset);
            AppendLe16(extra, 0x0001);
            AppendLe16(extra, static_cast<std::uint32_t>(body.size()));
            extra += body;
        }
        extra += m.CentralExtra;
        // The extra length field has 16 bits, so anything longer is cut to 65535 bytes.
        if (extra.size() > 0xFFFF)
            extra.resize(0xFFFF);
        // 45 is the version the ZIP format requires for ZIP64 records; it is written both as
        // version made by and as version needed.
        const std::uint16_t version = (bigSizes || bigOffset) ? 45 : m.Version;
        AppendLe32(cd, kSigCentral);
        AppendLe16(cd, version);
        AppendLe16(cd, version);
        AppendLe16(cd, m.Flags);
        AppendLe16(cd, m.Method);
        AppendLe32(cd, m.DosTime);
        AppendLe32(cd, m.Crc);
        AppendLe32(cd, bigSizes ? kZipMax32 : static_cast<std::uint32_t>(m.CompressedSize));
        AppendLe32(cd, bigSizes ? kZipMax32 : static_cast<std::uint32_t>(m.Size));
        AppendLe16(cd, static_cast<std::uint32_t>(m.Name.size()));
        AppendLe16(cd, static_cast<std::uint32_t>(extra.size()));
        // The file comment length is zero, because member comments are not written.
        AppendLe16(cd, 0);
        AppendLe16(cd, m.DiskStart);
        AppendLe16(cd, m.InternalAttr);
        AppendLe32(cd, m.ExternalAttr);
        AppendLe32(cd, bigOffset ? kZipMax32 : static_cast<std::uint32_t>(m.Offset));
        cd += m.Name + extra;
    }
    return cd;
}

std::string TZipBase::EndRecordBytes(std::uint64_t count, std::uint64_t cdSize, std::uint64_t cdOffset,
                                     std::uint16_t thisDisk, std::uint16_t cdDisk, const std::string &comment)
{
    std::string tail;
    const std::uint64_t cdEnd = cdOffset + cdSize;
    // If any of these values reaches its field's limit, a ZIP64 end record and its locator are
    // written ahead of the plain end record, whose fields then hold all-ones markers.
    const bool zip64 = count >= 0xFFFF || cdSize >= kZipMax32 || cdOffset >= kZipMax32;
    if (zip64) {
        AppendLe32(tail, kSigZip64End);
        // The record size is 44, which is the 56-byte ZIP64 end record less its signature and this
        // 8-byte field.
        AppendLe64(tail, 44);
        AppendLe16(tail, 45);
        AppendLe16(tail, 45);
        AppendLe32(tail, thisDisk);
        AppendLe32(tail, cdDisk);
        AppendLe64(tail, count);
        AppendLe64(tail, count);
        AppendLe64(tail, cdSize);
        AppendLe64(tail, cdOffset);
        AppendLe32(tail, kSigZip64Locator);
        AppendLe32(tail, thisDisk);
        // The locator points at the ZIP64 end record, which starts right where the directory ends
        // because the caller places the two back to back.
        AppendLe64(tail, cdEnd);
        AppendLe32(tail, static_cast<std::uint32_t>(thisDisk) + 1);
    }
    // The comment length field has 16 bits, so only the first 65535 characters are kept.
    const std::string text = comment.substr(0, 0xFFFF);
    AppendLe32(tail, kSigEnd);
    AppendLe16(tail, thisDisk);
    AppendLe16(tail, cdDisk);
    AppendLe16(tail, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    AppendLe16(tail, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    AppendLe32(tail, cdSize >= kZipMax32 ? kZipMax32 : static_cast<std::uint32_t>(cdSize));
    AppendLe32(tail, cdOffset >= kZipMax32 ? kZipMax32 : static_cast<std::uint32_t>(cdOffset));
    AppendLe16(tail, static_cast<std::uint32_t>(text.size()));
    return tail + text;
}

bool ReadZipCentralDirectory(TStream32 &archive, TArcComponent &detected, std::vector<TZipBase::Member> &members)
{
    const TArcType type = detected.DetectArcType(archive);
    // Only a ZIP-like archive with a usable central directory is read; otherwise the call returns
    // false and members is left untouched.
    if (!IsZipLike(type) || !(detected.EndRecordFlags & TArcComponent::efCentralOk))
        return false;
    std::uint64_t entries = detected.End.Entries;
    std::uint64_t cdSize = detected.End.CentralSize;
    std::uint64_t cdOffset = detected.End.CentralOffset;
    // The directory is found by counting back from the 22-byte end record rather than by trusting
    // the recorded offset. Example: a 100-byte prefix, a recorded offset of 5000 and a cdSize of
    // 300 put EndRecordEnd at 5422, so cdPos is 5422 - 22 - 300 = 5100.
    std::int64_t cdPos = detected.EndRecordEnd - 22 - static_cast<std::int64_t>(cdSize);
    if (detected.EndRecordFlags & TArcComponent::efZip64End) {
        // The plain end record holds 0xFFFFFFFF where a value did not fit: the ZIP64 end
        // record has them all, the directory's offset too (the base of every member's offset).
        const std::string z = ReadAt(archive, detected.EndRecordEnd - 22 - 20 - 56, 56);
        // The ZIP64 end record is expected as 56 bytes directly before the 20-byte locator; if
        // fewer bytes come back, the plain end record's values stay in use.
        if (z.size() == 56) {
            entries = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 32);
            cdSize = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 40);
            cdOffset = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 48);
            cdPos = detected.EndRecordEnd - 22 - 20 - 56 - static_cast<std::int64_t>(cdSize);
        }
    } else if (detected.End.Signature == kSigEndExt) {
        // For this signature the recorded offset is taken as the position itself, which makes bias
        // zero.
        cdPos = static_cast<std::int64_t>(detected.End.CentralOffset);
    }
    // A directory that would start before the file, or one larger than everything before the end
    // record, is rejected.
    if (cdPos < 0 || cdSize > static_cast<std::uint64_t>(detected.EndRecordEnd))
        return false;
    const std::string cd = ReadAt(archive, cdPos, static_cast<std::size_t>(cdSize));
    if (cd.size() != cdSize)
        return false;
    // Continuing the example, bias is 5100 - 5000 = 100, and every member's local offset is moved
    // up by it.
    const std::int64_t bias = cdPos - static_cast<std::int64_t>(cdOffset);
    return ParseZipCentralDirectory(cd, entries, bias, members);
}

bool ParseZipCentralDirectory(const std::string &cd, std::uint64_t entries, std::int64_t bias,
                              std::vector<TZipBase::Member> &members)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(cd.data());
    std::size_t at = 0;
    TZipCommon helper;
    for (std::uint64_t i = 0; i < entries; ++i) {
        // Each entry has a 46-byte fixed part that starts with the central signature; a short
        // buffer or a wrong signature returns false, and the members parsed so far stay appended.
        if (at + 46 > cd.size() || Le32(p + at) != kSigCentral)
            return false;
        TZipBase::Member m;
        m.Version = Le16(p + at + 6);
        m.Flags = Le16(p + at + 8);
        m.Method = Le16(p + at + 10);
        m.DosTime = Le32(p + at + 12);
        m.Crc = Le32(p + at + 16);
        m.CompressedSize = Le32(p + at + 20);
        m.Size = Le32(p + at + 24);
        const std::size_t nameLen = Le16(p + at + 28), extraLen = Le16(p + at + 30), commentLen = Le16(p + at + 32);
        m.DiskStart = Le16(p + at + 34);
        m.InternalAttr = Le16(p + at + 36);
        m.ExternalAttr = Le32(p + at + 38);
        m.Offset = Le32(p + at + 42);
        // The name, extra and comment must also fit in the buffer before any of them is read.
        if (at + 46 + nameLen + extraLen + commentLen > cd.size())
            return false;
        m.Name = cd.substr(at + 46, nameLen);
        // ReadExtraFields starts from the 32-bit values, and whatever it leaves in sizes becomes
        // the member's sizes and offset.
        TZipCommon::ExtraSizes sizes{m.Size, m.CompressedSize, m.Offset, {}};
        if (!helper.ReadExtraFields(p + at + 46 + nameLen, extraLen, hkCentral, sizes))
            return false;
        m.Size = sizes.Uncompressed;
        m.CompressedSize = sizes.Compressed;
        // The offset is rebased in signed arithmetic, so a negative bias is applied correctly as
        // well.
        m.Offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(sizes.LocalOffset) + bias);
        members.push_back(m);
        // The comment is skipped, not stored.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return true;
}

} // namespace archive
