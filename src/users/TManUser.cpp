/*
 * Answers rights and file-access questions from the user's rights text and denied-files text.
 */
#include "users/TManUser.h"

#include <cstdio>

bool TManUser::HasRight(UserRight right) const
{
    const int n = RightNo(right);
    // Right n reads character n-1, so right 3 reads Rights[2]; a rights text shorter than n
    // withholds the right.
    return n >= 1 && Rights.size() >= static_cast<size_t>(n) && Rights[static_cast<size_t>(n - 1)] == 'X';
}

bool TManUser::IsFileDenied(int fileNumber) const
{
    // "ALLFILES" denies every file; otherwise a substring search for the tag, so file 3 is denied
    // when "[03]" occurs anywhere.
    return DeniedFiles == AllFiles || DeniedFiles.find(FileTag(fileNumber)) != std::string::npos;
}

bool TManUser::CanAccessFile(int fileNumber) const
{
    return !IsFileDenied(fileNumber);
}

bool TManUser::CanReceiveFile(int fileNumber, int always) const
{
    return always == 1 || CanAccessFile(fileNumber);
}

std::string TManUser::FileTag(int fileNumber)
{
    char tag[16];
    // Two digits at least: 3 gives "[03]", 123 gives "[123]"; 16 bytes hold any int.
    std::snprintf(tag, sizeof tag, "[%02d]", fileNumber);
    return tag;
}
