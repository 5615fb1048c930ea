#pragma once

#include <string>

// One entry of the text layout of file 28 (the second message file): a print or display
// text of one language section, or a group heading. The layout (Text28Layout) owns its
// entries and places them in the 40-character rows of the file.
class TPopisText28 {
public:
    static constexpr int PrintKind = 1;
    static constexpr int DisplayKind = 2;

    int Kind = PrintKind;
    int Section = 1;        // language section 1..4
    int RunningNumber = 0;  // line number within its kind and section
    std::string Text;       // the caption of the entry
    int Number = -1;        // characters it occupies in the rows; -1 for a group heading
    std::string KindLetter; // "G" heading, "N" fixed, "O" framed, other or empty plain
    bool EuroFlag = false;
    int StartRow = -1;      // set for the first entry of a section whose place is fixed
    int StartColumn = -1;   // 1..40
    std::string Characters; // as stored in file 28
    std::string Shown;      // as shown and edited

    bool IsHeading() const { return Number == -1; }

    // A description line "section;number;text;kind". An empty number makes a group
    // heading. With number 0 a text "LNG" + id is that UI string. A kind field starting
    // with "E" sets the euro flag; its next character is the kind letter.
    static TPopisText28 FromLine(const std::string &line, int kind);
    // The same entry as another kind, without a start.
    TPopisText28 CreateCopy(int newKind) const;
    // "G" + text for a heading; the kind letter (or a blank) + the shown text otherwise.
    std::string Caption() const;
};
