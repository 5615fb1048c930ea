#include "archive/TTempMemStream.h"

#include "archive/TTempFileStream.h"

namespace archive {

int TTempMemStream::Commit()
{
    const std::int32_t pos = position_;
    const int result = ReplaceFileFromStream(*this, archiveName_, CopyChunkSize(), OnTmpFileProgress);
    position_ = pos;
    return result;
}

} // namespace archive
