/*
 * Builds, rewrites and lists ZIP archives for the writer classes declared in TZip.h. Compress runs
 * the checks shared by every writer, then hands over to the virtual CompressArchive, which for ZIP
 * wraps BuildArchive in the activate, timer and deactivate events. BuildArchive and
 * SaveHeaderChanges both read the old archive through CopyExistingMembers with an empty member
 * list, which only reads the central directory. A later call copies the kept members into the
 * temporary stream and rewrites their offsets. WriteCentralDirectory then appends the records for
 * those offsets, and the old file is replaced only by a successful commit or by the spanned
 * volumes.
 */
#include "archive/TZip.h"

#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/ArcStreams.h"
#include "archive/TDiskSpanObj.h"
#include "archive/EArcError.h"
#include "archive/TFileStream32.h"
#include "archive/TTempFileStream.h"
#include "archive/TTempMemStream.h"
#include "archive/ZipRecords.h"

#include <cctype>
#include <memory>
#include <sys/stat.h>

// The writer's run: Compress and its checks, the new archive built in a temporary archive
// (the existing members copied, the new ones added, then the central directory and the commit,
// or the volumes of a spanned archive), the listing and the header changes of an archive. Its
// parts: ZipRecords (the records as bytes), ZipMemberWriter (one member), ZipSourceChoice (the
// files that go in and the members they meet); the spanning is TDiskSpanObj's.

namespace archive {

// StoreFilesOfType is filled here with upper-case extensions; it is a public field, so callers may
// replace the list before Compress.
TCompBase::TCompBase()
{
    StoreFilesOfType = {".ACE", ".ARC", ".ARJ", ".BH",  ".CAB", ".ENC", ".GZ",  ".HA",  ".JAR", ".LHA", ".LZH", ".PAK",
                        ".PK3", ".PK_", ".RAR", ".TAR", ".TGZ", ".UUE", ".UU",  ".WAR", ".XXE", ".Z",   ".ZIP", ".ZOO"};
}

void TCompBase::SetArchiveFile(const std::string &name)
{
    // An extension is added only when the last path component has no dot. For example,
    // "/tmp/x.d/arc" finds its dot before the last slash and becomes "/tmp/x.d/arc.ZIP", while
    // "arc.old" stays as given. An empty name stays empty.
    std::string n = name;
    const auto slash = n.rfind('/');
    const auto dot = n.rfind('.');
    if (!n.empty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        n += defaultExt_;
    struct stat st {};
    // An existing file goes through the base class. A name that does not exist yet is stored
    // directly and typed as ZIP, so a new archive can be created under it.
    if (::stat(n.c_str(), &st) == 0) {
        TArcComponent::SetArchiveFile(n);
    } else {
        archiveFile_ = n; // the writer keeps the name of an archive it is about to create
        arcType_ = atZip;
    }
}

// Normalizes ext to a dot plus at most three characters, in lower case: "zipx" becomes ".zip". An
// empty string or a lone dot resets the default to ".ZIP" and leaves the archive name alone.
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
    // The archive name follows the new default. With no extension it gets the new one appended. If
    // its extension equals the old default under UpperAscii, it is swapped: "/a/b.ZIP" with old
    // ".ZIP" and ext "tgz" becomes "/a/b.tgz". Any other extension is kept.
    const std::string old = defaultExt_;
    defaultExt_ = e;
    if (!archiveFile_.empty()) {
        const auto dot = archiveFile_.rfind('.');
        const auto slash = archiveFile_.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            archiveFile_ += e;
        else if (UpperAscii(archiveFile_.substr(dot)) == UpperAscii(old))
            archiveFile_ = archiveFile_.substr(0, dot) + e;
    }
}

// Works in two modes, chosen by members. An empty list is filled from the old central directory
// and nothing is copied. A filled list has each member not marked Replaced copied into temp, with
// its Offset and DiskStart rewritten to point into temp. Callers therefore read first, mark
// replacements, then call again.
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
        // The fixed local header is 30 bytes, and bytes 26 and 28 hold the name and extra lengths,
        // so the data follows both. For example, offset 1000 with a 10-byte name and 4 extra bytes
        // puts the data at 1044.
        const std::string lh = ReadAt(old, static_cast<std::int64_t>(m.Offset), 30);
        if (lh.size() != 30 || Le32(reinterpret_cast<const std::uint8_t *>(lh.data())) != kSigLocal) {
            DoError(ArchiveFile(), kMsgBadLocalOffset, m.Name);
            return false;
        }
        const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
        const std::int64_t dataAt = static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26) + Le16(h + 28);
        m.LocalExtra = ReadAt(old, static_cast<std::int64_t>(m.Offset) + 30 + Le16(h + 26), Le16(h + 28));
        // The new offset is taken before anything is written, so the central directory later
        // points at this rewritten local header.
        m.Offset = static_cast<std::uint64_t>(temp.GetPosition());
        m.DiskStart = 0;
        // The header as it was, with the name as the list holds it.
        std::string header = lh.substr(0, 26);
        // The two length fields are recomputed from Name and LocalExtra rather than copied, so
        // they match the bytes written right after.
        AppendLe16(header, static_cast<std::uint32_t>(m.Name.size()));
        AppendLe16(header, static_cast<std::uint32_t>(m.LocalExtra.size()));
        WriteBytes(temp, header + m.Name + m.LocalExtra);
        old.SetPosition(dataAt);
        // (CopyFrom with a count of 0 would copy the whole archive.)
        if (m.CompressedSize > 0 &&
            temp.CopyFrom(old, static_cast<std::int64_t>(m.CompressedSize)) != static_cast<std::int64_t>(m.CompressedSize)) {
            // After a cancel no damaged-archive error is added; the copy just fails.
            if (!GetCancel())
                DoError(ArchiveFile(), kMsgDamagedArchive, m.Name);
            return false;
        }
    }
    return true;
}

bool TZipBase::WriteCentralDirectory(TStream32 &temp, const std::vector<Member> &members)
{
    const std::uint64_t cdOffset = static_cast<std::uint64_t>(temp.GetPosition());
    std::uint64_t count = 0;
    const std::string cd = CentralDirectoryBytes(members, count);
    // With no kept members nothing is written and the call succeeds. Callers then find temp empty
    // and write a bare end record themselves.
    if (count == 0)
        return true;
    // The end record uses disk numbers 0 and the central directory's start in temp, as read on
    // entry, so it must be built before the writes move the position.
    const std::string tail = EndRecordBytes(count, cd.size(), cdOffset, 0, 0, ArchiveComment);
    try {
        WriteBytes(temp, cd);
        WriteBytes(temp, tail);
    } catch (const EArcError &e) {
        // Out-of-room messages pass through unchanged; every other write failure is reported as
        // kMsgWriteError.
        DoError(ArchiveFile(), IsOutOfRoomMessage(e.MessageId) ? e.MessageId : kMsgWriteError);
        return false;
    }
    return true;
}

// A path that does not exist yet counts as writeable. An existing path goes to
// OnNonWriteableArchive when it lacks the owner write bit, its name starts with a dot, or it is a
// folder. Without a handler the answer is no.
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
    // A folder stays refused even when the handler agrees, since no archive can take its place.
    if (S_ISDIR(st.st_mode)) {
        DoError(archive, kMsgCreateError);
        return false;
    }
    ::chmod(archive.c_str(), (st.st_mode & 07777) | S_IWUSR); // "normal": the write bit back
    return true;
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
    // index is passed before it is incremented, so OnRead sees 0 for the first member. The return
    // value is the number of members handed out, or 0 after a cancel.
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
    // The end record holds the comment length in 16 bits, so longer comments are cut to 65535
    // bytes. Nothing reaches the file until SaveHeaderChanges.
    ArchiveComment = comment.substr(0, 0xFFFF);
    headerChanged_ = true;
}

// Only records the change. The archive is read to check that some member's name, as UTF-8, equals
// memberName, and the first match appends a pair to memberExtras_ with the extra capped at 0xFFFF
// - 28 bytes. A second call for the same name appends another pair; SaveHeaderChanges applies the
// pairs in order, so the last one wins.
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
    // With nothing pending there is nothing to write, and the call succeeds.
    if (!headerChanged_)
        return true;
    const std::string archive = ArchiveFile();
    // The old archive is opened and closed first, so a missing or unreadable file is reported as
    // kMsgOpenError before any temporary file is made.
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
        // Each pending extra replaces the central extra of every member whose UTF-8 name matches.
        // Local headers keep the extra they had.
        for (Member &m : members)
            for (const auto &[name, extra] : memberExtras_)
                if (NameToUtf8(m.Name, m.Flags, TranslateOemChar) == name)
                    m.CentralExtra = extra;
        // Second pass: the list is now filled, so this call copies the members into temp instead
        // of reading again.
        if (!CopyExistingMembers(temp, members) || GetCancel())
            return false;
        if (!WriteCentralDirectory(temp, members))
            return false;
        // When no member remains, only the end record is written: its signature, then 16 zero
        // bytes for disk numbers, counts, size and offset, then the comment length and the
        // comment.
        if (temp.GetSize() == 0) {
            std::string end = std::string("PK\x05\x06", 4) + std::string(16, '\0');
            AppendLe16(end, static_cast<std::uint32_t>(ArchiveComment.size()));
            WriteBytes(temp, end + ArchiveComment);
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
    // Pending changes are cleared only after a successful commit, so a failed save keeps them for
    // another try.
    headerChanged_ = false;
    memberExtras_.clear();
    return true;
}

int TCompBase::Compress()
{
    // Resets cancel and FilesDone, then checks in this order: EncryptHeaders, swRead (which only
    // needs the folder), the drive, the folder and the default folder. Any failure is reported and
    // returns 0.
    SetCancel(false);
    FilesDone = 0;
    if (EncryptHeaders) {
        DoError(ArchiveFile(), kMsgUnsupportedType, "EncryptHeaders");
        return 0;
    }
    const std::string archive = ArchiveFile();
    const auto slash = archive.rfind('/');
    // The folder keeps its trailing slash, so "/data/a.zip" gives "/data/". A bare name is checked
    // against the current folder ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : archive.substr(0, slash + 1);
    if (Switch == swRead)
        return archive.empty() || !DirExists(folder) ? (DoError(archive, kMsgInvalidDir), 0) : ListMembers();
    // The drive first: a missing or write-protected disk is asked for (or reported) before
    // anything is looked at or written.
    DiskManager.Ui = Ui;
    // Replaces the handler set in TZipCommon's constructor, so drive errors carry the archive name
    // instead of the message text.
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
    // For sdExplorer_Auto, DefaultDir is overwritten with the folder the FileSpec lines share;
    // ApplyStoredDirNames cuts that folder from names in this mode.
    if (StoredDirNames == sdExplorer_Auto && !FileSpec.empty())
        DefaultDir = CommonFolderOf(FileSpec);
    return CompressArchive();
}

int TCompBase::CompressArchive()
{
    // The base operations here and below only report kMsgUnsupportedType; TZipBase overrides all
    // five.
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
    // ArchiveWriteable runs before OnActivate, so a refused archive fires neither OnActivate nor
    // OnDeactivate.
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
        // temp owns whichever temporary stream is used. tempFile and tempMem point into it,
        // exactly one of them is set, and that one decides how Commit is called.
        std::unique_ptr<TStream32> temp;
        TTempFileStream *tempFile = nullptr;
        TTempMemStream *tempMem = nullptr;
        if (CompressionMethod == cmInMemory) {
            temp = std::make_unique<TTempMemStream>(archive);
            tempMem = static_cast<TTempMemStream *>(temp.get());
        } else {
            temp = std::make_unique<TTempFileStream>(TempDir(), archive);
            tempFile = static_cast<TTempFileStream *>(temp.get());
            // A temporary file that cannot be created ends the run before the old archive is even
            // read.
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
        // The temporary file's name goes to ScanSources so it is never taken as a source. An
        // in-memory temp has no name.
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
        // Deleting needs an archive to delete from. Adding to a missing archive just starts from
        // an empty member list.
        if (!exists && Switch == swDelete) {
            DoError(archive, kMsgOpenError);
            return 0;
        }

        int count = 0;
        int dropped = 0;
        if (Switch == swDelete) {
            // The members were read above. Here they are marked, and the second call copies only
            // the unmarked ones.
            dropped = MarkDeletedMembers(members);
            if (dropped == 0) {
                DoError(archive, kMsgNothingToDo);
                return 0;
            }
            if (!CopyExistingMembers(*temp, members))
                return 0;
        } else {
            const std::vector<Source> files = ScanSources(archive, tempName);
            if (files.empty()) {
                DoError(archive, kMsgNothingToDo);
                return 0;
            }
            // Decide every file against the existing members first, so that a replaced
            // member's data is not copied into the new archive at all.
            const std::vector<Source> toAdd = ChooseSources(files, members, dropped);
            // The !members.empty() test keeps an empty list from sending CopyExistingMembers back
            // into its reading mode.
            if (exists && !members.empty() && !CopyExistingMembers(*temp, members))
                return 0;
            count = AddSources(*temp, toAdd, members);
        }
        // The run counts only if at least one file was added or one member dropped.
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
            // The result counts dropped members for swDelete and added files otherwise.
            result = Switch == swDelete ? dropped : count;
            FilesDone = result;
        } else {
            if (!WriteCentralDirectory(*temp, members))
                return 0;
            // This bare end record has no comment: the signature plus 18 zero bytes, the comment
            // length included.
            if (temp->GetSize() == 0)
                WriteBytes(*temp, std::string("PK\x05\x06", 4) + std::string(18, '\0')); // every member deleted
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
        // Any EArcError from copying, adding, spanning or committing ends here, with the result
        // and FilesDone reset. temp has already been destroyed on leaving the try block.
        DoError(ArchiveFile(), e.MessageId != 0 ? e.MessageId : kMsgWriteError, e.what());
        result = 0;
        FilesDone = 0;
    }
    return result;
}

} // namespace archive
