#pragma once

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How ZefaDataFile loads a set (outside the class, so that it can be a default argument).
struct DataFileLoadOptions {
    TSoubory::EditRight mayEdit; // given to the new set (the current user's rights)
    TProgressFn progress;        // the file number of each section, of 99
    // Receives what the user must be told although the file loaded: values read the way
    // the format reads them (header values, stock-card fields, with their lines), rows of
    // tables the model lacks (table numbers, row counts and lines), texts cut to a narrower
    // column. Null: the caller does not show them.
    std::vector<std::string> *warnings = nullptr;
};

// The data file of one register's programming, the file the user keeps on the PC: read in
// every version the program ever wrote (1 to 5, version from DetectFileType), written in
// version 5. Errors are EDataFileError.
//
// Loading builds a new file set and hands it over only when the whole file was read, so
// the caller keeps the set it had when the file is damaged. Saving checks every cell and
// line before it opens the file and writes through a temporary file, so the previous file
// stays byte for byte as it was when anything fails.
class ZefaDataFile {
public:
    using LoadOptions = DataFileLoadOptions;

    // No data file is larger; a larger file is refused before it is read.
    static constexpr std::int64_t MaxFileSize = 256LL * 1024 * 1024;

    // The set of the file: model (versions 2 to 5, applied), variant, fiscal flag, code
    // page, separator, key designs, stock cards, flash lines and rows; FileName = path,
    // Modified false. A version-1 file names no model: the set has every register file and
    // the caller sets ModelName, code page 1250 and applies the model. As for every new
    // set, the caller then loads the descriptions and applies the key functions (Open does
    // all of this; a window or tool opening a file for the user calls Open).
    static std::unique_ptr<TSoubory> Load(const std::string &path, int version,
                                          const LoadOptions &options = {});
    // Opens a data file the way the program's Open does, ready to show: Load, then the
    // model named by model (required for a version-1 file, which names none, and then
    // with code page 1250; for other versions empty keeps the file's model), the
    // description texts of the current language and the key functions of the model.
    // Texts cut by a narrower model join options.warnings.
    static std::unique_ptr<TSoubory> Open(const std::string &path, int version, const std::string &model,
                                          const LoadOptions &options = {});
    // The same from the file's bytes; path only names the file.
    static std::unique_ptr<TSoubory> LoadBytes(const std::string &bytes, const std::string &path, int version,
                                               const LoadOptions &options = {});

    // Writes the set as version 5. progress counts rows of TotalRecordCount.
    static void Save(const TSoubory &set, const std::string &path, const TProgressFn &progress = {});

    // The bytes Save would write, without touching a file; path only names it in messages.
    static std::string SaveBytes(const TSoubory &set, const std::string &path);

    // The whole file as bytes, for the readers (EDataFileError when it cannot be read).
    static std::string ReadWholeFile(const std::string &path);
};
