#pragma once

#include "archive/TDiskSpannObj.h"
#include "archive/THandleStream32.h"
#include "archive/TTargetFolders.h"
#include "archive/TZip.h"
#include "archive/TZipCommon.h"

#include <functional>
#include <memory>
#include <string>

namespace archive {

// The extractor base: Extract opens the archive and runs the archive type's loop
// (ExtractArchive), which uses the per-member steps here. Each member is decoded into a
// temporary file in its target folder (OpenOutput), which replaces the target only when the
// member decoded completely, its size matched and its CRC passed (EndMember); otherwise the
// temporary file goes and an existing target stays as it was. Member names never leave
// ExtractDir, and no symbolic link below it is followed: a member whose path runs through
// one is refused (25120). Files get the mode of a new file of the process (its umask).
class TUnBase : public TZipCommon {
public:
    // Number of members extracted (FilesDone).
    int Extract();

    bool CreateStoredDirs = false;
    bool RestoreFileAttr = true;
    // Members are not synced one by one (a member still replaces its file only whole); with
    // SyncWhenDone the file system of ExtractDir is synced once at the end of a run that wrote
    // something, before Extract returns.
    bool SyncWhenDone = false;
    // (file name, new file name, overwrite mode)
    std::function<void(const std::string &, std::string &, TOverwriteMode &)> OnFileExists;

    // The begin-of-member decision for the output path out (may change it): OnRenameFile and
    // OnBegin when OnBegin is assigned; then, with ConfirmOverwrites, OnFileExists for an
    // existing target (not assigned: 25270 "OnFileExists", member skipped); without it
    // OverwriteMode decides (omSkip keeps an existing target). Names a handler gives that are
    // not absolute stay inside ExtractDir.
    bool BeginMember(const std::string &memberName, std::string &out);
    // Deletes a file, or with toRecycleBin moves it to the user's trash; a trash that cannot
    // take it gives false and the file stays (never a plain delete then). Inside ExtractDir
    // no link on the way is followed (false, and the file stays).
    bool DeleteFileTo(const std::string &fileName, bool toRecycleBin);

    // The output of one member: a temporary file beside its target (names within the folder
    // open as Folder, which the component owns), the bytes written (never more than the
    // member declares) and their CRC register.
    struct Output {
        std::string Target, TempName, MemberName, Name;
        int Folder = -1;
        std::unique_ptr<THandleStream32> Stream;
        std::uint64_t Size = 0, Written = 0;
        std::uint32_t Crc = 0xFFFFFFFFu, DosTime = 0, Attr = 0x20;
        bool WriteFailed = false, TooMuch = false;
        int Failure = 0; // the message of a failed write
    };
    // Creates the target's folders and the temporary file; 25237 reported on failure, 25120
    // for a path through a link.
    bool OpenOutput(Output &out, const std::string &target, const std::string &memberName, std::uint64_t size,
                    std::uint32_t dosTime, std::uint32_t attr);
    // Writes decoded bytes (CRC-32 over them); false once writing failed or the member gave
    // more than its size.
    bool WriteOutput(Output &out, const std::uint8_t *buffer, std::size_t count);
    // Closes the temporary file; a failed close counts as a failed write.
    void CloseOutput(Output &out);
    // The end of a member: the verdict on what was decoded (write error 25136, full disk or
    // file-size limit 25160 / 25121 raised as EArcError, size 25119, CRC 25151, a stored CRC in
    // complement form passes), the date and read-only attribute set, the temporary file
    // renamed over the target or deleted, OnEnd fired. Returns whether the member is in place.
    bool EndMember(Output &out, bool decoded, std::uint32_t crc);
    // A password for an encrypted member: Password, then each of Passwords, then OnGetPassword
    // up to PasswordAttempts times (26517 for each wrong one; a right one joins Passwords).
    // None and no handler: 25270 "OnGetPassword". With ask false only the two lists are tried,
    // silently (after one member found no password, the run asks no more).
    bool GetPassword(const std::string &memberName, const std::function<bool(const std::string &)> &check,
                     bool ask = true);

    // A member is done (extracted or not): its compressed size leaves the archive's bytes to
    // go, and OnProgress hears the member's and the archive's percentages.
    void MemberProgress(std::uint64_t compressedSize);

protected:
    // The loop of the archive type; the number of members extracted.
    virtual int ExtractArchive(TFileStream32 &archive);
    bool OpenArchive(std::unique_ptr<TFileStream32> &stream);
    // Counters of a new run.
    void PrepareExtract();
    // One run over an open archive: OnActivate, the loop, the elapsed time, OnDeactivate.
    int DoExtract(TFileStream32 &archive);

    // The folder of path opened without following links below ExtractDir (created when
    // create); -1 after reporting 25120 (a link on the way) or failId for memberName.
    int OpenTargetFolder(const std::string &path, bool create, const std::string &memberName, int failId);

private:
    bool HandlerName(const std::string &name, std::string &out, int &error);

    TTargetFolders folders_;
    bool wroteSomething_ = false;
};

// Extracts ZIP archives, also split ones (".z01" ... and the archive, atZipMV, through
// OnNextVolume) and ones spanned over removable disks (atZipDS, through OnGetZipLastDisk,
// OnGetZipFirstDisk and OnGetZipNextDisk).
class TUnZip : public TUnBase {
public:
    TDiskSpannObj DiskSpann;

protected:
    int ExtractArchive(TFileStream32 &archive) override;

    // Whether password opens the member's 12-byte encryption header (its last byte checked
    // against the CRC, or the DOS time with flag bit 3); keys are left ready for the data.
    bool CheckPassword(const std::string &header, const TZipBase::Member &m, const std::string &password,
                       ZipCryptKeys &keys) const;

private:
    // Decodes one member from src (just after its local header) into out.
    bool ExtractMember(TStream32 &src, const TZipBase::Member &m, std::uint64_t csize, ZipCryptKeys *keys,
                       Output &out);
};

} // namespace archive
