#pragma once

#include "model/files/TSoubor.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TDataStream;
class TSoubory;

// Writes a file set, or some of its register files, as a version-5 data file. Everything
// that could make the file read back differently is checked before the file is opened
// (Check*): a cell holding "|" or the separator, a row or flash line that the reader would
// take for a section mark, a stock card that has no line form. The lines then go through
// a line stream that replaces the target only when the last line is written (Commit), so
// a failure leaves the previous file as it was. Every failure is an EDataFileError.
class DataFileWriter {
public:
    DataFileWriter(const TSoubory &set, std::string path);
    ~DataFileWriter(); // an uncommitted file is dropped
    DataFileWriter(const DataFileWriter &) = delete;
    DataFileWriter &operator=(const DataFileWriter &) = delete;

    // The separator the rows are written with: the set's, "|" when it has none.
    char Separator() const { return m_separator; }

    void CheckFile(const TSoubor &file) const;
    void CheckFlashLines() const;
    // The line form of every stock card.
    std::vector<std::string> StockCardLines() const;

    void Open();
    // Writes into memory instead of the file: Commit keeps the bytes for Bytes().
    void OpenMemory();
    const std::string &Bytes() const;
    void WriteHeader();
    void WriteKeyDesigns();
    void WriteStockCards(const std::vector<std::string> &lines);
    void WriteFlashLines();
    // "~FILE" and the rows; rowsWritten counts on for the progress of total.
    void WriteFile(const TSoubor &file, const TProgressFn &progress, int &rowsWritten, int total);
    // The end marker, then the file replaces the target.
    void Commit();

    // True for a line that the reader takes for a mark instead of a row or flash line.
    static bool IsMarkLine(const std::string &line);

private:
    std::string RowLine(const TRadek &row) const;
    void AppendRowLine(const TRadek &row, std::string &line) const;
    void Line(const std::string &line);

    const TSoubory &m_set;
    std::string m_path;
    char m_separator;
    // What each byte of a row's text becomes in the file: the register code page, then the
    // separator in place of "|".
    std::array<unsigned char, 256> m_rowBytes{};
    std::unique_ptr<TDataStream> m_stream;
};
