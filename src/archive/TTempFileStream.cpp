#include "archive/TTempFileStream.h"

#include "archive/ArcMessages.h"
#include "archive/EArcError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

} // namespace

int MakeArcTempFile(const std::string &folder, std::string &name)
{
    std::string dir = folder.empty() ? SystemTempDir() : folder;
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string pattern = (dir == "/" ? std::string() : dir) + "/arcXXXXXX.tmp";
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
    } catch (const EArcError &) {
        return fail(kMsgWriteError);
    }
    if (!out.Flush())
        return fail(kMsgWriteError);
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
