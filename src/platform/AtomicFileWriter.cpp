#include "platform/AtomicFileWriter.h"

#include "platform/StaleTemporaries.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {


AtomicFileWriter::AtomicFileWriter(std::string path, AtomicFile::Options options)
    : m_path(std::move(path)), m_options(options)
{}

AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

bool AtomicFileWriter::Fail(const char *what, const std::string &why)
{
    m_error = std::string(what) + " " + m_path + ": " + why;
    m_cause = why;
    return false;
}

bool AtomicFileWriter::FailAndAbandon(const char *what, int errnum)
{
    Abandon();
    return Fail(what, AtomicFile::ErrnoText(errnum));
}

void AtomicFileWriter::Abandon()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_temp.c_str());
    m_fd = -1;
}

bool AtomicFileWriter::Open()
{
    Abandon();
    m_target = m_options.followLinks ? AtomicFile::FollowLinks(m_path) : m_path;
    if (m_target.empty())
        return Fail("Cannot save", AtomicFile::ErrnoText(errno));
    struct stat existing {};
    m_exists =
        (m_options.followLinks ? stat(m_target.c_str(), &existing) : lstat(m_target.c_str(), &existing)) == 0;
    // A link that is not followed is replaced like an absent file: its target's permissions
    // are not taken over.
    if (m_exists && S_ISLNK(existing.st_mode))
        m_exists = false;
    else if (m_exists && !S_ISREG(existing.st_mode))
        return Fail("Cannot save", AtomicFile::NotRegularCause());
    m_mode = existing.st_mode & 07777;

    // A name no one else uses, beside the target so the rename stays on one filesystem, with
    // the program's mark so that a killed run's leftover is known for ours.
    static std::atomic<unsigned> counter{0};
    const size_t slash = m_target.rfind('/');
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = folder + StaleTemporaries::AtomicTempName(base, getpid(), counter++);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return Fail("Cannot create", AtomicFile::ErrnoText(errno));
    }
    if (m_fd < 0)
        return Fail("Cannot create", AtomicFile::ErrnoText(EEXIST));
    return true;
}

bool AtomicFileWriter::Append(const char *data, size_t size)
{
    if (m_fd < 0)
        return Fail("Cannot write", AtomicFile::ErrnoText(EBADF));
    if (!AtomicFile::WriteAll(m_fd, data, size))
        return FailAndAbandon("Cannot write", errno);
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0)
        return Fail("Cannot write", AtomicFile::ErrnoText(EBADF));
    // The new file keeps the permissions of the one it replaces.
    if (m_exists && fchmod(m_fd, m_mode) != 0)
        return FailAndAbandon("Cannot write", errno);
    if (m_options.sync && fsync(m_fd) != 0)
        return FailAndAbandon("Cannot write", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int errnum = errno;
        ::unlink(m_temp.c_str());
        return Fail("Cannot write", AtomicFile::ErrnoText(errnum));
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int errnum = errno;
        ::unlink(m_temp.c_str());
        return Fail("Cannot save", AtomicFile::ErrnoText(errnum));
    }
    // The rename itself reaches the disk only with the folder.
    if (m_options.sync && !AtomicFile::SyncFolder(AtomicFile::FolderOf(m_target)))
        return Fail("Cannot save", AtomicFile::ErrnoText(errno));
    return true;
}

} // namespace platform
