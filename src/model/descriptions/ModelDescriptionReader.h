#pragma once

#include <string>
#include <vector>

class TPoklRegistry;
class TSoubor;
class TSoubory;

// Reads the model description tables into a file set: captions of the file groups, files
// and columns, help lines, option switches, report line names, key-function catalogue and
// key prefixes, reset names, the texts of the system-file pages, the text fields of files
// 24 and 28, the keyed help texts and the default data of the model variants.
//
// A table is a block of UI strings: the first holds the number of lines that follow. A
// line starting with "~" opens a section (keywords are matched by their leading
// characters); the other lines belong to the open section. A section met again clears
// and refills its target, so the last one wins. Sections whose model, fiscal or file
// condition fails, and unknown sections, ignore their lines. The set owns everything the
// reader fills; the reader lives for one LoadDescriptions.
class ModelDescriptionReader {
public:
    // Relative id of a description block: the language's block lies at the language's base +
    // BlockId, the common block at BlockId.
    static constexpr int BlockId = 2000;

    explicit ModelDescriptionReader(TSoubory &set);

    // Reads the block whose count string has this absolute id. Empty lines are skipped;
    // lines before the block's first keyword are ignored.
    void ReadBlock(int absoluteId);
    // Throws EConvertError when a keyword's file number is no number.
    void ReadLine(const std::string &line);

private:
    enum class Section {
        Ignored,
        Group,
        File,
        Help,
        Switches,
        LineNames,
        KeyFunctions,
        Kitchen,
        Resets,
        List,
        PopisText,
        Text28Print,
        Text28Display,
        GridTexts,
    };
    void StartSection(const std::string &line);
    void ReadSectionLine(const std::string &line);
    int FileNumber(const std::string &line, size_t keywordLength) const;
    void StartList(std::vector<std::string> &list, bool condition);

    TSoubory &m_set;
    Section m_section = Section::Ignored;
    int m_lineIndex = 0;
    int m_group = 0;
    TSoubor *m_file = nullptr;   // the file of the last "~SOUBOR"
    TSoubor *m_target = nullptr; // the file of a help section
    TPoklRegistry *m_switches = nullptr;
    std::vector<std::string> *m_list = nullptr;
};
