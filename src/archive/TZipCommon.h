#pragma once

#include "archive/TArcComponent.h"

#include <cstdint>
#include <string>

namespace archive {

enum TStoredDirNames {
    sdNone, sdAbsolute, sdAbsoluteNoDrv, sdAbsoluteNoRoot, sdRelative, sdRelativeStoreStart,
    sdExplorer_Auto, sdExplorer_CustomDefaultDir
};

// State the writer and the reader share. So far: the output and stored names, method and
// volume names.
class TZipCommon : public TArcComponent {
public:
    // Native folder, kept with a trailing "/"; relative -> absolute against the current folder;
    // "" -> the archive's folder when an archive is set.
    const std::string &ExtractDir() const { return extractDir_; }
    void SetExtractDir(const std::string &dir);
    bool UseStoredDirs = true;
    TStoredDirNames StoredDirNames = sdRelative;
    std::string DefaultDir;

    // The output path of a stored member name, inside ExtractDir. Drive letters, UNC
    // prefixes, empty and "." segments are dropped; a ".." segment, or a name with nothing
    // left, gives false with error 25117 "Unsafe member name". Without UseStoredDirs only the
    // last segment counts.
    bool BuildOutputName(const std::string &storedName, std::string &outputPath, int &error) const;
    // The name stored for a file added from baseDir, by StoredDirNames ("/" separators).
    std::string ApplyStoredDirNames(const std::string &fileName, const std::string &baseDir) const;
    // Method name shown in archive listings for the current ArcType.
    std::string MethodName(int method, std::uint16_t flags, bool directory = false) const;
    // Name of volume number of a multi-volume archive called name (ZIP: ".z01" ... ".z99",
    // ".z100"; ACE/ARJ/JAR: letter + number; RAR: letters from 'r', or ".partNN.rar").
    std::string GetNextVolumeName(const std::string &name, int number) const;

private:
    std::string extractDir_;
};

} // namespace archive
