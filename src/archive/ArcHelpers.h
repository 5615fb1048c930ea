#pragma once

#include <cstdint>
#include <string>

namespace archive {

// Path, name and file helpers of the archive component. Paths on disk are native POSIX
// (UTF-8); names stored in archives always use "/", and names read from archives may use
// "/" or "\". Drive letters and UNC prefixes exist only as text inside stored names.

// directory + "/" + name with exactly one separator; "" when directory is empty.
std::string AppendDirName(const std::string &directory, const std::string &name);
// Adds a trailing "/" unless empty or already there.
std::string IncludeTrailingBackslash(const std::string &path);
// Removes one trailing separator ("/" or "\").
std::string ExcludeTrailingBackslash(const std::string &path);
bool DirExists(const std::string &path);
bool FileExistsFF(const std::string &path); // any entry, links not followed
bool IsDirEmpty(const std::string &path);
// Synthesised attributes have none of folder, read-only, system, hidden.
bool IsPlainFile(const std::string &path);
// Creates every level of path; true when the folder then exists.
bool ForceDirs(const std::string &path);
// Text of a UNC name: at least 3 characters beginning with "\\" (or "//").
bool IsUNCPath(const std::string &path);
// The system's temporary folder with a trailing "/", "" when there is none.
std::string GetTempDir();

// Stored name (OEM code page 852 when translate) to the program's text (code page 1250)
// with "/" separators.
std::string OemToAnsiName(const std::string &name, bool translate);
// The program's text to a stored name: "/" separators, code page 852 when translate.
std::string AnsiToOemName(const std::string &name, bool translate);
std::string AnsiToOem(const std::string &text, bool translate);
std::string SlashToBackslash(const std::string &s);
std::string BackslashToSlash(const std::string &s);
// The name up to its last "." (or the whole name) + ext (which brings its own ".").
std::string ReplaceExt(const std::string &name, const std::string &ext);
// Returns the text before the first delimiter and removes it and the delimiter from source;
// without a delimiter returns the whole text and empties source.
std::string SplitToken(std::string &source, const std::string &delimiter);

// Keeps the bits 0x80, 0x20, 0x1, 0x2, 0x8, 0x4, 0x10, 0x4000.
std::uint32_t Win32ToFileAttr(std::uint32_t attr);
// The attributes this program gives a file on disk: file 0x20 (+0x01 when the owner may not
// write), folder 0x10, +0x02 for a name beginning with "."; 0 when it does not exist.
std::uint32_t FileAttributesOf(const std::string &path);
std::uint32_t AttributesFromStat(std::uint32_t mode, const std::string &name);

// The message a failed write is reported with: "Disk full" (25160) for a full disk or the
// user's quota, "File size limit reached" (25121) for the file-size limit (ulimit -f), else
// "Error writing to file" (25136).
int WriteFailureMessage(int errnum);
// Whether a message says that a write ran out of room (25160 or 25121): reported as it is,
// and it ends the operation, for every further write would fail the same way.
bool IsOutOfRoomMessage(int id);

bool CompareBytes(const void *a, const void *b, std::size_t n);
void ArcMoveBytes(const void *source, void *dest, std::size_t n);

// Part x 100 / Total rounded, 0 when Total <= 0, clamped to 0..100.
int PercentOf(std::int64_t part, std::int64_t total);
// (Total - Remaining) x 100 / Total rounded when Total > 0 and Total > Remaining, else 0.
int PercentDone(std::int64_t remaining, std::int64_t total);

// Names of deflate variants by bits 1-2 of the general-purpose flags.
std::string DeflateMethodName(std::uint16_t flags);
std::string Deflate64MethodName(std::uint16_t flags);
// Disk number of a spanned volume from its label ("PKBACK# 007" -> 7), else 0.
int DiskNumberFromLabel(const std::string &label);
// Ten-character display name of an archive type by its index (0..34), "" outside.
std::string ArcTypeDisplayName(int index);

} // namespace archive
