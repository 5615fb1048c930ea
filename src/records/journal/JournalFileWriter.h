#pragma once

#include "records/journal/JournalFileFormat.h"

#include <functional>
#include <string>
#include <vector>

class TDataStream;
class TSoubory;

// Writes a version-2 journal file into a line stream the caller has opened for writing and
// closes. Every data item goes out as a pair. The stream's own write errors
// (EDataStreamWriteError) pass through; a stream that failed never replaces its target.
class JournalFileWriter {
public:
    explicit JournalFileWriter(TDataStream &stream) : m_stream(stream) {}

    // The magic, the number of header lines and the lines themselves ("^" kept).
    void WriteHeader(const std::vector<std::string> &headerLines);
    // The number of header lines and the lines themselves, without the magic.
    void WriteHeaderLines(const std::vector<std::string> &headerLines);
    // One record block: raw pair, main pair, then "SECOND" and "THIRD" with their pairs when
    // those lines are not empty.
    void WriteRecord(const JournalRecordBlock &block);
    void WriteEnd();
    // One record block per row of register file 87 of set (cell 1, decoded with the names on);
    // beforeRecord, when given, runs before each block (a closure lets its window breathe).
    void WriteRecords(const TSoubory &set, const std::function<void()> &beforeRecord = {});

    // Everything after the magic: the header lines from cell 1 of the rows of register file 31,
    // one block per row of register file 87 (cell 1, decoded with the names on), the end line.
    // The surgery's receipt files carry the same body behind their own first lines.
    void WriteBody(const TSoubory &set);
    // The whole journal of a data set: the magic, then the body.
    void WriteJournal(const TSoubory &set);

    // Creates or replaces path with the journal of set, enciphered when the set is fiscal and
    // masked otherwise. The old file stays when anything fails (EDataStreamWriteError).
    static void WriteFile(const std::string &path, const TSoubory &set);

private:
    void WritePair(const std::string &line);

    TDataStream &m_stream;
};
