#pragma once

#include <string>

class IOpenFileSet;
class IUserMessages;
class TNastaveni;

// What the barcode reader needs of the main window: the settings its port is opened with, the
// open set with its shown file, the grid's cursor and the status bar. The main window implements
// it once; tests answer it without a window.
class IBarcodeHost {
public:
    virtual ~IBarcodeHost() = default;

    virtual const TNastaveni &Settings() const = 0;
    virtual IOpenFileSet &Files() = 0;
    virtual IUserMessages &Messages() = 0;

    // The grid's cursor in grid coordinates (row 1 the first record); -1 where there is none.
    struct Cell {
        int Row = -1;
        int Column = -1;
    };
    virtual Cell CurrentCell() const = 0;
    virtual void SelectCell(int gridRow, int gridColumn) = 0;
    // A passing note in the status bar.
    virtual void ShowStatusMessage(const std::string &text, int milliseconds) = 0;
};
