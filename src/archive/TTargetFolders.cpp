#include "archive/TTargetFolders.h"

#include "archive/ArcHelpers.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace archive {

namespace {

std::string WithSlash(const std::string &path)
{
    return path.empty() || path.back() == '/' ? path : path + "/";
}

std::vector<std::string> Components(const std::string &relative)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

} // namespace

TTargetFolders::~TTargetFolders() { Reset(); }

void TTargetFolders::Reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    open_.clear();
}

bool TTargetFolders::IsLink(int fd, const std::string &name)
{
    struct stat st {};
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

void TTargetFolders::Split(const std::string &path, std::string &folder, std::string &name)
{
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int TTargetFolders::Open(const std::string &root, const std::string &folder, bool create, Result &result)
{
    const std::string want = WithSlash(folder);
    result = Opened;
    if (fd_ >= 0 && want == open_)
        return fd_;
    Reset();
    const std::string base = WithSlash(root);
    const bool inside = !base.empty() && want.compare(0, base.size(), base) == 0;
    const std::string start = inside ? base : want;
    if (create && !DirExists(start))
        ForceDirs(start);
    int fd = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result = Failed;
        return -1;
    }
    if (inside) {
        for (const std::string &part : Components(want.substr(base.size()))) {
            int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0 && errno == ENOENT && create && (::mkdirat(fd, part.c_str(), 0777) == 0 || errno == EEXIST))
                next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                result = IsLink(fd, part) ? ThroughLink : Failed;
                ::close(fd);
                return -1;
            }
            ::close(fd);
            fd = next;
        }
    }
    fd_ = fd;
    open_ = want;
    return fd_;
}

} // namespace archive
