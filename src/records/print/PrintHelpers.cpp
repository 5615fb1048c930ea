/*
 * Shared helpers for the report builders: number and size-code formatting, caret blanking, "%s"
 * filling, UI texts in the print language and a probe of whether a print file can be made at a
 * path without leaving anything behind.
 */
#include "records/print/PrintHelpers.h"

#include "model/text/LangStrings.h"
#include "model/text/Language.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPrintedByStringId = 1805;
constexpr int kCzechBase = 12000;

} // namespace

std::string IntToStrZero(long long value, int width)
{
    // The cast and mask wrap negative values too: -1 gives "65535".
    std::string text = std::to_string(static_cast<unsigned long long>(value) & 0xFFFFu);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

std::string PrintSizeCode(int level, int item)
{
    // Rows: levels -1 to 4; columns: large, medium, small.
    static const char *const kCodes[6][3] = {
        {"-01", "+00", "+02"}, {"9", "7", "5"},       {"+01", "+02", "+04"},
        {"+02", "+03", "+05"}, {"+03", "+04", "+06"}, {"+04", "+06", "+08"},
    };
    if (level < -1 || level > 4)
        return {};
    // Example: level 3 with item 1 picks row 4, column 1, so "+04".
    const int column = item == 2 ? 0 : item == 1 ? 1 : 2;
    return kCodes[level + 1][column];
}

std::string DoubleSizeMarksBlanked(std::string text)
{
    std::replace(text.begin(), text.end(), '^', ' ');
    return text;
}

bool CanCreateFile(const std::string &path)
{
    if (path.empty())
        return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        // Something is there: it counts when it is a file we may write to. Opening without
        // O_TRUNC and writing nothing leaves its bytes and its time stamps as they were;
        // O_NONBLOCK keeps a pipe without reader from blocking.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat opened {};
        const bool regular = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        ::close(fd);
        return regular;
    }
    // A missing path is the only case that goes on to a test create; any other lstat failure, such
    // as no access to the folder, counts as not creatable.
    if (errno != ENOENT)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The test file exists only between these calls; a created file that cannot be closed or
    // removed again makes the result false.
    const bool closed = ::close(fd) == 0;
    const bool removed = ::unlink(path.c_str()) == 0;
    return closed && removed;
}

std::string PrintLangString(int id)
{
    return LoadLangString(id, Language::Current().Base() == 0 ? kCzechBase : -1);
}

std::string PrintedByText()
{
    return PrintLangString(kPrintedByStringId);
}

std::string WithValues(std::string text, std::initializer_list<std::string> values)
{
    std::size_t from = 0;
    for (const std::string &value : values) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        // Resuming after the inserted value keeps a "%s" inside a value from being filled:
        // WithValues("%s of %s", {"%s", "2"}) gives "%s of 2".
        from = at + value.size();
    }
    return text;
}
