#pragma once

#include "platform/AtomicFile.h"

#include <string>

namespace platform {

// AtomicFile for a file written piece by piece: the pieces go straight to the temporary file
// beside the target, so that a large file needs no copy of itself in memory. The target is
// replaced only by Commit; Abandon, a failed step or the destructor removes the temporary
// file and leaves the target as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path, AtomicFile::Options options = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Creates the temporary file. Each step returns false after a failure, which Error and
    // Cause describe; the writer is then abandoned.
    bool Open();
    bool Append(const char *data, size_t size);
    // Syncs and puts the file in the target's place.
    bool Commit();
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    // "Cannot write <path>: <cause>".
    const std::string &Error() const { return m_error; }
    // The cause alone, e.g. "No space left on device".
    const std::string &Cause() const { return m_cause; }

private:
    bool Fail(const char *what, const std::string &why);
    bool FailAndAbandon(const char *what, int errnum);

    std::string m_path;
    AtomicFile::Options m_options;
    std::string m_target; // the file that will be replaced
    std::string m_temp;
    int m_fd = -1;
    bool m_exists = false;
    unsigned m_mode = 0; // permissions of the file replaced
    std::string m_error;
    std::string m_cause;
};

} // namespace platform
