#pragma once

#include "model/files/TSoubor.h"

#include <string>

class TSoubory;

// One register file of a set written as a version-5 data file (header, one "~FILE"
// section, end marker), and the import that takes the file sections of a data file of
// any version into the files of a set. The import reads the whole file first and
// replaces the rows of the files it has sections for only when everything was read; the
// set's model, variant, fiscal flag, code page and separator stay. Errors are
// EDataFileError; the set and the target file are then unchanged.
class SingleFileExport {
public:
    // Refuses (EDataFileError) when the set has no file of that number.
    static void Export(const TSoubory &set, int fileNumber, const std::string &path,
                       const TProgressFn &progress = {});
    // version as DetectFileType gives it; progress gets the file number of each section.
    static void Import(TSoubory &set, int version, const std::string &path, const TProgressFn &progress = {});
    static void ImportBytes(TSoubory &set, int version, const std::string &bytes, const std::string &path,
                            const TProgressFn &progress = {});
};
