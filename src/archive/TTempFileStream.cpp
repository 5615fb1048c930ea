#include "archive/TTempFileStream.h"

#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"
#include "platform/StaleTemporaries.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace archive {

namespace {

std::string FolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string SystemTempDir()
{
    std::error_code ec;
    const std::string dir = std::filesystem::temp_directory_path(ec).string();
    return ec || dir.empty() ? std::string("/tmp") : dir;
}

// The mode a file put at target gets: the mode of the file it replaces, else that of a new file.
unsigned ModeFor(const std::string &target)
{
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : NewFileMode();
}

} // namespace

unsigned NewFileMode()
{
    static const unsigned mode = [] {
        // The kernel tells the umask; only where it does not is it read by setting it.
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Umask:", 0) == 0)
                return 0666u & ~static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return 0666u & ~static_cast<unsigned>(mask);
    }();
    return mode;
}

int MakeArcTempFileAt(int folderFd, std::string &name)
{
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = std::string(platform::StaleTemporaries::Mark) + "arc";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        name += ".tmp";
        const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int MakeArcTempFile(const std::string &folder, std::string &name)
{
    std::string dir = folder.empty() ? SystemTempDir() : folder;
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string pattern =
        (dir == "/" ? std::string() : dir) + "/" + platform::StaleTemporaries::Mark + "arcXXXXXX.tmp";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemps(buf.data(), 4);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        name = buf.data();
    }
    return fd;
}

int ReplaceFileFromStream(TStream32 &source, const std::string &target, std::int32_t chunk,
                          const std::function<void(std::int64_t, std::int64_t)> &progress)
{
    std::string sibling;
    THandleStream32 out(MakeArcTempFile(FolderOf(target), sibling));
    if (out.Handle() < 0)
        return kMsgOpenError;
    auto fail = [&](int id) {
        out.Close();
        ::unlink(sibling.c_str());
        return id;
    };
    try {
        out.Pump = source.Pump;
        out.Cancel = source.Cancel;
        const std::int64_t total = source.GetSize();
        source.SetPosition(0);
        std::vector<char> buffer(static_cast<std::size_t>(chunk));
        std::int64_t done = 0;
        while (done < total) {
            if (out.Pump)
                out.Pump();
            if (out.Cancelled())
                return fail(kMsgUserCanceled);
            const std::int32_t n = static_cast<std::int32_t>(total - done < chunk ? total - done : chunk);
            source.ReadBuffer(buffer.data(), n);
            out.WriteBuffer(buffer.data(), n);
            done += n;
            if (progress)
                progress(done, total);
        }
    } catch (const EArcError &e) {
        // A full disk or the file-size limit says so, not only that a write failed.
        return fail(IsOutOfRoomMessage(e.MessageId) ? e.MessageId : kMsgWriteError);
    }
    if (::fchmod(out.Handle(), ModeFor(target)) != 0)
        return fail(kMsgWriteError);
    if (!out.Flush())
        return fail(WriteFailureMessage(out.LastSystemError()));
    out.Close();
    if (::rename(sibling.c_str(), target.c_str()) != 0)
        return fail(kMsgWriteError);
    SyncFolder(FolderOf(target));
    return 0;
}

TTempFileStream::TTempFileStream(const std::string &tempDir, const std::string &archiveName)
    : archiveName_(archiveName)
{
    handle_ = MakeArcTempFile(tempDir, fileName_);
    if (handle_ < 0)
        lastError_ = errno;
}

TTempFileStream::~TTempFileStream() { Discard(); }

void TTempFileStream::Discard()
{
    Close();
    if (!committed_ && !fileName_.empty())
        ::unlink(fileName_.c_str());
    fileName_.clear();
}

int TTempFileStream::Commit()
{
    if (handle_ < 0 || fileName_.empty())
        return kMsgOpenError;
    if (!Flush()) {
        Discard();
        return kMsgWriteError;
    }
    bool cancel = false;
    if (OnTmpFileMoveBegin)
        OnTmpFileMoveBegin(archiveName_, fileName_, cancel);
    if (cancel) {
        Discard();
        return kMsgUserCanceled;
    }
    int result = 0;
    // Built private; in place it gets the mode of the archive it replaces, or of a new file.
    if (::fchmod(handle_, ModeFor(archiveName_)) != 0) {
        Discard();
        return kMsgWriteError;
    }
    if (::rename(fileName_.c_str(), archiveName_.c_str()) == 0) {
        SyncFolder(FolderOf(archiveName_));
        committed_ = true;
    } else if (errno == EXDEV) {
        result = ReplaceFileFromStream(*this, archiveName_, CopyChunkSize(), OnTmpFileProgress);
    } else {
        result = kMsgWriteError;
    }
    Discard();
    if (result == 0) {
        committed_ = true;
        if (OnTmpFileMoveEnd)
            OnTmpFileMoveEnd();
    }
    return result;
}

} // namespace archive
