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
// So far only swAdd is built.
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
    };

private:
    bool CopyExistingMembers(TStream32 &temp, std::vector<Member> &members);
    bool CompressFile(TStream32 &temp, const std::string &path, const std::string &storedName, Member &m);
    bool WriteCentralDirectory(TStream32 &temp, const std::vector<Member> &members);
    std::string StoredNameBytes(const std::string &name, std::uint16_t &flags) const;

    std::string defaultExt_ = ".ZIP";
};

// Reads the central directory of a ZIP archive into members (sizes completed from ZIP64
// extras). False when the archive is not a readable ZIP.
bool ReadZipCentralDirectory(TStream32 &archive, TArcComponent &detected, std::vector<TZip::Member> &members);

} // namespace archive
