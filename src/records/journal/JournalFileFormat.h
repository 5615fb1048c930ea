#pragma once

#include <string>

// The saved electronic journal: a line stream whose data items are each written twice in a
// row (a pair), so that a reader notices a damaged line. Version 2 carries the receipt header
// lines and the raw register record of every entry; version 1 (older files, read only) has
// neither. The record blocks, followed by the end line, are also the journal section of a
// closure file.
namespace journal_file {

inline constexpr const char *MagicVersion1 = "ZURNALZEFAMANAGERSOUBOR";
inline constexpr const char *MagicVersion2 = "ZURNALZEFAMANAGERSOUBOR2";
inline constexpr const char *SecondLine = "SECOND";
inline constexpr const char *ThirdLine = "THIRD";
inline constexpr const char *EndLine = "KONECZURNALU";

// UI strings of the journal files.
inline constexpr int BadFormatStringId = 1982; // "Chybný formát souboru."

} // namespace journal_file

// One entry of a journal file: the raw record (40 hex digits read from the register, or the
// two digits of the record type in a converted card-reader file; empty in version 1) and the
// decoded lines; an empty continuation line is not stored.
struct JournalRecordBlock {
    std::string Raw;
    std::string Main;
    std::string Second;
    std::string Third;

    bool operator==(const JournalRecordBlock &) const = default;
};

// How a file is coded and which magic its first line holds.
struct JournalFileHeader {
    bool Enciphered = false;
    std::string Magic; // empty: not a journal file (for instance a plain journal text)
};

// ReadJournalFileHeader: tries the file as an enciphered stream for the version-2 magic, then
// as a masked stream for either magic. A file that cannot be opened or read counts as no
// journal file. path is a native (UTF-8) path.
JournalFileHeader ReadJournalFileHeader(const std::string &path);
