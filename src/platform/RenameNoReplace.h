#pragma once

#include "platform/Path.h"

namespace platform {

// Renames a file unless the new name is taken; false with errno's value in *error (EEXIST: the
// name is taken). A file another program may put under the same name at any moment is never
// overwritten: on a file system without renameat2's RENAME_NOREPLACE (a network share) a hard
// link stands in for it, and without links the name is looked at before a plain rename.
bool RenameNoReplace(const Path &from, const Path &to, int *error);

} // namespace platform
