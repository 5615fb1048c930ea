#pragma once

#include "archive/TArcType.h"
#include "archive/TStream32.h"

#include <cstdint>
#include <functional>
#include <string>

namespace archive {

// Root of the archive components: the archive file, its type and how the type is found (by
// signature at the start, inside self-extracting executables, by scanning, and for ZIP by
// finding and checking the end-of-central-directory record). Every record is read field by
// field and bounds-checked: archives are outside input.
class TArcComponent {
public:
    enum EndFlags : std::uint8_t {
        efStartFound = 1,   // archive start found by scanning, or the first local header verified
        efCentralOk = 2,    // central directory verified
        efEndFound = 4,     // end record found
        efZip64Locator = 8, // ZIP64 locator 20 bytes before the end record
        efZip64End = 16     // ZIP64 end record 56 bytes before the locator
    };
    struct EndRecord {
        std::uint32_t Signature = 0;
        std::uint16_t ThisDisk = 0, CentralDisk = 0, EntriesHere = 0, Entries = 0;
        std::uint32_t CentralSize = 0;
        std::uint64_t CentralOffset = 0; // 64-bit in the extended end record
        std::uint16_t CommentLength = 0;
    };

    virtual ~TArcComponent() = default;

    const std::string &ArchiveFile() const { return archiveFile_; }
    // An existing file: stored and its type detected (atNA when it cannot be opened). A
    // missing file: atNA and the name emptied.
    virtual void SetArchiveFile(const std::string &name);
    TArcType ArcType() const { return arcType_; }
    // Re-detects the type of ArchiveFile; an unopenable file gives atNA and raises EArcError
    // 25235 "Error opening file".
    virtual void SetArcType(TArcType value);

    TArcType DetectArcType(TStream32 &stream);
    std::int64_t LocateEndOfCentralDir(TStream32 &stream);
    TArcType SignatureToArcType(std::uint32_t sig, bool atStart, TStream32 *stream = nullptr);
    std::int64_t ScanForArchiveSignature(TStream32 &stream, std::int64_t from, TArcType &type);
    TArcType ProbeSfxOffsets(TStream32 &stream);
    bool DetectUUE(TStream32 &stream);
    bool DetectTar(TStream32 &stream);
    TArcType CheckSpannedVolume();
    void SetVolumeState();

    int ZipCmntBufSize() const { return zipCmntBufSize_; }
    void SetZipCmntBufSize(int size) { zipCmntBufSize_ = size < 2000 ? 2000 : size > 32767 ? 32767 : size; }

    bool EncryptHeaders = false;
    std::int64_t EndRecordEnd = 0;
    std::int32_t OffsetBias = 0;
    std::uint32_t ArcDosDate = 0x00210020;
    std::int64_t ArcFileSize = 0;
    std::int64_t ArcStartOffset = -1;
    std::int32_t VolumeNumber = 0;
    char VolumeLetter = 0;
    std::uint8_t EndRecordFlags = 0;
    EndRecord End;
    std::uint8_t TarHeader[512] = {};

protected:
    std::string archiveFile_;
    TArcType arcType_ = atNA;

private:
    int zipCmntBufSize_ = 32767;
};

// Bytes of stream at offset (fewer at the end of the stream).
std::string ReadAt(TStream32 &stream, std::int64_t offset, std::size_t count);

} // namespace archive
