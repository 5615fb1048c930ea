#include "archive/TZip.h"

#include "archive/ArcCrc.h"
#include "archive/ArcDosTime.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/ArcStreams.h"
#include "archive/TDecompressStream.h"
#include "archive/TFileStream32.h"
#include "archive/TMemoryStream32.h"
#include "archive/TStoreStream.h"
#include "archive/ZipRecords.h"
#include "platform/CodePage.h"

#include <QString>
#include <algorithm>
#include <sys/stat.h>

// The writer's members one by one: the stored name, a file deflated or stored (and encrypted
// with the archive's password), a folder, and the check of a written member before its source
// goes (swMove with VerifyBeforeDelete).

namespace archive {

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
    const std::string ext = dot == std::string::npos ? std::string() : UpperAscii(path.substr(dot));
    if (level != dtDeflateS && std::find(StoreFilesOfType.begin(), StoreFilesOfType.end(), ext) != StoreFilesOfType.end())
        level = dtDeflateS;
    m.Method = size == 0 || level == dtDeflateS ? 0 : 8;
    // Room for a ZIP64 extra when the data could reach 4 GiB.
    const std::uint64_t worst = m.Size + m.Size / 1000 + 64;
    if (worst >= kZipMax32) {
        m.LocalExtra.assign(20, '\0');
        m.Version = 45;
    }
    WriteBytes(temp, ZipLocalHeader(m));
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
        WriteBytes(temp, cryptHeader);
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
                WriteBytes(temp, cryptHeader);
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
    if (!m.LocalExtra.empty())
        m.LocalExtra = Zip64LocalExtra(m.Size, m.CompressedSize);
    temp.SetPosition(static_cast<std::int64_t>(m.Offset));
    WriteBytes(temp, ZipLocalHeader(m));
    temp.SetPosition(end);
    return true;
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
    WriteBytes(temp, ZipLocalHeader(m));
    return true;
}

int TZipBase::AddSources(TStream32 &temp, const std::vector<Source> &toAdd, std::vector<Member> &members)
{
    int count = 0;
    for (const Source &src : toAdd) {
        if (GetCancel())
            break;
        bool extract = true;
        if (OnBegin)
            OnBegin(src.path, count + 1, extract);
        if (!extract)
            continue;
        Member m;
        const std::int64_t before = temp.GetPosition();
        const bool ok = src.folder ? AddFolder(temp, src.path, src.stored, m)
                                   : CompressFile(temp, src.path, src.stored, m);
        if (ok) {
            m.SourcePath = src.path;
            members.push_back(m);
            ++count;
            if (OnEnd)
                OnEnd(src.path, true);
        } else {
            temp.SetPosition(before); // the failed member is dropped
            temp.SetSize(before);
            if (GetCancel())
                break;
        }
    }
    return count;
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

} // namespace archive
