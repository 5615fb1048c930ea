/*
 * Reads a journal file line by line: ReadMagic fixes the version, ReadHeader reads the version-2
 * header, and ReadRecord is then called until it returns false at the end line. Every data item
 * must arrive as two equal consecutive lines. Next keeps one line of read-ahead in m_pending, so
 * ReadRecord can look at a line, find it is the end line or the start of the next block, and hand
 * it back.
 */
#include "records/journal/JournalFileReader.h"

#include "model/formats/TDataStream.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "records/journal/EJournalFileError.h"

#include <cctype>

namespace {

using Fault = EJournalFileError::Fault;

constexpr int PairHeader = 0;
constexpr int PairRecord = 1;
constexpr int PairContinuation = 2;

} // namespace

std::string JournalFileReader::Next()
{
    // A line handed back by ReadRecord is returned before any new line is taken from the stream.
    if (m_pending) {
        std::string line = std::move(*m_pending);
        m_pending.reset();
        return line;
    }
    try {
        return m_stream.ReadLine();
    } catch (const EDataStreamReadError &e) {
        // The format has no end-of-file mark of its own: running out of lines means the end
        // line is missing.
        throw EJournalFileError(m_stream.IsOpen() && m_stream.AtEnd() ? Fault::NoTerminator : Fault::Stream,
                                e.what());
    }
}

// Reads two lines and returns the item only when they are equal: "A","A" gives "A", while "A","B"
// raises the fault that kind selects.
std::string JournalFileReader::ReadPair(int kind)
{
    std::string first = Next();
    const std::string second = Next();
    if (first == second)
        return first;
    switch (kind) {
    case PairHeader:
        throw EJournalFileError(Fault::HeaderPair, LoadLangString(journal_file::BadFormatStringId));
    case PairRecord:
        throw EJournalFileError(Fault::RecordPair, LoadLangString(journal_file::BadFormatStringId));
    default:
        throw EJournalFileError(Fault::ContinuationPair, KomErrorText(22));
    }
}

int JournalFileReader::ReadMagic()
{
    const std::string magic = Next();
    if (magic == journal_file::MagicVersion2)
        m_version = 2;
    else if (magic == journal_file::MagicVersion1)
        m_version = 1;
    else
        throw EJournalFileError(Fault::NotJournal, LoadLangString(journal_file::BadFormatStringId));
    return m_version;
}

std::vector<std::string> JournalFileReader::ReadHeader()
{
    const std::string countText = ReadPair(PairHeader);
    // At most nine digits keeps std::stoi within int range; an empty, signed or non-digit count
    // raises BadCount.
    bool digits = !countText.empty() && countText.size() <= 9;
    for (char c : countText)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits)
        throw EJournalFileError(Fault::BadCount,
                                LoadLangString(journal_file::BadFormatStringId) + " (\"" + countText + "\")");
    const int count = std::stoi(countText);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(ReadPair(PairHeader));
    return lines;
}

bool JournalFileReader::ReadRecord(JournalRecordBlock &block)
{
    // Peeks one line: the end line stops reading, and any other line goes back into m_pending so
    // that the first pair read takes it.
    std::string line = Next();
    if (line == journal_file::EndLine)
        return false;
    m_pending = std::move(line);
    JournalRecordBlock read;
    if (m_version >= 2)
        read.Raw = ReadPair(PairRecord);
    read.Main = ReadPair(PairRecord);
    // Each SECOND or THIRD marker line is followed by its pair; the first other line is handed
    // back as the start of the next block or as the end line.
    for (;;) {
        line = Next();
        if (line == journal_file::SecondLine) {
            read.Second = ReadPair(PairContinuation);
        } else if (line == journal_file::ThirdLine) {
            read.Third = ReadPair(PairContinuation);
        } else {
            m_pending = std::move(line);
            break;
        }
    }
    // The block is filled in a local and moved out only at the end, so a fault leaves the caller's
    // block untouched.
    block = std::move(read);
    return true;
}

JournalFileContent JournalFileReader::ReadFile(const std::string &path, std::uint8_t mode)
{
    TDataStream stream(path, mode);
    try {
        stream.OpenRead();
    } catch (const EDataStreamReadError &e) {
        throw EJournalFileError(Fault::Stream, e.what());
    }
    JournalFileReader reader(stream);
    JournalFileContent content;
    content.Version = reader.ReadMagic();
    if (content.Version == 2)
        content.Header = reader.ReadHeader();
    JournalRecordBlock block;
    while (reader.ReadRecord(block))
        content.Records.push_back(std::move(block));
    stream.Close();
    return content;
}
