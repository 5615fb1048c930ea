#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes a file whole or not at all: the bytes go to a temporary file beside the target,
// which replaces the target only once every byte is written, flushed and synced; the folder
// is synced after the rename, so that after a power loss the name holds the new file or the
// old one. On any failure the previous file stays as it was and the temporary file is removed.
//
// The target must be a regular file or not exist yet: a FIFO, socket, device node or
// folder in its place is refused untouched. A symbolic link is followed, so the file it
// points to is replaced and the link stays.
class AtomicFile {
public:
    struct Options {
        bool sync = true; // fsync before the rename; only a scratch file may do without
        // Off: a symbolic link at the path is itself replaced by the new file and the file
        // it points to is never touched (files in shared folders such as the print file).
        bool followLinks = true;
    };

    // path is a native (UTF-8) path. Returns false and an error text naming the path and
    // the cause; cause alone (e.g. "No space left on device") goes to *cause.
    static bool Write(const std::string &path, const std::string &bytes, std::string *error = nullptr,
                      std::string *cause = nullptr);
    static bool Write(const std::string &path, const std::string &bytes, const Options &options,
                      std::string *error, std::string *cause);

    // Copies the file source to path the way Write writes bytes (whole or not at all, a new
    // file with the umask, an existing one keeping its mode), streaming it. A source that
    // cannot be read is named in the error.
    static bool Copy(const std::string &source, const std::string &path, std::string *error = nullptr,
                     std::string *cause = nullptr);

    // Tests only: from now on, writes fail with errnum once after bytes more were written
    // (a full disk where no small file system can be mounted); errnum 0 ends it.
    static void FailWritesForTests(long long after, int errnum);

    // Puts a folder's entries (a file made, renamed or removed in it) on the disk; false with
    // errno set. A file system that cannot sync a folder (EINVAL) counts as synced.
    static bool SyncFolder(const std::string &folder);
    // Puts a file's bytes on the disk; false with errno set.
    static bool SyncFile(const std::string &path);
    // The folder part of a path ("." for a bare name).
    static std::string FolderOf(const std::string &path);

    // Whether Write may replace path: its folder exists and the target is a regular file
    // or absent. Lets a writer fail before it prepares its bytes; Write checks again.
    static bool CheckTarget(const std::string &path, std::string *cause = nullptr);

    // The cause of a failed file operation, for messages: our own words for the causes a
    // user can act on (a full disk, a file-size limit, no permission), else the system's.
    static std::string ErrnoText(int errnum);

    // The file a write to path replaces: path with its symbolic links followed, path itself
    // when it names nothing yet or no link; empty with errno set when the links run in a circle.
    static std::string FollowLinks(std::string path);
    // The cause given for a target that is not a regular file.
    static const std::string &NotRegularCause();

private:
    friend class AtomicFileWriter;
    // Writes every byte to fd (short writes go on, signals are retried); false with errno
    // set on a failure, including the one FailWritesForTests asked for.
    static bool WriteAll(int fd, const char *data, size_t size);
};

} // namespace platform
