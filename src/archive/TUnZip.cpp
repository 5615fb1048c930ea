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
#include <cstdio>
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

std::string FolderOrDot(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Reads count bytes (fewer only at the end of the data). The buffer grows with what was
// read, so a size from a damaged header never allocates more than the data holds.
std::string ReadSome(TStream32 &src, std::size_t count)
{
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < count) {
        const std::size_t want = count - bytes.size() < sizeof chunk ? count - bytes.size() : sizeof chunk;
        const std::int32_t n = src.Read(chunk, static_cast<std::int32_t>(want));
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The volumes of a split (atZipMV) or spanned (atZipDS) archive read as one stream: a read
// that reaches the end of a volume goes on with the next one, asked for through the owner's
// events. Positions are within the current volume. Limit (when not negative) caps what may
// still be read, so that decoding a member never asks for a disk beyond its data.
class TVolumeStream : public TStream32 {
public:
    TVolumeStream(TUnZip &owner, bool removable, int lastDisk, TFileStream32 *lastVolume)
        : owner_(owner), removable_(removable), last_(lastDisk), lastVolume_(lastVolume)
    {
    }

    int LastDisk() const { return last_; }

    bool OpenDisk(int disk)
    {
        if (disk == current_ && volume_ != nullptr)
            return true;
        if (disk < 0 || disk > last_)
            return false;
        volume_ = nullptr;
        own_.reset();
        bool ok;
        if (disk == last_ && lastVolume_ != nullptr) {
            ok = true;
        } else if (removable_) {
            lastVolume_ = nullptr; // another disk goes in: the last one's file is gone from the drive
            ok = disk == 0 ? owner_.DiskSpann.GetFirstDisk(own_)
                 : disk == last_ ? owner_.DiskSpann.GetLastDisk(own_)
                                 : owner_.DiskSpann.GetNextDisk(disk, own_);
        } else {
            ok = owner_.NextVolume(disk + 1, disk == last_, own_);
        }
        if (!ok)
            return false;
        volume_ = own_ ? own_.get() : lastVolume_;
        current_ = disk;
        volume_->SetPosition(0);
        return true;
    }

    std::int32_t Read(void *buffer, std::int32_t count) override
    {
        if (Limit >= 0 && count > Limit)
            count = static_cast<std::int32_t>(Limit);
        std::int32_t done = 0;
        auto *out = static_cast<char *>(buffer);
        while (done < count && volume_ != nullptr && !owner_.GetCancel()) {
            const std::int32_t n = volume_->Read(out + done, count - done);
            if (n > 0) {
                done += n;
                continue;
            }
            if (current_ >= last_ || !OpenDisk(current_ + 1))
                break;
        }
        if (Limit >= 0)
            Limit -= done;
        return done;
    }
    std::int32_t Write(const void *, std::int32_t) override { return -1; }
    std::int64_t Seek(std::int64_t offset, int origin) override
    {
        return volume_ ? volume_->Seek(offset, origin) : -1;
    }

    std::int64_t Limit = -1;

private:
    TUnZip &owner_;
    bool removable_;
    int last_;
    TFileStream32 *lastVolume_;
    std::unique_ptr<TFileStream32> own_;
    TFileStream32 *volume_ = nullptr;
    int current_ = -1;
};

// Puts the finished temporary file temp in place of name (both in the folder fd). An existing
// file is swapped with it in one step and then removed: a plain rename over an existing file
// makes ext4 write the new file out at once, which costs more than the member's decoding.
bool PutInPlace(int fd, const std::string &temp, const std::string &name)
{
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return false; // a folder or a link is never swapped away
#ifdef RENAME_EXCHANGE
    if (::renameat2(fd, temp.c_str(), fd, name.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlinkat(fd, temp.c_str(), 0); // now the old file
        return true;
    }
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    return ::renameat(fd, temp.c_str(), fd, name.c_str()) == 0;
}

} // namespace

bool TUnBase::DeleteFileTo(const std::string &fileName, bool toRecycleBin)
{
    std::string folder, name;
    TTargetFolders::Split(fileName, folder, name);
    TTargetFolders::Result result;
    const int fd = folders_.Open(OutputRoot(), folder, false, result);
    if (fd < 0 || name.empty())
        return false;
    if (!toRecycleBin)
        return ::unlinkat(fd, name.c_str(), 0) == 0;
    return FileExistsFF(fileName) && platform::MoveToTrash(fileName);
}

int TUnBase::OpenTargetFolder(const std::string &path, bool create, const std::string &memberName, int failId)
{
    TTargetFolders::Result result;
    const int fd = folders_.Open(OutputRoot(), FolderOrDot(path), create, result);
    if (fd < 0)
        DoError(memberName, result == TTargetFolders::ThroughLink ? kMsgThroughLink : failId);
    return fd;
}

bool TUnBase::HandlerName(const std::string &name, std::string &out, int &error)
{
    // A handler's relative name keeps its folders, inside the extraction folder.
    const bool stored = UseStoredDirs;
    UseStoredDirs = true;
    const bool ok = BuildOutputName(name, out, error);
    UseStoredDirs = stored;
    return ok;
}

bool TUnBase::BeginMember(const std::string &memberName, std::string &out)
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
                if (OpenTargetFolder(out, true, memberName, kMsgCreateError) < 0)
                    return false;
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
            if (OpenTargetFolder(newName, true, memberName, kMsgCreateError) < 0)
                return false;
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


int TUnBase::ExtractArchive(TFileStream32 &)
{
    DoError(ArchiveFile(), kMsgUnsupportedType);
    return 0;
}

bool TUnBase::OpenArchive(std::unique_ptr<TFileStream32> &stream)
{
    if (ArchiveFile().empty()) {
        DoError(ArchiveFile(), kMsgFileNotFound);
        return false;
    }
    const TArcType type = ArcType();
    if (!IsZipLike(type) && type != atZipDS && type != atZipMV) {
        DoError(ArchiveFile(), kMsgUnsupportedType);
        return false;
    }
    if (type == atZipDS) {
        DiskManager.Ui = Ui;
        DiskManager.OnError = [this](int id, const std::string &text) { DoError(ArchiveFile(), id, text); };
        if (!DiskManager.CheckDrive(ArchiveFile()))
            return false;
    }
    stream = std::make_unique<TFileStream32>(ArchiveFile(), TFileStream32::fmOpenRead);
    if (stream->Handle() < 0) {
        DoError(ArchiveFile(), kMsgOpenError);
        return false;
    }
    ArcFileSize = stream->GetSize();
    return true;
}

void TUnBase::PrepareExtract()
{
    SetCancel(false);
    FilesDone = 0;
    MemberTotal = MemberLeft = ArchiveTotal = ArchiveLeft = 0;
    VolumeNumber = -1;
    VolumeID = ArchiveFile();
}

void TUnBase::MemberProgress(std::uint64_t compressedSize)
{
    const auto size = static_cast<std::int64_t>(compressedSize);
    ArchiveLeft = ArchiveLeft > size ? ArchiveLeft - size : 0;
    MemberTotal = size;
    MemberLeft = 0;
    DoProgress();
}

int TUnBase::Extract()
{
    SetCancel(false);
    std::unique_ptr<TFileStream32> archive;
    if (!OpenArchive(archive))
        return 0;
    return DoExtract(*archive);
}

int TUnBase::DoExtract(TFileStream32 &archive)
{
    PrepareExtract();
    if (ExtractDir().empty())
        SetExtractDir("");
    const std::string entryName = ArchiveFile();
    if (OnActivate)
        OnActivate();
    if (OnElapsedTime)
        Timer.Start();
    ArchiveTotal = ArchiveLeft = ArcFileSize;
    wroteSomething_ = false;
    try {
        ExtractArchive(archive);
    } catch (...) {
        folders_.Reset();
        if (archiveFile_ != entryName) // a disk swap re-read another volume's details
            TArcComponent::SetArchiveFile(entryName);
        throw;
    }
    if (SyncWhenDone && wroteSomething_) {
        TTargetFolders::Result result;
        const int fd = folders_.Open(OutputRoot(), OutputRoot(), false, result);
        if (fd >= 0)
            ::syncfs(fd);
    }
    folders_.Reset();
    if (OnElapsedTime) {
        Timer.Stop();
        OnElapsedTime(Timer.Elapsed());
    }
    if (OnDeactivate)
        OnDeactivate();
    if (archiveFile_ != entryName)
        TArcComponent::SetArchiveFile(entryName);
    return FilesDone;
}

bool TUnBase::GetPassword(const std::string &memberName, const std::function<bool(const std::string &)> &check,
                          bool ask)
{
    if (!Password.empty() && check(Password))
        return true;
    for (const std::string &pw : Passwords)
        if (check(pw))
            return true;
    if (!ask)
        return false;
    if (!OnGetPassword) {
        DoError(memberName, kMsgEventMissing, "OnGetPassword");
        return false;
    }
    for (int attempt = 0; attempt < PasswordAttempts && !GetCancel(); ++attempt) {
        std::string pw;
        bool again = true;
        OnGetPassword(memberName, pw, again);
        if (!again) {
            DoError(memberName, kMsgInvalidPassword);
            return false;
        }
        if (check(pw)) {
            Passwords.push_back(pw);
            return true;
        }
        DoError(memberName, kMsgInvalidPassword);
    }
    return false;
}

bool TUnBase::OpenOutput(Output &out, const std::string &target, const std::string &memberName, std::uint64_t size,
                         std::uint32_t dosTime, std::uint32_t attr)
{
    out = Output{};
    out.Target = target;
    out.MemberName = memberName;
    out.Size = size;
    out.DosTime = dosTime;
    out.Attr = attr;
    std::string folder;
    TTargetFolders::Split(target, folder, out.Name);
    out.Folder = OpenTargetFolder(target, true, memberName, kMsgCreateError);
    if (out.Folder < 0)
        return false;
    if (TTargetFolders::IsLink(out.Folder, out.Name)) {
        DoError(memberName, kMsgThroughLink);
        return false;
    }
    out.Stream = std::make_unique<THandleStream32>(MakeArcTempFileAt(out.Folder, out.TempName));
    if (out.Stream->Handle() < 0) {
        out.Stream.reset();
        DoError(target, kMsgCreateError);
        return false;
    }
    return true;
}

bool TUnBase::WriteOutput(Output &out, const std::uint8_t *buffer, std::size_t count)
{
    if (out.Written + count > out.Size) {
        out.TooMuch = true; // never more than the member declares
        count = static_cast<std::size_t>(out.Size - out.Written);
    }
    out.Crc = ArcUpdateCRC32(out.Crc, buffer, count);
    if (count > 0 && out.Stream->Write(buffer, static_cast<std::int32_t>(count)) != static_cast<std::int32_t>(count)) {
        out.WriteFailed = true;
        out.Failure = WriteFailureMessage(out.Stream->LastSystemError());
        return false;
    }
    out.Written += count;
    return !out.TooMuch;
}

void TUnBase::CloseOutput(Output &out)
{
    if (!out.Stream)
        return;
    // No fsync per member: the rename after a complete member is what keeps a target whole.
    if (!out.Stream->Close()) {
        out.WriteFailed = true;
        if (!IsOutOfRoomMessage(out.Failure))
            out.Failure = WriteFailureMessage(out.Stream->LastSystemError());
    }
    out.Stream.reset();
}

bool TUnBase::EndMember(Output &out, bool decoded, std::uint32_t crc)
{
    int failure = 0;
    if (out.WriteFailed)
        failure = out.Failure;
    else if (GetCancel())
        failure = kMsgUserCanceled;
    else if (out.TooMuch || (decoded && out.Written != out.Size))
        failure = kMsgSizeMismatch;
    else if (!decoded)
        failure = out.Written != out.Size ? kMsgSizeMismatch : kMsgCrcError;
    else if ((out.Crc ^ 0xFFFFFFFFu) != crc && out.Crc != crc)
        failure = kMsgCrcError;
    if (failure == 0 && out.Stream) {
        // Date and attributes go on the open file, so nothing follows a name to set them.
        const int handle = out.Stream->Handle();
        const std::time_t t = DosTimeToUnixTime(out.DosTime);
        const struct timespec times[2] = {{t, 0}, {t, 0}};
        ::futimens(handle, times);
        if (RestoreFileAttr) {
            const mode_t mode = static_cast<mode_t>(NewFileMode());
            ::fchmod(handle, (out.Attr & 0x01) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR));
        }
    }
    CloseOutput(out);
    if (out.WriteFailed && failure == 0)
        failure = out.Failure;
    if (failure == 0 && !PutInPlace(out.Folder, out.TempName, out.Name))
        failure = kMsgWriteError;
    if (failure != 0) {
        if (out.Folder >= 0 && !out.TempName.empty())
            ::unlinkat(out.Folder, out.TempName.c_str(), 0);
        if (IsOutOfRoomMessage(failure))
            RaiseError(out.Target, failure);
        if (failure != kMsgUserCanceled) // a cancel was reported when it happened
            DoError(out.MemberName, failure);
        if (OnEnd)
            OnEnd(out.MemberName, false);
        return false;
    }
    wroteSomething_ = true;
    if (OnEnd)
        OnEnd(out.MemberName, true);
    return true;
}

bool TUnZip::CheckPassword(const std::string &header, const TZipBase::Member &m, const std::string &password,
                           ZipCryptKeys &keys) const
{
    if (header.size() != 12)
        return false;
    std::uint8_t buf[24];
    std::memcpy(buf + 12, header.data(), 12);
    return ZipCryptCheckHeader(keys, buf, m.Flags, m.Crc, password, m.DosTime);
}

bool TUnZip::ExtractMember(TStream32 &src, const TZipBase::Member &m, std::uint64_t csize, ZipCryptKeys *keys,
                           Output &out)
{
    auto write = [&](const std::uint8_t *buf, std::size_t n) { return WriteOutput(out, buf, n); };
    bool decoded = false;
    if (m.Method == 8) {
        TMemberStreamRec rec;
        rec.Encrypted = keys != nullptr;
        rec.Keys = keys;
        rec.Cancel = CancelFlag();
        TDecompressStream inflater(src, -15, rec);
        std::vector<std::uint8_t> buf(65536);
        std::int32_t n;
        while ((n = inflater.Read(buf.data(), static_cast<std::int32_t>(buf.size()))) > 0)
            if (!write(buf.data(), static_cast<std::size_t>(n)))
                break;
        decoded = n == 0 && inflater.AtEnd() && !out.TooMuch && !out.WriteFailed;
    } else if (m.Method == 0) {
        std::vector<std::uint8_t> buf(32768);
        std::uint64_t left = csize;
        decoded = true;
        while (left > 0 && decoded) {
            const auto want = static_cast<std::int32_t>(left < buf.size() ? left : buf.size());
            const std::int32_t n = src.Read(buf.data(), want);
            if (n <= 0) {
                decoded = false;
                break;
            }
            if (keys)
                ZipCryptDecodeBuffer(*keys, buf.data(), static_cast<std::size_t>(n));
            decoded = write(buf.data(), static_cast<std::size_t>(n));
            left -= static_cast<std::uint64_t>(n);
        }
    } else {
        ArcDecoderContext ctx;
        ctx.CompressedSize = csize;
        ctx.UncompressedSize = m.Size;
        ctx.Flags = m.Flags;
        ctx.Cancel = CancelFlag();
        ctx.Keys = keys;
        ctx.Read = [&](std::uint8_t *b, std::int32_t n) { return src.Read(b, n); };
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
    return decoded;
}

int TUnZip::ExtractArchive(TFileStream32 &archive)
{
    const bool spanned = ArcType() == atZipDS || ArcType() == atZipMV;
    std::vector<TZipBase::Member> members;
    std::unique_ptr<TVolumeStream> volumes;
    std::unique_ptr<TFileStream32> lastDisk;
    if (spanned) {
        DiskSpann.Init(*this);
        if (ArcType() == atZipDS) {
            // The last disk first: it holds the central directory.
            if (!DiskSpann.GetLastDisk(lastDisk))
                return 0;
        } else if (!OnNextVolume) {
            DoError(ArchiveFile(), kMsgEventMissing, "OnNextVolume");
            return 0;
        }
        if (End.Signature == kSigEndExt || End.Entries == 0xFFFF || End.CentralSize == 0xFFFFFFFFu) {
            DoError(ArchiveFile(), kMsgDamagedArchive, "ZIP64");
            return 0;
        }
        volumes = std::make_unique<TVolumeStream>(*this, ArcType() == atZipDS, End.ThisDisk,
                                                  lastDisk ? lastDisk.get() : &archive);
        std::string cd;
        if (volumes->OpenDisk(End.CentralDisk)) {
            volumes->SetPosition(static_cast<std::int64_t>(End.CentralOffset));
            cd = ReadSome(*volumes, End.CentralSize);
        }
        if (GetCancel())
            return 0;
        if (cd.size() != End.CentralSize || !ParseZipCentralDirectory(cd, End.Entries, 0, members)) {
            DoError(ArchiveFile(), kMsgDamagedArchive);
            return 0;
        }
    } else {
        TArcComponent detected;
        if (!ReadZipCentralDirectory(archive, detected, members)) {
            DoError(ArchiveFile(), kMsgDamagedArchive);
            return 0;
        }
    }
    TStream32 &src = spanned ? static_cast<TStream32 &>(*volumes) : archive;
    ArchiveTotal = 0;
    for (const TZipBase::Member &m : members)
        ArchiveTotal += static_cast<std::int64_t>(m.CompressedSize);
    ArchiveLeft = ArchiveTotal;
    // Every member taken from the list counts for the progress, extracted or not.
    struct Done {
        TUnBase &owner;
        std::uint64_t size;
        ~Done() { owner.MemberProgress(size); }
    };
    std::vector<std::string> spec = FileSpec.empty() ? std::vector<std::string>{"*"} : FileSpec;
    bool passwordFailed = false;
    for (const TZipBase::Member &m : members) {
        if (GetCancel())
            break;
        const std::string name = NameToUtf8(m.Name, m.Flags, TranslateOemChar);
        FileName = name;
        const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        const std::string plain = folder ? name.substr(0, name.size() - 1) : name;
        const Done progress{*this, m.CompressedSize};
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
                OpenTargetFolder(out, true, name, kMsgCreateError); // out ends with "/"
            continue;
        }
        if (m.Method != 0 && m.Method != 1 && !(m.Method >= 2 && m.Method <= 6) && m.Method != 8 && m.Method != 9) {
            DoError(name, kMsgUnsupportedMethod);
            continue;
        }
        // The member's local header, then its data.
        if (volumes) {
            volumes->Limit = -1;
            if (!volumes->OpenDisk(m.DiskStart)) {
                if (GetCancel())
                    break;
                DoError(name, kMsgBadLocalOffset); // a disk the archive does not have
                continue;
            }
        }
        src.SetPosition(static_cast<std::int64_t>(m.Offset));
        const std::string lh = ReadSome(src, 30);
        if (lh.size() != 30 || Le32(reinterpret_cast<const std::uint8_t *>(lh.data())) != kSigLocal) {
            if (GetCancel())
                break;
            DoError(name, kMsgBadLocalOffset);
            continue;
        }
        const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
        const std::size_t skip = static_cast<std::size_t>(Le16(h + 26)) + Le16(h + 28);
        if (ReadSome(src, skip).size() != skip) {
            if (GetCancel())
                break;
            DoError(name, kMsgDamagedArchive);
            continue;
        }
        std::uint64_t csize = m.CompressedSize;
        ZipCryptKeys keys;
        const bool encrypted = (m.Flags & 1) != 0;
        if (encrypted) {
            const std::string head = ReadSome(src, 12);
            if (head.size() != 12) {
                if (GetCancel())
                    break;
                DoError(name, kMsgDamagedArchive);
                continue;
            }
            auto check = [&](const std::string &pw) { return CheckPassword(head, m, pw, keys); };
            if (!GetPassword(name, check, !passwordFailed)) {
                passwordFailed = true; // later encrypted members: the lists only, no question
                continue;
            }
            csize = csize >= 12 ? csize - 12 : 0;
        }
        if (!BeginMember(name, out))
            continue;
        Output output;
        if (!OpenOutput(output, out, name, m.Size, m.DosTime, m.ExternalAttr))
            continue;
        if (volumes)
            volumes->Limit = static_cast<std::int64_t>(csize);
        const bool decoded = ExtractMember(src, m, csize, encrypted ? &keys : nullptr, output);
        if (EndMember(output, decoded, m.Crc))
            ++FilesDone;
    }
    return FilesDone;
}

} // namespace archive
