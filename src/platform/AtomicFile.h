#pragma once

#include <string>

namespace platform {

// Writes a file whole or not at all: the bytes go to a temporary file beside the target,
// which replaces the target only once it is complete and flushed. On any failure the
// previous file stays as it was.
class AtomicFile {
public:
    // path is a native (UTF-8) path. Returns false and an error text naming the cause.
    static bool Write(const std::string &path, const std::string &bytes, std::string *error = nullptr);
};

} // namespace platform
