#pragma once

#include <string>

class TSoubor;

// One text field laid over a file of 40-character lines (file 24, the messages): its
// caption, its length, its kind text ("G" heading, "N" fixed, "O" framed, "E" with the
// euro character, empty plain) and where it starts in cell 1 of the file's rows. A field
// may run over the end of its row into the next. Owned by the file set's list.
class TPopisText {
public:
    static constexpr int LineLength = 40;

    std::string Caption;
    int Length = 0;
    std::string Kind;
    int Row = 0;      // from 0
    int Position = 1; // 1..40

    // A description line "marker;caption;length;kind". With an empty marker a caption
    // "LNG" + number is the UI string of that number. The field is placed right after
    // previous (the first field of a list: row 0, position 1).
    static TPopisText FromLine(const std::string &line, const TPopisText *previous);

    // The field's characters (blanks where the rows are shorter or missing), trailing
    // blanks removed.
    std::string GetText(const TSoubor &file) const;
    // The text cut or padded with blanks to Length, written over the field. Rows are
    // appended (numbered) until the field's last row exists; cell 1 is padded with
    // blanks where it is shorter than the field's reach.
    void SetText(TSoubor &file, const std::string &text) const;
};
