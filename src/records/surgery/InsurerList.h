#pragma once

#include <string>
#include <vector>

// One health insurer of the surgery: its code and name (code page 1250).
struct Insurer {
    int Code = 0;
    std::string Name;
    bool operator==(const Insurer &) const = default;
};

// The insurers of the surgery folder, kept in "pojistovny.txt": one "code;name" line each, code
// page 1250, lines ended by CR LF. Readers skip empty lines, lines without ";" and lines whose
// code (the text before the first ";", not a number counting 0) is 0; the name is everything
// after the first ";". Codes need not be unique.
class InsurerList {
public:
    static constexpr int FileStringId = 1045; // "pojistovny.txt"

    // folder (ending with '/') + the file name.
    static std::string FilePath(const std::string &folder);

    // The insurers of the file's bytes, in file order.
    static std::vector<Insurer> Parse(const std::string &bytes);
    // Reads the file; false with the cause (code page 1250) when it cannot be read.
    bool Load(const std::string &path, std::string *cause = nullptr);

    // The name of the first insurer with that code, or empty text.
    std::string GetInsurerName(int code) const;

    // The file text after adding an insurer to the rows shown (none: the blank row, written as
    // ";"): the new line goes before the first row whose code is greater, else last.
    static std::string TextWithNew(const std::vector<Insurer> &rows, const Insurer &added);
    // Rewrites the file whole; the old file stays untouched when anything fails (false with the
    // cause).
    static bool Save(const std::string &path, const std::string &text, std::string *cause = nullptr);

    // Why a new insurer's fields cannot be taken (code page 1250), or empty text; a code that is
    // not a number counts 0. The code read goes to *code.
    static std::string EntryProblem(const std::string &codeText, const std::string &name, int *code = nullptr);
    // The warnings of a file that could not be read or written (code page 1250).
    static std::string LoadErrorText(const std::string &shownPath, const std::string &cause);
    static std::string SaveErrorText(const std::string &shownPath, const std::string &cause);

    std::vector<Insurer> Items;
};
