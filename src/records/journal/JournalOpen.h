#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTemporaryFile;
class TSoubory;

// Opening a journal exported from the register's journal table as a text file: each line holds
// the cells of register file 87 from column 1 on, the raw record (40 hexadecimal digits) first,
// separated by ";". The lines are decoded with the names of the set and shown in the viewer
// window; afterwards they can be saved as readable text.
class JournalOpen {
public:
    // The register files whose journal copies the decoder takes its names from, in the order
    // they are read.
    static constexpr int NameCopyFiles[] = {1, 3, 4, 6, 8, 16, 30};

    // The name copies of register files 1, 3, 4, 6, 8, 16 and 30 get the set's rows in place
    // of what they held, so names never come from an older journal.
    static void RefreshNameCopies(TSoubory &set);

    // Loads path into register file 87 (all or nothing: a damaged file raises ETextImportError
    // naming the line and leaves the file's rows as they were) and decodes every row with the
    // names on. Returns every decoded line in order (main, then second and third when
    // present). commLog receives each raw record and each line.
    static std::vector<std::string> LoadAndDecode(TSoubory &set, const std::string &path,
                                                  const std::function<void(const std::string &)> &commLog = {});
};

// The decoded text while a journal is open: a file of its own in the user's cache folder
// (readable by the user only), CP1250 lines ended by CR LF, removed when this object goes.
class JournalTempText {
public:
    // folder: where the file is made; empty: the per-user cache folder.
    explicit JournalTempText(const std::string &folder = {});
    ~JournalTempText();
    JournalTempText(const JournalTempText &) = delete;
    JournalTempText &operator=(const JournalTempText &) = delete;

    // False when no file could be made (UI 460).
    bool Ok() const;
    std::string Path() const;
    // Appends the lines; false when the write failed.
    bool Write(const std::vector<std::string> &lines);
    // The lines written so far, read back from the file. std::runtime_error when it cannot be read.
    std::vector<std::string> ReadLines() const;

private:
    std::unique_ptr<QTemporaryFile> m_file;
};
