#pragma once

class TSoubor;

// Centres the texts of the text tables (files 31 and 32): column 1 of every row loses its
// leading blanks and gets half the free room of the column's edit width in front.
struct TextCentring {
    // Only files 31 and 32 whose column 0 is the row number; false (nothing changed) for others.
    static bool CanCentre(const TSoubor &file);
    // True when the file was centred.
    static bool Centre(TSoubor &file);
};
