#pragma once

#include <string>

namespace archive {

// The folders an extraction writes into, opened one path component at a time with O_NOFOLLOW
// below the extraction folder: a symbolic link anywhere below it (one planted in the target,
// or one another program left there) is never followed; the member that would go through it
// is refused instead. The extraction folder itself is the caller's choice and may be a link.
// The last folder stays open, since the members of an archive mostly go one after another into
// the same folder; the descriptors are owned here.
class TTargetFolders {
public:
    enum Result { Opened, ThroughLink, Failed };

    TTargetFolders() = default;
    ~TTargetFolders();
    TTargetFolders(const TTargetFolders &) = delete;
    TTargetFolders &operator=(const TTargetFolders &) = delete;

    // The descriptor of folder (absolute; a trailing "/" allowed), valid until the next Open
    // or Reset, or -1 with the reason in result. Below root it is walked without following
    // links, missing folders created when create (mode 0777 less the umask); a folder outside
    // root (a name an event handler chose) is opened as it is named.
    int Open(const std::string &root, const std::string &folder, bool create, Result &result);
    // Closes the folder kept open.
    void Reset();

    // Whether name in the folder fd is a symbolic link (not followed).
    static bool IsLink(int fd, const std::string &name);
    // Splits an absolute path into its folder (with a trailing "/") and its last component.
    static void Split(const std::string &path, std::string &folder, std::string &name);

private:
    std::string open_;
    int fd_ = -1;
};

} // namespace archive
