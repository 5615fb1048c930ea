#include "archive/TArcComponent.h"

#include "archive/ArcDosTime.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"
#include "archive/TFileStream32.h"
#include "platform/DriveProvider.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace archive {

namespace {

const std::uint8_t *U8(const std::string &s) { return reinterpret_cast<const std::uint8_t *>(s.data()); }

std::string LowerExt(const std::string &name)
{
    const auto slash = name.find_last_of('/');
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string e = name.substr(dot);
    for (char &c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

} // namespace

std::string ReadAt(TStream32 &stream, std::int64_t offset, std::size_t count)
{
    // Sizes come from headers: never allocate more than the stream holds.
    const std::int64_t size = stream.GetSize();
    if (offset < 0 || offset > size)
        return {};
    if (static_cast<std::uint64_t>(size - offset) < count)
        count = static_cast<std::size_t>(size - offset);
    std::string buf(count, '\0');
    if (stream.Seek(offset, 0) != offset)
        return {};
    std::size_t got = 0;
    while (got < count) {
        const std::int32_t chunk = static_cast<std::int32_t>(std::min<std::size_t>(count - got, 1 << 20));
        const std::int32_t n = stream.Read(buf.data() + got, chunk);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    return buf;
}

void TArcComponent::SetArchiveFile(const std::string &name)
{
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        arcType_ = atNA;
        archiveFile_.clear();
        return;
    }
    archiveFile_ = name;
    TFileStream32 file(name, TFileStream32::fmOpenRead);
    if (file.Handle() < 0) {
        arcType_ = atNA;
        return;
    }
    arcType_ = DetectArcType(file);
    if (IsKnownArcType(arcType_))
        SetVolumeState();
}

void TArcComponent::SetArcType(TArcType)
{
    if (archiveFile_.empty())
        return;
    TFileStream32 file(archiveFile_, TFileStream32::fmOpenRead);
    if (file.Handle() < 0) {
        arcType_ = atNA;
        throw EArcError(kMsgOpenError, ArcMessages::Text(kMsgOpenError));
    }
    arcType_ = DetectArcType(file);
}

TArcType TArcComponent::CheckSpannedVolume()
{
    platform::DriveProvider &drives = platform::DriveProvider::Current();
    const std::string path = archiveFile_.empty() ? std::string(".") : archiveFile_;
    platform::DriveProvider::VolumeInfo info;
    if (drives.DriveType(path) != 2 || !drives.GetVolumeInfo(path, info)) {
        // A fixed drive: a split archive (".z01" ... and the archive) is known by an end
        // record that lies on a later disk than the first.
        return (EndRecordFlags & efEndFound) && End.ThisDisk != 0 ? atZipMV : atNA;
    }
    std::string label = info.Label.substr(0, info.Label.find(' '));
    for (char &c : label)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label == "PKBACK#" ? atZipDS : atZipMV;
}

TArcType TArcComponent::SignatureToArcType(std::uint32_t sig, bool atStart, TStream32 *)
{
    auto pick = [atStart](TArcType a, TArcType b) { return atStart ? a : b; };
    switch (sig) {
    case 0x35474b50:
        return atUnknown;
    case 0x4643534d:
        return pick(atCab, atCabExe);
    case 0x5754dfb7:
        if (!atStart)
            ArcStartOffset = 7716;
        return pick(atArc, atArcExe);
    case 0x8c655d13:
        return pick(atMsGZ, atUnsupported);
    case 0x07054842:
        return pick(atBh, atBhExe);
    case 0x21726152:
        return pick(atRar, atRarExe);
    default:
        break;
    }
    const std::uint16_t high = static_cast<std::uint16_t>(sig >> 16);
    const std::uint16_t low = static_cast<std::uint16_t>(sig & 0xFFFF);
    if (high == 0x6c2d)
        return pick(atLha, atLhaExe);
    switch (low) {
    case 0x9e1f: case 0xa01f: case 0x9d1f: case 0x8b1f: case 0x1e1f: case 0x2125:
        return pick(atGZip, atUnsupported);
    case 0xdfb7: case 0x92b7:
        if (!atStart)
            ArcStartOffset = 7716;
        return pick(atArc, atArcExe);
    case 0xea60:
        return pick(atArj, atArjExe);
    case 0x4f5a:
        return pick(atZoo, atUnsupported);
    case 0x4148:
        return pick(atHA, atUnsupported);
    case 0x0a1a: case 0x0b1a:
        return pick(atPak, atPakExe);
    case 0x021a: case 0x1e1a:
        return pick(atArc, atUnsupported);
    case 0x081a: case 0x091a:
        return pick(atArc, atArcExe);
    case 0x4b50: case 0x4c50:
        if (high == 0x0201 || high == 0x0807)
            return CheckSpannedVolume();
        if (high == 0x3447 || high == 0x4943)
            return atNA;
        return pick(atZip, atZipExe);
    default:
        return atNA;
    }
}

std::int64_t TArcComponent::LocateEndOfCentralDir(TStream32 &stream)
{
    const std::int64_t size = stream.GetSize();
    if (size <= 0)
        return 0;
    // The end record (22 bytes) plus the longest comment: search the whole tail, offset 0
    // included, so an empty 22-byte archive and comments over 32 KB are found.
    const std::int64_t window = std::min<std::int64_t>(size, 65557);
    const std::int64_t base = size - window;
    const std::string tail = ReadAt(stream, base, static_cast<std::size_t>(window));
    const auto *t = U8(tail);
    const std::int64_t n = static_cast<std::int64_t>(tail.size());
    std::int64_t hit = -1, fallback = -1;
    for (std::int64_t i = n - 22; i >= 0; --i) {
        bool enc = false;
        if (t[i] != 0x50 || ClassifyHeaderSignature(Le32(t + i), hkEnd, enc) != hkEnd)
            continue;
        if (enc && !HasHeaderKeys())
            continue;
        const int body = HeaderBodySize(t + i, hkEnd);
        if (i + 4 + body > n)
            continue;
        std::string rec(tail.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(4 + body)));
        if (enc)
            DecryptHeader(reinterpret_cast<std::uint8_t *>(rec.data()), hkEnd);
        const std::uint16_t comment = Le16(U8(rec) + 4 + body - 2);
        if (i + 4 + body + comment == n) {
            hit = i; // a record that ends exactly at the file's end: not a "PK\5\6" inside a comment
            break;
        }
        if (fallback < 0)
            fallback = i;
    }
    if (hit < 0)
        hit = fallback;
    if (hit < 0)
        return 0;

    const std::int64_t p = base + hit;
    std::string rec = ReadAt(stream, p, 26);
    bool enc = false;
    ClassifyHeaderSignature(Le32(U8(rec)), hkEnd, enc);
    if (enc)
        DecryptHeader(reinterpret_cast<std::uint8_t *>(rec.data()), hkEnd);
    const auto *r = U8(rec);
    End.Signature = Le32(r);
    const bool extended = End.Signature == kSigEndExt || End.Signature == kSigEndExtL;
    End.ThisDisk = Le16(r + 4);
    End.CentralDisk = Le16(r + 6);
    End.EntriesHere = Le16(r + 8);
    End.Entries = Le16(r + 10);
    End.CentralSize = Le32(r + 12);
    End.CentralOffset = extended ? Le64(r + 16) : Le32(r + 16);
    End.CommentLength = Le16(r + (extended ? 24 : 20));
    EndRecordFlags = efEndFound;

    std::uint64_t centralSize = End.CentralSize;
    std::int64_t expected = p - static_cast<std::int64_t>(End.CentralSize);
    if (p >= 20) {
        const std::string loc = ReadAt(stream, p - 20, 20);
        if (loc.size() == 20 && Le32(U8(loc)) == kSigZip64Locator) {
            EndRecordFlags |= efZip64Locator;
            const std::string z64 = ReadAt(stream, p - 76, 56);
            if (p >= 76 && z64.size() == 56 && Le32(U8(z64)) == kSigZip64End) {
                EndRecordFlags |= efZip64End;
                centralSize = Le64(U8(z64) + 40);
                expected = p - 76 - static_cast<std::int64_t>(centralSize);
            }
        }
    }
    if (extended) {
        EndRecordEnd = p + 26;
        expected = static_cast<std::int64_t>(End.CentralOffset);
    } else {
        EndRecordEnd = p + 22;
    }

    auto centralAt = [&](std::int64_t pos, std::string &hdr) {
        if (pos < 0)
            return false;
        hdr = ReadAt(stream, pos, 46);
        bool e = false;
        return hdr.size() == 46 && ClassifyHeaderSignature(Le32(U8(hdr)), hkCentral, e) == hkCentral;
    };
    std::string central;
    std::int64_t centralPos = -1;
    const bool empty = End.Entries == 0 && centralSize == 0;
    if (empty) {
        centralPos = p;
        OffsetBias = 0;
    } else if (centralAt(expected, central)) {
        centralPos = expected;
        OffsetBias = 0;
    } else {
        const std::int64_t second = p - static_cast<std::int64_t>(static_cast<std::uint32_t>(End.CentralSize));
        if (centralAt(second, central)) {
            centralPos = second;
            OffsetBias = static_cast<std::int32_t>(second - static_cast<std::int64_t>(End.CentralOffset));
        }
    }
    if (centralPos >= 0) {
        EndRecordFlags |= efCentralOk;
        if (!empty) {
            bool e = false;
            ClassifyHeaderSignature(Le32(U8(central)), hkCentral, e);
            if (e)
                DecryptHeader(reinterpret_cast<std::uint8_t *>(central.data()), hkCentral);
            const std::int64_t local = static_cast<std::int64_t>(Le32(U8(central) + 42)) + OffsetBias;
            const std::string lh = ReadAt(stream, local, 30);
            bool le = false;
            if (lh.size() == 30 && ClassifyHeaderSignature(Le32(U8(lh)), hkLocal, le) == hkLocal)
                EndRecordFlags |= efStartFound;
        }
        return centralPos;
    }
    // Not verified: the first local-header signature from the start.
    const std::int64_t block = std::min<std::int64_t>(size, 32768);
    for (int b = 0; b < 4; ++b) {
        const std::string data = ReadAt(stream, b * block, static_cast<std::size_t>(block + 3));
        for (std::size_t i = 0; i + 4 <= data.size() && static_cast<std::int64_t>(i) < block; ++i) {
            bool e = false;
            if (data[i] == 'P' && ClassifyHeaderSignature(Le32(U8(data) + i), hkLocal, e) == hkLocal) {
                EndRecordFlags = efStartFound;
                return b * block + static_cast<std::int64_t>(i);
            }
        }
        if ((b + 1) * block >= size)
            break;
    }
    return -1;
}

TArcType TArcComponent::ProbeSfxOffsets(TStream32 &stream)
{
    const std::int64_t size = stream.GetSize();
    for (std::int64_t off : {6674, 6867, 7716, 8601, 13138}) {
        if (off + 2 > size)
            break;
        const std::string b = ReadAt(stream, off, 2);
        if (b.size() < 2 || b[0] != 0x1a)
            continue;
        if (b[1] == 0x08 || b[1] == 0x09) {
            ArcStartOffset = off;
            return atArcExe;
        }
        if (b[1] == 0x0a || b[1] == 0x0b) {
            ArcStartOffset = off;
            return atPakExe;
        }
    }
    if (size > 1949) {
        const std::string b = ReadAt(stream, 1947, 6);
        if (b.size() >= 5 && b.compare(0, 3, "-lh") == 0 && b[4] == '-') {
            ArcStartOffset = 1945;
            return atLhaExe;
        }
    }
    for (std::int64_t off : {7612, 25661}) {
        if (size >= off + 5) {
            const std::string b = ReadAt(stream, off, 4);
            if (b.size() == 4 && Le32(U8(b)) == kSigLocal) {
                ArcStartOffset = off;
                return atZipExe;
            }
        }
    }
    return atNA;
}

std::int64_t TArcComponent::ScanForArchiveSignature(TStream32 &stream, std::int64_t from, TArcType &type)
{
    type = atNA;
    const std::int64_t size = stream.GetSize();
    if (from < 0 || from >= size)
        return 0;
    auto pick = [](std::int64_t start, TArcType plain, TArcType exe) { return start == 0 ? plain : exe; };
    for (int b = 0; b < 11; ++b) {
        const std::int64_t blockStart = from + static_cast<std::int64_t>(b) * 32768;
        if (blockStart >= size)
            break;
        const std::string data = ReadAt(stream, blockStart, 32768 + 16);
        const auto *d = U8(data);
        const std::size_t n = data.size();
        const std::size_t limit = std::min<std::size_t>(n, 32768);
        for (std::size_t i = 0; i < limit; ++i) {
            const std::int64_t pos = blockStart + static_cast<std::int64_t>(i);
            auto has = [&](std::size_t k) { return i + k <= n; };
            switch (d[i]) {
            case 'M':
                if (has(8) && std::memcmp(d + i, "MSCF\0\0\0\0", 8) == 0) {
                    if (from == 0)
                        return 0;
                    type = atCabExe;
                    return pos;
                }
                break;
            case '*':
                if (has(5) && std::memcmp(d + i, "**ACE", 5) == 0 && pos >= 7) {
                    type = pick(pos - 7, atAce, atAceExe);
                    return pos - 7;
                }
                break;
            case '-':
                if (has(5) && std::memcmp(d + i, "-lh", 3) == 0 && d[i + 4] == '-' && pos >= 2) {
                    type = pick(pos - 2, atLha, atLhaExe);
                    return pos - 2;
                }
                break;
            case 'B':
                if (has(8) && Le32(d + i) == 0x07054842 && Le32(d + i + 4) != 0x84c3940f) {
                    type = pick(pos, atBh, atBhExe);
                    return pos;
                }
                break;
            case 'P':
                if (has(8) && Le32(d + i) == kSigLocal && Le32(d + i + 4) != 0x003d0b74) {
                    type = from == 0 ? atZip : atZipExe;
                    const std::int64_t located = LocateEndOfCentralDir(stream);
                    return located > 0 ? located : pos;
                }
                break;
            case 'R':
                if (has(4) && Le32(d + i) == 0x21726152) {
                    type = pick(pos, atRar, atRarExe);
                    return pos;
                }
                break;
            case 0x60:
                if (has(4) && d[i + 1] == 0xea) {
                    const std::size_t second = i + Le16(d + i + 2) + 10;
                    if (second + 2 <= limit && d[second] == 0x60 && d[second + 1] == 0xea) {
                        type = pick(pos, atArj, atArjExe);
                        return pos;
                    }
                }
                break;
            default:
                break;
            }
        }
    }
    return 0;
}

bool TArcComponent::DetectUUE(TStream32 &stream)
{
    const std::string data = ReadAt(stream, 0, static_cast<std::size_t>(std::min<std::int64_t>(stream.GetSize(), 5000)));
    bool begin = false;
    for (std::size_t i = 0; i + 3 <= data.size(); ++i) {
        if (i != 0 && data[i - 1] != '\n')
            continue;
        if (data.compare(i, 7, "begin 6") == 0 || data.compare(i, 7, "begin 7") == 0)
            return true;
        if (data.compare(i, 5, "begin") == 0)
            begin = true;
        else if (begin && data[i] == 'M')
            return true;
    }
    return false;
}

bool TArcComponent::DetectTar(TStream32 &stream)
{
    const std::int64_t size = stream.GetSize();
    if (size <= 512)
        return false;
    std::string h = ReadAt(stream, 0, 512);
    if (h.size() < 512)
        return false;
    if (h[156] == 'V') {
        ArcStartOffset = 512;
        if (size <= 1024) {
            ArcStartOffset = -1;
            return false;
        }
        h = ReadAt(stream, 512, 512);
        if (h.size() < 512) {
            ArcStartOffset = -1;
            return false;
        }
    }
    std::memcpy(TarHeader, h.data(), 512);
    const std::uint64_t stored = ArcOctalToInt(h.substr(148, 8));
    std::uint64_t sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += (i >= 148 && i < 156) ? 0x20u : static_cast<std::uint8_t>(h[static_cast<std::size_t>(i)]);
    if (sum == stored)
        return true;
    ArcStartOffset = -1;
    return false;
}

TArcType TArcComponent::DetectArcType(TStream32 &stream)
{
    EndRecordEnd = 0;
    OffsetBias = 0;
    EndRecordFlags = 0;
    ArcStartOffset = -1;
    End = EndRecord{};
    TArcType result = atNA;
    try {
        ArcFileSize = stream.GetSize();
        if (ArcFileSize >= 20) {
            const std::string buf = ReadAt(stream, 0, static_cast<std::size_t>(std::min<std::int64_t>(ArcFileSize, 32767)));
            const auto *b = U8(buf);
            bool done = false;
            if (buf.size() >= 2 && b[0] == 0x4d && b[1] == 0x5a) {
                // An executable: a self-extracting archive at some offset. (Its string resources
                // are not read: there is no loader for them here.)
                result = ProbeSfxOffsets(stream);
                if (!IsKnownArcType(result) && buf.size() >= 6) {
                    const std::int64_t imageEnd = (static_cast<std::int64_t>(Le16(b + 4)) - 1) * 512 + Le16(b + 2);
                    if (imageEnd > 0 && imageEnd + 4 <= ArcFileSize) {
                        const std::string w = ReadAt(stream, imageEnd, 4);
                        std::int64_t start = imageEnd;
                        if (w.size() == 4 && static_cast<std::uint8_t>(w[2]) == 0x60 && static_cast<std::uint8_t>(w[3]) == 0xea)
                            start += 2;
                        if (start + 4 <= ArcFileSize) {
                            const std::string s = ReadAt(stream, start, 4);
                            if (s.size() == 4 && Le32(U8(s)) != kSigLocal) {
                                const std::int64_t saved = ArcStartOffset;
                                ArcStartOffset = start;
                                const TArcType t = SignatureToArcType(Le32(U8(s)), false);
                                if (IsKnownArcType(t))
                                    result = t;
                                else
                                    ArcStartOffset = saved;
                            }
                        }
                    }
                }
                if (!IsKnownArcType(result)) {
                    End = EndRecord{};
                    const std::int64_t off = LocateEndOfCentralDir(stream);
                    if (off > 0) {
                        ArcStartOffset = off;
                        result = atZipExe;
                    }
                }
                if (!IsKnownArcType(result)) {
                    TArcType t;
                    const std::int64_t off = ScanForArchiveSignature(stream, 17000, t);
                    if (IsKnownArcType(t)) {
                        ArcStartOffset = off;
                        result = t;
                    }
                }
                done = true;
            }
            if (!done) {
                std::size_t zeros = 0;
                while (zeros < buf.size() && b[zeros] == 0)
                    ++zeros;
                if (zeros > 0 && ArcFileSize > 132 && buf.size() > 131 && b[130] == 0x2d && b[131] == 0x6c) {
                    result = atLha;
                    ArcStartOffset = 128;
                    done = true;
                } else if (zeros + 4 <= buf.size()) {
                    result = SignatureToArcType(Le32(b + zeros), true, &stream);
                    if (result == atFileOpenErr || result == atUnknown) {
                        done = true;
                    } else if (IsZipLike(result)) {
                        ArcStartOffset = LocateEndOfCentralDir(stream);
                        if (!(EndRecordFlags & efStartFound) && ArcStartOffset == 0) {
                            ArcStartOffset += static_cast<std::int64_t>(zeros);
                            EndRecordFlags |= efStartFound;
                        }
                        // The last volume of a split or spanned archive that happens to begin
                        // with a local header.
                        if ((EndRecordFlags & efEndFound) && End.ThisDisk != 0) {
                            const TArcType spanned = CheckSpannedVolume();
                            if (spanned != atNA)
                                result = spanned;
                        }
                    } else if (result == atZipDS || result == atZipMV) {
                        ArcStartOffset = LocateEndOfCentralDir(stream);
                        if (EndRecordFlags == 0)
                            EndRecordFlags = efStartFound;
                    } else if (buf.size() >= 14 && buf.compare(7, 7, "**ACE**") == 0) {
                        result = atAce;
                    }
                }
                if (!done && !IsKnownArcType(result)) {
                    if (buf.size() >= 14 && buf.compare(7, 7, "**ACE**") == 0) {
                        result = atAce;
                    } else if (DetectUUE(stream)) {
                        result = atUUE;
                    } else if (DetectTar(stream)) {
                        result = atTar;
                    } else {
                        const std::int64_t off = LocateEndOfCentralDir(stream);
                        if (off > 0) {
                            ArcStartOffset = off;
                            result = End.ThisDisk == 0 ? atZip : CheckSpannedVolume();
                        } else {
                            TArcType t;
                            const std::int64_t found = ScanForArchiveSignature(stream, 0, t);
                            if (IsKnownArcType(t)) {
                                ArcStartOffset = found;
                                result = t;
                            }
                        }
                    }
                }
            }
            if (IsKnownArcType(result)) {
                if (ArcStartOffset < 0)
                    ArcStartOffset = 0;
                if (result == atZip && LowerExt(archiveFile_) == ".jar")
                    result = atJar;
            }
        }
    } catch (const std::exception &) {
        result = atNA;
    }
    const std::uint32_t date = archiveFile_.empty() ? 0 : GetPathDosTime(archiveFile_.c_str(), 1);
    ArcDosDate = date != 0 ? date : 0x00210020;
    return result;
}

void TArcComponent::SetVolumeState()
{
    char letter = 0;
    const char *defaultExt = "Zip";
    switch (arcType_) {
    case atAce:
        letter = 'C';
        defaultExt = "Ace";
        break;
    case atArj:
        letter = 'a';
        defaultExt = "Arj";
        break;
    case atJar:
    case atJarExe:
        letter = 'j';
        defaultExt = "Jar";
        break;
    case atRar:
    case atRarExe:
        letter = 'q';
        defaultExt = "Rar";
        break;
    default:
        break;
    }
    if (letter)
        VolumeLetter = letter;
    std::string ext = LowerExt(archiveFile_);
    if (!ext.empty())
        ext = archiveFile_.substr(archiveFile_.size() - ext.size() + 1);
    if (ext.empty())
        ext = defaultExt;
    std::size_t d = ext.size();
    while (d > 0 && std::isdigit(static_cast<unsigned char>(ext[d - 1])))
        --d;
    if (d == ext.size()) {
        VolumeNumber = (arcType_ == atArj || arcType_ == atArjExe) ? 1 : 0;
        return;
    }
    VolumeNumber = std::stoi(ext.substr(d, 9)) + 1;
    if (d == 1)
        VolumeLetter = ext[0];
}

} // namespace archive
