#pragma once

#include "records/closures/TMoneyUzaverka.h"

#include <string>
#include <vector>

// The closure index "Uzaverky.bin" in the program folder: one 36-byte little-endian record per
// closure, all registers in one file, no header. Its layout is kept exactly, since older
// program versions and other tools read it.
//
// Every change writes the whole file anew through platform::AtomicFile, so a crash leaves the
// old index or the new one, never a torn record. A file cut inside a record (copied
// incompletely) is reported by Read; a change keeps its whole records, drops the tail with a
// "!!! " line in the program log and goes on, so no later record is misaligned.
class ClosureIndex {
public:
    static constexpr size_t RecordSize = 36;
    static constexpr const char *FileName = "Uzaverky.bin";

    explicit ClosureIndex(std::string path) : m_path(std::move(path)) {}
    // The index of the program folder.
    static ClosureIndex InProgramFolder();
    const std::string &Path() const { return m_path; }

    // The records in file order. A missing file is an empty index. Returns false with the
    // cause (code page 1250) when the file cannot be read or ends inside a record; the whole
    // records before the error are in *records.
    bool Read(std::vector<TMoneyUzaverka> *records, std::string *error) const;

    // Adds record at the end. False with the cause when the file cannot be read or written;
    // the old file then stays as it was.
    bool Append(const TMoneyUzaverka &record, std::string *error);
    // Replaces the record of the same closure (register number and time; the last such) with
    // its final status; closures of other registers may have been added after it. An index
    // without that record gets record appended.
    bool RewriteLast(const TMoneyUzaverka &record, std::string *error);

    // Records of the bytes of an index; false with the cause when a record is cut off.
    static bool Parse(const std::string &bytes, std::vector<TMoneyUzaverka> *records, std::string *error,
                      const std::string &path = FileName);
    static std::string Pack(const TMoneyUzaverka &record);
    static TMoneyUzaverka Unpack(const char *bytes); // RecordSize bytes

private:
    bool ReadBytes(std::string *bytes, std::string *error) const;
    bool Change(const TMoneyUzaverka &record, bool replaceLast, std::string *error);

    std::string m_path;
};
