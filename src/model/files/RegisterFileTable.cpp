#include "model/files/RegisterFileTable.h"

#include "model/files/RegisterFileNo.h"
#include "model/interpreters/TTlumocnikReport70.h"
#include "model/interpreters/TTlumocnikReport70ECR22.h"
#include "model/interpreters/TTlumocnikReport72.h"
#include "model/interpreters/TTlumocnikReport72a.h"
#include "model/interpreters/TTlumocnikReport74.h"
#include "model/interpreters/TTlumocnikReport77.h"
#include "model/interpreters/TTlumocnikReport79.h"
#include "model/interpreters/TTlumocnikReport83.h"
#include "model/interpreters/TTlumocnikReport84.h"
#include "model/interpreters/TTlumocnikReport85.h"
#include "model/interpreters/TTlumocnikSloupce.h"
#include "platform/CodePage.h"

#include <QString>

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace {

// One line of the register file table as the register documentation writes it. Flags:
// S system table, R required rows, E editable, N numbered, Q enquiry first, P PLU file,
// O<n> n rows of option switches. Columns: B packed BCD, I binary, D decimal, T text,
// H hex, then the width; k1 text kind 1, x decimal export.
struct FileLine {
    int number;
    const char *caption; // UTF-8
    int maxRows;
    int fixedColumns;
    const char *flags;
    int keyColumn;
    InterpreterKind interpreter;
    const char *columns;
};

// The register files before a model is applied. Captions are the English ones, spelled
// as the registers' own tables spell them.
const FileLine FileLines[] = {
    {1, "Departments (01)", 99, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 B4 B4 B1 B1 B1 B2 H1 B1"},
    {2, "Department group (02)", 32, 1, "E N", -1, InterpreterKind::Columns, "I2 T18"},
    {3, "PLU (03)", 30000, 1, "E N P", 1, InterpreterKind::Columns,
     "I2 B7 T18 B4 B4 B1 B1 B1 B1 B1 B1 B1 B1 B1 H1"},
    {4, "Link PLU (04)", 50, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 B4 B4 B1 B1 B1 B1"},
    {5, "Group PLU (05)", 99, 1, "E N", -1, InterpreterKind::Columns, "I2 T18"},
    {6, "Clerk (06)", 99, 1, "E N O2", -1, InterpreterKind::Columns, "I2 T18 B2k1 B1 B2 B1 H1 H1"},
    {7, "Cashier (07)", 9, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 B1 B2 B1"},
    {8, "Tender (08)", 30, 1, "E N O1", -1, InterpreterKind::Columns, "I2 T18 B1 H1 B1"},
    {9, "Key   +,- (09)", 2, 1, "E N", -1, InterpreterKind::Columns, "I2 B4 B1"},
    {10, "Key   +%,-% (10)", 6, 1, "E N", -1, InterpreterKind::Columns, "I2 B2"},
    {11, "Pass code (11)", 2, 1, "S R E N", -1, InterpreterKind::Columns, "I2 H2"},
    {12, "Number od ECR (12)", 1, 1, "S R E N", -1, InterpreterKind::Columns, "I2 H2"},
    {13, "P-Registrs (13)", 16, 1, "S R E N O14", -1, InterpreterKind::Columns, "I2 H1"},
    {14, "S-Registr (14)", 3, 1, "S E N", -1, InterpreterKind::Columns, "I2 H3"},
    {15, "Keyboard (15)", 12, 1, "S E N Q", -1, InterpreterKind::Columns, "I2 H44"},
    {16, "FC key (16)", 4, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 H1 B3"},
    {17, "Clerk key (17)", 26, 1, "E N", -1, InterpreterKind::Columns, "I2 B1"},
    {18, "P-Registr reports (18)", 3, 1, "S R E N O2", -1, InterpreterKind::Columns, "I2 H1"},
    {19, "P-Registr prints (19)", 3, 1, "S R E N O3", -1, InterpreterKind::Columns, "I2 H1"},
    {20, "PLU-cleark (20)", 40, 1, "E N", -1, InterpreterKind::Columns, "I2 B7"},
    {21, "TCP/IP konfigurace (21)", 1, 1, "S R E N", -1, InterpreterKind::Columns,
     "I2 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1"},
    {23, "COM ports (23)", 5, 1, "S R E N", -1, InterpreterKind::Columns, "I2 H3"},
    {24, "Messages (24)", 51, 1, "S R E N Q", -1, InterpreterKind::Columns, "I2 T40"},
    {25, "Dlouhé názvy PLU (25)", 30000, 1, "E N P", 1, InterpreterKind::Columns, "I2 B7 T18"},
    {26, "Clerk rights X/Z (17)", 26, 1, "S R E N", -1, InterpreterKind::Columns, "I2 H7"},
    {27, "Macro keys (31)", 1, 1, "S R E N", -1, InterpreterKind::Columns, "I2 H32"},
    {28, "Messages II (28)", 1638, 1, "S R E N Q", -1, InterpreterKind::Columns, "I2 T40"},
    {30, "Rate VAT (30)", 8, 1, "E N", -1, InterpreterKind::Columns, "I2 B2 B1"},
    {31, "Logo message (31)", 7, 1, "E N Q", -1, InterpreterKind::Columns, "I2 T48"},
    {32, "AD message (32)", 6, 1, "E N Q", -1, InterpreterKind::Columns, "I2 T48"},
    {33, "Name ECRs - IRC (33)", 1, 1, "E N", -1, InterpreterKind::Columns, "I2 T18"},
    {40, "Cooking message (40)", 30, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 B1"},
    {41, "Order message (41)", 10, 1, "E N Q", -1, InterpreterKind::Columns, "I2 T48"},
    {42, "GCP logo (42)", 4, 1, "E N Q", -1, InterpreterKind::Columns, "I2 T48"},
    {43, "Kitchen files (43)", 8, 1, "E N", -1, InterpreterKind::Columns, "I2 T18 B1 B1"},
    {44, "Grafical LOGO (44)", 359, 1, "S R E N Q", -1, InterpreterKind::Columns, "I2 H45"},
    {64, "DEP stock (64)", 50, 1, "E N", -1, InterpreterKind::Columns, "I2 D4"},
    {65, "PLU stock counter (65)", 30000, 1, "E N P", 1, InterpreterKind::Columns, "I2 B7 D4 T18"},
    {66, "Link-PLU stock counter (66)", 50, 1, "E N", -1, InterpreterKind::Columns, "I2 D4"},
    {67, "", 1, 1, "E N", 1, InterpreterKind::Columns, "I2 B7 B2"}, // online windows
    {68, "Clerk Key - DALLAS (45)", 100, 1, "E N", 1, InterpreterKind::Columns, "I2 B1 H7"},
    {69, "", 1, 1, "E N", 1, InterpreterKind::Columns, "I2 H1"},
    {70, "Financial day (70)", 138, 3, "", -1, InterpreterKind::Report70, "I2 I2 T15 B7 B4 B7"},
    {71, "Financial accumul. (71)", 138, 3, "", -1, InterpreterKind::Report70, "I2 I2 T15 B7 B4 B7"},
    {72, "Departments day (72)", 99, 3, "", -1, InterpreterKind::Report72, "I2 I2 T5 B7 B4 B4 B1"},
    {73, "Departments accumul. (73)", 99, 3, "", -1, InterpreterKind::Report72, "I2 I2 T5 B7 B4 B4 B1"},
    {74, "PLU day (74)", 30000, 2, "", -1, InterpreterKind::Report74, "I3 T5 B7 B7 B4 B1 B4"},
    {75, "PLU accumul. (75)", 30000, 2, "", -1, InterpreterKind::Report74, "I3 T5 B7 B7 B4 B1"},
    {76, "Clerk - PLU (76)", 3960, 3, "", -1, InterpreterKind::Report72, "I2 I2 T15 B7 B4 B4"},
    {77, "Link PLU day (77)", 50, 3, "", -1, InterpreterKind::Report77, "I2 I2 T10 B7 B4 B1 B4"},
    {78, "Link PLU accumul. (78)", 50, 3, "", -1, InterpreterKind::Report77, "I2 I2 T10 B7 B4 B1"},
    {79, "Clerk day (79)", 3960, 3, "", -1, InterpreterKind::Report79, "I2 I2 T15 B7 B4 B7"},
    {80, "Cleark accumul. (80)", 3960, 3, "", -1, InterpreterKind::Report79, "I2 I2 T25 B7 B4 B7"},
    {81, "Cashier day (81)", 360, 3, "", -1, InterpreterKind::Report79, "I2 I2 T15 B7 B4 B7"},
    {82, "Cashier accumul. (82)", 360, 3, "", -1, InterpreterKind::Report79, "I2 I2 T15 B7 B4 B7"},
    {83, "Hourly report (83)", 24, 3, "", -1, InterpreterKind::Report83, "I2 I2 T10 B7 B4"},
    {84, "In-drawer report (84)", 30, 3, "", -1, InterpreterKind::Report84, "I2 I2 T10 B7"},
    {85, "Short financial report (85)", 1, 0, "", -1, InterpreterKind::Report85,
     "B10 B10 B10 B4 B10 B4 B10 B10 B4 B10 B4 B4"},
    {87, "Electr. Journale (87)", 0, 0, "", -1, InterpreterKind::Columns, "I2 H20 I2"},
    {88, "", 0, 0, "", -1, InterpreterKind::Columns, "I2 H20 I2"}, // online journal
    {89, "Otevřené stoly (89)", 800, 1, "N", 1, InterpreterKind::Columns, "I2 H1x B7"},
    {90, "", 1, 2, "", -1, InterpreterKind::Report74, "I3 T5 B7 B7 B4 B1 B4"}, // online PLU report
    {91, "Detail otevřeného stolu (91)", 70, 1, "", 1, InterpreterKind::Columns, "I2 B4 H2 B7 B1 B1 B4"},
    {92, "", 0, 0, "P", -1, InterpreterKind::Columns, "I2 H20 I2"},
};

RegisterFileDefinition Parse(const FileLine &line)
{
    RegisterFileDefinition def;
    def.Number = line.number;
    def.Caption = platform::FromQ(QString::fromUtf8(line.caption));
    def.MaxRows = line.maxRows;
    def.FixedColumns = line.fixedColumns;
    def.KeyColumn = line.keyColumn;
    def.Interpreter = line.interpreter;
    def.Columns = ParseColumns(line.columns);
    const std::string flags = line.flags;
    for (size_t i = 0; i < flags.size(); ++i) {
        switch (flags[i]) {
        case 'S':
            def.SystemTable = true;
            break;
        case 'R':
            def.RequiredRows = true;
            break;
        case 'E':
            def.Editable = true;
            break;
        case 'N':
            def.Numbered = true;
            break;
        case 'Q':
            def.EnquiryFirst = true;
            break;
        case 'P':
            def.PluFile = true;
            break;
        case 'O':
            def.OptionRows = std::stoi(flags.substr(i + 1));
            while (i + 1 < flags.size() && flags[i + 1] >= '0' && flags[i + 1] <= '9')
                ++i;
            break;
        case ' ':
            break;
        default:
            throw std::logic_error("register file table: flag " + flags.substr(i, 1));
        }
    }
    return def;
}

ModelDefinition Model(std::vector<std::string> names, int logoWidth, int ports, int lineWidth, bool meridan,
                      std::vector<int> removed)
{
    ModelDefinition m;
    m.Names = std::move(names);
    m.LogoWidth = logoWidth;
    m.PortCount = ports;
    m.LineWidth = lineWidth;
    m.Meridan = meridan;
    m.RemovedFiles = std::move(removed);
    return m;
}

// Feature flags 1..6 of ApplyModelKeyFunctions.
std::array<bool, 6> Flags(std::initializer_list<int> numbers)
{
    std::array<bool, 6> flags{};
    for (int n : numbers)
        flags[static_cast<size_t>(n - 1)] = true;
    return flags;
}

std::vector<ModelDefinition> BuildModels()
{
    std::vector<ModelDefinition> models;
    auto add = [&](ModelDefinition m) -> ModelDefinition & { return models.emplace_back(std::move(m)); };
    // The 70x family: the same registers with 16 P-registers and the wide financial report.
    auto ecr70x = [&](const char *name, int logoWidth) {
        ModelDefinition &m = add(Model({name}, logoWidth, 6, 32, false, {64}));
        m.File6Extension = true;
        m.File24MaxRows = 57;
        m.File42Text32 = true;
        m.Report70ECR22 = true;
        m.FeatureFlags = Flags({1, 6});
        m.SwitchSets = {{13, 7}};
    };
    const std::vector<std::pair<int, int>> kx27Switches = {{6, 10}, {13, 12}, {18, 13}, {19, 14}, {8, 15}};

    add(Model({"ECR 511T"}, 288, 2, 24, false, {21, 24, 26, 27, 64, 68})).FeatureFlags = Flags({1});
    add(Model({"ECR 21T"}, 384, 2, 32, false, {7, 17, 19, 21, 24, 33, 40, 41, 42, 43, 64, 68, 81, 82}))
        .FeatureFlags = Flags({1});
    {
        ModelDefinition &m = add(
            Model({"ECR 22T/24T"}, 192, 2, 24, false, {7, 17, 19, 21, 33, 40, 41, 42, 43, 64, 68, 81, 82}));
        m.File6Extension = true;
        m.File24MaxRows = 57;
        m.Report70ECR22 = true;
        m.FeatureFlags = Flags({1, 3, 5});
        m.SwitchSets = {{13, 6}};
    }
    {
        ModelDefinition &m = add(Model({"ECR 512T/512TF"}, 288, 2, 24, false, {21, 64, 68}));
        m.File6Extension = true;
        m.FeatureFlags = Flags({1});
    }
    ecr70x("ECR 707T/707TF", 288);
    ecr70x("ECR 702T/702TF", 288);
    {
        ModelDefinition &m = add(Model({"ECR 514T/514TF"}, 384, 3, 32, false, {21, 64, 68}));
        m.File6Extension = true;
        m.FeatureFlags = Flags({1});
    }
    ecr70x("ECR 708T/708TF", 384);
    add(Model({"ECR 538F"}, 576, 5, 48, false, {21, 24, 64, 68}));
    {
        ModelDefinition &m = add(Model({"ECR 815"}, 0, 5, 24, false, {21, 24, 26, 27, 64, 68}));
        m.FeatureFlags = Flags({1});
        m.KeepsLogoFile = false;
    }
    add(Model({"ECR 841/841R"}, 0, 5, 24, false, {21, 24, 26, 27, 64, 68})).KeepsLogoFile = false;
    {
        ModelDefinition &m = add(Model({"ECR 841F"}, 0, 5, 24, false, {21, 64, 68}));
        m.File6Extension = true;
        m.KeepsLogoFile = false;
    }
    add(Model({"ECR 903F"}, 576, 5, 48, false, {21, 24, 68})).PriceExtension = true;
    {
        ModelDefinition &m = add(Model({"ECR 904F"}, 576, 5, 48, false, {21, 64}));
        m.File6Extension = true;
        m.FeatureFlags = Flags({2});
        m.SwitchSets = {{13, 8}};
    }
    {
        ModelDefinition &m = add(Model({"ECR 906F"}, 384, 5, 32, false, {21, 64}));
        m.File6Extension = true;
        m.FeatureFlags = Flags({2});
    }
    {
        ModelDefinition &m =
            add(Model({"KX-620/622"}, 192, 2, 24, true, {7, 17, 19, 21, 26, 33, 42, 43, 64, 68, 81, 82}));
        m.File6Extension = true;
        m.File20MaxRows = 60;
        m.File24MaxRows = 151;
        m.FeatureFlags = Flags({1, 3, 5});
        m.SwitchSets = {{13, 6}, {18, 9}};
    }
    for (const char *name : {"KX-2730F", "KX-2730S"}) {
        ModelDefinition &m = add(Model({name}, 0, 5, 24, true, {21, 64, 68}));
        m.File6Extension = true;
        m.FeatureFlags = Flags({4});
        m.KeepsLogoFile = false;
        m.SwitchSets = kx27Switches;
    }
    for (const char *name : {"KX-2736F", "KX-2736S", "KX-2748F"}) {
        ModelDefinition &m = add(Model({name}, 384, 5, 32, true, {21, 64}));
        m.File6Extension = true;
        if (std::string(name) != "KX-2748F")
            m.FeatureFlags = Flags({4});
        m.SwitchSets = kx27Switches;
    }
    // Any other name.
    add(Model({}, 0, 5, 0, false, {21, 24, 64, 68})).KeepsLogoFile = false;
    return models;
}

// Text kind of the receipt text columns for a line width.
int LineWidthTextKind(int lineWidth)
{
    switch (lineWidth) {
    case 24:
        return 2;
    case 32:
        return 3;
    default:
        return 0;
    }
}

RegisterFileDefinition JournalPluCopy(const RegisterFileDefinition &file3, int maxRows)
{
    RegisterFileDefinition copy = file3;
    copy.Columns[14] = {TSloupec::TypeBcd, 1};
    copy.MaxRows = maxRows;
    copy.KeyColumn = 1;
    return copy;
}

std::array<RegisterFileDefinition, 9> CopiesOf(const std::vector<RegisterFileDefinition> &files)
{
    auto file = [&](int number) {
        const auto it =
            std::find_if(files.begin(), files.end(), [&](const auto &f) { return f.Number == number; });
        if (it == files.end())
            throw std::logic_error("register file table: no file " + std::to_string(number));
        RegisterFileDefinition copy = *it;
        copy.Caption.clear();
        copy.OptionRows = 0;
        return copy;
    };
    return {JournalPluCopy(file(3), 1),
            file(1),
            JournalPluCopy(file(3), 30000),
            file(25),
            file(4),
            file(6),
            file(8),
            file(16),
            file(30)};
}

} // namespace

const char *InterpreterName(InterpreterKind kind)
{
    switch (kind) {
    case InterpreterKind::Columns:
        return "columns";
    case InterpreterKind::Report70:
        return "Report70";
    case InterpreterKind::Report70ECR22:
        return "Report70ECR22";
    case InterpreterKind::Report72:
        return "Report72";
    case InterpreterKind::Report72a:
        return "Report72a";
    case InterpreterKind::Report74:
        return "Report74";
    case InterpreterKind::Report77:
        return "Report77";
    case InterpreterKind::Report79:
        return "Report79";
    case InterpreterKind::Report83:
        return "Report83";
    case InterpreterKind::Report84:
        return "Report84";
    case InterpreterKind::Report85:
        return "Report85";
    }
    return "?";
}

std::unique_ptr<TTlumocnik> MakeInterpreter(InterpreterKind kind, const TColumnList &columns)
{
    switch (kind) {
    case InterpreterKind::Columns:
        return std::make_unique<TTlumocnikSloupce>(columns);
    case InterpreterKind::Report70:
        return std::make_unique<TTlumocnikReport70>();
    case InterpreterKind::Report70ECR22:
        return std::make_unique<TTlumocnikReport70ECR22>();
    case InterpreterKind::Report72:
        return std::make_unique<TTlumocnikReport72>();
    case InterpreterKind::Report72a:
        return std::make_unique<TTlumocnikReport72a>();
    case InterpreterKind::Report74:
        return std::make_unique<TTlumocnikReport74>();
    case InterpreterKind::Report77:
        return std::make_unique<TTlumocnikReport77>();
    case InterpreterKind::Report79:
        return std::make_unique<TTlumocnikReport79>();
    case InterpreterKind::Report83:
        return std::make_unique<TTlumocnikReport83>();
    case InterpreterKind::Report84:
        return std::make_unique<TTlumocnikReport84>();
    case InterpreterKind::Report85:
        return std::make_unique<TTlumocnikReport85>();
    }
    return std::make_unique<TTlumocnik>();
}

InterpreterKind InterpreterKindOf(const TTlumocnik &interpreter)
{
    static const TColumnList noColumns;
    for (InterpreterKind kind :
         {InterpreterKind::Report70, InterpreterKind::Report70ECR22, InterpreterKind::Report72,
          InterpreterKind::Report72a, InterpreterKind::Report74, InterpreterKind::Report77,
          InterpreterKind::Report79, InterpreterKind::Report83, InterpreterKind::Report84,
          InterpreterKind::Report85}) {
        const auto probe = MakeInterpreter(kind, noColumns);
        if (typeid(*probe) == typeid(interpreter))
            return kind;
    }
    return InterpreterKind::Columns;
}

std::vector<ColumnDefinition> ParseColumns(const std::string &notation)
{
    std::vector<ColumnDefinition> columns;
    size_t i = 0;
    while (i < notation.size()) {
        if (notation[i] == ' ') {
            ++i;
            continue;
        }
        ColumnDefinition column;
        const std::string types = "BIDTH";
        const size_t type = types.find(notation[i]);
        if (type == std::string::npos)
            throw std::logic_error("column notation: " + notation.substr(i));
        column.Type = static_cast<std::uint8_t>(type);
        size_t end = ++i;
        while (end < notation.size() && notation[end] >= '0' && notation[end] <= '9')
            ++end;
        if (end == i)
            throw std::logic_error("column notation: no width in " + notation);
        column.Width = std::stoi(notation.substr(i, end - i));
        i = end;
        while (i < notation.size() && notation[i] != ' ') {
            if (notation[i] == 'x') {
                column.DecimalExport = true;
                ++i;
            } else if (notation[i] == 'k' && i + 1 < notation.size()) {
                column.TextKind = notation[i + 1] - '0';
                i += 2;
            } else {
                throw std::logic_error("column notation: " + notation.substr(i));
            }
        }
        columns.push_back(column);
    }
    return columns;
}

std::string ColumnNotation(const ColumnDefinition &column)
{
    static const char Letters[] = "BIDTH";
    std::string text(1, column.Type < 5 ? Letters[column.Type] : '?');
    text += std::to_string(column.Width);
    if (column.TextKind)
        text += "k" + std::to_string(column.TextKind);
    if (column.DecimalExport)
        text += "x";
    return text;
}

const std::vector<RegisterFileDefinition> &RegisterFileTable()
{
    static const std::vector<RegisterFileDefinition> table = [] {
        std::vector<RegisterFileDefinition> files;
        for (const FileLine &line : FileLines)
            files.push_back(Parse(line));
        return files;
    }();
    return table;
}

const RegisterFileDefinition *FindRegisterFile(int number)
{
    for (const RegisterFileDefinition &def : RegisterFileTable())
        if (def.Number == number)
            return &def;
    return nullptr;
}

const std::vector<ModelDefinition> &ModelDefinitions()
{
    static const std::vector<ModelDefinition> models = BuildModels();
    return models;
}

const ModelDefinition &FindModelDefinition(const std::string &modelName)
{
    const std::vector<ModelDefinition> &models = ModelDefinitions();
    for (const ModelDefinition &m : models)
        if (std::find(m.Names.begin(), m.Names.end(), modelName) != m.Names.end())
            return m;
    return models.back();
}

std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    for (const ModelDefinition &m : ModelDefinitions())
        names.insert(names.end(), m.Names.begin(), m.Names.end());
    return names;
}

std::array<RegisterFileDefinition, 9> BaseNamedCopies()
{
    return CopiesOf(RegisterFileTable());
}

ModelLayout BuildModelLayout(const std::string &modelName)
{
    const ModelDefinition &model = FindModelDefinition(modelName);
    std::vector<RegisterFileDefinition> files = RegisterFileTable();
    for (RegisterFileDefinition &file : files) {
        switch (static_cast<RegisterFile>(file.Number)) {
        case RegisterFile::Plu:
            if (model.PriceExtension)
                file.Columns.push_back({TSloupec::TypeDecimal, 4});
            break;
        case RegisterFile::Clerks:
            if (model.File6Extension) {
                file.Columns.push_back({TSloupec::TypeHex, 1});
                file.OptionRows = 3;
            }
            break;
        case RegisterFile::PluClerks:
            if (model.File20MaxRows)
                file.MaxRows = model.File20MaxRows;
            break;
        case RegisterFile::Messages:
            if (model.File24MaxRows)
                file.MaxRows = model.File24MaxRows;
            break;
        case RegisterFile::LogoMessages:
        case RegisterFile::AdMessages:
        case RegisterFile::OrderMessages:
            file.Columns[1].TextKind = LineWidthTextKind(model.LineWidth);
            break;
        case RegisterFile::GcpLogo:
            if (model.File42Text32)
                file.Columns = ParseColumns("I2 T32");
            break;
        case RegisterFile::FinancialDay:
        case RegisterFile::FinancialTotal:
            file.Interpreter =
                model.Report70ECR22 ? InterpreterKind::Report70ECR22 : InterpreterKind::Report70;
            break;
        case RegisterFile::DepartmentsDay:
            if (model.PriceExtension) {
                file.Columns.push_back({TSloupec::TypeBcd, 4});
                file.Interpreter = InterpreterKind::Report72a;
            }
            break;
        default:
            break;
        }
    }
    ModelLayout layout;
    layout.Copies = CopiesOf(files);
    std::erase_if(files, [&](const RegisterFileDefinition &file) {
        return file.Number == RegisterFile::Messages2 ||
               std::find(model.RemovedFiles.begin(), model.RemovedFiles.end(), file.Number) !=
                   model.RemovedFiles.end();
    });
    layout.Files = std::move(files);
    return layout;
}
