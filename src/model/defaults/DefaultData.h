#pragma once

#include <string>
#include <vector>

class TSoubor;
class TSoubory;

// The factory programming of a model variant, kept in the description tables as a "~DEF"
// section: sub-sections of a "#" tag line, a count line and that many data lines. Which
// section a model offers comes from the variant table; a section fills one register file (its
// records replaced), the key codes of file 15 or the key designs of the set.
class DefaultData {
public:
    // One row of the variant choice: its caption (a UI string id, or a fixed text when the id
    // is 0), the section key ("~DEF512TFO") and the model variant code it sets (0: none).
    struct Variant {
        int CaptionId = 0;
        std::string Caption; // code page 1250, used when CaptionId is 0
        std::string Key;
        int VariantCode = 0;
    };
    // The variants of a model: several rows for the user to choose from, one row taken
    // without asking, or none for a model without default data.
    struct Choice {
        std::vector<Variant> Rows;
        bool Ask = false;
        // The row to offer first: the first one of the set's own variant code, else row 0
        // (-1 without rows), so that OK alone gives a usable default.
        int RowOf(int variantCode) const;
    };
    static Choice VariantsOf(const std::string &modelName);

    // The data lines of sub-section tag ("#13") of a section, at most as many as its count
    // line promises and the section holds; found is false when the tag is missing.
    static std::vector<std::string> SubSection(const std::vector<std::string> &section,
                                               const std::string &tag, bool *found = nullptr);

    // Replaces the records of file by the lines of tag, never beyond the file's maximum.
    // False (the file untouched) when the section has no such sub-section.
    static bool LoadInto(const std::vector<std::string> &section, const std::string &tag, TSoubor &file);

    // The key designs of set replaced by the "#KD" lines; false (nothing changed) without them.
    static bool LoadKeyDesigns(const std::vector<std::string> &section, TSoubory &set);

    // A moment of the clock as file 14 keeps it.
    struct Moment {
        int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    };
    // "YYMMDD" and "hhmmss".
    static std::string DateCell(const Moment &at);
    static std::string TimeCell(const Moment &at);
    // The date into column 1 of record 1 and the time into record 2 of file 14, each only when
    // the record is there.
    static void WriteClock(TSoubor &file14, const Moment &at);
};
