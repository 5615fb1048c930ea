#pragma once

#include "archive/TMemoryStream32.h"

#include <functional>
#include <string>

namespace archive {

// A new archive built in memory. Commit() writes it to a fresh temporary file beside the
// archive, flushes it and renames it over the archive; until then, and after a failure, the
// old archive stays as it was. The destructor only frees the memory.
class TTempMemStream : public TMemoryStream32 {
public:
    explicit TTempMemStream(const std::string &archiveName) : archiveName_(archiveName) {}

    const std::string &ArchiveName() const { return archiveName_; }
    // 0, or 25235 (cannot create the file), 25136 (cannot write it), 25443 (cancelled).
    int Commit();

    std::function<void(std::int64_t, std::int64_t)> OnTmpFileProgress;

protected:
    std::int32_t CopyChunkSize() const override { return 100000; }

private:
    std::string archiveName_;
};

} // namespace archive
