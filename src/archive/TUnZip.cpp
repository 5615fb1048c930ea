#include "archive/TUnZip.h"

#include "archive/ArcCrc.h"
#include "archive/ArcDecoderContext.h"
#include "archive/ArcDosTime.h"
#include "archive/ArcExplode.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcInflate.h"
#include "archive/ArcMessages.h"
#include "archive/ArcUnreduce.h"
#include "archive/ArcUnshrink.h"
#include "archive/EArcError.h"
#include "archive/TDecompressStream.h"
#include "archive/TFileStream32.h"
#include "archive/ArcSelect.h"
#include "archive/TInternalMask.h"
#include "archive/TTempFileStream.h"
#include "archive/TZip.h"
#include "platform/CodePage.h"
#include "platform/Trash.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace archive {

std::string NameToUtf8(const std::string &stored, std::uint16_t flags, bool translate)
{
    if (flags & 0x0800)
        return stored;
    const std::string ansi = translate ? platform::CodePage::Cp852ToCp1250(stored) : stored;
    return platform::CodePage::Cp1250ToUnicode(ansi).toStdString();
}

namespace {

std::string FolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

TUnZip::TUnZip() { UseStoredDirs = true; }

bool TUnZip::DeleteFileTo(const std::string &fileName, bool toRecycleBin)
{
    if (!toRecycleBin)
        return ::unlink(fileName.c_str()) == 0;
    return FileExistsFF(fileName) && platform::MoveToTrash(fileName);
}

bool TUnZip::HandlerName(const std::string &name, std::string &out, int &error)
{
    // A handler's relative name keeps its folders, inside the extraction folder.
    const bool stored = UseStoredDirs;
    UseStoredDirs = true;
    const bool ok = BuildOutputName(name, out, error);
    UseStoredDirs = stored;
    return ok;
}

bool TUnZip::BeginMember(const std::string &memberName, std::string &out)
{
    bool extract = true;
    if (OnBegin) {
        if (OnRenameFile) {
            std::string renamed;
            OnRenameFile(out, renamed);
            if (!renamed.empty()) {
                // A relative name stays inside the extraction folder like a stored one.
                if (renamed[0] != '/') {
                    int error = 0;
                    std::string inside;
                    if (!HandlerName(renamed, inside, error)) {
                        DoError(memberName, error);
                        return false;
                    }
                    renamed = inside;
                }
                out = renamed;
                ForceDirs(FolderOf(out));
            }
        }
        OnBegin(out, FilesDone + 1, extract);
    }
    if (GetCancel() || !extract)
        return false;
    if (!ConfirmOverwrites) // no question: an existing target is replaced, or kept with omSkip
        return OverwriteMode == omOverwrite || !FileExistsFF(out);
    TOverwriteMode mode = omOverwrite;
    if (FileExistsFF(out)) {
        if (!OnFileExists) {
            DoError(memberName, kMsgEventMissing, "OnFileExists");
            return false;
        }
        for (int rounds = 0; rounds < 1000; ++rounds) {
            std::string newName;
            OnFileExists(out, newName, mode);
            if (GetCancel() || mode == omSkip)
                return false;
            if (newName.empty() || newName == out) {
                if (mode == omOverwrite)
                    break;
                continue;
            }
            if (newName[0] != '/') {
                int error = 0;
                std::string inside;
                if (!HandlerName(newName, inside, error)) {
                    DoError(newName, error);
                    return false;
                }
                newName = inside;
            }
            ForceDirs(FolderOf(newName));
            out = newName;
            if (!FileExistsFF(out))
                break;
        }
    }
    struct stat st {};
    if (::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        DoError(memberName, kMsgWriteError);
        return false;
    }
    return !out.empty();
}

int TUnZip::Extract()
{
    SetCancel(false);
    FilesDone = 0;
    if (ArchiveFile().empty()) {
        DoError(ArchiveFile(), kMsgFileNotFound);
        return 0;
    }
    if (!IsZipLike(ArcType())) {
        DoError(ArchiveFile(), kMsgUnsupportedType);
        return 0;
    }
    TFileStream32 archive(ArchiveFile(), TFileStream32::fmOpenRead);
    if (archive.Handle() < 0) {
        DoError(ArchiveFile(), kMsgOpenError);
        return 0;
    }
    TArcComponent detected;
    std::vector<TZip::Member> members;
    if (!ReadZipCentralDirectory(archive, detected, members)) {
        DoError(ArchiveFile(), kMsgDamagedArchive);
        return 0;
    }
    if (ExtractDir().empty())
        SetExtractDir("");
    if (OnActivate)
        OnActivate();
    std::vector<std::string> spec = FileSpec.empty() ? std::vector<std::string>{"*"} : FileSpec;
    int count = 0;
    for (const TZip::Member &m : members) {
        if (GetCancel())
            break;
        const std::string name = NameToUtf8(m.Name, m.Flags, TranslateOemChar);
        FileName = name;
        const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        const std::string plain = folder ? name.substr(0, name.size() - 1) : name;
        if (FileSpec.empty() ? !IsMemberSelected(plain, {"*"}, ExcludeSpec) : !IsPathSelected(plain, spec, ExcludeSpec, RecurseDirs))
            continue;
        std::string out;
        int error = 0;
        if (!BuildOutputName(name, out, error)) {
            if (!(folder && !UseStoredDirs))
                DoError(name, error);
            continue;
        }
        if (folder) {
            if (UseStoredDirs && CreateStoredDirs)
                ForceDirs(out);
            continue;
        }
        if (m.Method != 0 && m.Method != 1 && !(m.Method >= 2 && m.Method <= 6) && m.Method != 8 && m.Method != 9) {
            DoError(name, kMsgUnsupportedMethod);
            continue;
        }
        // The member's data: after its local header.
        const std::string lh = ReadAt(archive, static_cast<std::int64_t>(m.Offset), 30);
        if (lh.size() != 30 || Le32(reinterpret_cast<const std::uint8_t *>(lh.data())) != kSigLocal) {
            DoError(name, kMsgBadLocalOffset);
            continue;
        }
        const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
        std::int64_t dataAt = static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26) + Le16(h + 28);
        std::uint64_t csize = m.CompressedSize;
        ZipCryptKeys keys;
        const bool encrypted = (m.Flags & 1) != 0;
        if (encrypted) {
            std::string head = ReadAt(archive, dataAt, 12);
            if (head.size() != 12) {
                DoError(name, kMsgDamagedArchive);
                continue;
            }
            auto check = [&](const std::string &pw) {
                std::uint8_t buf[24];
                std::memcpy(buf + 12, head.data(), 12);
                return ZipCryptCheckHeader(keys, buf, m.Flags, m.Crc, pw, m.DosTime);
            };
            bool ok = !Password.empty() && check(Password);
            for (std::size_t i = 0; !ok && i < Passwords.size(); ++i)
                ok = check(Passwords[i]);
            if (!ok) {
                if (!OnGetPassword) {
                    DoError(name, kMsgEventMissing, "OnGetPassword");
                    continue;
                }
                for (int attempt = 0; !ok && attempt < PasswordAttempts && !GetCancel(); ++attempt) {
                    std::string pw;
                    bool again = true;
                    OnGetPassword(name, pw, again);
                    if (!again) {
                        DoError(name, kMsgInvalidPassword);
                        break;
                    }
                    ok = check(pw);
                    if (ok)
                        Passwords.push_back(pw);
                    else
                        DoError(name, kMsgInvalidPassword);
                }
                if (!ok)
                    continue;
            }
            dataAt += 12;
            csize = csize >= 12 ? csize - 12 : 0;
        }
        if (!BeginMember(name, out))
            continue;
        ForceDirs(FolderOf(out));
        std::string tempName;
        THandleStream32 temp(MakeArcTempFile(FolderOf(out), tempName));
        if (temp.Handle() < 0) {
            DoError(out, kMsgCreateError);
            continue;
        }
        std::uint64_t written = 0;
        std::uint32_t crc = 0xFFFFFFFFu;
        bool writeFailed = false, tooMuch = false;
        auto write = [&](const std::uint8_t *buf, std::size_t n) {
            if (written + n > m.Size) {
                tooMuch = true;
                n = static_cast<std::size_t>(m.Size - written);
            }
            crc = ArcUpdateCRC32(crc, buf, n);
            if (n > 0 && temp.Write(buf, static_cast<std::int32_t>(n)) != static_cast<std::int32_t>(n)) {
                writeFailed = true;
                return false;
            }
            written += n;
            return !tooMuch;
        };
        bool decoded = false;
        archive.SetPosition(dataAt);
        if (m.Method == 8) {
            TMemberStreamRec rec;
            rec.Encrypted = encrypted;
            rec.Keys = encrypted ? &keys : nullptr;
            rec.Cancel = CancelFlag();
            TDecompressStream inflater(archive, -15, rec);
            std::vector<std::uint8_t> buf(65536);
            std::int32_t n;
            while ((n = inflater.Read(buf.data(), static_cast<std::int32_t>(buf.size()))) > 0)
                if (!write(buf.data(), static_cast<std::size_t>(n)))
                    break;
            decoded = n == 0 && inflater.AtEnd() && !tooMuch && !writeFailed;
            if (n < 0 && !tooMuch)
                decoded = false;
        } else if (m.Method == 0) {
            std::vector<std::uint8_t> buf(32768);
            std::uint64_t left = csize;
            decoded = true;
            while (left > 0 && decoded) {
                const auto want = static_cast<std::int32_t>(left < buf.size() ? left : buf.size());
                const std::int32_t n = archive.Read(buf.data(), want);
                if (n <= 0) {
                    decoded = false;
                    break;
                }
                if (encrypted)
                    ZipCryptDecodeBuffer(keys, buf.data(), static_cast<std::size_t>(n));
                decoded = write(buf.data(), static_cast<std::size_t>(n));
                left -= static_cast<std::uint64_t>(n);
            }
        } else {
            ArcDecoderContext ctx;
            ctx.CompressedSize = csize;
            ctx.UncompressedSize = m.Size;
            ctx.Flags = m.Flags;
            ctx.Cancel = CancelFlag();
            ctx.Keys = encrypted ? &keys : nullptr;
            ctx.Read = [&](std::uint8_t *b, std::int32_t n) { return archive.Read(b, n); };
            ctx.Write = write;
            if (m.Method == 1)
                decoded = ArcUnshrink(ctx);
            else if (m.Method <= 5)
                decoded = ArcUnreduce(ctx, m.Method - 1);
            else if (m.Method == 6)
                decoded = ArcExplode(ctx);
            else
                decoded = ArcInflate(ctx, true);
        }
        const bool flushed = temp.Flush();
        temp.Close();
        int failure = 0;
        if (writeFailed || !flushed)
            failure = temp.LastSystemError() == ENOSPC ? kMsgDiskFull : kMsgWriteError;
        else if (GetCancel())
            failure = kMsgUserCanceled;
        else if (tooMuch || (decoded && written != m.Size))
            failure = kMsgSizeMismatch;
        else if (!decoded)
            failure = written != m.Size ? kMsgSizeMismatch : kMsgCrcError;
        else if ((crc ^ 0xFFFFFFFFu) != m.Crc && crc != m.Crc)
            failure = kMsgCrcError;
        if (failure == 0 && ::rename(tempName.c_str(), out.c_str()) != 0)
            failure = kMsgWriteError;
        if (failure != 0) {
            ::unlink(tempName.c_str());
            if (failure == kMsgDiskFull) {
                FilesDone = count;
                RaiseError(out, failure);
            }
            DoError(name, failure);
            if (OnEnd)
                OnEnd(name, false);
            continue;
        }
        const std::time_t t = DosTimeToUnixTime(m.DosTime);
        struct timespec times[2] = {{t, 0}, {t, 0}};
        ::utimensat(AT_FDCWD, out.c_str(), times, 0);
        if (RestoreFileAttr) {
            struct stat st {};
            if (::stat(out.c_str(), &st) == 0) {
                mode_t mode = st.st_mode & 07777;
                mode = (m.ExternalAttr & 0x01) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
                ::chmod(out.c_str(), mode);
            }
        }
        if (OnEnd)
            OnEnd(name, true);
        ++count;
    }
    FilesDone = count;
    if (OnDeactivate)
        OnDeactivate();
    return count;
}

} // namespace archive
