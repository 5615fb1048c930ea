#pragma once

#include <string>

class TSoubor;

// File 27: one record whose column 1 holds four key sequences of 16 codes each ("0"-"9" the
// digit keys, "A" up, "B" down, "C" cash, "D" cut, "E" no sale, "F" end; unused places "0").
// A sequence is entered code by code: at most 15 chosen codes, then END.
class MacroKeys {
public:
    static constexpr int Sequences = 4;
    static constexpr int Places = 16;
    static constexpr int RecordLength = Sequences * Places;
    static constexpr char End = 'F';

    // The sequence being entered (0 .. 3, -1 none) and how many codes it holds.
    struct Entry {
        int Index = -1;
        int Count = 0;
        bool Active() const { return Index >= 0 && Index < Sequences; }
    };

    // Column 1 of the file's record, padded with "0" to 64 places; "" without a record.
    static std::string Record(const TSoubor &file);
    // Gives the file its record ("1", 64 "0") when it has none; pads a short one.
    static void EnsureRecord(TSoubor &file);
    // Column 0 "1", column 1 64 "0" (adds the record when missing).
    static void Clear(TSoubor &file);

    // Starts entering sequence index: its places become "0".
    static void Start(TSoubor &file, Entry &entry, int index);
    // Enters code ('0'-'9', 'A'-'F'); after 15 codes END follows by itself and the entry
    // ends, as it does with END. False, writing nothing, when no sequence is being entered
    // or the code is none.
    static bool Enter(TSoubor &file, Entry &entry, char code);

    // The words of sequence index, each followed by a blank: the first shown codes, or (shown
    // -1) everything up to the last code that is not "0".
    static std::string SequenceText(const std::string &record, int index, int shown = -1);
    // The word of one code: digits as themselves, "A" .. "F" UI strings 853 .. 858.
    static std::string CodeWord(char code);
};
