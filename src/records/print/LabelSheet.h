#pragma once

// What one label print needs: how many copies of each record's label, how many labels are
// missing on the first sheet (already used up), the labels across and down a sheet and the
// sheet's margins in millimetres.
struct LabelSheet {
    int Copies = 1;
    int Missing = 0;
    int Across = 0;
    int Down = 0;
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
};
