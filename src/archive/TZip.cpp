#include "archive/TZip.h"

#include "archive/ArcDosTime.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/ArcCrc.h"
#include "archive/ArcSelect.h"
#include "archive/ArcStreams.h"
#include "archive/TDecompressStream.h"
#include "archive/TDiskSpanObj.h"
#include "archive/EArcError.h"
#include "archive/TFileStream32.h"
#include "archive/TMemoryStream32.h"
#include "archive/TStoreStream.h"
#include "archive/TTempFileStream.h"
#include "archive/TTempMemStream.h"
#include "platform/CodePage.h"
#include "platform/Trash.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

constexpr std::uint32_t Max32 = 0xFFFFFFFFu;

void Put16(std::string &s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string &s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void Put64(std::string &s, std::uint64_t v)
{
    Put32(s, static_cast<std::uint32_t>(v));
    Put32(s, static_cast<std::uint32_t>(v >> 32));
}

std::string Upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string LocalHeader(const TZipBase::Member &m)
{
    std::string h;
    Put32(h, kSigLocal);
    Put16(h, m.Version);
    Put16(h, m.Flags);
    Put16(h, m.Method);
    Put32(h, m.DosTime);
    Put32(h, m.Crc);
    const bool zip64 = !m.LocalExtra.empty();
    Put32(h, zip64 ? Max32 : static_cast<std::uint32_t>(m.CompressedSize));
    Put32(h, zip64 ? Max32 : static_cast<std::uint32_t>(m.Size));
    Put16(h, static_cast<std::uint32_t>(m.Name.size()));
    Put16(h, static_cast<std::uint32_t>(m.LocalExtra.size()));
    return h + m.Name + m.LocalExtra;
}

void WriteString(TStream32 &s, const std::string &bytes)
{
    s.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

} // namespace

TCompBase::TCompBase()
{
    StoreFilesOfType = {".ACE", ".ARC", ".ARJ", ".BH",  ".CAB", ".ENC", ".GZ",  ".HA",  ".JAR", ".LHA", ".LZH", ".PAK",
                        ".PK3", ".PK_", ".RAR", ".TAR", ".TGZ", ".UUE", ".UU",  ".WAR", ".XXE", ".Z",   ".ZIP", ".ZOO"};
}

void TCompBase::SetArchiveFile(const std::string &name)
{
    std::string n = name;
    const auto slash = n.rfind('/');
    const auto dot = n.rfind('.');
    if (!n.empty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        n += defaultExt_;
    struct stat st {};
    if (::stat(n.c_str(), &st) == 0) {
        TArcComponent::SetArchiveFile(n);
    } else {
        archiveFile_ = n; // the writer keeps the name of an archive it is about to create
        arcType_ = atZip;
    }
}

void TZipBase::SetDefaultExt(const std::string &ext)
{
    std::string e = ext;
    if (e.empty() || e == ".") {
        defaultExt_ = ".ZIP";
        return;
    }
    if (e[0] != '.')
        e = "." + e;
    e = e.substr(0, 4);
    for (char &c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string old = defaultExt_;
    defaultExt_ = e;
    if (!archiveFile_.empty()) {
        const auto dot = archiveFile_.rfind('.');
        const auto slash = archiveFile_.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            archiveFile_ += e;
        else if (Upper(archiveFile_.substr(dot)) == Upper(old))
            archiveFile_ = archiveFile_.substr(0, dot) + e;
    }
}

std::string TZipBase::StoredNameBytes(const std::string &name, std::uint16_t &flags) const
{
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const std::string ansi = platform::CodePage::UnicodeToCp1250(text);
    if (platform::CodePage::Cp1250ToUnicode(ansi) != text) {
        flags |= 0x0800; // code page 1250 cannot hold it: UTF-8
        return BackslashToSlash(name);
    }
    return AnsiToOemName(ansi, TranslateOemChar);
}

bool ReadZipCentralDirectory(TStream32 &archive, TArcComponent &detected, std::vector<TZipBase::Member> &members)
{
    const TArcType type = detected.DetectArcType(archive);
    if (!IsZipLike(type) || !(detected.EndRecordFlags & TArcComponent::efCentralOk))
        return false;
    std::uint64_t entries = detected.End.Entries;
    std::uint64_t cdSize = detected.End.CentralSize;
    std::uint64_t cdOffset = detected.End.CentralOffset;
    std::int64_t cdPos = detected.EndRecordEnd - 22 - static_cast<std::int64_t>(cdSize);
    if (detected.EndRecordFlags & TArcComponent::efZip64End) {
        // The plain end record holds 0xFFFFFFFF where a value did not fit: the ZIP64 end
        // record has them all, the directory's offset too (the base of every member's offset).
        const std::string z = ReadAt(archive, detected.EndRecordEnd - 22 - 20 - 56, 56);
        if (z.size() == 56) {
            entries = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 32);
            cdSize = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 40);
            cdOffset = Le64(reinterpret_cast<const std::uint8_t *>(z.data()) + 48);
            cdPos = detected.EndRecordEnd - 22 - 20 - 56 - static_cast<std::int64_t>(cdSize);
        }
    } else if (detected.End.Signature == kSigEndExt) {
        cdPos = static_cast<std::int64_t>(detected.End.CentralOffset);
    }
    if (cdPos < 0 || cdSize > static_cast<std::uint64_t>(detected.EndRecordEnd))
        return false;
    const std::string cd = ReadAt(archive, cdPos, static_cast<std::size_t>(cdSize));
    if (cd.size() != cdSize)
        return false;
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
        if (at + 46 + nameLen + extraLen + commentLen > cd.size())
            return false;
        m.Name = cd.substr(at + 46, nameLen);
        TZipCommon::ExtraSizes sizes{m.Size, m.CompressedSize, m.Offset, {}};
        if (!helper.ReadExtraFields(p + at + 46 + nameLen, extraLen, hkCentral, sizes))
            return false;
        m.Size = sizes.Uncompressed;
        m.CompressedSize = sizes.Compressed;
        m.Offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(sizes.LocalOffset) + bias);
        members.push_back(m);
        at += 46 + nameLen + extraLen + commentLen;
    }
    return true;
}

bool TZipBase::CopyExistingMembers(TStream32 &temp, std::vector<Member> &members)
{
    TFileStream32 old(ArchiveFile(), TFileStream32::fmOpenRead);
    if (old.Handle() < 0) {
        DoError(ArchiveFile(), kMsgOpenError);
        return false;
    }
    if (members.empty()) {
        TArcComponent detected;
        if (!ReadZipCentralDirectory(old, detected, members)) {
            DoError(ArchiveFile(), kMsgUnsupportedType);
            return false;
        }
        return true; // read only: the copy follows once replacements are known
    }
    for (Member &m : members) {
        if (m.Replaced)
            continue; // a replaced member's data is not carried over
        const std::string lh = ReadAt(old, static_cast<std::int64_t>(m.Offset), 30);
        if (lh.size() != 30 || Le32(reinterpret_cast<const std::uint8_t *>(lh.data())) != kSigLocal) {
            DoError(ArchiveFile(), kMsgBadLocalOffset, m.Name);
            return false;
        }
        const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
        const std::int64_t dataAt = static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26) + Le16(h + 28);
        m.LocalExtra = ReadAt(old, static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26), Le16(h + 28));
        m.Offset = static_cast<std::uint64_t>(temp.GetPosition());
        m.DiskStart = 0;
        // The header as it was, with the name as the list holds it.
        std::string header = lh.substr(0, 26);
        Put16(header, static_cast<std::uint32_t>(m.Name.size()));
        Put16(header, static_cast<std::uint32_t>(m.LocalExtra.size()));
        WriteString(temp, header + m.Name + m.LocalExtra);
        old.SetPosition(dataAt);
        // (CopyFrom with a count of 0 would copy the whole archive.)
        if (m.CompressedSize > 0 &&
            temp.CopyFrom(old, static_cast<std::int64_t>(m.CompressedSize)) != static_cast<std::int64_t>(m.CompressedSize)) {
            if (!GetCancel())
                DoError(ArchiveFile(), kMsgDamagedArchive, m.Name);
            return false;
        }
    }
    return true;
}

bool TZipBase::CompressFile(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m)
{
    TFileStream32 file(path, TFileStream32::fmOpenRead);
    if (file.Handle() < 0) {
        DoError(path, kMsgOpenError);
        return false;
    }
    const std::int64_t size = file.GetSize();
    m = Member{};
    m.Name = StoredNameBytes(storedName, m.Flags);
    m.Size = static_cast<std::uint64_t>(size);
    m.DosTime = FileDateFor(GetFileDosTime(file.Handle(), 1));
    m.ExternalAttr = FileAttributesOf(path);
    m.Offset = static_cast<std::uint64_t>(temp.GetPosition());
    const bool encrypted = size > 0 && !Password.empty();
    int level = CompressMethod == cmStore ? dtDeflateS : DeflateType;
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : Upper(path.substr(dot));
    if (level != dtDeflateS && std::find(StoreFilesOfType.begin(), StoreFilesOfType.end(), ext) != StoreFilesOfType.end())
        level = dtDeflateS;
    m.Method = size == 0 || level == dtDeflateS ? 0 : 8;
    // Room for a ZIP64 extra when the data could reach 4 GiB.
    const std::uint64_t worst = m.Size + m.Size / 1000 + 64;
    if (worst >= Max32) {
        m.LocalExtra.assign(20, '\0');
        m.Version = 45;
    }
    WriteString(temp, LocalHeader(m));
    const std::int64_t dataStart = temp.GetPosition();

    TMemberStreamRec rec;
    rec.Cancel = CancelFlag();
    ZipCryptKeys keys;
    std::uint32_t crc = 0;
    std::string cryptHeader;
    if (encrypted) {
        TMemberStreamRec crcRec;
        crcRec.Cancel = CancelFlag();
        crc = CalcStreamCRC(file, crcRec, {}, 0) ^ 0xFFFFFFFFu;
        if (GetCancel())
            return false;
        cryptHeader = ZipCryptMakeHeader(keys, Password, crc);
        WriteString(temp, cryptHeader);
        rec.Encrypted = true;
        rec.Keys = &keys;
        rec.Crc = crc;
        m.Flags |= 1;
    }
    if (m.Method == 8 && size < 257) {
        TMemoryStream32 packed;
        TMemberStreamRec memRec = rec;
        ZipCryptKeys memKeys = keys;
        memRec.Keys = encrypted ? &memKeys : nullptr;
        std::uint32_t c = 0;
        DeflateStream(file, packed, memRec, c, static_cast<std::uint8_t>(level), {}, -15, Ui.Pump);
        if (packed.Size() <= size) {
            if (!encrypted)
                crc = c;
            temp.WriteBuffer(packed.Memory(), packed.Size());
        } else {
            m.Method = 0;
            if (encrypted) { // fresh header, and the keys start over for the stored data
                temp.SetPosition(dataStart);
                cryptHeader = ZipCryptMakeHeader(keys, Password, crc);
                WriteString(temp, cryptHeader);
            }
        }
    }
    if (m.Method == 8 && size >= 257) {
        std::uint32_t c = 0;
        if (!DeflateStream(file, temp, rec, c, static_cast<std::uint8_t>(level), {}, -15, Ui.Pump))
            return false;
        if (!encrypted)
            crc = c;
    } else if (m.Method == 0 && size > 0) {
        TStoreStream store(temp, rec, TCustomStream::Crc32);
        store.Pump = Ui.Pump;
        file.SetPosition(0);
        store.CopyFrom(file, 0);
        if (GetCancel())
            return false;
        if (!encrypted)
            crc = store.CrcRegister() ^ 0xFFFFFFFFu;
    }
    if (GetCancel())
        return false;
    const std::int64_t end = temp.GetPosition();
    m.CompressedSize = static_cast<std::uint64_t>(end - dataStart);
    m.Crc = size == 0 ? 0 : crc;
    if (m.Method == 8)
        m.Flags |= static_cast<std::uint16_t>((level == dtDeflateX ? 2 : level == dtDeflateF ? 4 : 0));
    if (!m.LocalExtra.empty()) {
        m.LocalExtra.clear();
        Put16(m.LocalExtra, 0x0001);
        Put16(m.LocalExtra, 16);
        Put64(m.LocalExtra, m.Size);
        Put64(m.LocalExtra, m.CompressedSize);
    }
    temp.SetPosition(static_cast<std::int64_t>(m.Offset));
    WriteString(temp, LocalHeader(m));
    temp.SetPosition(end);
    return true;
}

std::string TZipBase::CentralDirectoryBytes(const std::vector<Member> &members, std::uint64_t &count)
{
    std::string cd;
    count = 0;
    for (const Member &m : members) {
        if (m.Replaced)
            continue;
        ++count;
        std::string extra;
        const bool bigSizes = m.Size >= Max32 || m.CompressedSize >= Max32 || !m.LocalExtra.empty();
        const bool bigOffset = m.Offset >= Max32;
        if (bigSizes || bigOffset) {
            std::string body;
            if (bigSizes) {
                Put64(body, m.Size);
                Put64(body, m.CompressedSize);
            }
            if (bigOffset)
                Put64(body, m.Offset);
            Put16(extra, 0x0001);
            Put16(extra, static_cast<std::uint32_t>(body.size()));
            extra += body;
        }
        extra += m.CentralExtra;
        if (extra.size() > 0xFFFF)
            extra.resize(0xFFFF);
        const std::uint16_t version = (bigSizes || bigOffset) ? 45 : m.Version;
        Put32(cd, kSigCentral);
        Put16(cd, version);
        Put16(cd, version);
        Put16(cd, m.Flags);
        Put16(cd, m.Method);
        Put32(cd, m.DosTime);
        Put32(cd, m.Crc);
        Put32(cd, bigSizes ? Max32 : static_cast<std::uint32_t>(m.CompressedSize));
        Put32(cd, bigSizes ? Max32 : static_cast<std::uint32_t>(m.Size));
        Put16(cd, static_cast<std::uint32_t>(m.Name.size()));
        Put16(cd, static_cast<std::uint32_t>(extra.size()));
        Put16(cd, 0);
        Put16(cd, m.DiskStart);
        Put16(cd, m.InternalAttr);
        Put32(cd, m.ExternalAttr);
        Put32(cd, bigOffset ? Max32 : static_cast<std::uint32_t>(m.Offset));
        cd += m.Name + extra;
    }
    return cd;
}

std::string TZipBase::EndRecordBytes(std::uint64_t count, std::uint64_t cdSize, std::uint64_t cdOffset,
                                     std::uint16_t thisDisk, std::uint16_t cdDisk, const std::string &comment)
{
    std::string tail;
    const std::uint64_t cdEnd = cdOffset + cdSize;
    const bool zip64 = count >= 0xFFFF || cdSize >= Max32 || cdOffset >= Max32;
    if (zip64) {
        Put32(tail, kSigZip64End);
        Put64(tail, 44);
        Put16(tail, 45);
        Put16(tail, 45);
        Put32(tail, thisDisk);
        Put32(tail, cdDisk);
        Put64(tail, count);
        Put64(tail, count);
        Put64(tail, cdSize);
        Put64(tail, cdOffset);
        Put32(tail, kSigZip64Locator);
        Put32(tail, thisDisk);
        Put64(tail, cdEnd);
        Put32(tail, static_cast<std::uint32_t>(thisDisk) + 1);
    }
    const std::string text = comment.substr(0, 0xFFFF);
    Put32(tail, kSigEnd);
    Put16(tail, thisDisk);
    Put16(tail, cdDisk);
    Put16(tail, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put16(tail, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put32(tail, cdSize >= Max32 ? Max32 : static_cast<std::uint32_t>(cdSize));
    Put32(tail, cdOffset >= Max32 ? Max32 : static_cast<std::uint32_t>(cdOffset));
    Put16(tail, static_cast<std::uint32_t>(text.size()));
    return tail + text;
}

bool TZipBase::WriteCentralDirectory(TStream32 &temp, const std::vector<Member> &members)
{
    const std::uint64_t cdOffset = static_cast<std::uint64_t>(temp.GetPosition());
    std::uint64_t count = 0;
    const std::string cd = CentralDirectoryBytes(members, count);
    if (count == 0)
        return true;
    const std::string tail = EndRecordBytes(count, cd.size(), cdOffset, 0, 0, ArchiveComment);
    try {
        WriteString(temp, cd);
        WriteString(temp, tail);
    } catch (const EArcError &e) {
        DoError(ArchiveFile(), IsOutOfRoomMessage(e.MessageId) ? e.MessageId : kMsgWriteError);
        return false;
    }
    return true;
}

std::string CommonFolderOf(const std::vector<std::string> &fileSpec)
{
    std::vector<QString> folders;
    for (const std::string &line : fileSpec) {
        if (line.empty())
            continue;
        const std::string l = BackslashToSlash(line);
        const auto slash = l.rfind('/');
        folders.push_back(QString::fromStdString(slash == std::string::npos ? std::string() : l.substr(0, slash + 1)));
    }
    if (folders.empty())
        return {};
    QString common = folders.front();
    for (const QString &f : folders) {
        qsizetype n = 0;
        while (n < common.size() && n < f.size() && common[n].toCaseFolded() == f[n].toCaseFolded())
            ++n;
        common.truncate(n);
    }
    // Never cut inside a folder name: back to the last separator.
    common.truncate(common.lastIndexOf(QLatin1Char('/')) + 1);
    return common.toStdString();
}

bool TZipBase::AddFolder(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m)
{
    m = Member{};
    std::string name = storedName;
    if (name.empty() || name.back() != '/')
        name += '/';
    m.Name = StoredNameBytes(name, m.Flags);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        DoError(path, kMsgOpenError);
        return false;
    }
    m.DosTime = FileDateFor(FileTimeToDosTime(st.st_mtime));
    m.ExternalAttr = FileAttributesOf(path) | 0x10;
    m.Offset = static_cast<std::uint64_t>(temp.GetPosition());
    WriteString(temp, LocalHeader(m));
    return true;
}

std::vector<std::string> TZipBase::EmptyFolders(const std::vector<std::string> &roots) const
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string &root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), endIt;
        for (; !ec && it != endIt; it.increment(ec)) {
            const fs::path p = it->path();
            const bool hidden = p.filename().string().rfind('.', 0) == 0;
            if (it->is_symlink() || !it->is_directory()) {
                continue;
            }
            if (hidden && !IncludeHiddenDirs) {
                it.disable_recursion_pending();
                continue;
            }
            if (!RecurseDirs)
                it.disable_recursion_pending();
            if (IsDirEmpty(p.string()))
                out.push_back(p.string());
        }
    }
    return out;
}

bool TZipBase::ArchiveWriteable(const std::string &archive)
{
    struct stat st {};
    if (::stat(archive.c_str(), &st) != 0)
        return true;
    const auto slash = archive.rfind('/');
    const std::string base = slash == std::string::npos ? archive : archive.substr(slash + 1);
    const bool readOnly = (st.st_mode & S_IWUSR) == 0;
    const bool hidden = !base.empty() && base[0] == '.';
    if (!readOnly && !hidden && !S_ISDIR(st.st_mode))
        return true;
    if (!OnNonWriteableArchive) {
        DoError(archive, kMsgEventMissing, "OnNonWriteableArchive");
        return false;
    }
    bool write = false;
    OnNonWriteableArchive(archive, write);
    if (!write)
        return false;
    if (S_ISDIR(st.st_mode)) {
        DoError(archive, kMsgCreateError);
        return false;
    }
    ::chmod(archive.c_str(), (st.st_mode & 07777) | S_IWUSR); // "normal": the write bit back
    return true;
}

bool TZipBase::VerifyMember(TStream32 &archive, const Member &m)
{
    const std::string lh = ReadAt(archive, static_cast<std::int64_t>(m.Offset), 30);
    if (lh.size() != 30)
        return false;
    const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
    archive.SetPosition(static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26) + Le16(h + 28));
    ZipCryptKeys keys;
    std::uint64_t csize = m.CompressedSize;
    const bool encrypted = (m.Flags & 1) != 0;
    if (encrypted) {
        std::uint8_t buf[24];
        if (archive.Read(buf + 12, 12) != 12 || !ZipCryptCheckHeader(keys, buf, m.Flags, m.Crc, Password, m.DosTime))
            return false;
        csize -= 12;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    std::uint64_t total = 0;
    std::vector<std::uint8_t> buf(65536);
    if (m.Method == 8) {
        TMemberStreamRec rec;
        rec.Encrypted = encrypted;
        rec.Keys = encrypted ? &keys : nullptr;
        TDecompressStream inflater(archive, -15, rec);
        std::int32_t n;
        while ((n = inflater.Read(buf.data(), static_cast<std::int32_t>(buf.size()))) > 0) {
            crc = ArcUpdateCRC32(crc, buf.data(), static_cast<std::size_t>(n));
            total += static_cast<std::uint64_t>(n);
        }
        if (n < 0 || !inflater.AtEnd())
            return false;
    } else {
        while (csize > 0) {
            const auto want = static_cast<std::int32_t>(csize < buf.size() ? csize : buf.size());
            const std::int32_t n = archive.Read(buf.data(), want);
            if (n <= 0)
                return false;
            if (encrypted)
                ZipCryptDecodeBuffer(keys, buf.data(), static_cast<std::size_t>(n));
            crc = ArcUpdateCRC32(crc, buf.data(), static_cast<std::size_t>(n));
            total += static_cast<std::uint64_t>(n);
            csize -= static_cast<std::uint64_t>(n);
        }
    }
    return total == m.Size && (crc ^ 0xFFFFFFFFu) == m.Crc;
}

void TZipBase::DeleteSources(const std::vector<Member> &members)
{
    std::vector<const Member *> added;
    for (const Member &m : members)
        if (!m.Replaced && !m.SourcePath.empty())
            added.push_back(&m);
    std::unique_ptr<TFileStream32> check;
    if (VerifyBeforeDelete && DiskManager.DriveType == 2) {
        // The members lie on several disks: they cannot be re-read here, so the sources stay.
        DoError(ArchiveFile(), kMsgUnsupportedType, "VerifyBeforeDelete");
        return;
    }
    if (VerifyBeforeDelete)
        check = std::make_unique<TFileStream32>(ArchiveFile(), TFileStream32::fmOpenRead);
    int count = 0;
    for (const Member *m : added) {
        if ((m->ExternalAttr & 0x10) && !IsDirEmpty(m->SourcePath))
            continue; // a folder that got files meanwhile stays
        if (check && (check->Handle() < 0 || !VerifyMember(*check, *m))) {
            DoError(m->SourcePath, kMsgCrcError);
            continue;
        }
        ++count;
        if (OnDeleteFile)
            OnDeleteFile(m->SourcePath, count, static_cast<int>(added.size()));
        bool gone;
        if (DeleteOptions == doAllowUndo)
            gone = platform::MoveToTrash(m->SourcePath);
        else
            gone = (m->ExternalAttr & 0x10) ? ::rmdir(m->SourcePath.c_str()) == 0 : ::unlink(m->SourcePath.c_str()) == 0;
        if (!gone)
            DoError(m->SourcePath, kMsgWriteError, "the file was not deleted");
    }
}

int TZipBase::ListMembers()
{
    TFileStream32 file(ArchiveFile(), TFileStream32::fmOpenRead);
    if (file.Handle() < 0) {
        DoError(ArchiveFile(), kMsgOpenError);
        return 0;
    }
    TArcComponent detected;
    std::vector<Member> members;
    if (!ReadZipCentralDirectory(file, detected, members)) {
        DoError(ArchiveFile(), kMsgDamagedArchive);
        return 0;
    }
    int index = 0;
    for (const Member &m : members) {
        if (GetCancel())
            return 0;
        if (OnRead)
            OnRead(static_cast<std::int64_t>(m.Offset), index);
        ++index;
    }
    return index;
}

void TZipBase::SetArchiveComment(const std::string &comment)
{
    ArchiveComment = comment.substr(0, 0xFFFF);
    headerChanged_ = true;
}

bool TZipBase::SetMemberExtra(const std::string &memberName, const std::string &extra)
{
    TFileStream32 file(ArchiveFile(), TFileStream32::fmOpenRead);
    TArcComponent detected;
    std::vector<Member> members;
    if (file.Handle() < 0 || !ReadZipCentralDirectory(file, detected, members))
        return false;
    for (const Member &m : members)
        if (NameToUtf8(m.Name, m.Flags, TranslateOemChar) == memberName) {
            memberExtras_.emplace_back(memberName, extra.substr(0, 0xFFFF - 28));
            headerChanged_ = true;
            return true;
        }
    return false;
}

bool TZipBase::SaveHeaderChanges()
{
    if (!headerChanged_)
        return true;
    const std::string archive = ArchiveFile();
    TFileStream32 probe(archive, TFileStream32::fmOpenRead);
    if (probe.Handle() < 0) {
        DoError(archive, kMsgOpenError);
        return false;
    }
    probe.Close();
    try {
        TTempFileStream temp(TempDir(), archive);
        if (temp.Handle() < 0) {
            DoError(archive, kMsgCreateError);
            return false;
        }
        temp.Pump = Ui.Pump;
        temp.Cancel = CancelFlag();
        std::vector<Member> members;
        if (!CopyExistingMembers(temp, members)) // reads the central directory
            return false;
        for (Member &m : members)
            for (const auto &[name, extra] : memberExtras_)
                if (NameToUtf8(m.Name, m.Flags, TranslateOemChar) == name)
                    m.CentralExtra = extra;
        if (!CopyExistingMembers(temp, members) || GetCancel())
            return false;
        if (!WriteCentralDirectory(temp, members))
            return false;
        if (temp.GetSize() == 0) {
            std::string end = std::string("PK\x05\x06", 4) + std::string(16, '\0');
            Put16(end, static_cast<std::uint32_t>(ArchiveComment.size()));
            WriteString(temp, end + ArchiveComment);
        }
        const int commit = temp.Commit();
        if (commit != 0) {
            DoError(archive, commit);
            return false;
        }
    } catch (const EArcError &e) {
        DoError(archive, e.MessageId != 0 ? e.MessageId : kMsgWriteError, e.what());
        return false;
    }
    headerChanged_ = false;
    memberExtras_.clear();
    return true;
}

int TCompBase::Compress()
{
    SetCancel(false);
    FilesDone = 0;
    if (EncryptHeaders) {
        DoError(ArchiveFile(), kMsgUnsupportedType, "EncryptHeaders");
        return 0;
    }
    const std::string archive = ArchiveFile();
    const auto slash = archive.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : archive.substr(0, slash + 1);
    if (Switch == swRead)
        return archive.empty() || !DirExists(folder) ? (DoError(archive, kMsgInvalidDir), 0) : ListMembers();
    // The drive first: a missing or write-protected disk is asked for (or reported) before
    // anything is looked at or written.
    DiskManager.Ui = Ui;
    DiskManager.OnError = [this, archive](int id, const std::string &text) { DoError(archive, id, text); };
    DiskManager.DriveType = 0;
    if (!archive.empty() && !DiskManager.CheckDrive(archive))
        return 0;
    if (archive.empty() || !DirExists(folder)) {
        DoError(archive, kMsgInvalidDir);
        return 0;
    }
    if (StoredDirNames == sdExplorer_CustomDefaultDir && !FileSpec.empty() &&
        (DefaultDir.empty() || !DirExists(DefaultDir))) {
        DoError(archive, kMsgPropertyMissing, "DefaultDir");
        return 0;
    }
    if (StoredDirNames == sdExplorer_Auto && !FileSpec.empty())
        DefaultDir = CommonFolderOf(FileSpec);
    return CompressArchive();
}

int TCompBase::CompressArchive()
{
    DoError(ArchiveFile(), kMsgUnsupportedType);
    return 0;
}

int TCompBase::ListMembers()
{
    DoError(ArchiveFile(), kMsgUnsupportedType);
    return 0;
}

void TCompBase::SetArchiveComment(const std::string &) { DoError(ArchiveFile(), kMsgUnsupportedType); }

bool TCompBase::SetMemberExtra(const std::string &, const std::string &)
{
    DoError(ArchiveFile(), kMsgUnsupportedType);
    return false;
}

bool TCompBase::SaveHeaderChanges()
{
    DoError(ArchiveFile(), kMsgUnsupportedType);
    return false;
}

int TZipBase::CompressArchive()
{
    const std::string archive = ArchiveFile();
    if (!ArchiveWriteable(archive))
        return 0;
    if (OnActivate)
        OnActivate();
    Timer.Start();
    std::vector<Member> members;
    bool committed = false;
    const int result = BuildArchive(archive, members, committed);
    // Sources go only once the new archive is in place.
    if (committed && Switch == swMove)
        DeleteSources(members);
    // Every run that began with OnActivate ends with OnDeactivate, failed ones too.
    Timer.Stop();
    if (OnElapsedTime)
        OnElapsedTime(Timer.Elapsed());
    if (OnDeactivate)
        OnDeactivate();
    return result;
}

int TZipBase::BuildArchive(const std::string &archive, std::vector<Member> &members, bool &committed)
{
    // On a removable drive the archive is spread over disks (the volumes are the archive).
    const bool spanned = DiskManager.DriveType == 2;
    int result = 0;
    try {
        std::unique_ptr<TStream32> temp;
        TTempFileStream *tempFile = nullptr;
        TTempMemStream *tempMem = nullptr;
        if (CompressionMethod == cmInMemory) {
            temp = std::make_unique<TTempMemStream>(archive);
            tempMem = static_cast<TTempMemStream *>(temp.get());
        } else {
            temp = std::make_unique<TTempFileStream>(TempDir(), archive);
            tempFile = static_cast<TTempFileStream *>(temp.get());
            if (tempFile->Handle() < 0) {
                DoError(archive, kMsgCreateError);
                return 0;
            }
            tempFile->OnTmpFileMoveBegin = OnTmpFileMoveBegin;
            tempFile->OnTmpFileMoveEnd = OnTmpFileMoveEnd;
            tempFile->OnTmpFileProgress = OnTmpFileProgress;
        }
        if (tempMem)
            tempMem->OnTmpFileProgress = OnTmpFileProgress;
        temp->Pump = Ui.Pump;
        temp->Cancel = CancelFlag();
        const std::string tempName = tempFile ? tempFile->TempFileName() : std::string();

        struct stat st {};
        bool exists = ::stat(archive.c_str(), &st) == 0;
        if (exists && spanned) {
            // A volume of an earlier spanned archive cannot be updated: the new archive is
            // written afresh, and the disk's question decides about the old file.
            TArcComponent old;
            old.SetArchiveFile(archive);
            if (!IsZipLike(old.ArcType()))
                exists = false;
        }
        if (exists && !CopyExistingMembers(*temp, members)) // reads the central directory
            return 0;
        if (!exists && Switch == swDelete) {
            DoError(archive, kMsgOpenError);
            return 0;
        }

        int count = 0;
        int dropped = 0;
        if (Switch == swDelete) {
            std::vector<Member *> selected;
            std::vector<std::string> spec = FileSpec;
            for (Member &m : members)
                if (IsPathSelected(NameToUtf8(m.Name, m.Flags, TranslateOemChar), spec, ExcludeSpec, RecurseDirs))
                    selected.push_back(&m);
            if (selected.empty()) {
                DoError(archive, kMsgNothingToDo);
                return 0;
            }
            for (Member *m : selected) {
                m->Replaced = true;
                ++dropped;
                if (OnDeleteFile)
                    OnDeleteFile(NameToUtf8(m->Name, m->Flags, TranslateOemChar), dropped, static_cast<int>(selected.size()));
            }
            if (!CopyExistingMembers(*temp, members))
                return 0;
        } else {
            TArcFileScan scan;
            scan.SetFileSpec(FileSpec);
            scan.Attributes = Attributes;
            scan.AttributesEx = AttributesEx;
            scan.RecurseDirs = RecurseDirs;
            scan.IncludeHiddenDirs = IncludeHiddenDirs;
            scan.Ui = Ui;
            std::string root;
            std::vector<std::string> roots, allRoots;
            scan.OnRootDirChange = [&](const std::string &dir) {
                root = dir;
                if (std::find(allRoots.begin(), allRoots.end(), dir) == allRoots.end())
                    allRoots.push_back(dir);
            };
            scan.OnScanFile = [&](const std::string &, int, std::int64_t) { roots.push_back(root); };
            scan.BuildMasks();
            TFilesList &found = scan.List();
            struct Source {
                std::string path, stored;
                bool folder = false;
            };
            std::vector<Source> files;
            for (int i = 0, k = 0; i < found.Count(); ++i) {
                if (found[i].FileName.empty())
                    continue;
                const std::string path = found[i].Path();
                const std::string base = k < static_cast<int>(roots.size()) ? roots[static_cast<std::size_t>(k)] : std::string();
                ++k;
                if (path == tempName || path == archive || IsExcluded(path, base))
                    continue;
                files.push_back({path, ApplyStoredDirNames(path, base), false});
            }
            if (StoreEmptySubDirs) {
                for (const std::string &r : allRoots)
                    for (const std::string &dir : EmptyFolders({r}))
                        if (!IsExcluded(dir, r))
                            files.push_back({dir, ApplyStoredDirNames(dir, r) + "/", true});
            }
            if (files.empty()) {
                DoError(archive, kMsgNothingToDo);
                return 0;
            }
            // Decide every file against the existing members first, so that a replaced
            // member's data is not copied into the new archive at all.
            auto findMember = [&](const std::string &bytes) {
                return std::find_if(members.begin(), members.end(), [&](const Member &m) {
                    return !m.Replaced && Upper(m.Name) == Upper(bytes);
                });
            };
            std::vector<Source> toAdd;
            for (const Source &src : files) {
                std::uint16_t f = 0;
                const std::string bytes = StoredNameBytes(src.stored, f);
                auto same = findMember(bytes);
                if (same == members.end() && FileSpec.size() > 1)
                    same = findMember(StoredNameBytes(src.path, f));
                if (same == members.end()) {
                    if (Switch != swRefresh)
                        toAdd.push_back(src);
                    continue;
                }
                struct stat fst {};
                const bool statOk = ::stat(src.path.c_str(), &fst) == 0;
                const std::uint32_t dosTime = statOk ? FileDateFor(FileTimeToDosTime(fst.st_mtime)) : 0;
                const std::uint64_t size = statOk && !src.folder ? static_cast<std::uint64_t>(fst.st_size) : 0;
                const std::uint32_t attr = FileAttributesOf(src.path) | (src.folder ? 0x10u : 0u);
                const bool unchanged = statOk && same->DosTime == dosTime && same->Size == size && same->ExternalAttr == attr;
                if (unchanged && Switch == swRefresh)
                    continue;
                bool replace = false;
                if (!unchanged) {
                    if (Switch == swRefresh) {
                        replace = true;
                    } else if (!OnReplaceFile) {
                        DoError(src.path, kMsgEventMissing, "OnReplaceFile");
                        continue;
                    } else {
                        OnReplaceFile(NameToUtf8(same->Name, same->Flags, TranslateOemChar), src.path, replace);
                    }
                }
                if (replace) {
                    same->Replaced = true;
                    ++dropped;
                    if (OnDeleteFile)
                        OnDeleteFile(NameToUtf8(same->Name, same->Flags, TranslateOemChar), dropped, static_cast<int>(members.size()));
                    toAdd.push_back(src);
                    continue;
                }
                if (!OnRenameDupeFile)
                    continue; // the member stays, the file is skipped
                const std::string oldName = NameToUtf8(same->Name, same->Flags, TranslateOemChar);
                std::string newName = oldName;
                bool rename = true;
                std::string newBytes;
                std::uint16_t newFlags = 0;
                for (;;) {
                    OnRenameDupeFile(oldName, newName, rename);
                    if (!rename || newName.empty() || newName == oldName)
                        break;
                    newFlags = static_cast<std::uint16_t>(same->Flags & ~0x0800);
                    newBytes = StoredNameBytes(BackslashToSlash(newName), newFlags);
                    if (findMember(newBytes) == members.end() && Upper(newBytes) != Upper(bytes))
                        break;
                    if (GetCancel())
                        break;
                }
                if (!rename || newName.empty() || newName == oldName || GetCancel())
                    continue;
                same->Name = newBytes;
                same->Flags = newFlags;
                toAdd.push_back(src);
            }
            if (exists && !members.empty() && !CopyExistingMembers(*temp, members))
                return 0;
            for (const Source &src : toAdd) {
                if (GetCancel())
                    break;
                bool extract = true;
                if (OnBegin)
                    OnBegin(src.path, count + 1, extract);
                if (!extract)
                    continue;
                Member m;
                const std::int64_t before = temp->GetPosition();
                const bool ok = src.folder ? AddFolder(*temp, src.path, src.stored, m)
                                           : CompressFile(*temp, src.path, src.stored, m);
                if (ok) {
                    m.SourcePath = src.path;
                    members.push_back(m);
                    ++count;
                    if (OnEnd)
                        OnEnd(src.path, true);
                } else {
                    temp->SetPosition(before); // the failed member is dropped
                    temp->SetSize(before);
                    if (GetCancel())
                        break;
                }
            }
        }
        if (GetCancel() || (count == 0 && dropped == 0))
            return 0; // the temporary archive goes, the old archive stays
        if (spanned) {
            // The volumes on the disks are the archive; the temporary archive goes afterwards.
            TDiskSpanObj span(*this, *temp, members);
            if (!span.WriteSpanned()) {
                FilesDone = 0;
                members.clear();
                return 0;
            }
            committed = true;
            result = Switch == swDelete ? dropped : count;
            FilesDone = result;
        } else {
            if (!WriteCentralDirectory(*temp, members))
                return 0;
            if (temp->GetSize() == 0)
                WriteString(*temp, std::string("PK\x05\x06", 4) + std::string(18, '\0')); // every member deleted
            const int commit = tempFile ? tempFile->Commit() : tempMem->Commit();
            if (commit != 0) {
                DoError(archive, commit);
                return 0;
            }
            committed = true;
            result = Switch == swDelete ? dropped : count;
            FilesDone = result;
        }
    } catch (const EArcError &e) {
        DoError(ArchiveFile(), e.MessageId != 0 ? e.MessageId : kMsgWriteError, e.what());
        result = 0;
        FilesDone = 0;
    }
    return result;
}

} // namespace archive
