#pragma once

#include "model/descriptions/TPopisText.h"
#include "model/descriptions/Text28Layout.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One default-data section of the description: the lines of a model variant's data.
struct DefaultDataSection {
    std::string Key; // the section line, e.g. "~DEF512TFO"
    std::vector<std::string> Lines;
};

// What the description tables say about one register file, whether or not a set has it.
struct FileDescription {
    std::optional<std::string> Name; // the first line of its "~SOUBOR" section
    int Group = 0;                   // the file group open when the name was read
    // Column index -> caption as the table writes it (the set pads message texts).
    std::map<int, std::string> ColumnCaptions;
    std::optional<std::vector<std::string>> Help;      // lines of "~NAPOVEDA"
    std::optional<std::vector<std::string>> Switches;  // option-switch lines of "~REGISTRY"
    std::optional<std::vector<std::string>> LineNames; // report line names, for the model
};

// A heading of a section with the lines that follow it.
struct HeadedLines {
    std::string Heading;
    std::vector<std::string> Lines;
};

// The model description of one language, read from its tables for one model: captions,
// help lines, option switches, report line names, key functions, reset names, page texts and
// default data. It is a plain value; TSoubory::ApplyDescription puts it into a set. A part
// the tables did not name is empty (an optional without value, an empty map) and leaves
// the set's own as it is; a part named twice holds what the last section said.
struct ModelDescription {
    std::map<int, FileDescription> Files; // by register file number
    std::array<std::optional<std::string>, 3> GroupCaptions;

    // Key functions: the heading is the function prefix, the lines the catalogue.
    std::optional<HeadedLines> KeyFunctions;
    std::optional<HeadedLines> Kitchen; // cook prefix and kitchen-printer names
    std::optional<std::string> TenderPrefix;
    std::optional<std::string> ClerkPrefix;
    std::optional<std::string> GroupPrefix;
    std::optional<std::string> PLUPrefix;
    std::optional<std::string> DeptPrefix;
    std::optional<std::string> BonCaption;
    std::optional<std::string> JournalCaption;

    std::optional<std::string> ResetsCaption;
    std::array<std::optional<std::string>, 2> ResetTitles;
    std::map<int, std::string> ResetNames; // by reset command index

    std::optional<std::vector<std::string>> SRegisterTexts;
    std::optional<std::vector<std::string>> File18Texts;
    std::optional<std::vector<std::string>> ComPortTexts;
    std::optional<std::vector<std::string>> PortNames;
    std::optional<std::vector<std::string>> JournalTexts;
    std::optional<std::vector<std::string>> Report72Texts;
    std::optional<std::vector<std::string>> Report74Texts;
    std::optional<std::vector<std::string>> HelpTexts;
    std::optional<std::vector<TPopisText>> PopisTexty;
    std::optional<Text28Layout> Texts28;
    std::vector<std::string> GridTextLines;      // "row;column;text", in table order
    std::vector<DefaultDataSection> DefaultData; // in the order their keys were first met
    // Option-switch sets by index from 0, as many as the reader was given sections.
    std::vector<std::optional<std::vector<std::string>>> OptionSets;
};
