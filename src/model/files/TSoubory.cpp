#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnikReport74.h"

#include "keyboard/DefaultKeyboards.h"
#include "model/formats/EDataFileError.h"

#include "model/descriptions/DescriptionLine.h"
#include "model/text/LangStrings.h"
#include "model/descriptions/ModelDescriptionReader.h"
#include "model/text/RegisterData.h"
#include "model/files/RegisterFileTable.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"

#include <QString>

#include <algorithm>
#include <typeinfo>

namespace {

struct OptionSetDefinition {
    int rows;
    const char *section;
};
const OptionSetDefinition OptionSetDefinitions[TSoubory::OptionSetCount] = {
    {3, "~REG06512"},       {3, "~REG0622"},        {3, "~REG06702"},      {3, "~REG06707/708"},
    {3, "~REG06904"},       {14, "~REG1322"},       {16, "~REG13702"},     {14, "~REG13904"},
    {2, "~REG18620"},       {3, "~MRDREGISTRY 06"}, {3, "~MRDREG06A"},     {14, "~MRDREGISTRY 13"},
    {2, "~MRDREGISTRY 18"}, {3, "~MRDREGISTRY 19"}, {1, "~MRDREGISTRY 8"},
};

constexpr int GridTextCount = 7 * 8;

// Journal copies by the number of their real file.
constexpr std::pair<int, int> JournalCopies[] = {
    {1, TSoubory::CopyJournalDepartments},   {3, TSoubory::CopyJournalPlu},
    {25, TSoubory::CopyJournalLongPluNames}, {4, TSoubory::CopyJournalLinkPlu},
    {6, TSoubory::CopyJournalClerks},        {8, TSoubory::CopyJournalTenders},
    {16, TSoubory::CopyJournalCurrencies},   {30, TSoubory::CopyJournalVat},
};

bool ParseInt64(const std::string &text, std::int64_t &value)
{
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++i;
    }
    if (i == text.size() || text.size() - i > 18)
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Cell 2 of the last row of a PLU table whose cell 1 is the number plu.
bool LastPluName(const TSoubor *file, std::int64_t plu, std::string &name)
{
    if (!file)
        return false;
    for (int r = file->RowCount() - 1; r >= 0; --r) {
        std::int64_t code = 0;
        if (ParseInt64(file->Row(r).GetCell(1), code) && code == plu) {
            name = file->Row(r).GetCell(2);
            return true;
        }
    }
    return false;
}

} // namespace

// The journal decoder's view of the set.
class TSoubory::JournalNameSource : public IJournalNames {
public:
    explicit JournalNameSource(const TSoubory &set) : m_set(set) {}

    bool RowName(JournalNameFile file, int number, std::string &name) const override
    {
        const TSoubor *copy = m_set.JournalCopy(static_cast<int>(file));
        if (!copy || number < 1 || number > copy->RowCount())
            return false;
        name = copy->Row(number - 1).GetCell(1);
        return true;
    }
    bool PluName(std::int64_t plu, std::string &name) const override
    {
        return LastPluName(m_set.JournalCopy(RegisterFile::Plu), plu, name);
    }
    bool LongPluName(std::int64_t plu, std::string &name) const override
    {
        return LastPluName(m_set.JournalCopy(RegisterFile::LongPluNames), plu, name);
    }
    bool DescriptiveText(int index, std::string &text, std::string &kind) const override
    {
        if (index < 0 || index >= static_cast<int>(m_set.PopisTexty.size()))
            return false;
        const TPopisText &field = m_set.PopisTexty[static_cast<size_t>(index)];
        const TSoubor *file24 = m_set.GetSoubor(RegisterFile::Messages);
        text = file24 ? field.GetText(*file24) : std::string();
        kind = field.Kind;
        return true;
    }
    const std::string &ModelName() const override { return m_set.ModelName; }

private:
    const TSoubory &m_set;
};

// --- TSkladKartaList ---

int TSkladKartaList::Add(std::unique_ptr<TSkladKarta> card)
{
    m_items.push_back({std::string(), std::move(card)});
    return Count() - 1;
}

std::unique_ptr<TSkladKarta> TSkladKartaList::Delete(int index)
{
    auto it = m_items.begin() + index;
    std::unique_ptr<TSkladKarta> card = std::move(m_items.at(static_cast<size_t>(index)).card);
    m_items.erase(it);
    return card;
}

void TSkladKartaList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item &a, const Item &b) {
        return platform::ToQ(a.key).compare(platform::ToQ(b.key), Qt::CaseInsensitive) < 0;
    });
}

// --- TSoubory ---

TSoubory::TSoubory(EditRight mayEdit)
    : m_mayEdit(std::move(mayEdit)), m_journalNames(std::make_unique<JournalNameSource>(*this))
{
    for (const RegisterFileDefinition &def : RegisterFileTable())
        m_files[static_cast<size_t>(def.Number)] = MakeFile(def, true);

    const std::array<RegisterFileDefinition, NamedCopyCount> copies = BaseNamedCopies();
    for (int i = 0; i < NamedCopyCount; ++i)
        m_copies[static_cast<size_t>(i)] = MakeFile(copies[static_cast<size_t>(i)], false);
    NameCopies();
    m_copies[CopyNewPlu - 1]->AddRow(-1, "");

    for (int i = 0; i < ResetCommandCount; ++i) {
        auto reset = std::make_unique<TSoubor>();
        reset->Number = i;
        reset->ResetFlag = true;
        reset->MaxRows = 1;
        reset->FixedColumns = 1;
        reset->Numbered = true;
        reset->AddColumn(TSloupec::TypeBinary, 2);
        reset->Interpreter = MakeInterpreter(InterpreterKind::Columns, reset->Columns());
        m_resets[static_cast<size_t>(i)] = std::move(reset);
    }

    GridTexts.assign(GridTextCount, std::string());
    for (int i = 0; i < OptionSetCount; ++i)
        m_optionSets[static_cast<size_t>(i)] = TPoklRegistry(OptionSetDefinitions[i].rows);
}

TSoubory::~TSoubory() = default;

void TSoubory::NameCopies()
{
    m_copies[CopyNewPlu - 1]->Name = LoadLangString(NewPluNameId);
    m_copies[CopyJournalPlu - 1]->Name = LoadLangString(JournalPluNameId);
    m_copies[CopyJournalLinkPlu - 1]->Name = LoadLangString(JournalLinkPluNameId);
    m_copies[CopyJournalVat - 1]->Name = LoadLangString(JournalVatNameId);
    m_copies[CopyJournalDepartments - 1]->Name = LoadLangString(JournalDepartmentsNameId);
    m_copies[CopyJournalClerks - 1]->Name = LoadLangString(JournalClerksNameId);
    m_copies[CopyJournalTenders - 1]->Name = LoadLangString(JournalTendersNameId);
    m_copies[CopyJournalCurrencies - 1]->Name = LoadLangString(JournalCurrenciesNameId);
}

std::unique_ptr<TSoubor> TSoubory::MakeFile(const RegisterFileDefinition &def, bool applyRights) const
{
    auto file = std::make_unique<TSoubor>();
    file->Number = def.Number;
    file->Name = def.Caption;
    file->MaxRows = def.MaxRows;
    file->FixedColumns = def.FixedColumns;
    file->SystemTable = def.SystemTable;
    file->RequiredRows = def.RequiredRows;
    file->Editable = def.Editable && (!applyRights || !m_mayEdit || m_mayEdit(def.Number));
    file->Numbered = def.Numbered;
    file->EnquiryFirst = def.EnquiryFirst;
    file->PluFile = def.PluFile;
    file->KeyColumn = def.KeyColumn;
    for (const ColumnDefinition &c : def.Columns) {
        TSloupec &column = file->AddColumn(c.Type, c.Width);
        column.TextKind = c.TextKind;
        column.DecimalExport = c.DecimalExport;
    }
    file->Interpreter = MakeInterpreter(def.Interpreter, file->Columns());
    // The online PLU answer carries the register's "no such PLU" record.
    if (auto *plu = dynamic_cast<TTlumocnikReport74 *>(file->Interpreter.get());
        plu && def.Number == RegisterFile::OnlinePlu)
        plu->SetKnowsMissingPlu(true);
    if (def.OptionRows > 0)
        file->OptionSwitches = std::make_shared<TPoklRegistry>(def.OptionRows);
    return file;
}

void TSoubory::ReshapeFile(std::unique_ptr<TSoubor> &slot, const RegisterFileDefinition &def,
                           std::vector<TCutText> &cut, bool applyRights) const
{
    if (!slot) {
        slot = MakeFile(def, applyRights);
        return;
    }
    TSoubor &file = *slot;
    const int present = file.ColumnCount();
    const int wanted = static_cast<int>(def.Columns.size());
    bool prefix = present <= wanted;
    for (int c = 0; prefix && c < present; ++c) {
        const TSloupec &column = *file.GetColumn(c);
        prefix = column.Type == def.Columns[static_cast<size_t>(c)].Type &&
                 column.Width == def.Columns[static_cast<size_t>(c)].Width;
    }
    if (!prefix) {
        // The columns change shape: a new file of the new shape takes over the rows, cell
        // by cell as far as both have columns, and what the file was told about itself.
        std::unique_ptr<TSoubor> rebuilt = MakeFile(def, false);
        rebuilt->Name = file.Name;
        rebuilt->Group = file.Group;
        rebuilt->Descriptions = file.Descriptions;
        rebuilt->Editable = file.Editable;
        rebuilt->Shown = file.Shown;
        rebuilt->GridRow = file.GridRow;
        rebuilt->GridColumn = file.GridColumn;
        if (file.OptionSwitches && rebuilt->OptionSwitches &&
            file.OptionSwitches->RowCount() == rebuilt->OptionSwitches->RowCount())
            rebuilt->OptionSwitches = file.OptionSwitches;
        for (int c = 0; c < std::min(present, wanted); ++c)
            rebuilt->GetColumn(c)->Caption = file.GetColumn(c)->Caption;
        std::vector<std::unique_ptr<TRadek>> rows;
        for (const auto &old : file.Rows()) {
            auto row = rebuilt->MakeRow("");
            for (int c = 0; c < std::min(row->CellCount(), old->CellCount()); ++c) {
                // A text that no longer fits is cut (the register would cut it on the
                // way anyway); the row stays and the caller learns of it.
                const TSloupec &column = *rebuilt->GetColumn(c);
                const std::string &text = old->GetCell(c);
                const int width = column.TextWidth(true);
                if (column.Type == TSloupec::TypeText && width > 0 && static_cast<int>(text.size()) > width) {
                    row->SetCell(c, text.substr(0, static_cast<size_t>(width)));
                    cut.push_back({file.Number, static_cast<int>(rows.size()), c, width});
                } else {
                    row->SetCell(c, text);
                }
            }
            row->Sent = old->Sent;
            rows.push_back(std::move(row));
        }
        rebuilt->ReplaceRows(std::move(rows));
        slot = std::move(rebuilt);
        return;
    }
    for (int c = present; c < wanted; ++c)
        file.AddColumn(def.Columns[static_cast<size_t>(c)].Type, def.Columns[static_cast<size_t>(c)].Width);
    if (wanted > present)
        for (auto &row : file.Rows())
            row->Extend(file.Columns());
    for (int c = 0; c < wanted; ++c) {
        file.GetColumn(c)->TextKind = def.Columns[static_cast<size_t>(c)].TextKind;
        file.GetColumn(c)->DecimalExport = def.Columns[static_cast<size_t>(c)].DecimalExport;
    }
    file.MaxRows = def.MaxRows;
    std::unique_ptr<TTlumocnik> interpreter = MakeInterpreter(def.Interpreter, file.Columns());
    if (!file.Interpreter || typeid(*file.Interpreter) != typeid(*interpreter))
        file.Interpreter = std::move(interpreter);
    if (def.OptionRows > 0 && (!file.OptionSwitches || file.OptionSwitches->RowCount() != def.OptionRows))
        file.OptionSwitches = std::make_shared<TPoklRegistry>(def.OptionRows);
}

std::vector<TCutText> TSoubory::ApplyModel()
{
    std::vector<TCutText> cut;
    const ModelDefinition &model = FindModelDefinition(ModelName);
    Meridan = model.Meridan;
    LogoWidth = model.LogoWidth;
    PortCount = model.PortCount;
    LineWidth = model.LineWidth;

    const ModelLayout layout = BuildModelLayout(ModelName);
    std::array<const RegisterFileDefinition *, 100> wanted{};
    for (const RegisterFileDefinition &def : layout.Files)
        wanted[static_cast<size_t>(def.Number)] = &def;
    for (int n = 1; n <= 99; ++n) {
        auto &slot = m_files[static_cast<size_t>(n)];
        if (!wanted[static_cast<size_t>(n)])
            slot.reset();
        else
            ReshapeFile(slot, *wanted[static_cast<size_t>(n)], cut, true);
    }

    for (int i = 0; i < NamedCopyCount; ++i) {
        auto &slot = m_copies[static_cast<size_t>(i)];
        const int columnsBefore = slot->ColumnCount();
        const std::string name = slot->Name;
        std::vector<TCutText> copyCut; // working copies are read anew from the register
        ReshapeFile(slot, layout.Copies[static_cast<size_t>(i)], copyCut, false);
        slot->Name = name;
        if (i + 1 == CopyNewPlu && slot->ColumnCount() != columnsBefore) {
            // The new-PLU row is made of defaults; it is made anew in the new shape.
            slot->ClearRows();
            slot->AddRow(-1, "");
        }
    }
    return cut;
}

std::string TSoubory::CutTextsWarning(const std::vector<TCutText> &cut)
{
    std::string list;
    for (const TCutText &c : cut) {
        if (!list.empty())
            list += ", ";
        list += std::to_string(c.FileNumber) + "/" + std::to_string(c.Row + 1) + "/" + std::to_string(c.Column + 1) +
                ": " + std::to_string(c.Width);
    }
    return list.empty() ? std::string() : DataFileString(EDataFileError::CutTextsStringId, {list});
}

void TSoubory::ApplyModelKeyFunctions()
{
    const ModelDefinition &model = FindModelDefinition(ModelName);
    FeatureFlags = model.FeatureFlags;

    for (const auto &[fileNumber, set] : model.SwitchSets) {
        TSoubor *file = GetSoubor(fileNumber);
        if (!file)
            continue;
        if (!file->OptionSwitches)
            file->OptionSwitches = std::make_shared<TPoklRegistry>();
        file->OptionSwitches->Assign(OptionSet(set));
    }

    if (!model.KeepsLogoFile)
        m_files[44].reset();

    // A model's own wording replaces the catalogue's only where the string table has it;
    // an empty text would leave the key or the line without a caption.
    auto rename = [this](int code, int nameId, int shortNameId) {
        const std::string name = LoadLangString(nameId);
        const std::string shortName = LoadLangString(shortNameId);
        for (auto &function : KeyFunctions.Functions)
            if (function->Code == code) {
                if (!name.empty())
                    function->Caption = name;
                if (!shortName.empty())
                    function->ListText = shortName;
            }
    };
    if (Feature(1)) {
        rename(14, 230, 231);
        rename(15, 232, 233);
    }
    if (Feature(2)) {
        rename(58, 591, 592);
        rename(59, 593, 594);
    }
    if (Feature(3))
        rename(64, 1000, 1001);
    if (Feature(4))
        for (int code : {62, 63, 64})
            KeyFunctions.RemoveFunctions(code);

    // Lines of the S-register list that the model words differently (counted from 0).
    auto replaceLines = [this](int first, std::initializer_list<int> ids) {
        int index = first;
        for (int id : ids) {
            const std::string text = LoadLangString(id);
            if (index < static_cast<int>(SRegisterTexts.size()) && !text.empty())
                SRegisterTexts[static_cast<size_t>(index)] = text;
            ++index;
        }
    };
    if (Feature(5) && SRegisterTexts.size() > 17)
        replaceLines(15, {1003, 1004, 1005, 1006});
    if (Feature(6) && SRegisterTexts.size() > 13)
        replaceLines(12, {1034, 1004, 1005});

    // A fiscal register needs its VAT rates and a full receipt header.
    const RegisterFileDefinition *vat = FindRegisterFile(30);
    const RegisterFileDefinition *header = FindRegisterFile(31);
    if (TSoubor *file = GetSoubor(RegisterFile::VatRates))
        file->RequiredRows = Fiscal || vat->RequiredRows;
    if (TSoubor *file = GetSoubor(RegisterFile::LogoMessages)) {
        file->RequiredRows = Fiscal || header->RequiredRows;
        file->MaxRows = Fiscal ? 8 : header->MaxRows;
    }
    if (Fiscal)
        KeyFunctions.RemoveFunctions(56);
}

void TSoubory::LoadDescriptions()
{
    NameCopies();
    ModelDescriptionReader::Model model{ModelName, Fiscal, {}};
    for (int set = 1; set <= OptionSetCount; ++set)
        model.optionSetSections.push_back(OptionSetSection(set));
    ModelDescriptionReader reader(std::move(model));
    try {
        if (const int base = Language::Current().Base(); base != 0)
            reader.ReadBlock(base + ModelDescriptionReader::BlockId);
        reader.ReadBlock(ModelDescriptionReader::BlockId);
    } catch (...) {
        ApplyDescription(reader.Description());
        throw;
    }
    ApplyDescription(reader.Description());
}

void TSoubory::ApplyDescription(const ModelDescription &description)
{
    const auto take = [](std::vector<std::string> &target,
                         const std::optional<std::vector<std::string>> &lines) {
        if (lines)
            target = *lines;
    };
    for (const auto &[number, text] : description.Files) {
        TSoubor *file = GetSoubor(number);
        if (!file)
            continue;
        if (text.Name) {
            file->Name = *text.Name;
            file->Group = static_cast<std::uint8_t>(text.Group);
        }
        // The second column of the message files is edited in place: its caption is as
        // wide as the text.
        const bool message = number == RegisterFile::LogoMessages || number == RegisterFile::AdMessages ||
                             number == RegisterFile::OrderMessages || number == RegisterFile::GcpLogo;
        for (const auto &[index, caption] : text.ColumnCaptions)
            if (TSloupec *column = file->GetColumn(index))
                column->Caption = message && index == 1
                                      ? PadRightTo(caption, static_cast<size_t>(column->TextWidth(false)))
                                      : caption;
        take(file->Descriptions, text.Help);
        if (text.Switches && file->OptionSwitches) {
            file->OptionSwitches->Clear();
            for (const std::string &line : *text.Switches)
                file->OptionSwitches->AddFromText(line);
        }
        if (text.LineNames && file->Interpreter) {
            file->Interpreter->ClearLineNames();
            for (const std::string &name : *text.LineNames)
                file->Interpreter->AddLineName(name);
        }
    }
    for (size_t group = 0; group < GroupCaptions.size(); ++group)
        if (description.GroupCaptions[group])
            GroupCaptions[group] = *description.GroupCaptions[group];

    if (description.KeyFunctions) {
        KeyFunctions.FuncPrefix = description.KeyFunctions->Heading;
        KeyFunctions.Functions.clear();
        for (const std::string &line : description.KeyFunctions->Lines)
            KeyFunctions.AddFromText(line);
    }
    if (description.Kitchen) {
        KeyFunctions.CookPrefix = description.Kitchen->Heading;
        KeyFunctions.KitchenNames = description.Kitchen->Lines;
    }
    const std::pair<std::string *, const std::optional<std::string> *> prefixes[] = {
        {&KeyFunctions.TenderPrefix, &description.TenderPrefix},
        {&KeyFunctions.ClerkPrefix, &description.ClerkPrefix},
        {&KeyFunctions.GroupPrefix, &description.GroupPrefix},
        {&KeyFunctions.PLUPrefix, &description.PLUPrefix},
        {&KeyFunctions.DeptPrefix, &description.DeptPrefix},
        {&KeyFunctions.BonCaption, &description.BonCaption},
        {&KeyFunctions.JournalCaption, &description.JournalCaption},
        {&ResetsCaption, &description.ResetsCaption},
        {&ResetTitles[0], &description.ResetTitles[0]},
        {&ResetTitles[1], &description.ResetTitles[1]},
    };
    for (const auto &[target, text] : prefixes)
        if (*text)
            *target = **text;
    for (const auto &[index, name] : description.ResetNames)
        if (TSoubor *reset = ResetCommand(index))
            reset->Name = name;

    take(SRegisterTexts, description.SRegisterTexts);
    take(File18Texts, description.File18Texts);
    take(ComPortTexts, description.ComPortTexts);
    take(PortNames, description.PortNames);
    take(JournalTexts, description.JournalTexts);
    take(Report72Texts, description.Report72Texts);
    take(Report74Texts, description.Report74Texts);
    take(HelpTexts, description.HelpTexts);
    if (description.PopisTexty)
        PopisTexty = *description.PopisTexty;
    if (description.Texts28)
        Texts28 = *description.Texts28;
    for (const std::string &line : description.GridTextLines)
        ParseGridTextLine(line);
    for (const DefaultData &data : description.DefaultData) {
        auto it = std::find_if(DefaultDataLists.begin(), DefaultDataLists.end(),
                               [&](const DefaultData &list) { return list.Key == data.Key; });
        if (it == DefaultDataLists.end())
            DefaultDataLists.push_back(data);
        else
            it->Lines = data.Lines;
    }
    for (size_t set = 0; set < description.OptionSets.size() && set < m_optionSets.size(); ++set) {
        if (!description.OptionSets[set])
            continue;
        m_optionSets[set].Clear();
        for (const std::string &line : *description.OptionSets[set])
            m_optionSets[set].AddFromText(line);
    }
}

TSoubor *TSoubory::GetSoubor(int number)
{
    return number >= 1 && number <= 99 ? m_files[static_cast<size_t>(number)].get() : nullptr;
}

const TSoubor *TSoubory::GetSoubor(int number) const
{
    return number >= 1 && number <= 99 ? m_files[static_cast<size_t>(number)].get() : nullptr;
}

std::vector<TSoubor *> TSoubory::Files() const
{
    std::vector<TSoubor *> files;
    for (int n = 1; n <= 99; ++n)
        if (m_files[static_cast<size_t>(n)])
            files.push_back(m_files[static_cast<size_t>(n)].get());
    return files;
}

int TSoubory::TotalRecordCount() const
{
    int count = 0;
    for (const TSoubor *file : Files())
        count += file->RowCount();
    return count;
}

TSoubor *TSoubory::ResetCommand(int index) const
{
    return index >= 0 && index < ResetCommandCount ? m_resets[static_cast<size_t>(index)].get() : nullptr;
}

TSoubor *TSoubory::NamedCopy(int index) const
{
    return index >= 1 && index <= NamedCopyCount ? m_copies[static_cast<size_t>(index - 1)].get() : nullptr;
}

TSoubor *TSoubory::JournalCopy(int fileNumber) const
{
    for (const auto &[number, copy] : JournalCopies)
        if (number == fileNumber)
            return NamedCopy(copy);
    return nullptr;
}

TPoklRegistry &TSoubory::OptionSet(int index)
{
    return m_optionSets.at(static_cast<size_t>(index - 1));
}

const TPoklRegistry &TSoubory::OptionSet(int index) const
{
    return m_optionSets.at(static_cast<size_t>(index - 1));
}

std::string TSoubory::OptionSetSection(int index)
{
    return index >= 1 && index <= OptionSetCount ? OptionSetDefinitions[index - 1].section : "";
}

const std::vector<std::string> *TSoubory::FindDefaultData(const std::string &key) const
{
    for (const DefaultData &data : DefaultDataLists)
        if (data.Key == key)
            return &data.Lines;
    return nullptr;
}

std::string TSoubory::FindKeyedText(const std::string &key) const
{
    for (const std::string &line : HelpTexts)
        if (line.compare(0, key.size(), key) == 0)
            return line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string();
    return {};
}

void TSoubory::ParseGridTextLine(const std::string &line)
{
    int row = 0;
    int column = 0;
    if (!StrToIntOrZero(TrimRightCz(TrimLeftCz(DescriptionField(line, 1))), row, false) ||
        !StrToIntOrZero(TrimRightCz(TrimLeftCz(DescriptionField(line, 2))), column, false))
        return;
    if (row < 1 || row > 7 || column < 1 || column > 8)
        return;
    GridTexts.resize(GridTextCount);
    GridTexts[static_cast<size_t>((row - 1) * 8 + column - 1)] = DescriptionField(line, 3);
}

void TSoubory::AddPopisText(const std::string &line)
{
    PopisTexty.push_back(TPopisText::FromLine(line, PopisTexty.empty() ? nullptr : &PopisTexty.back()));
}

void TSoubory::RecordsToText28()
{
    if (const TSoubor *file = GetSoubor(RegisterFile::Messages2))
        Texts28.ReadRecords(*file);
}

void TSoubory::Text28ToRecords()
{
    if (TSoubor *file = GetSoubor(RegisterFile::Messages2))
        Texts28.WriteRecords(*file);
}

std::string TSoubory::GetFlashLine(int index) const
{
    return index >= 0 && index < static_cast<int>(FlashLines.size()) ? FlashLines[static_cast<size_t>(index)]
                                                                     : std::string();
}

void TSoubory::SetFlashLine(int index, const std::string &text)
{
    if (index < 0)
        return;
    if (index >= static_cast<int>(FlashLines.size()))
        FlashLines.resize(static_cast<size_t>(index) + 1);
    FlashLines[static_cast<size_t>(index)] = text;
}

void TSoubory::BuildDefaultKeyboard()
{
    Keyboard = DefaultKeyboards::Build(ModelName, ModelVariant);
}

TKlavesaDesign *TSoubory::FindKeyDesign(const std::string &prefix, int level) const
{
    const std::string name = prefix + KeyDesignVariantSuffix(level);
    for (const auto &design : KeyDesigns)
        if (design->Name == name)
            return design.get();
    return nullptr;
}

std::string TSoubory::FindPLUName(const std::string &code) const
{
    if (const TSoubor *file = GetSoubor(RegisterFile::Plu))
        for (int r = file->RowCount() - 1; r >= 0; --r)
            if (file->Row(r).GetCell(1) == code)
                return file->Row(r).GetCell(2);
    return {};
}

int TSoubory::MaxSkladKartaNumber() const
{
    int highest = 0;
    for (int i = 0; i < SkladKarty.Count(); ++i)
        highest = std::max(highest, static_cast<int>(SkladKarty.Card(i).Number));
    return highest;
}

std::optional<TCellTextFinding> TSoubory::FindForbiddenCellText() const
{
    for (const TSoubor *file : Files())
        for (int r = 0; r < file->RowCount(); ++r)
            for (int c = 0; c < file->Row(r).CellCount(); ++c) {
                const TCellTextFault fault = CheckCellText(file->Row(r).GetCell(c));
                if (fault != TCellTextFault::None)
                    return TCellTextFinding{file->Number, r, c, fault};
            }
    return std::nullopt;
}

JournalLines TSoubory::DecodeJournal(const std::string &record, bool useNames) const
{
    return JournalRecordLine(m_journalNames.get()).Decode(record, useNames);
}

const IJournalNames &TSoubory::JournalNames() const
{
    return *m_journalNames;
}

std::vector<std::string> TSoubory::KeyDesignTexts() const
{
    std::vector<std::string> texts;
    for (const auto &design : KeyDesigns)
        texts.push_back(design->ToText());
    return texts;
}

void TSoubory::ReplaceKeyDesigns(const std::vector<std::string> &texts)
{
    std::vector<std::unique_ptr<TKlavesaDesign>> designs;
    for (const std::string &text : texts) {
        designs.push_back(std::make_unique<TKlavesaDesign>());
        designs.back()->FromText(text);
    }
    KeyDesigns = std::move(designs);
}

std::string TSoubory::GetTenderName(int n) const
{
    if (n == 1)
        return LoadLangString(234);
    const TSoubor *file = GetSoubor(RegisterFile::Tenders);
    if (file && n >= 1 && n <= file->RowCount())
        return file->Row(n - 1).GetCell(1);
    return {};
}

std::string TSoubory::GetCookingMessageName(int n) const
{
    const TSoubor *file = GetSoubor(RegisterFile::CookingMessages);
    if (!file || n < 1)
        return {};
    if (n > file->MaxRows) {
        const size_t index = static_cast<size_t>(n - file->MaxRows - 1);
        return index < KeyFunctions.KitchenNames.size() ? KeyFunctions.KitchenNames[index] : std::string();
    }
    return n <= file->RowCount() ? file->Row(n - 1).GetCell(1) : std::string();
}

std::optional<std::string> TSoubory::RegisterRowName(int fileNumber, int row) const
{
    const TSoubor *file = GetSoubor(fileNumber);
    if (!file || row < 1 || row > file->RowCount())
        return std::nullopt;
    return file->Row(row - 1).GetCell(1);
}

std::optional<std::string> TSoubory::PLUNameByNumber(std::int64_t plu) const
{
    const TSoubor *file = GetSoubor(RegisterFile::Plu);
    if (!file)
        return std::nullopt;
    for (int r = file->RowCount() - 1; r >= 0; --r) {
        const std::string cell = file->Row(r).GetCell(1);
        std::int64_t code = 0;
        if (!ParseInt64(cell, code))
            throw EConvertError("'" + cell + "' is not a valid integer value");
        if (code == plu)
            return file->Row(r).GetCell(2);
    }
    return std::nullopt;
}

std::string FindCellByKeys(const TSoubor *file, int a, int b, int column, const std::string &defaultText)
{
    if (!file)
        return defaultText;
    const std::string first = std::to_string(a);
    const std::string second = std::to_string(b);
    for (const auto &row : file->Rows())
        if (row->GetCell(0) == first && row->GetCell(1) == second)
            return row->GetCell(column);
    return defaultText;
}
