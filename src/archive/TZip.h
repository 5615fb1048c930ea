#pragma once

#include "archive/TZipCommon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace archive {

enum TDeflateType { dtDeflateS, dtDeflateF, dtDeflateN, dtDeflateX };
enum TCompressMethod { cmStore, cmDeflate };
enum TCompressionMethod { cmTempFile, cmInMemory };
enum TZipSwitch { swAdd, swRefresh, swMove, swDelete, swRead };

// The writer's base: the properties and events every writer of the family shares, and the
// steps of Compress that come before anything is written (the drive, the default folder, the
// archive's folder). The operations particular to an archive type are virtual; here they
// report 25244 "Invalid or unsupported archive type for this operation" and do nothing.
class TCompBase : public TZipCommon {
public:
    TCompBase();

    // Adds DefaultExt to a name without an extension.
    void SetArchiveFile(const std::string &name) override;
    const std::string &DefaultExt() const { return defaultExt_; }

    TDeflateType DeflateType = dtDeflateN;
    TCompressMethod CompressMethod = cmDeflate;
    TCompressionMethod CompressionMethod = cmTempFile;
    TZipSwitch Switch = swAdd;
    bool StoreEmptySubDirs = false;
    std::vector<std::string> StoreFilesOfType;
    std::string ArchiveComment;
    // Bytes kept free on the first disk of an archive spanned over removable disks.
    std::int64_t LeaveSpaceOnFirstDisk = 0;
    // (member name, file name, replace): unassigned -> 25270 "OnReplaceFile".
    std::function<void(const std::string &, const std::string &, bool &)> OnReplaceFile;
    // (member name, new name, rename): gives the member a file is not to replace a new name, so
    // the file can go in under its own; the old name or rename false keeps the member and skips
    // the file.
    std::function<void(const std::string &, std::string &, bool &)> OnRenameDupeFile;
    // (archive, write to file): the archive is read-only or hidden; true makes it writeable.
    std::function<void(const std::string &, bool &)> OnNonWriteableArchive;
    // swRead: (offset of the local header, index) per member. (Hides the reader's data hook.)
    std::function<void(std::int64_t, int)> OnRead;
    // Spanned archives: (drive, required, free, total, cancel) when a disk has too little room;
    // (file name, its DOS date-time, overwrite mode) when a disk already holds the archive's name.
    std::function<void(const std::string &, std::int64_t, std::int64_t, std::int64_t, bool &)> OnClearDisk;
    std::function<void(const std::string &, std::uint32_t, TOverwriteMode &)> OnDiskSpanFileExists;
    // swMove: re-read each new member and check its CRC before its source goes.
    bool VerifyBeforeDelete = false;

    // Number of files compressed (for swDelete the members dropped, for swRead the members
    // listed); 0 on failure, errors go to OnError.
    virtual int Compress();

    // The operations of an archive type.
    virtual int CompressArchive();
    virtual int ListMembers();
    virtual void SetArchiveComment(const std::string &comment);
    virtual bool SetMemberExtra(const std::string &memberName, const std::string &extra);
    virtual bool SaveHeaderChanges();

protected:
    std::string defaultExt_ = ".ZIP";
};

// Everything particular to ZIP: local headers, the central directory, the end record, ZIP64
// records and the rules for existing members. CompressArchive builds the new archive in a
// temporary archive (file or memory) and puts it in place only once the end record was
// written whole; on any failure or cancel the old archive stays byte for byte. On a removable
// drive the temporary archive goes to TDiskSpanObj instead, and the volumes it writes are the
// archive. Archives below 4 GiB are laid out exactly as this program always wrote them;
// bigger sizes and offsets use standard ZIP64 records.
// Switch: swAdd adds and replaces, swRefresh only replaces members whose file changed, swMove
// adds and then deletes the sources (only after the new archive is in place), swDelete drops
// the members FileSpec selects, swRead lists the members through OnRead.
class TZipBase : public TCompBase {
public:
    void SetDefaultExt(const std::string &ext);

    int CompressArchive() override;
    // swRead: lists the members of the existing archive; their number, 0 after an error.
    int ListMembers() override;
    // Header changes of an existing archive, written by SaveHeaderChanges: the archive comment,
    // and a member's central extra field (a complete extra block list, kept as given; empty
    // removes it). False when no member has that stored name.
    void SetArchiveComment(const std::string &comment) override;
    bool SetMemberExtra(const std::string &memberName, const std::string &extra) override;
    // Rewrites the archive through a temporary archive with the changes above; the members' data
    // is copied unchanged. 25235 when the archive cannot be opened; false on any error, the old
    // archive then stays as it was.
    bool SaveHeaderChanges() override;

    // Header fields of one member as kept between reading and writing.
    struct Member {
        std::uint16_t Version = 20, Flags = 0, Method = 0;
        std::uint32_t DosTime = 0, Crc = 0, ExternalAttr = 0x20;
        std::uint16_t InternalAttr = 1;
        std::uint16_t DiskStart = 0; // disk of the local header (spanned archives)
        std::uint64_t CompressedSize = 0, Size = 0, Offset = 0;
        std::string Name;      // stored bytes
        std::string LocalExtra; // as written in the local header
        bool Replaced = false;
        std::string SourcePath; // file added in this run
        std::string CentralExtra; // set through SetMemberExtra
    };

    // The central records of the kept members, in order; count gets their number.
    static std::string CentralDirectoryBytes(const std::vector<Member> &members, std::uint64_t &count);
    // The records after the central directory: ZIP64 end record and locator when needed, then
    // the end record and the comment. Disk numbers count from 0; offsets are within their volume.
    static std::string EndRecordBytes(std::uint64_t count, std::uint64_t cdSize, std::uint64_t cdOffset,
                                      std::uint16_t thisDisk, std::uint16_t cdDisk, const std::string &comment);

private:
    // A file or folder to go into the archive under its stored name.
    struct Source {
        std::string path, stored;
        bool folder = false;
    };

    // The new archive (temporary archive, then commit or spanning); committed tells whether it
    // took the old one's place. The number of files compressed (members dropped for swDelete).
    int BuildArchive(const std::string &archive, std::vector<Member> &members, bool &committed);
    bool CopyExistingMembers(TStream32 &temp, std::vector<Member> &members);
    // swDelete: marks the members FileSpec selects as replaced; their number.
    int MarkDeletedMembers(std::vector<Member> &members);
    // The files and (StoreEmptySubDirs) empty folders FileSpec finds, less the archive, its
    // temporary archive and the excluded ones.
    std::vector<Source> ScanSources(const std::string &archive, const std::string &tempName);
    // The sources to add, each decided against an existing member of its name (replaced members
    // are marked and counted in dropped, renamed ones take their new name).
    std::vector<Source> ChooseSources(const std::vector<Source> &files, std::vector<Member> &members, int &dropped);
    // Adds the sources after the members in temp; the number added. A failed member is cut off.
    int AddSources(TStream32 &temp, const std::vector<Source> &toAdd, std::vector<Member> &members);
    bool CompressFile(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m);
    bool WriteCentralDirectory(TStream32 &temp, const std::vector<Member> &members);
    std::string StoredNameBytes(const std::string &name, std::uint16_t &flags) const;
    bool AddFolder(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m);
    bool ArchiveWriteable(const std::string &archive);
    bool VerifyMember(TStream32 &archive, const Member &m);
    void DeleteSources(const std::vector<Member> &members);
    std::vector<std::string> EmptyFolders(const std::vector<std::string> &roots) const;

    bool headerChanged_ = false;
    std::vector<std::pair<std::string, std::string>> memberExtras_; // UTF-8 name, extra
};

// The ZIP writer component.
class TZip : public TZipBase {};

// Reads the central directory of a ZIP archive into members (sizes completed from ZIP64
// extras). False when the archive is not a readable ZIP.
bool ReadZipCentralDirectory(TStream32 &archive, TArcComponent &detected, std::vector<TZip::Member> &members);
// Parses entries central records (offsets moved by bias).
bool ParseZipCentralDirectory(const std::string &cd, std::uint64_t entries, std::int64_t bias,
                              std::vector<TZipBase::Member> &members);
// A stored name as UTF-8 (bit 11 set: already UTF-8; otherwise CP852, or CP1250 without translate).
std::string NameToUtf8(const std::string &stored, std::uint16_t flags, bool translate);
// The longest leading folder the FileSpec lines share, compared without case and cut back to a
// separator ("/home/ab/x", "/home/ac/y" -> "/home/").
std::string CommonFolderOf(const std::vector<std::string> &fileSpec);

} // namespace archive
