#pragma once

#include "archive/TZip.h"

#include <cstdint>
#include <string>

namespace archive {

// The records of a ZIP archive as bytes, as the writer lays them out: the local header of a
// member, its ZIP64 extra, the central directory and the end records (their definitions are
// here too: TZipBase::CentralDirectoryBytes, TZipBase::EndRecordBytes), and the reading of an
// existing archive's central directory (ReadZipCentralDirectory, ParseZipCentralDirectory).
// Archives below 4 GiB keep the plain records; a size or offset that does not fit 32 bits
// stands as 0xFFFFFFFF with its value in a ZIP64 record.

inline constexpr std::uint32_t kZipMax32 = 0xFFFFFFFFu;

// Little-endian values appended to s.
void AppendLe16(std::string &s, std::uint32_t v);
void AppendLe32(std::string &s, std::uint32_t v);
void AppendLe64(std::string &s, std::uint64_t v);

// The local header of a member with its name and local extra. A member with a local extra
// (the ZIP64 one) gives 0xFFFFFFFF for both sizes.
std::string ZipLocalHeader(const TZipBase::Member &m);
// The ZIP64 extra of a local header: its id 0001h, its length and the two sizes.
std::string Zip64LocalExtra(std::uint64_t size, std::uint64_t compressedSize);

// Writes bytes to s whole (TStream32 throws EArcError when it cannot).
void WriteBytes(TStream32 &s, const std::string &bytes);
// ASCII letters in upper case (names and extensions compared without case).
std::string UpperAscii(std::string s);

} // namespace archive
