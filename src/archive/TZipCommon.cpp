/*
 * Shared machinery of the archive components: error reporting under cancel, the temporary and
 * output folders, exclude masks and stored-name rules, writing decoded data with its CRC,
 * per-format decryption, ZIP64 extra parsing, method names and volume naming. Data flows from
 * ReadFromArchive (read, decrypt, OnRead) into WriteToOutput (optional text conversion, output
 * mode, CRC). CopyStored loops the two, and DoProgress reports the MemberLeft and ArchiveLeft
 * counters. Once cancel_ is set, DoError reports every code as user-canceled and RaiseError stops
 * throwing, so callers must also watch the flag.
 */
#include "archive/TZipCommon.h"

#include "archive/ArcCrc.h"
#include "archive/ArcDosTime.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"
#include "archive/TFileStream32.h"
#include "archive/TInternalMask.h"
#include "archive/TTempFileStream.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace archive {

namespace fs = std::filesystem;

namespace {

// Splits on both separators and keeps empty segments: "a//b/" gives "a", "", "b", "", and a
// leading slash gives an empty first segment. BuildOutputName relies on those empty segments to
// spot UNC prefixes and folder entries.
std::vector<std::string> Segments(const std::string &name)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// "/x/y.zip" gives "/x/"; a name without a slash gives an empty string.
std::string FolderPrefix(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

TZipCommon::TZipCommon()
{
    // Routes DiskManager errors into DoError with the message text as the file name, until
    // Compress replaces the handler.
    DiskManager.OnError = [this](int id, const std::string &text) { DoError(text, id); };
}

// Setting the flag reports kMsgUserCanceled for FileName at once; clearing it reports nothing.
void TZipCommon::SetCancel(bool value)
{
    cancel_ = value;
    if (value)
        DoError(FileName, kMsgUserCanceled);
}

void TZipCommon::DoError(const std::string &fileName, int code, const std::string &extended, const std::string &volumeId)
{
    // The timer is paused around the handler, so time spent in OnError is not counted as elapsed
    // work.
    Timer.Pause();
    if (cancel_)
        code = kMsgUserCanceled;
    if (OnError)
        OnError(fileName, extended, volumeId, code);
    Timer.Resume();
}

void TZipCommon::RaiseError(const std::string &fileName, int code, const std::string &extended, const std::string &volumeId)
{
    DoError(fileName, code, extended, volumeId);
    // Throws only when no cancel is pending. Under cancel the error is reported and the call
    // returns normally, so code after RaiseError still runs.
    if (!cancel_)
        throw EArcError(code, ArcMessages::Text(code));
}

const std::string &TZipCommon::TempDir() const
{
    // tempDir_ is a mutable cache. It falls back to GetTempDir when it is unset or the folder has
    // gone.
    if (tempDir_.empty() || !DirExists(tempDir_))
        tempDir_ = GetTempDir();
    return tempDir_;
}

void TZipCommon::SetTempDir(const std::string &dir)
{
    if (dir.empty()) {
        tempDir_ = GetTempDir();
        return;
    }
    const std::string d = IncludeTrailingBackslash(dir);
    if (!DirExists(d)) {
        // A missing folder is created only when the user agrees and the creation succeeds.
        // Otherwise tempDir_ is cleared, and TempDir falls back to the system folder on its next
        // call.
        if (Ui.YesNo("VIT-Manager", ArcMessages::Text(kMsgCreateDir) + "\n\n" + d) && ForceDirs(d))
            tempDir_ = d;
        else
            tempDir_.clear();
        return;
    }
    tempDir_ = d;
}

std::string TZipCommon::MakeTempFileName()
{
    const std::string dir = TempDir();
    ForceDirs(dir);
    std::string name;
    // The descriptor from MakeArcTempFile is closed here, but the file is not removed. An empty
    // string means it could not be made.
    const int fd = MakeArcTempFile(dir, name);
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

std::uint32_t TZipCommon::FileDateFor(std::uint32_t dosDate) const
{
    // daSysDate stamps the current time in DOS format, daMaxFileDate uses MaxFileDate, and every
    // other setting keeps the file's own date.
    switch (DateAttribute) {
    case daSysDate:
        return FileTimeToDosTime(std::time(nullptr));
    case daMaxFileDate:
        return MaxFileDate;
    default:
        return dosDate;
    }
}

bool TZipCommon::IsExcluded(const std::string &fileName, const std::string &baseDir) const
{
    const std::string base = IncludeTrailingBackslash(baseDir);
    const auto slash = fileName.rfind('/');
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::string relative =
        !base.empty() && fileName.compare(0, base.size(), base) == 0 ? fileName.substr(base.size()) : fileName;
    for (const std::string &mask : ExcludeSpec) {
        const std::string m = BackslashToSlash(mask);
        const bool path = RecurseDirs && m.find('/') != std::string::npos;
        if (TInternalMask(m).Matches(path ? relative : name))
            return true;
    }
    return false;
}

std::int64_t TZipCommon::WriteToOutput(const void *buffer, std::size_t len, int crcWidth)
{
    const auto *p = static_cast<const std::uint8_t *>(buffer);
    std::string converted;
    const TArcType t = ArcType();
    // For the gzip types, text conversion puts a CR before each LF that lacks one: "a\nb\r\n"
    // becomes "a\r\nb\r\n". lastOutputByte_ carries the last byte across calls, so a CR ending one
    // buffer and an LF starting the next are not doubled.
    if (TextConversion && (t == atGZip || t == atTarGZip || t == atMsGZ)) {
        converted.reserve(len + len / 8);
        for (std::size_t i = 0; i < len; ++i) {
            if (p[i] == '\n' && (i == 0 ? lastOutputByte_ != '\r' : p[i - 1] != '\r'))
                converted.push_back('\r');
            converted.push_back(static_cast<char>(p[i]));
        }
        if (len > 0)
            lastOutputByte_ = p[len - 1];
        p = reinterpret_cast<const std::uint8_t *>(converted.data());
        len = converted.size();
    }
    std::size_t written = len;
    switch (OutputMode) {
    // omMemory appends and omTest discards, but both still update the CRC below.
    case omMemory:
        MemoryOutput.append(reinterpret_cast<const char *>(p), len);
        break;
    case omTest:
        break;
    default:
        if (Output && len > 0) {
            const std::int32_t n = Output->Write(p, static_cast<std::int32_t>(len));
            written = n < 0 ? 0 : static_cast<std::size_t>(n);
            // On a short write, running out of room zeroes FilesDone and raises. Any other failure
            // takes back one counted file and reports. In both cases the CRC is left as it was and
            // the bytes actually written are returned.
            if (written < len) {
                const int failure = WriteFailureMessage(Output->LastSystemError());
                if (IsOutOfRoomMessage(failure)) {
                    FilesDone = 0;
                    RaiseError(FileName, failure);
                } else {
                    if (FilesDone > 0)
                        --FilesDone;
                    DoError(FileName, kMsgWriteError);
                }
                return static_cast<std::int64_t>(written);
            }
        }
    }
    // The CRC covers the bytes after conversion, and a return value equal to the converted length
    // signals success; it can exceed the length passed in.
    if (crcWidth == 16)
        OutputCrc = ArcUpdateCRC16(static_cast<std::uint16_t>(OutputCrc), p, len);
    else
        OutputCrc = ArcUpdateCRC32(OutputCrc, p, len);
    return static_cast<std::int64_t>(len);
}

void TZipCommon::DecryptBuffer(void *buffer, std::size_t len)
{
    const TArcType t = ArcType();
    auto *p = static_cast<std::uint8_t *>(buffer);
    // ARJ data is XORed with the password. decryptPos_ carries the key position across calls, and
    // an empty password leaves the data unchanged. ZIP-like and BH types use ZipCryptDecodeBuffer
    // with Keys; other types are left as they are.
    if (t == atArj || t == atArjExe) {
        if (Password.empty())
            return;
        for (std::size_t i = 0; i < len; ++i)
            p[i] ^= static_cast<std::uint8_t>(Password[(decryptPos_++) % Password.size()]);
    } else if (IsZipLike(t) || t == atZipDS || t == atZipMV || t == atBh || t == atBhExe) {
        ZipCryptDecodeBuffer(Keys, p, len);
    }
}

std::int64_t TZipCommon::WriteEncrypted(const void *buffer, std::size_t len, bool encrypted, int crcWidth)
{
    const TArcType t = ArcType();
    if (!encrypted || !(IsZipLike(t) || t == atZipDS || t == atZipMV || t == atBh || t == atBhExe))
        return WriteToOutput(buffer, len, crcWidth);
    // Encrypts a copy, so the caller's buffer stays plain. The CRC computed in WriteToOutput is
    // then over the encrypted bytes.
    std::string copy(static_cast<const char *>(buffer), len);
    ZipCryptEncodeBuffer(Keys, copy.data(), copy.size());
    return WriteToOutput(copy.data(), copy.size(), crcWidth);
}

std::int64_t TZipCommon::WriteDecryptedBuffer(void *buffer, std::size_t len, int crcWidth)
{
    // Decrypts in place, so the caller's buffer holds plain data afterwards.
    DecryptBuffer(buffer, len);
    return WriteToOutput(buffer, len, crcWidth);
}

std::int32_t TZipCommon::ReadFromArchive(TStream32 &stream, void *buffer, std::int32_t len, bool decrypt)
{
    const std::int32_t n = stream.Read(buffer, len);
    // Decryption comes first, so OnRead sees decrypted bytes.
    if (n > 0 && decrypt)
        DecryptBuffer(buffer, static_cast<std::size_t>(n));
    if (n > 0 && OnRead)
        OnRead(buffer, static_cast<std::size_t>(n));
    return n;
}

// Copies in 32 KiB chunks: 70000 bytes go as 32768, 32768 and 4464. Returns the count left, 0 when
// all was copied. A cancel, an empty or failed read, or a short write stops early with the rest
// still counted.
std::int64_t TZipCommon::CopyStored(TStream32 &archive, std::int64_t count, bool decrypt, int crcWidth)
{
    std::vector<std::uint8_t> buf(32768);
    while (count > 0 && !cancel_) {
        const auto want = static_cast<std::int32_t>(count < 32768 ? count : 32768);
        const std::int32_t n = ReadFromArchive(archive, buf.data(), want, decrypt);
        if (n <= 0)
            break;
        if (WriteToOutput(buf.data(), static_cast<std::size_t>(n), crcWidth) < n)
            break;
        count -= n;
        MemberLeft -= n;
        ArchiveLeft -= n;
        DoProgress();
    }
    return count;
}

void TZipCommon::DoProgress()
{
    Ui.ProcessMessages();
    if (OnProgress)
        OnProgress(PercentDone(MemberLeft, MemberTotal), PercentDone(ArchiveLeft, ArchiveTotal));
}

bool TZipCommon::ReadExtraFields(const std::uint8_t *data, std::size_t len, int kind, ExtraSizes &sizes) const
{
    std::size_t at = 0;
    // Walks id and size blocks. A block overrunning len makes the whole list fail, and fewer than
    // 4 trailing bytes are ignored.
    while (at + 4 <= len) {
        const std::uint16_t id = Le16(data + at);
        const std::uint16_t size = Le16(data + at + 2);
        at += 4;
        if (at + size > len)
            return false;
        const std::uint8_t *block = data + at;
        // ZIP64 values are present only for fields equal to 0xFFFFFFFF, in the order uncompressed,
        // compressed, then local offset in central headers. If only the compressed size is
        // 0xFFFFFFFF, the block's first 8 bytes go to it.
        if (id == 0x0001) {
            std::size_t k = 0;
            auto take = [&](std::uint64_t &field) {
                if (field != 0xFFFFFFFFu)
                    return true;
                if (k + 8 > size)
                    return false;
                field = Le64(block + k);
                k += 8;
                return true;
            };
            if (!take(sizes.Uncompressed) || !take(sizes.Compressed))
                return false;
            if (kind == hkCentral && !take(sizes.LocalOffset))
                return false;
        } else if (id == 100) {
            // Tag 100 keeps its first 6 bytes from a central header and 4 from a local one; a
            // shorter block fails.
            const std::size_t own = kind == hkCentral ? 6 : 4;
            if (size < own)
                return false;
            sizes.Tag100.assign(reinterpret_cast<const char *>(block), own);
        }
        at += size;
    }
    return true;
}

void TZipCommon::CopyArchive(const std::string &dest, bool move, const std::string &source)
{
    // A move first tries a plain rename. Only when that fails is the file copied through
    // ReplaceFileFromStream and the source unlinked afterwards.
    if (move && ::rename(source.c_str(), dest.c_str()) == 0)
        return;
    TFileStream32 in(source, TFileStream32::fmOpenRead);
    if (in.Handle() < 0)
        RaiseError(source, kMsgOpenError);
    in.Pump = Ui.Pump;
    in.Cancel = &cancel_;
    MemberTotal = MemberLeft = in.GetSize();
    // The progress callback keeps MemberLeft in step with the copy, so percentages stay right, and
    // forwards the counts to OnTmpFileProgress.
    const int result = ReplaceFileFromStream(in, dest, 100000, [this](std::int64_t done, std::int64_t total) {
        MemberLeft = total - done;
        if (OnTmpFileProgress)
            OnTmpFileProgress(done, total);
    });
    if (result != 0)
        RaiseError(dest, result);
    if (move)
        ::unlink(source.c_str());
}

void TZipCommon::SetExtractDir(const std::string &dir)
{
    // Clearing rootAt_ makes OutputRoot resolve the folder again on its next call.
    rootAt_.clear();
    if (dir.empty()) {
        // An empty dir falls back to the archive's own folder as an absolute path, or to nothing
        // when no archive is set; OutputRoot then uses the current folder.
        extractDir_ =
            ArchiveFile().empty() ? std::string() : FolderPrefix(fs::absolute(ArchiveFile()).string());
        return;
    }
    // Any other dir is made absolute, normalized and given a trailing separator.
    extractDir_ = IncludeTrailingBackslash(fs::absolute(dir).lexically_normal().string());
}

const std::string &TZipCommon::OutputRoot() const
{
    std::string dir = extractDir_;
    if (dir.empty()) {
        std::error_code ec;
        dir = ArchiveFile().empty() ? fs::current_path(ec).string()
                                    : FolderPrefix(fs::absolute(ArchiveFile()).string());
    }
    // The folder's real path is looked up once per folder, not once per member.
    if (dir != rootOf_ || rootAt_.empty()) {
        std::error_code ec;
        // weakly_canonical resolves links in the part that exists. If it fails, a lexical
        // normalization is used instead.
        fs::path resolved = fs::weakly_canonical(fs::absolute(dir), ec);
        if (ec)
            resolved = fs::absolute(dir).lexically_normal();
        rootOf_ = dir;
        rootAt_ = resolved.string();
    }
    return rootAt_;
}

bool TZipCommon::BuildOutputName(const std::string &storedName, std::string &outputPath, int &error) const
{
    error = 0;
    const fs::path root(OutputRoot());

    std::vector<std::string> parts = Segments(storedName);
    std::size_t first = 0;
    // A UNC prefix skips its first four segments: "//srv/sh/a/b.txt" keeps "a" and "b.txt".
    if (storedName.size() >= 2 && (storedName.compare(0, 2, "\\\\") == 0 || storedName.compare(0, 2, "//") == 0)) {
        first = std::min<std::size_t>(parts.size(), 4); // "", "", server, share
    } else if (!parts.empty() && parts[0].size() >= 2 && parts[0][1] == ':') {
        // "C:/x" keeps "/x", so the empty first segment is dropped below.
        parts[0] = parts[0].substr(2); // a drive letter exists only as text
    }
    if (!UseStoredDirs) {
        // Only the name itself counts.
        const std::string last = parts.empty() ? std::string() : parts.back();
        parts.assign(1, last);
        first = 0;
    }
    std::vector<std::string> kept;
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::string &s = parts[i];
        if (s.empty() || s == ".")
            continue;
        // Any ".." segment refuses the whole name, before anything else is checked.
        if (s == "..") {
            error = kMsgUnsafeName;
            return false;
        }
        kept.push_back(s);
    }
    const std::string last = parts.empty() ? std::string() : parts.back();
    if (kept.empty() || last.empty() || last == "." || last == "..") {
        // A folder entry ("dir/") keeps its folder path; anything else with no name is refused.
        if (!(UseStoredDirs && !kept.empty() && last.empty())) {
            error = kMsgUnsafeName;
            return false;
        }
    }
    fs::path out = root;
    if (UseStoredDirs) {
        for (const std::string &s : kept)
            out /= s;
    } else {
        out /= kept.back();
    }
    out = out.lexically_normal();
    const std::string r = root.string(), o = out.string();
    // The normalized result must lie strictly below the root. The separator test rejects root
    // "/out" with result "/outer/x", and the result may not be the root itself.
    if (o.size() <= r.size() || o.compare(0, r.size(), r) != 0 || (r.back() != '/' && o[r.size()] != '/')) {
        error = kMsgUnsafeName;
        return false;
    }
    // Folder entries get their trailing slash back, so callers can tell them from files.
    outputPath = o + (UseStoredDirs && !kept.empty() && last.empty() ? "/" : "");
    return true;
}

std::string TZipCommon::ApplyStoredDirNames(const std::string &fileName, const std::string &baseDir) const
{
    const std::string name = BackslashToSlash(fileName);
    const std::string base = IncludeTrailingBackslash(BackslashToSlash(baseDir));
    // Removes every leading slash: "//home/u/x" gives "home/u/x".
    auto stripRoot = [](std::string n) {
        while (!n.empty() && n[0] == '/')
            n.erase(0, 1);
        return n;
    };
    auto relativeTo = [&](const std::string &dir, std::string &out) {
        // The prefix is compared with exact case; a name outside dir is returned unchanged by the
        // cases that use it.
        if (!dir.empty() && name.compare(0, dir.size(), dir) == 0) {
            out = name.substr(dir.size());
            return true;
        }
        return false;
    };
    std::string out;
    switch (StoredDirNames) {
    case sdNone: {
        const auto slash = name.rfind('/');
        return slash == std::string::npos ? name : name.substr(slash + 1);
    }
    case sdAbsolute:
    case sdAbsoluteNoDrv:
        return name;
    case sdAbsoluteNoRoot:
        return stripRoot(name);
    case sdRelative:
        return relativeTo(base, out) ? out : name;
    case sdRelativeStoreStart: {
        // Keeps the base's last folder in front: base "/home/u/docs/" with "/home/u/docs/a/b.txt"
        // gives "docs/a/b.txt".
        if (!relativeTo(base, out))
            return name;
        const std::string b = ExcludeTrailingBackslash(base);
        const auto slash = b.rfind('/');
        const std::string lastFolder = slash == std::string::npos ? b : b.substr(slash + 1);
        return lastFolder.empty() ? out : lastFolder + "/" + out;
    }
    case sdExplorer_Auto:
    case sdExplorer_CustomDefaultDir:
        // Both explorer modes cut DefaultDir, which Compress checks or fills beforehand.
        return relativeTo(IncludeTrailingBackslash(BackslashToSlash(DefaultDir)), out) ? out : name;
    }
    return name;
}

std::string TZipCommon::MethodName(int method, std::uint16_t flags, bool directory) const
{
    const TArcType t = ArcType();
    // Out-of-range methods of any table give "Unsupported".
    auto pick = [&](std::initializer_list<const char *> names) {
        return method >= 0 && method < static_cast<int>(names.size()) ? std::string(names.begin()[method])
                                                                       : std::string("Unsupported");
    };
    if (IsZipLike(t) || t == atZipDS || t == atZipMV || t == atNA) {
        if (directory)
            return "<Dir>";
        if (method >= 0 && method <= 7)
            return pick({"Stored", "Shrunk", "Reduce-1", "Reduce-2", "Reduce-3", "Reduce-4", "Imploded", "Tokened"});
        if (method == 8)
            return DeflateMethodName(flags);
        if (method == 9)
            return Deflate64MethodName(flags);
        if (method == 10)
            return "DCL-implode";
        return "Unsupported";
    }
    switch (t) {
    case atAce:
    case atAceExe:
        return pick({"Fastest", "Fast", "Normal", "Good", "Best"});
    case atArc:
    case atArcExe:
        return pick({"Stored", "Packed", "Squeezed", "Crunched", "Squashed", "Pack10", "Pack11", "Pack12"});
    case atPak:
    case atPakExe:
        return pick({"Stored", "Packed", "Squeezed", "Crunched", "Squashed", "Pack10", "Pack11", "Pack12", "Frozen-7",
                     "RLE", "FixedLen", "Varible", "Crushed", "Distill"});
    case atArj:
    case atArjExe:
        return pick({"Stored", "Most", "2nd Most", "2nd Fast", "Fastest"});
    case atBh:
    case atBhExe:
        return method == 8 ? DeflateMethodName(flags) : pick({"Stored", "Fused1", "Deflate", "Fused3"});
    case atCab:
    case atCabExe: {
        // The low four bits choose the CAB type, and for Lzx bits 8 to 12 are appended: 0x1503
        // gives "Lzx21".
        const int m = method & 0x0F;
        if (m <= 2)
            return m == 0 ? "Stored" : m == 1 ? "MsZIP" : "Quantum";
        return "Lzx" + std::to_string((method >> 8) & 0x1F);
    }
    case atGZip:
        return method == 0 ? "Stored" : method == 8 ? "Deflate" : "Unsupported";
    case atHA:
        return method == 14 ? "<Dir>" : method == 15 ? "Special" : pick({"Cpy", "Asc", "HSC"});
    case atRar:
    case atRarExe:
        // RAR methods are stored with an offset of 0x30: 0x33 gives index 3, "Normal".
        method -= 0x30;
        return pick({"Stored", "Fastest", "Fast", "Normal", "Good", "Best"});
    case atTar:
        return "Tarred";
    case atZoo:
        return pick({"Stored", "Fastest", "Greatest"});
    default:
        return "Unsupported";
    }
}

std::string TZipCommon::GetNextVolumeName(const std::string &name, int number) const
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    const TArcType t = ArcType();
    if (t == atRar || t == atRarExe) {
        const auto part = name.rfind(".part");
        if (part != std::string::npos) {
            const auto dot = name.find('.', part + 5);
            // RAR ".part" names keep their digit width: "a.part001.rar" with 3 gives
            // "a.part003.rar", and "a.part01.rar" gives "a.part03.rar".
            const std::size_t width = (dot == std::string::npos ? name.size() : dot) - (part + 5);
            std::string n = std::to_string(number);
            while (n.size() < width)
                n = "0" + n;
            return name.substr(0, part) + ".part" + n + ".rar";
        }
        char ext[8];
        // Old-style RAR volumes move the letter on each hundred: 5 gives ".r05", 105 gives ".s05".
        std::snprintf(ext, sizeof ext, ".%c%02d", 'r' + number / 100, number % 100);
        return ReplaceExt(name, ext);
    }
    if (t == atAce || t == atAceExe || t == atArj || t == atArjExe || t == atJar || t == atJarExe)
        return ReplaceExt(name, std::string(".") + (VolumeLetter ? VolumeLetter : 'a') + digits);
    return ReplaceExt(name, std::string(".z") + digits);
}

bool TZipCommon::NextVolume(int number, bool isLast, std::unique_ptr<TFileStream32> &stream)
{
    // Any previous volume is closed before the next one is asked for.
    stream.reset();
    // The last volume carries the archive's own name, and the others are numbered.
    VolumeID = isLast ? ArchiveFile() : GetNextVolumeName(ArchiveFile(), number);
    if (!OnNextVolume) {
        DoError(VolumeID, kMsgEventMissing, "OnNextVolume");
        cancel_ = true;
        return false;
    }
    std::string name = VolumeID;
    // The handler is asked again while no file of that name exists. It is told whether the file
    // exists and may cancel at any round, and 1000 rounds without a file count as a cancel.
    for (int round = 0; round < 1000; ++round) {
        bool cancel = false;
        OnNextVolume(name, std::to_string(number), FileExistsFF(name), cancel);
        if (cancel || cancel_) {
            DoError(name, kMsgUserCanceled);
            cancel_ = true;
            return false;
        }
        if (FileExistsFF(name)) {
            stream = std::make_unique<TFileStream32>(name, TFileStream32::fmOpenRead);
            if (stream->Handle() < 0) {
                stream.reset();
                DoError(name, kMsgOpenError);
                return false;
            }
            return true;
        }
    }
    DoError(name, kMsgUserCanceled);
    cancel_ = true;
    return false;
}

} // namespace archive
