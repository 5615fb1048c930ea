#pragma once

#include "link/TransferOrder.h"

#include <array>
#include <optional>
#include <string>

class TManUser;
class TNastaveni;
class TSoubor;

// What the send and receive commands reach of the main window besides its closure bracket and
// open file set: the settings, the logged-in user, the transfer window, the file tree and the
// grid, and the questions they put. The main window implements it once; tests answer it without
// a window. Texts are code page 1250.
class ITransferHost {
public:
    virtual ~ITransferHost() = default;

    virtual TNastaveni &Settings() = 0;
    virtual const TManUser &User() const = 0;
    // The "/COMPARE" switch the program was started with.
    virtual bool CompareMode() const = 0;

    // Shows the transfer window for the order and returns its results once it has closed.
    virtual TransferResults RunTransferWindow(const TransferOrder &order) = 0;
    // The model code the last transfer left in the transfer window.
    virtual int LastModelCode() const = 0;

    // A warning box titled with the window's caption.
    virtual void Warn(const std::string &text) = 0;
    // The question whether to read the PLU table back: titled with the product name, Yes the
    // default; true for Yes.
    virtual bool AskReadBack(const std::string &text) = 0;
    // The PLU send mode; false when cancelled, else updateMode tells update (true) or overwrite.
    virtual bool AskPluSendMode(bool &updateMode) = 0;
    // The form of one PLU to add, labelled with plu's column titles; nullopt when cancelled.
    struct NewPlu {
        std::array<std::string, 14> Cells; // columns 1..14
        std::string Price;                 // column 15, three decimals
    };
    virtual std::optional<NewPlu> AskNewPlu(const TSoubor &plu) = 0;

    // The file's node in the tree becomes the current one (when the set has the file).
    virtual void SelectFileNode(int fileNumber) = 0;
    // A column's title as the grid shows it; empty unless the grid shows file's table.
    virtual std::string GridColumnTitle(const TSoubor &file, int column) const = 0;
    // Puts the grid's cursor on the cell (grid coordinates, titles and the leading column
    // counted) while the grid shows file's table; a coordinate outside keeps the cursor's.
    virtual void SelectGridCell(const TSoubor &file, int gridRow, int gridColumn) = 0;
    // Ends an open cell edit where it is.
    virtual void CloseCellEditor() = 0;
    // The row of the shown table the grid's cursor is on, from 0; -1 when there is none.
    virtual int CurrentRecord() const = 0;
};
