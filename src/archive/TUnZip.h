#pragma once

#include "archive/TZipCommon.h"

#include <functional>
#include <string>

namespace archive {

// Extracts ZIP archives (first part of the reader). Each member is decoded into a temporary
// file in its target folder, which replaces the target only when the member decoded
// completely, its size matched and its CRC passed; otherwise the temporary file goes and an
// existing target stays as it was. Member names never leave ExtractDir.
class TUnZip : public TZipCommon {
public:
    TUnZip();

    // Number of members extracted.
    int Extract();

    bool CreateStoredDirs = true;
    bool RestoreFileAttr = true;
    // (file name, new file name, overwrite mode)
    std::function<void(const std::string &, std::string &, TOverwriteMode &)> OnFileExists;

    // The begin-of-member decision for the output path out (may change it): OnRenameFile and
    // OnBegin when OnBegin is assigned; then, with ConfirmOverwrites, OnFileExists for an
    // existing target (not assigned: 25270 "OnFileExists", member skipped); without it
    // OverwriteMode decides (omSkip keeps an existing target). Names a handler gives that are
    // not absolute stay inside ExtractDir.
    bool BeginMember(const std::string &memberName, std::string &out);
    // Deletes a file, or with toRecycleBin moves it to the user's trash; a trash that cannot
    // take it gives false and the file stays (never a plain delete then).
    bool DeleteFileTo(const std::string &fileName, bool toRecycleBin);

private:
    bool HandlerName(const std::string &name, std::string &out, int &error);

};

} // namespace archive
