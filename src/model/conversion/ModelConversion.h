#pragma once

#include <string>
#include <vector>

class TSoubory;

// Turns a data set read for one register model into the data set of its successor: the model
// and its variant code, the field separator, the register files reshaped for the target, the
// default keyboard and the key codes of file 15 moved to where the target expects them. It
// works on a set the caller has just read, so a failure never touches the open one.
class ModelConversion {
public:
    struct Pair {
        const char *MenuName; // "Import538904Menu"
        std::string Source;
        std::string Target;
    };
    // The seven conversions of the main window's menu, in menu order.
    static const std::vector<Pair> &Pairs();
    // Title of the open dialog and the refusal of a file of another model, by source model.
    static int DialogTitleId(const std::string &source);
    static int RefusalId(const std::string &source);

    // The target's model variant code for a set loaded with code loaded.
    static int VariantCode(const std::string &source, const std::string &target, int loaded);

    // Column 1 of file 15 cut into codes of 4 characters, and back into records of the same
    // lengths (in characters) as lengths gives.
    static std::vector<std::string> KeyCodes(const std::vector<std::string> &cells);
    static std::vector<std::string> KeyCells(const std::vector<std::string> &codes,
                                             const std::vector<size_t> &lengths);
    // "0000" in front, the last code dropped.
    static std::vector<std::string> Shifted(std::vector<std::string> codes);
    // The three key tables of the 514T with variant 17: each code stays at its place, the
    // first place of each table (0, 120, 192) and every place outside them (89-119, 167-191,
    // 239 on) become "0000".
    static std::vector<std::string> ThreeTables(std::vector<std::string> codes);

    // The whole conversion of set (already read) from source to target. The set ends up
    // marked modified.
    static void Convert(TSoubory &set, const std::string &source, const std::string &target);
};
