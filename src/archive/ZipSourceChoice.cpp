/*
 * ScanSources turns the FileSpec scan into Source records with their stored names, and
 * ChooseSources matches each one against the existing members. Both ChooseSources and
 * MarkDeletedMembers drop a member only by setting its Replaced flag, which keeps the vector and
 * its pointers intact; CentralDirectoryBytes leaves out every member flagged that way.
 * DeleteSources runs once the archive exists and takes the unreplaced members that carry a
 * SourcePath. OnDeleteFile reports progress both for dropped members and for deleted sources.
 */
#include "archive/TZip.h"

#include "archive/ArcDosTime.h"
#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/ArcSelect.h"
#include "archive/TArcFileScan.h"
#include "archive/TFileStream32.h"
#include "archive/ZipRecords.h"
#include "platform/Trash.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Which files go into the archive and what becomes of the members already there: the sources
// the FileSpec finds (with the empty folders when they are kept), the decision against an
// existing member of the same name (replace, refresh, rename or skip), the members swDelete
// drops, and the sources swMove deletes once the new archive is in place.

namespace archive {

// Returns the longest folder prefix that all non-empty lines share, compared case-folded and
// ending at a separator. Example: C:/a/bc/x.txt and C:/a/bd/y.txt give C:/a/bc/ and C:/a/bd/,
// whose common prefix C:/a/b is cut back to C:/a/. A line without any slash makes the result
// empty.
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

int TZipBase::MarkDeletedMembers(std::vector<Member> &members)
{
    std::vector<Member *> selected;
    std::vector<std::string> spec = FileSpec;
    // Every member is matched first and flagged afterwards, so the total passed to OnDeleteFile is
    // known from the first call.
    for (Member &m : members)
        if (IsPathSelected(NameToUtf8(m.Name, m.Flags, TranslateOemChar), spec, ExcludeSpec, RecurseDirs))
            selected.push_back(&m);
    int dropped = 0;
    for (Member *m : selected) {
        // Members are only flagged, not erased, so the pointers collected above remain valid.
        m->Replaced = true;
        ++dropped;
        if (OnDeleteFile)
            OnDeleteFile(NameToUtf8(m->Name, m->Flags, TranslateOemChar), dropped, static_cast<int>(selected.size()));
    }
    return dropped;
}

std::vector<TZipBase::Source> TZipBase::ScanSources(const std::string &archive, const std::string &tempName)
{
    TArcFileScan scan;
    scan.SetFileSpec(FileSpec);
    scan.Attributes = Attributes;
    scan.AttributesEx = AttributesEx;
    scan.RecurseDirs = RecurseDirs;
    scan.IncludeHiddenDirs = IncludeHiddenDirs;
    scan.Ui = Ui;
    std::string root;
    std::vector<std::string> roots, allRoots;
    // Each root change records the current root, and each distinct root is kept once for the
    // empty-folder pass.
    scan.OnRootDirChange = [&](const std::string &dir) {
        root = dir;
        if (std::find(allRoots.begin(), allRoots.end(), dir) == allRoots.end())
            allRoots.push_back(dir);
    };
    // One root is recorded per reported file, in report order.
    scan.OnScanFile = [&](const std::string &, int, std::int64_t) { roots.push_back(root); };
    scan.BuildMasks();
    TFilesList &found = scan.List();
    std::vector<Source> files;
    // k counts only entries that have a file name, pairing the k-th such entry with the k-th
    // reported root, so this depends on the list keeping report order; a missing root falls back
    // to an empty base.
    for (int i = 0, k = 0; i < found.Count(); ++i) {
        if (found[i].FileName.empty())
            continue;
        const std::string path = found[i].Path();
        const std::string base = k < static_cast<int>(roots.size()) ? roots[static_cast<std::size_t>(k)] : std::string();
        ++k;
        // The archive being written and its temporary file are never added as sources.
        if (path == tempName || path == archive || IsExcluded(path, base))
            continue;
        files.push_back({path, ApplyStoredDirNames(path, base), false});
    }
    // Empty folders are searched under every root seen, and each is stored with a trailing slash
    // and marked as a folder.
    if (StoreEmptySubDirs) {
        for (const std::string &r : allRoots)
            for (const std::string &dir : EmptyFolders({r}))
                if (!IsExcluded(dir, r))
                    files.push_back({dir, ApplyStoredDirNames(dir, r) + "/", true});
    }
    return files;
}

std::vector<TZipBase::Source> TZipBase::ChooseSources(const std::vector<Source> &files, std::vector<Member> &members,
                                                      int &dropped)
{
    // Names are compared as stored bytes with ASCII case ignored, skipping members already flagged
    // Replaced, so a member replaced earlier in this loop is not matched again.
    auto findMember = [&](const std::string &bytes) {
        return std::find_if(members.begin(), members.end(), [&](const Member &m) {
            return !m.Replaced && UpperAscii(m.Name) == UpperAscii(bytes);
        });
    };
    std::vector<Source> toAdd;
    for (const Source &src : files) {
        std::uint16_t f = 0;
        const std::string bytes = StoredNameBytes(src.stored, f);
        auto same = findMember(bytes);
        // With several FileSpec lines, a second lookup tries the name that the full path would be
        // stored under.
        if (same == members.end() && FileSpec.size() > 1)
            same = findMember(StoredNameBytes(src.path, f));
        if (same == members.end()) {
            // A file that has no member of its name is added, except under swRefresh, which only
            // updates existing members.
            if (Switch != swRefresh)
                toAdd.push_back(src);
            continue;
        }
        struct stat fst {};
        const bool statOk = ::stat(src.path.c_str(), &fst) == 0;
        // When stat fails, unchanged stays false, so the member is treated as changed.
        const std::uint32_t dosTime = statOk ? FileDateFor(FileTimeToDosTime(fst.st_mtime)) : 0;
        const std::uint64_t size = statOk && !src.folder ? static_cast<std::uint64_t>(fst.st_size) : 0;
        const std::uint32_t attr = FileAttributesOf(src.path) | (src.folder ? 0x10u : 0u);
        // Unchanged requires equal DOS time, size and attributes; folders compare with size 0 and
        // the 0x10 bit set.
        const bool unchanged = statOk && same->DosTime == dosTime && same->Size == size && same->ExternalAttr == attr;
        if (unchanged && Switch == swRefresh)
            continue;
        bool replace = false;
        // An unchanged member outside swRefresh is not offered for replacement and goes straight
        // to the rename step below.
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
            // The total passed here is the whole member count, not the number of replacements.
            if (OnDeleteFile)
                OnDeleteFile(NameToUtf8(same->Name, same->Flags, TranslateOemChar), dropped, static_cast<int>(members.size()));
            toAdd.push_back(src);
            continue;
        }
        // Without a rename handler, a member that is kept blocks the incoming file.
        if (!OnRenameDupeFile)
            continue; // the member stays, the file is skipped
        const std::string oldName = NameToUtf8(same->Name, same->Flags, TranslateOemChar);
        std::string newName = oldName;
        bool rename = true;
        std::string newBytes;
        std::uint16_t newFlags = 0;
        // The handler is asked again until it declines, returns an empty or unchanged name, or
        // returns one that matches no other member and differs from the incoming file's stored
        // name; cancelling also ends the loop.
        for (;;) {
            OnRenameDupeFile(oldName, newName, rename);
            if (!rename || newName.empty() || newName == oldName)
                break;
            // Bit 0x0800, the ZIP flag for UTF-8 names, is cleared so that StoredNameBytes decides
            // afresh how the new name is encoded.
            newFlags = static_cast<std::uint16_t>(same->Flags & ~0x0800);
            newBytes = StoredNameBytes(BackslashToSlash(newName), newFlags);
            if (findMember(newBytes) == members.end() && UpperAscii(newBytes) != UpperAscii(bytes))
                break;
            if (GetCancel())
                break;
        }
        // Any exit other than an accepted new name leaves the member unchanged and skips the file.
        if (!rename || newName.empty() || newName == oldName || GetCancel())
            continue;
        // The existing member is renamed in place, and the file is added under its own name beside
        // it.
        same->Name = newBytes;
        same->Flags = newFlags;
        toAdd.push_back(src);
    }
    return toAdd;
}

std::vector<std::string> TZipBase::EmptyFolders(const std::vector<std::string> &roots) const
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string &root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), endIt;
        // Any error that increment reports through ec ends the walk of that root; folders with
        // permission denied are skipped by the option instead.
        for (; !ec && it != endIt; it.increment(ec)) {
            const fs::path p = it->path();
            // A name that begins with a dot counts as hidden.
            const bool hidden = p.filename().string().rfind('.', 0) == 0;
            if (it->is_symlink() || !it->is_directory()) {
                continue;
            }
            // A hidden folder is neither listed nor entered.
            if (hidden && !IncludeHiddenDirs) {
                it.disable_recursion_pending();
                continue;
            }
            // Without RecurseDirs only folders directly under the root are examined; the root
            // itself is never a candidate.
            if (!RecurseDirs)
                it.disable_recursion_pending();
            if (IsDirEmpty(p.string()))
                out.push_back(p.string());
        }
    }
    return out;
}

void TZipBase::DeleteSources(const std::vector<Member> &members)
{
    // Only members still kept in the archive that carry a SourcePath are candidates for deletion.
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
    // The written archive is opened once for reading, and each member is re-read through it before
    // its source is removed.
    if (VerifyBeforeDelete)
        check = std::make_unique<TFileStream32>(ArchiveFile(), TFileStream32::fmOpenRead);
    int count = 0;
    for (const Member *m : added) {
        if ((m->ExternalAttr & 0x10) && !IsDirEmpty(m->SourcePath))
            continue; // a folder that got files meanwhile stays
        // If the archive could not be opened, every source is kept and reported as a CRC error.
        if (check && (check->Handle() < 0 || !VerifyMember(*check, *m))) {
            DoError(m->SourcePath, kMsgCrcError);
            continue;
        }
        // count numbers only the sources actually attempted, so the last OnDeleteFile call may
        // show a count below the total.
        ++count;
        if (OnDeleteFile)
            OnDeleteFile(m->SourcePath, count, static_cast<int>(added.size()));
        bool gone;
        // doAllowUndo sends the item to the trash; otherwise folders are removed with rmdir, which
        // succeeds only while they are empty, and files with unlink.
        if (DeleteOptions == doAllowUndo)
            gone = platform::MoveToTrash(m->SourcePath);
        else
            gone = (m->ExternalAttr & 0x10) ? ::rmdir(m->SourcePath.c_str()) == 0 : ::unlink(m->SourcePath.c_str()) == 0;
        if (!gone)
            DoError(m->SourcePath, kMsgWriteError, "the file was not deleted");
    }
}

} // namespace archive
