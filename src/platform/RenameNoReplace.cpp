/*
 * Renames a file without replacing the target. It tries renameat2 with RENAME_NOREPLACE first.
 * When that call is unavailable, it makes a hard link and then unlinks the old name. When linking
 * fails for another reason, it checks the new name and then does a plain rename.
 */
#include "platform/RenameNoReplace.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool RenameNoReplace(const Path &from, const Path &to, int *error)
{
    if (::renameat2(AT_FDCWD, from.Native().c_str(), AT_FDCWD, to.Native().c_str(), RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    if (*error != EINVAL && *error != ENOSYS)
        return false;
    if (::link(from.Native().c_str(), to.Native().c_str()) == 0) {
        // Both names now lead to the file. If the old name cannot be removed, the new link is
        // removed again so the file keeps one name.
        if (::unlink(from.Native().c_str()) != 0) {
            *error = errno;
            ::unlink(to.Native().c_str());
            return false;
        }
        return true;
    }
    *error = errno;
    if (*error == EEXIST || *error == ENOENT)
        return false;
    struct stat taken {};
    if (::lstat(to.Native().c_str(), &taken) == 0) {
        *error = EEXIST;
        return false;
    }
    if (::rename(from.Native().c_str(), to.Native().c_str()) == 0)
        return true;
    *error = errno;
    return false;
}

} // namespace platform
