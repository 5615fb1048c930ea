#pragma once

#include "model/files/TSoubor.h"

#include <string>

class TSoubory;

// Import of the data files of the CLOVER register line into a set (normally a new one of
// the model the user chose). The file is binary input from outside: blocks start with
// "S700" and the file number in BCD, then a 27-byte header with the record count; the
// records are decoded by the file's interpreter. Every access is checked against the end
// of the data: a block cut short ends the import quietly with the records read before it.
// The rows are gathered apart and appended when the whole file was walked.
class CloverImport {
public:
    static constexpr int HeaderSize = 27;
    static constexpr int MessageRecordSize = 66; // files 31, 32, 41 and 42

    // EDataFileError only when the file cannot be read; the set is then unchanged.
    // progress gets the file number of each block taken, of 99.
    static void Import(TSoubory &set, const std::string &path, const TProgressFn &progress = {});
    static void ImportBytes(TSoubory &set, const std::string &bytes, const TProgressFn &progress = {});

    // Bytes of one record of a file in a CLOVER block; 0 when the file has none.
    static int RecordSize(const TSoubor &file);
};
