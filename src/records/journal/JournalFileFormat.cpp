#include "records/journal/JournalFileFormat.h"

#include "model/formats/TDataStream.h"

#include <exception>

namespace {

// Line 1 of the file read in mode; any failure gives an empty line.
std::string FirstLine(const std::string &path, std::uint8_t mode)
{
    try {
        TDataStream stream(path, mode);
        stream.OpenRead();
        return stream.ReadLine();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

JournalFileHeader ReadJournalFileHeader(const std::string &path)
{
    JournalFileHeader header;
    std::string line = FirstLine(path, 1);
    // Enciphered version-1 files were never written, so only the version-2 magic counts here.
    if (line == journal_file::MagicVersion2) {
        header.Enciphered = true;
        header.Magic = line;
        return header;
    }
    line = FirstLine(path, 0);
    if (line == journal_file::MagicVersion1 || line == journal_file::MagicVersion2)
        header.Magic = line;
    return header;
}
