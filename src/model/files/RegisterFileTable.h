#pragma once

#include "model/files/TSloupec.h"
#include "model/interpreters/TTlumocnik.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The definitions of the register files and of the register models: which files a model
// has, with which columns, limits, flags and interpreters. The file set (TSoubory) builds
// itself from them; tools and tests read them too.

// Which interpreter turns a file's rows into register records.
enum class InterpreterKind {
    Columns, // TTlumocnikSloupce over every column
    Report70,
    Report70ECR22,
    Report72,
    Report72a,
    Report74,
    Report77,
    Report79,
    Report83,
    Report84,
    Report85,
};
// "columns", "Report70", "Report70ECR22" ...
const char *InterpreterName(InterpreterKind kind);
std::unique_ptr<TTlumocnik> MakeInterpreter(InterpreterKind kind, const TColumnList &columns);
// The kind of an interpreter made by MakeInterpreter; Columns for any other.
InterpreterKind InterpreterKindOf(const TTlumocnik &interpreter);

struct ColumnDefinition {
    std::uint8_t Type = TSloupec::TypeBcd;
    int Width = 0;
    int TextKind = 0;
    bool DecimalExport = false;
    bool operator==(const ColumnDefinition &) const = default;
};

// One register file as a model has it. Caption is the English caption (code page 1250),
// used until the description tables name the file.
struct RegisterFileDefinition {
    int Number = 0;
    std::string Caption;
    int MaxRows = 0;
    int FixedColumns = 0;
    bool SystemTable = false;
    bool RequiredRows = false;
    bool Editable = false;
    bool Numbered = false;
    bool EnquiryFirst = false;
    bool PluFile = false;
    int OptionRows = 0; // rows of its option switches; 0 none
    int KeyColumn = -1;
    InterpreterKind Interpreter = InterpreterKind::Columns;
    std::vector<ColumnDefinition> Columns;
};

// What a register model changes. One entry per model name; the entry with no names holds
// the rules of any other name.
struct ModelDefinition {
    std::vector<std::string> Names;
    int LogoWidth = 0;
    int PortCount = 5;
    int LineWidth = 0; // characters of the receipt texts; 0 none
    bool Meridan = false;
    std::vector<int> RemovedFiles; // besides file 28, which every model drops
    bool File6Extension = false;   // ninth clerk column, three rows of clerk switches
    bool PriceExtension = false;   // second PLU price, second department-report quantity
    bool Report70ECR22 = false;
    bool File42Text32 = false;
    int File24MaxRows = 0; // 0 keeps the table's
    int File20MaxRows = 0;
    std::array<bool, 6> FeatureFlags{};
    bool KeepsLogoFile = true;                   // file 44
    std::vector<std::pair<int, int>> SwitchSets; // (file, option-switch set 1..15)
};

// The register files before any model is applied, in file-number order (file 28 included).
const std::vector<RegisterFileDefinition> &RegisterFileTable();
const RegisterFileDefinition *FindRegisterFile(int number);

// The models in the order of the model table, and the rules of a model name (exact,
// case-sensitive); a name that is no model gets the rules of any other name.
const std::vector<ModelDefinition> &ModelDefinitions();
const ModelDefinition &FindModelDefinition(const std::string &modelName);
std::vector<std::string> ModelNames();

// Files and named working copies as ApplyModel shapes them for a model.
struct ModelLayout {
    std::vector<RegisterFileDefinition> Files;    // in number order, only the files it has
    std::array<RegisterFileDefinition, 9> Copies; // named copies 1..9 at index 0..8
};
ModelLayout BuildModelLayout(const std::string &modelName);
// The copies of the table as the constructor builds them, before any model.
std::array<RegisterFileDefinition, 9> BaseNamedCopies();

// Columns in the notation of the file table: "I2 T18 B2k1 H1x".
std::vector<ColumnDefinition> ParseColumns(const std::string &notation);
std::string ColumnNotation(const ColumnDefinition &column);
