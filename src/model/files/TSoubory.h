#pragma once

#include "keyboard/IKeyNameSource.h"
#include "keyboard/TKlavFunkce.h"
#include "keyboard/TKlavesaDesign.h"
#include "keyboard/TKlavesnice.h"
#include "model/descriptions/ModelDescription.h"
#include "model/descriptions/TPopisText.h"
#include "model/descriptions/Text28Layout.h"
#include "model/files/IFileSetServices.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TRadek.h"
#include "model/files/TSkladKarta.h"
#include "model/files/TSoubor.h"
#include "model/journal/JournalRecordLine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct RegisterFileDefinition;

// The stock cards of a file set, each with a sort key text (empty when added). The list
// owns the cards.
class TSkladKartaList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    TSkladKarta &Card(int index) { return *m_items.at(static_cast<size_t>(index)).card; }
    const TSkladKarta &Card(int index) const { return *m_items.at(static_cast<size_t>(index)).card; }
    const std::string &Key(int index) const { return m_items.at(static_cast<size_t>(index)).key; }
    void SetKey(int index, const std::string &key) { m_items.at(static_cast<size_t>(index)).key = key; }
    // Appends the card with an empty key; returns its index.
    int Add(std::unique_ptr<TSkladKarta> card);
    // Takes the card out of the list and hands it to the caller.
    std::unique_ptr<TSkladKarta> Delete(int index);
    void Clear() { m_items.clear(); }
    // Orders the cards by their keys, letter case ignored; equal keys keep their order.
    void Sort();

private:
    struct Item {
        std::string key;
        std::unique_ptr<TSkladKarta> card;
    };
    std::vector<Item> m_items;
};

// A cell found by TSoubory::FindForbiddenCellText.
struct TCellTextFinding {
    int FileNumber = 0;
    int Row = -1;
    int Column = -1;
    TCellTextFault Fault = TCellTextFault::None;
};

// A text cut when ApplyModel narrowed its column (row and column from 0).
struct TCutText {
    int FileNumber = 0;
    int Row = -1;
    int Column = -1;
    int Width = 0; // characters the column keeps now
};

// The file set: the whole programming of one cash register in memory. It owns one TSoubor
// per register file the model has (1..99), the reset commands, the named working copies,
// the option-switch sets of the model variants, the texts of the model description, the
// keyboard with its key designs and key functions, the stock cards and the flash lines.
//
// A set for a model is built in this order: construct, set ModelName (and Fiscal,
// ModelVariant), ApplyModel, LoadDescriptions, ApplyModelKeyFunctions; then rows are added.
// The last two are run again when the UI language changes. ApplyModel may be run again
// (the data-file reader applies the model it reads): it reshapes the set to the model
// named then, keeps the rows and never adds a column twice. Files of the set live until
// ApplyModel removes or rebuilds them (a rebuild happens only when a file's columns must
// change other than by being extended).
class TSoubory : public IFileSetServices, public IKeyNameSource {
public:
    // May the user edit register file n? Asked once per editable file when it is made.
    using EditRight = std::function<bool(int fileNumber)>;

    static constexpr int ResetCommandCount = 19;
    static constexpr int NamedCopyCount = 9;
    static constexpr int OptionSetCount = 15;
    static constexpr int FeatureFlagCount = 6;

    // Named working copies (1-based, NamedCopy).
    static constexpr int CopyNewPlu = 1;
    static constexpr int CopyJournalDepartments = 2;
    static constexpr int CopyJournalPlu = 3;
    static constexpr int CopyJournalLongPluNames = 4;
    static constexpr int CopyJournalLinkPlu = 5;
    static constexpr int CopyJournalClerks = 6;
    static constexpr int CopyJournalTenders = 7;
    static constexpr int CopyJournalCurrencies = 8;
    static constexpr int CopyJournalVat = 9;

    // UI strings of the named copies.
    static constexpr int NewPluNameId = 222;
    static constexpr int JournalPluNameId = 223;
    static constexpr int JournalLinkPluNameId = 224;
    static constexpr int JournalVatNameId = 225;
    static constexpr int JournalDepartmentsNameId = 430;
    static constexpr int JournalClerksNameId = 431;
    static constexpr int JournalTendersNameId = 432;
    static constexpr int JournalCurrenciesNameId = 433;

    explicit TSoubory(EditRight mayEdit = {});
    ~TSoubory() override;
    TSoubory(const TSoubory &) = delete;
    TSoubory &operator=(const TSoubory &) = delete;

    // --- Identity of the set ---
    std::string ModelName;         // e.g. "ECR 707T/707TF"; decides everything model-dependent
    std::int32_t ModelVariant = 0; // variant code inside a model name
    bool Fiscal = false;
    bool Meridan = false;      // set by ApplyModel: MERIDAN command bytes and magics
    // 852: register texts of the data file in the register code page; any other number is kept
    // as the file gave it (its rows read unconverted) and written back the same.
    std::int32_t CodePage = 1250;
    char Separator = '|';      // field separator of the data file rows
    std::string FileName;      // data file the set was loaded from or saved to
    bool Modified = false;     // unsaved changes

    // --- Set by ApplyModel / ApplyModelKeyFunctions ---
    std::int32_t LogoWidth = 0;                        // dots of the graphic logo; 0 none
    std::int32_t PortCount = 5;                        // serial ports of the register
    std::int32_t LineWidth = 0;                        // characters of the receipt texts; 0 none
    std::array<bool, FeatureFlagCount> FeatureFlags{}; // flags 1..6 at index 0..5
    bool Feature(int n) const
    {
        return n >= 1 && n <= FeatureFlagCount && FeatureFlags[static_cast<size_t>(n - 1)];
    }

    // --- Register files ---
    // File n (1..99); null outside that range and for files the model lacks.
    TSoubor *GetSoubor(int number);
    const TSoubor *GetSoubor(int number) const;
    TSoubor *GetSoubor(RegisterFile file) { return GetSoubor(FileNo(file)); }
    const TSoubor *GetSoubor(RegisterFile file) const { return GetSoubor(FileNo(file)); }
    // The files the set has, in number order.
    std::vector<TSoubor *> Files() const;
    // Rows of files 1..99 (copies and reset commands not counted).
    int TotalRecordCount() const;

    // Reset commands 0..18: one-row files with the reset flag, sent as reset requests.
    TSoubor *ResetCommand(int index) const;
    // Captions of the system resets (0) and the report resets (1).
    std::array<std::string, 2> ResetTitles;
    std::string ResetsCaption; // text of the reset list's heading line

    // Named working copies 1..9: 1 the new PLU (one row of defaults), 2..9 the journal
    // copies of files 1, 3, 25, 4, 6, 8, 16 and 30. Each carries the number of its real
    // file, so a transfer reads it by that number.
    TSoubor *NamedCopy(int index) const;
    // The journal copy of register file 1, 3, 4, 6, 8, 16, 25 or 30; null for others.
    TSoubor *JournalCopy(int fileNumber) const;
    TSoubor *JournalCopy(RegisterFile file) const { return JournalCopy(FileNo(file)); }

    // Option-switch sets 1..15 of the model variants, each filled from the description
    // section OptionSetSection names.
    TPoklRegistry &OptionSet(int index);
    const TPoklRegistry &OptionSet(int index) const;
    static std::string OptionSetSection(int index);

    // --- Command bytes ---
    std::uint8_t EnqCode() const { return Meridan ? 0xE8 : 0xE9; }
    std::uint8_t DtxCode() const { return Meridan ? 0xD2 : (Fiscal ? 0xD3 : 0xD0); }
    std::uint8_t DrqCode() const { return Meridan ? 0xD8 : (Fiscal ? 0xD7 : 0xD9); }

    // --- Model ---
    // Cuts the set down to (and shapes it for) the model named by ModelName. Run it again
    // and nothing changes; run it with another name and the set becomes that model's,
    // rows kept (cells of columns the new shape lacks are dropped, new columns take their
    // defaults, a text longer than its narrowed column is cut to the new width). Returns
    // the texts it cut, for a warning the caller shows (CutTextsWarning).
    std::vector<TCutText> ApplyModel();
    // The warning text listing cut texts by table and row; empty for none.
    static std::string CutTextsWarning(const std::vector<TCutText> &cut);
    // Feature flags, option switches, key-function names, description lines and the
    // fiscal limits of the model and the fiscal flag.
    void ApplyModelKeyFunctions();
    // Reads the description tables of the current language and the common block into the
    // set. Throws EConvertError (naming the line) when a file number of a keyword is no
    // number; what was read before stays.
    void LoadDescriptions();
    // Takes what a description names: captions, help and switches of the files the set has,
    // the set's texts and key functions. What it does not name stays as it is.
    void ApplyDescription(const ModelDescription &description);

    // --- Description texts ---
    std::array<std::string, 3> GroupCaptions; // file groups 1 programming, 2 reports, 3 system
    std::vector<std::string> HelpTexts;       // keyed lines: key, one separator, text
    std::vector<std::string> SRegisterTexts;  // items of the file-14 page
    std::vector<std::string> File18Texts;     // combo captions of the file-18 page
    std::vector<std::string> ComPortTexts;    // items of the file-23 page
    std::vector<std::string> PortNames;       // names of the register's ports
    std::vector<std::string> JournalTexts;    // captions of the journal page
    std::vector<std::string> Report72Texts;
    std::vector<std::string> Report74Texts;
    std::vector<TPopisText> PopisTexty; // text fields of file 24
    Text28Layout Texts28;               // text layout of file 28
    std::vector<std::string> GridTexts; // 7 x 8 texts of the file-26 page, row by row
    using DefaultData = DefaultDataSection;
    std::vector<DefaultData> DefaultDataLists;
    // The lines of a default-data section; null when the description has none.
    const std::vector<std::string> *FindDefaultData(const std::string &key) const;
    // Goods-group and main-group names read by index 1..16; empty until filled.
    std::vector<std::string> GoodsGroupNames;
    std::vector<std::string> MainGroupNames;

    // The rest of the first help-text line that begins with key, after the key and one
    // separator character; empty when none does.
    std::string FindKeyedText(const std::string &key) const;
    // "row;column;text" puts text into the 7 x 8 grid; other lines are ignored.
    void ParseGridTextLine(const std::string &line);
    // A text-field line of file 24, placed after the last field.
    void AddPopisText(const std::string &line);
    void AddPopisText28(const std::string &line, int kind) { Texts28.Add(line, kind); }
    void BuildText28Layout() { Texts28.Build(); }
    // Only when the set has file 28.
    void RecordsToText28();
    void Text28ToRecords();

    // --- Flash lines ---
    std::vector<std::string> FlashLines;
    std::string GetFlashLine(int index) const;
    // Appends empty lines until index exists.
    void SetFlashLine(int index, const std::string &text);

    // --- Keyboard ---
    std::unique_ptr<TKlavesnice> Keyboard; // none until built
    std::vector<std::unique_ptr<TKlavesaDesign>> KeyDesigns;
    TKlavFunkce KeyFunctions;
    // Replaces the keyboard by the default keyboard of ModelName and ModelVariant (none for a
    // model without one). The key designs and the key-code file stay as they are.
    void BuildDefaultKeyboard();
    // The first design named prefix + the level suffix ("1", "2", or none).
    TKlavesaDesign *FindKeyDesign(const std::string &prefix, int level) const;
    // Cell 2 of the last PLU (file 3) whose cell 1 equals code; empty when none.
    std::string FindPLUName(const std::string &code) const;

    // --- Stock cards ---
    TSkladKartaList SkladKarty;
    int MaxSkladKartaNumber() const;

    // --- Cell texts ---
    // A text may become a cell of this set only when it holds neither "|" nor the
    // field separator (the data file would split the row there).
    TCellTextFault CheckCellText(std::string_view text) const
    {
        return TRadek::CheckCellText(text, Separator);
    }
    // The first cell of files 1..99 that fails that check, for the writers.
    std::optional<TCellTextFinding> FindForbiddenCellText() const;

    // --- Journal ---
    // The printable lines of one journal record (40 hex digits); names from the journal
    // copies when useNames is set. Never throws.
    JournalLines DecodeJournal(const std::string &record, bool useNames) const;

    // IFileSetServices
    char FieldSeparator() const override { return Separator; }
    std::vector<std::string> KeyDesignTexts() const override;
    void ReplaceKeyDesigns(const std::vector<std::string> &texts) override;

    // IKeyNameSource
    std::string GetTenderName(int n) const override;
    std::string GetCookingMessageName(int n) const override;
    std::optional<std::string> RegisterRowName(int fileNumber, int row) const override;
    // Throws EConvertError when a PLU code of file 3 is no number.
    std::optional<std::string> PLUNameByNumber(std::int64_t plu) const override;

    // What the journal decoder reads: the journal copies, the file-24 texts, the model.
    const IJournalNames &JournalNames() const;

private:
    class JournalNameSource;
    // Names of the new PLU and the journal copies in the current language (the copy of the long
    // PLU names has none: the journal read does not list it).
    void NameCopies();

    std::unique_ptr<TSoubor> MakeFile(const RegisterFileDefinition &def, bool applyRights) const;
    void ReshapeFile(std::unique_ptr<TSoubor> &slot, const RegisterFileDefinition &def,
                     std::vector<TCutText> &cut, bool applyRights) const;

    EditRight m_mayEdit;
    std::array<std::unique_ptr<TSoubor>, 100> m_files;
    std::array<std::unique_ptr<TSoubor>, ResetCommandCount> m_resets;
    std::array<std::unique_ptr<TSoubor>, NamedCopyCount> m_copies;
    std::array<TPoklRegistry, OptionSetCount> m_optionSets;
    std::unique_ptr<JournalNameSource> m_journalNames;
};

// The cell of column in the first row of file whose cell 0 is the decimal text of a and
// cell 1 that of b; defaultText when no row matches or there is no file.
std::string FindCellByKeys(const TSoubor *file, int a, int b, int column,
                           const std::string &defaultText = {});
