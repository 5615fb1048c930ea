/*
 * Writes the version-2 layout that JournalFileReader reads: the magic line, the header count and
 * lines, one block per record, then the end line, with every data item written as two identical
 * lines. WriteJournal and WriteFile run the whole sequence; the other methods let callers write
 * the sections in the same order.
 */
#include "records/journal/JournalFileWriter.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"

void JournalFileWriter::WritePair(const std::string &line)
{
    m_stream.WriteLine(line);
    m_stream.WriteLine(line);
}

void JournalFileWriter::WriteHeader(const std::vector<std::string> &headerLines)
{
    m_stream.WriteLine(journal_file::MagicVersion2);
    WriteHeaderLines(headerLines);
}

void JournalFileWriter::WriteHeaderLines(const std::vector<std::string> &headerLines)
{
    // The count goes out as a pair ahead of the lines, as ReadHeader expects: two lines give
    // "2","2", then each line twice.
    WritePair(std::to_string(headerLines.size()));
    for (const std::string &line : headerLines)
        WritePair(line);
}

void JournalFileWriter::WriteRecord(const JournalRecordBlock &block)
{
    // The raw pair is written even when empty, because a version-2 reader always reads one.
    WritePair(block.Raw);
    WritePair(block.Main);
    // Empty continuation lines are left out, and the reader then leaves those fields empty.
    if (!block.Second.empty()) {
        m_stream.WriteLine(journal_file::SecondLine);
        WritePair(block.Second);
    }
    if (!block.Third.empty()) {
        m_stream.WriteLine(journal_file::ThirdLine);
        WritePair(block.Third);
    }
}

void JournalFileWriter::WriteEnd()
{
    m_stream.WriteLine(journal_file::EndLine);
}

void JournalFileWriter::WriteRecords(const TSoubory &set, const std::function<void()> &beforeRecord)
{
    const TSoubor *file87 = set.GetSoubor(RegisterFile::Journal);
    // Without register file 87 no blocks are written; WriteBody still writes the end line after
    // this returns.
    if (!file87)
        return;
    JournalRecordBlock block;
    for (int i = 0; i < file87->RowCount(); ++i) {
        if (beforeRecord)
            beforeRecord();
        block.Raw = file87->Row(i).GetCell(1);
        JournalLines lines = set.DecodeJournal(block.Raw, true);
        block.Main = std::move(lines.main);
        block.Second = std::move(lines.second);
        block.Third = std::move(lines.third);
        WriteRecord(block);
    }
}

void JournalFileWriter::WriteBody(const TSoubory &set)
{
    std::vector<std::string> header;
    if (const TSoubor *file31 = set.GetSoubor(RegisterFile::LogoMessages))
        for (int i = 0; i < file31->RowCount(); ++i)
            header.push_back(file31->Row(i).GetCell(1));
    WriteHeaderLines(header);
    WriteRecords(set);
    WriteEnd();
}

void JournalFileWriter::WriteJournal(const TSoubory &set)
{
    m_stream.WriteLine(journal_file::MagicVersion2);
    WriteBody(set);
}

void JournalFileWriter::WriteFile(const std::string &path, const TSoubory &set)
{
    // Mode 1 for a fiscal set and 0 otherwise, the enciphered and masked modes that the reader and
    // ReadJournalFileHeader use.
    TDataStream stream(path, set.Fiscal ? 1 : 0);
    stream.OpenWrite();
    JournalFileWriter(stream).WriteJournal(set);
    stream.Close();
}
