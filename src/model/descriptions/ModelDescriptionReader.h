#pragma once

#include "model/descriptions/ModelDescription.h"

#include <optional>
#include <string>
#include <vector>

// Reads the model description tables into a ModelDescription: captions of the file groups, files
// and columns, help lines, option switches, report line names, key-function catalogue and
// key prefixes, reset names, the texts of the system-file pages, the text fields of files
// 24 and 28, the keyed help texts and the default data of the model variants.
//
// A table is a block of UI strings: the first holds the number of lines that follow. A
// line starting with "~" opens a section (keywords are matched by their leading
// characters); the other lines belong to the open section. A section met again clears
// and refills its target, so the last one wins. Sections whose model, fiscal or file
// condition fails, and unknown sections, ignore their lines. The reader knows no file set:
// it is told the model and keeps what it read by file number, and the set takes the
// description (TSoubory::ApplyDescription), skipping what it lacks.
class ModelDescriptionReader {
public:
    // Relative id of a description block: the language's block lies at the language's base +
    // BlockId, the common block at BlockId.
    static constexpr int BlockId = 2000;

    // What the sections' conditions ask about the register.
    struct Model {
        std::string name; // e.g. "ECR 707T/707TF"
        bool fiscal = false;
        // Keywords of the option-switch sets, in set order.
        std::vector<std::string> optionSetSections;
    };

    explicit ModelDescriptionReader(Model model);

    // What was read so far.
    const ModelDescription &Description() const { return m_description; }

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
        LineNames,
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
    void StartList(std::optional<std::vector<std::string>> &list, bool condition);

    const Model m_model;
    ModelDescription m_description;
    Section m_section = Section::Ignored;
    int m_lineIndex = 0;
    int m_group = 0;
    int m_file = 0; // the file of the last "~SOUBOR"; 0 none
    std::vector<std::string> *m_list = nullptr;
};
