#pragma once

class TSoubor;
class TSoubory;

// The data set the program has open and the register file it shows. The main window implements
// it; the commands of other windows reach the set through it, tests answer it with a set of
// their own.
class IOpenFileSet {
public:
    virtual ~IOpenFileSet() = default;

    // The open set; nullptr without one.
    virtual TSoubory *OpenSet() const = 0;
    // The register file whose table or report the data grid shows; nullptr when none.
    virtual TSoubor *ShownFile() = 0;
    // Shows the current file's table or page again after its data changed.
    virtual void ShowFile() = 0;
};
