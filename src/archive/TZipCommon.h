#pragma once

#include "archive/ArcUi.h"
#include "archive/TArcComponent.h"
#include "archive/TArcFileScan.h"
#include "archive/TArcTimer.h"
#include "archive/TDiskManager.h"
#include "archive/TFileStream32.h"
#include "archive/ZipCrypt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace archive {

enum TStoredDirNames {
    sdNone, sdAbsolute, sdAbsoluteNoDrv, sdAbsoluteNoRoot, sdRelative, sdRelativeStoreStart,
    sdExplorer_Auto, sdExplorer_CustomDefaultDir
};

enum TDateAttribute { daFileDate, daSysDate, daMaxFileDate };
enum TDeleteOptions { doFinal, doAllowUndo };
enum TOverwriteMode { omOverwrite, omSkip };
enum THeaderTypeState { htLocal, htCentral, htEnd };
enum TOutputMode { omFile, omStream, omMemory, omTest };

// State the writer and the reader share: lists, folders, options, events, error reporting,
// cancel, progress, output writing, stored and output names, method and volume names, and
// putting a finished archive in place. Errors go to OnError by message id; RaiseError also
// throws EArcError, which the component catches at the end of its operation.
class TZipCommon : public TArcComponent {
public:
    TZipCommon();

    // (file name, extended message, volume id, code)
    std::function<void(const std::string &, const std::string &, const std::string &, int)> OnError;
    std::function<void(const std::string &, int, bool &)> OnBegin;     // (file name, count, extract)
    std::function<void(const std::string &, bool)> OnEnd;              // (file name, CRC passed)
    std::function<void(const std::string &, std::string &, bool &)> OnGetPassword; // (name, password, try again)
    // (volume name, volume id, exists, cancel)
    std::function<void(std::string &, const std::string &, bool, bool &)> OnNextVolume;
    std::function<void(int, int)> OnProgress;                           // (by file, by archive) 0..100
    std::function<void(THeaderTypeState, bool &)> OnCorruptZipHeader;
    std::function<void(const std::string &, std::string &)> OnRenameFile;
    std::function<void(float)> OnElapsedTime;
    std::function<void(const std::string &, int, int)> OnDeleteFile;
    std::function<void(bool &)> OnGetZipFirstDisk, OnGetZipLastDisk;
    std::function<void(const std::string &, bool &)> OnGetZipNextDisk;
    std::function<void(const std::string &, bool &)> OnInsertDisk;
    std::function<void(const void *, std::size_t)> OnRead;
    std::function<void(std::int64_t, std::int64_t)> OnTmpFileProgress;
    std::function<void(const std::string &, const std::string &, bool &)> OnTmpFileMoveBegin;
    std::function<void()> OnTmpFileMoveEnd, OnActivate, OnDeactivate;

    TArcFileAttrs Attributes = ArcAttr(fsZeroAttr) | ArcAttr(fsReadOnly) | ArcAttr(fsArchive) |
                               ArcAttr(fsCompressed) | ArcAttr(fsEncrypted);
    TArcFileAttrs AttributesEx = 0;
    bool ConfirmOverwrites = false;
    TDateAttribute DateAttribute = daFileDate;
    TDeleteOptions DeleteOptions = doAllowUndo;
    std::vector<std::string> ExcludeSpec;
    std::vector<std::string> FileSpec;
    bool IncludeHiddenDirs = false;
    int PasswordAttempts = 3;
    bool RecurseDirs = true;
    TOverwriteMode OverwriteMode = omOverwrite;
    std::string Password;
    bool TranslateOemChar = true;
    std::string FileName;
    int FilesDone = 0;
    std::string VolumeID;
    std::uint32_t MaxFileDate = 0;
    std::vector<std::string> Passwords;
    TDiskManager DiskManager;
    TArcTimer Timer;
    ArcUi Ui;

    bool GetCancel() const { return cancel_; }
    bool *CancelFlag() { return &cancel_; }
    // True reports 25443 "User canceled" through OnError.
    void SetCancel(bool value);
    // Fires OnError (the code becomes 25443 while cancelled), the timer paused meanwhile.
    void DoError(const std::string &fileName, int code, const std::string &extended = {},
                 const std::string &volumeId = {});
    // DoError, then (unless cancelled) throws EArcError with the text of code.
    void RaiseError(const std::string &fileName, int code, const std::string &extended = {},
                    const std::string &volumeId = {});

    // "" means the system's temporary folder; a missing folder brings the 26899 question
    // (Yes creates it, No empties the value). Kept with a trailing "/".
    const std::string &TempDir() const;
    void SetTempDir(const std::string &dir);
    // A fresh "vitm~arcXXXXXX.tmp" in TempDir; "" when it cannot be made.
    std::string MakeTempFileName();
    std::uint32_t FileDateFor(std::uint32_t dosDate) const;
    // True when an ExcludeSpec mask matches: with RecurseDirs a mask holding "/" is matched
    // against the path relative to baseDir, any other against the file name.
    bool IsExcluded(const std::string &fileName, const std::string &baseDir) const;

    // Output of the member in work. Text conversion (LF -> CR LF) applies to GZip types only.
    TOutputMode OutputMode = omFile;
    TStream32 *Output = nullptr;
    std::string MemoryOutput;
    bool TextConversion = false;
    std::uint32_t OutputCrc = 0xFFFFFFFFu; // register (CRC-16 registers use the low 16 bits)
    // Writes len bytes; a full disk: FilesDone 0 and RaiseError 25160; a short write: FilesDone - 1
    // and DoError 25136. Returns the bytes counted (with added CRs).
    std::int64_t WriteToOutput(const void *buffer, std::size_t len, int crcWidth);
    // Reads from the archive and decrypts for encrypted ZIP-like members.
    std::int32_t ReadFromArchive(TStream32 &stream, void *buffer, std::int32_t len, bool decrypt);
    void DecryptBuffer(void *buffer, std::size_t len);
    // The writer's path: encrypts the bytes of an encrypted ZIP-like, BH or JAR member with Keys,
    // then WriteToOutput. The caller's buffer is left as it was.
    std::int64_t WriteEncrypted(const void *buffer, std::size_t len, bool encrypted, int crcWidth);
    // The reader's path: decrypts the whole buffer in place (DecryptBuffer), then WriteToOutput.
    std::int64_t WriteDecryptedBuffer(void *buffer, std::size_t len, int crcWidth);
    ZipCryptKeys Keys;
    // Copies a stored member (count bytes) from the archive to the output in 32 KB chunks;
    // returns the bytes left (0 when complete).
    std::int64_t CopyStored(TStream32 &archive, std::int64_t count, bool decrypt, int crcWidth);

    // Sizes a header declares, completed from its extra fields: for each field holding
    // 0xFFFFFFFF the ZIP64 block (ID 1) gives the 64-bit value, in the order uncompressed size,
    // compressed size and (central only) local-header offset. Block 100 keeps its 4 (local) or
    // 6 (central) bytes. Returns false for a block that runs past the data.
    struct ExtraSizes {
        std::uint64_t Uncompressed = 0, Compressed = 0, LocalOffset = 0;
        std::string Tag100;
    };
    bool ReadExtraFields(const std::uint8_t *data, std::size_t len, int kind, ExtraSizes &sizes) const;

    // Member and archive progress in bytes.
    std::int64_t MemberTotal = 0, MemberLeft = 0, ArchiveTotal = 0, ArchiveLeft = 0;
    void DoProgress();

    // Puts source at dest whole or not at all (rename when move on one file system, else a copy
    // to a sibling temporary file, flushed, then renamed). On failure dest is unchanged and
    // 25235 / 25136 are raised.
    void CopyArchive(const std::string &dest, bool move, const std::string &source);

    // Native folder, kept with a trailing "/"; relative -> absolute against the current folder;
    // "" -> the archive's folder when an archive is set.
    const std::string &ExtractDir() const { return extractDir_; }
    void SetExtractDir(const std::string &dir);
    bool UseStoredDirs = true;
    TStoredDirNames StoredDirNames = sdRelative;
    std::string DefaultDir;

    // The output path of a stored member name, inside ExtractDir. Drive letters, UNC
    // prefixes, empty and "." segments are dropped; a ".." segment, or a name with nothing
    // left, gives false with error 25117 "Unsafe member name". Without UseStoredDirs only the
    // last segment counts.
    bool BuildOutputName(const std::string &storedName, std::string &outputPath, int &error) const;
    // The folder BuildOutputName puts names in: ExtractDir (or its stand-in) with its links
    // resolved, without a trailing "/".
    const std::string &OutputRoot() const;
    // The name stored for a file added from baseDir, by StoredDirNames ("/" separators).
    std::string ApplyStoredDirNames(const std::string &fileName, const std::string &baseDir) const;
    // Method name shown in archive listings for the current ArcType.
    std::string MethodName(int method, std::uint16_t flags, bool directory = false) const;
    // Name of volume number of a multi-volume archive called name (ZIP: ".z01" ... ".z99",
    // ".z100"; ACE/ARJ/JAR: letter + number; RAR: letters from 'r', or ".partNN.rar").
    std::string GetNextVolumeName(const std::string &name, int number) const;
    // Asks for volume number (from 1; isLast: the archive's own name) of a multi-volume
    // archive and opens it. The computed name goes into VolumeID; OnNextVolume (name, number as
    // text, exists, cancel) is fired until the named file exists or cancel is set. Without the
    // handler: 25270 "OnNextVolume" and Cancel set; a cancel reports 25443, a file that cannot
    // be opened 25235.
    bool NextVolume(int number, bool isLast, std::unique_ptr<TFileStream32> &stream);

private:
    std::string extractDir_;
    mutable std::string tempDir_;
    mutable std::string rootOf_, rootAt_; // the last extraction folder and its real path
    bool cancel_ = false;
    std::uint8_t lastOutputByte_ = 0;
    std::size_t decryptPos_ = 0;
};

} // namespace archive
