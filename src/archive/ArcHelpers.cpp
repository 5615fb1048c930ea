#include "archive/ArcHelpers.h"

#include "archive/ArcMessages.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace archive {

std::string AppendDirName(const std::string &directory, const std::string &name)
{
    if (directory.empty())
        return {};
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string IncludeTrailingBackslash(const std::string &path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + "/";
}

std::string ExcludeTrailingBackslash(const std::string &path)
{
    if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        return path.substr(0, path.size() - 1);
    return path;
}

bool DirExists(const std::string &path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExistsFF(const std::string &path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsDirEmpty(const std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return true;
    bool empty = true;
    while (dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

bool IsPlainFile(const std::string &path)
{
    const std::uint32_t attr = FileAttributesOf(path);
    return attr != 0 && (attr & (0x10 | 0x01 | 0x04 | 0x02)) == 0;
}

bool ForceDirs(const std::string &path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return DirExists(path);
}

bool IsUNCPath(const std::string &path)
{
    return path.size() >= 3 && ((path[0] == '\\' && path[1] == '\\') || (path[0] == '/' && path[1] == '/'));
}

std::string GetTempDir()
{
    std::error_code ec;
    const std::string dir = std::filesystem::temp_directory_path(ec).string();
    return ec ? std::string() : IncludeTrailingBackslash(dir);
}

std::string SlashToBackslash(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c == '/')
            c = '\\';
    return r;
}

std::string BackslashToSlash(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c == '\\')
            c = '/';
    return r;
}

std::string OemToAnsiName(const std::string &name, bool translate)
{
    return BackslashToSlash(translate ? platform::CodePage::Cp852ToCp1250(name) : name);
}

std::string AnsiToOemName(const std::string &name, bool translate)
{
    const std::string slashed = BackslashToSlash(name);
    return translate ? platform::CodePage::Cp1250ToCp852(slashed) : slashed;
}

std::string AnsiToOem(const std::string &text, bool translate)
{
    return translate ? platform::CodePage::Cp1250ToCp852(text) : text;
}

std::string ReplaceExt(const std::string &name, const std::string &ext)
{
    const auto dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::string SplitToken(std::string &source, const std::string &delimiter)
{
    const auto pos = delimiter.empty() ? std::string::npos : source.find(delimiter);
    if (pos == std::string::npos) {
        std::string all;
        all.swap(source);
        return all;
    }
    std::string token = source.substr(0, pos);
    source.erase(0, pos + delimiter.size());
    return token;
}

std::uint32_t Win32ToFileAttr(std::uint32_t attr) { return attr & (0x80 | 0x20 | 0x1 | 0x2 | 0x8 | 0x4 | 0x10 | 0x4000); }

std::uint32_t AttributesFromStat(std::uint32_t mode, const std::string &name)
{
    std::uint32_t attr = S_ISDIR(mode) ? 0x10 : 0x20;
    if (!S_ISDIR(mode) && (mode & S_IWUSR) == 0)
        attr |= 0x01;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attr |= 0x02;
    return attr;
}

std::uint32_t FileAttributesOf(const std::string &path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return 0;
    std::string p = ExcludeTrailingBackslash(path);
    const auto slash = p.rfind('/');
    return AttributesFromStat(st.st_mode, slash == std::string::npos ? p : p.substr(slash + 1));
}

int WriteFailureMessage(int errnum)
{
    if (errnum == ENOSPC || errnum == EDQUOT)
        return kMsgDiskFull;
    return errnum == EFBIG ? kMsgSizeLimit : kMsgWriteError;
}

bool IsOutOfRoomMessage(int id) { return id == kMsgDiskFull || id == kMsgSizeLimit; }

bool CompareBytes(const void *a, const void *b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

void ArcMoveBytes(const void *source, void *dest, std::size_t n)
{
    // Forward, byte by byte: an overlapping copy repeats the pattern, as the decoders expect.
    const auto *s = static_cast<const std::uint8_t *>(source);
    auto *d = static_cast<std::uint8_t *>(dest);
    for (std::size_t i = 0; i < n; ++i)
        d[i] = s[i];
}

int PercentOf(std::int64_t part, std::int64_t total)
{
    if (total <= 0)
        return 0;
    const double p = std::nearbyint(static_cast<double>(part) * 100.0 / static_cast<double>(total));
    return p < 0 ? 0 : p > 100 ? 100 : static_cast<int>(p);
}

int PercentDone(std::int64_t remaining, std::int64_t total)
{
    if (total <= 0 || total <= remaining)
        return 0;
    const double p = std::nearbyint(static_cast<double>(total - remaining) * 100.0 / static_cast<double>(total));
    return p > 100 ? 100 : static_cast<int>(p);
}

std::string DeflateMethodName(std::uint16_t flags)
{
    static const char *const names[] = {"DeflateN", "DeflateX", "DeflateF", "DeflateS"};
    return names[(flags >> 1) & 3];
}

std::string Deflate64MethodName(std::uint16_t flags)
{
    static const char *const names[] = {"Def-64N", "Def-64X", "Def-64F", "Def-64S"};
    return names[(flags >> 1) & 3];
}

int DiskNumberFromLabel(const std::string &label)
{
    static const std::string tag = "PKBACK# ";
    const auto pos = label.find(tag);
    if (pos == std::string::npos)
        return 0;
    const std::string digits = label.substr(pos + tag.size());
    if (digits.empty() || digits.size() > 9)
        return 0;
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    return std::stoi(digits);
}

std::string ArcTypeDisplayName(int index)
{
    static const char *const names[] = {
        "Not avail. ", "Unsupport.", "File Error", "Unknown   ", "ACE       ", "ACE SFX   ", "ARC       ",
        "ARC SFX   ",  "ARJ       ", "ARJ SFX   ", "BH        ", "BH  SFX   ", "CAB       ", "CAB SFX   ",
        "GZip      ",  "HA        ", "Java JAR  ", "JJAR SFX  ", "LHA       ", "LHA SFX   ", "LZH       ",
        "LZH SFX   ",  "MsGZ     \t", "PAK       ", "PAK SFX   ", "RAR       ", "RAR SFX   ", "TAR       ",
        "TarGzip   ",  "UUE       ", "ZIP       ", "ZIP SFX   ", "Zip Span  ", "Zip MVol  ", "ZOO       "};
    return index >= 0 && index < 35 ? std::string(names[index]) : std::string();
}

} // namespace archive
