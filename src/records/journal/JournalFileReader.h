#pragma once

#include "records/journal/JournalFileFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDataStream;

// A whole journal file as read.
struct JournalFileContent {
    int Version = 2;
    std::vector<std::string> Header; // version 2 only
    std::vector<JournalRecordBlock> Records;
};

// Reads journal files of versions 1 and 2, or the record blocks of a journal section, from a
// line stream the caller has opened for reading (and closes). Each pair is checked; every
// fault raises EJournalFileError with the text the user sees: "Chybný formát souboru." for a
// header or record pair, communication error 22 for a continuation pair, the stream's read
// error when the end line is missing.
class JournalFileReader {
public:
    // version: what the record blocks look like (2 with the raw pair, 1 without); ReadMagic
    // sets it from the file.
    explicit JournalFileReader(TDataStream &stream, int version = 2) : m_stream(stream), m_version(version) {}

    // Line 1: returns 1 or 2 and reads the blocks accordingly; NotJournal otherwise.
    int ReadMagic();
    int Version() const { return m_version; }
    // Version 2: the count pair and the header pairs.
    std::vector<std::string> ReadHeader();
    // The next record block; false (and block untouched) at the end line.
    bool ReadRecord(JournalRecordBlock &block);

    // Reads the whole file in mode (0 masked, 1 enciphered).
    static JournalFileContent ReadFile(const std::string &path, std::uint8_t mode);

private:
    std::string Next();
    std::string ReadPair(int faultKind);

    TDataStream &m_stream;
    int m_version;
    std::optional<std::string> m_pending; // a line read ahead behind a block
};
