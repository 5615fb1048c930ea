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

// Creates and updates ZIP archives. Compress() builds the new archive in a temporary archive
// (file or memory) beside the old one and puts it in place only once the end record was
// written whole; on any failure or cancel the old archive stays byte for byte. Archives below
// 4 GiB are laid out exactly as this program always wrote them; bigger sizes and offsets use
// standard ZIP64 records.
// Switch: swAdd adds and replaces, swRefresh only replaces members whose file changed, swMove
// adds and then deletes the sources (only after the new archive is in place), swDelete drops
// the members FileSpec selects, swRead lists the members through OnRead.
class TZip : public TZipCommon {
public:
    TZip();

    // Adds DefaultExt to a name without an extension.
    void SetArchiveFile(const std::string &name) override;
    const std::string &DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string &ext);

    TDeflateType DeflateType = dtDeflateN;
    TCompressMethod CompressMethod = cmDeflate;
    TCompressionMethod CompressionMethod = cmTempFile;
    TZipSwitch Switch = swAdd;
    bool StoreEmptySubDirs = false;
    std::vector<std::string> StoreFilesOfType;
    std::string ArchiveComment;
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
    // swMove: re-read each new member and check its CRC before its source goes.
    bool VerifyBeforeDelete = false;

    // swRead: lists the members of the existing archive; their number, 0 after an error.
    int ListMembers();

    // Header changes of an existing archive, written by SaveHeaderChanges: the archive comment,
    // and a member's central extra field (a complete extra block list, kept as given; empty
    // removes it). False when no member has that stored name.
    void SetArchiveComment(const std::string &comment);
    bool SetMemberExtra(const std::string &memberName, const std::string &extra);
    // Rewrites the archive through a temporary archive with the changes above; the members' data
    // is copied unchanged. 25235 when the archive cannot be opened; false on any error, the old
    // archive then stays as it was.
    bool SaveHeaderChanges();

    // Number of files compressed (0 on failure; errors go to OnError).
    int Compress();

    // Header fields of one member as kept between reading and writing.
    struct Member {
        std::uint16_t Version = 20, Flags = 0, Method = 0;
        std::uint32_t DosTime = 0, Crc = 0, ExternalAttr = 0x20;
        std::uint16_t InternalAttr = 1;
        std::uint64_t CompressedSize = 0, Size = 0, Offset = 0;
        std::string Name;      // stored bytes
        std::string LocalExtra; // as written in the local header
        bool Replaced = false;
        std::string SourcePath; // file added in this run
        std::string CentralExtra; // set through SetMemberExtra
    };

private:
    bool CopyExistingMembers(TStream32 &temp, std::vector<Member> &members);
    bool CompressFile(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m);
    bool WriteCentralDirectory(TStream32 &temp, const std::vector<Member> &members);
    std::string StoredNameBytes(const std::string &name, std::uint16_t &flags) const;
    bool AddFolder(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m);
    bool ArchiveWriteable(const std::string &archive);
    bool VerifyMember(TStream32 &archive, const Member &m);
    void DeleteSources(const std::vector<Member> &members);
    std::vector<std::string> EmptyFolders(const std::vector<std::string> &roots) const;

    std::string defaultExt_ = ".ZIP";
    bool headerChanged_ = false;
    std::vector<std::pair<std::string, std::string>> memberExtras_; // UTF-8 name, extra
};

// Reads the central directory of a ZIP archive into members (sizes completed from ZIP64
// extras). False when the archive is not a readable ZIP.
bool ReadZipCentralDirectory(TStream32 &archive, TArcComponent &detected, std::vector<TZip::Member> &members);
// A stored name as UTF-8 (bit 11 set: already UTF-8; otherwise CP852, or CP1250 without translate).
std::string NameToUtf8(const std::string &stored, std::uint16_t flags, bool translate);
// The longest leading folder the FileSpec lines share, compared without case and cut back to a
// separator ("/home/ab/x", "/home/ac/y" -> "/home/").
std::string CommonFolderOf(const std::vector<std::string> &fileSpec);

} // namespace archive
