#include "archive/TFileStream32.h"

#include <cerrno>
#include <fcntl.h>

namespace archive {

TFileStream32::TFileStream32(const std::string &fileName, std::uint16_t mode) : fileName_(fileName)
{
    int flags = O_CLOEXEC;
    if (mode == fmCreate)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if ((mode & 3) == fmOpenWrite)
        flags |= O_WRONLY;
    else if ((mode & 3) == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    handle_ = ::open(fileName.c_str(), flags, 0666);
    if (handle_ < 0)
        lastError_ = errno;
}

} // namespace archive
