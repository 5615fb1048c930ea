#pragma once

#include <string>
#include <vector>

class TDataStream;
class TSoubory;

// Reads the report sections of a closure file back into a file set for the closure reports.
// Versions: 3 = "MONEYUZAVERKA2" enciphered, 2 = "MONEYUZAVERKA2" masked, 1 = "MONEYUZAVERKA"
// masked, 0 = no closure file. The file is outside input: counts are checked, nothing is
// reserved by a count the file gives, and an error keeps the rows added before it.
class ClosureFileReader {
public:
    struct Section {
        int FileNumber = 0;
        int FirstRow = 0; // index of the first row added to the register file
        int RowsAdded = 0;
    };
    struct Result {
        int Version = 0;
        std::vector<Section> Sections; // in file order, as far as they were loaded
        std::string Error;             // empty on success; the cause (code page 1250)
        bool Ok() const { return Error.empty(); }
    };

    static int DetectFileVersion(const std::string &path);

    // Adds the rows of every "~FILE<n>" section to register file n of set, until the first
    // line that starts no such section ("~POVSUBJEKT", "~ZURNAL", "~FILE0") or a section of a
    // file the set lacks. A version-0 file gives Error = NotClosureFileText(path) and loads
    // nothing; a short file or a bad count gives the stream's or our own text.
    static Result LoadClosureFile(const std::string &path, TSoubory &set);
    // The walk over the sections of a stream opened for reading whose first line (the magic)
    // was read; stream errors raise and leave result as far as it got.
    static void LoadSections(TDataStream &stream, TSoubory &set, Result &result);

    // "Soubor "<path>" není ve správném formátu." in the UI language (code page 1250).
    static std::string NotClosureFileText(const std::string &path);
    // The message a window shows for a failed load, in the UI language: the format text for
    // version 0, else "Při načítání finančních zpráv došlo k chybě: " and the cause.
    static std::string Message(const Result &result);
};

// value in fixed-point notation with the given decimals (15 significant digits), the decimal
// separator of the user's locale and no thousands separator; the closure reports' amounts.
std::string FormatFixed(int decimals, double value);
