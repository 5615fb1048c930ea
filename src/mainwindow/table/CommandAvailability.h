#pragma once

#include "mainwindow/MainControlIds.h"

#include <utility>
#include <vector>

class TSoubor;

// Which table-editor and transfer commands a shown file allows. Menu items and their tool
// buttons follow the same flag.
struct CommandAvailability {
    // What the decision looks at.
    struct Input {
        int FileNumber = 0;
        int Group = 0;
        bool Editable = false;
        bool SystemTable = false;
        bool HasKeyColumn = false;
        int Records = 0;
        bool TitleRow = true; // a register-file table; false for a report
        bool ClipboardEmpty = true;
        bool JournalOnly = false;

        bool operator==(const Input &) const = default;
    };

    bool Tisk = false;     // print
    bool Hledat = false;   // find
    bool Setridit = false; // sort
    bool Vymazat = false;  // clear, cut and copy
    bool Paste = false;
    bool Vlozit = false;         // insert a row
    bool Odebrat = false;        // remove, move up and down
    bool Nacist = false;         // receive
    bool Odeslat = false;        // send
    bool PluTools = false;       // add / generate / send PLU and the PLU bevel
    bool CenterVisible = false;  // files 31, 32
    bool VychoziVisible = false; // defaults of files 11, 12, 20
    bool ImportCsvVisible = false;
    bool ExportCsvVisible = false;
    bool GridButtons = true; // the grid's own tool buttons; a page hides them all

    static Input InputFor(const TSoubor &file, bool titleRow, bool clipboardEmpty, bool journalOnly);
    // After a table (or report) was shown.
    static CommandAvailability ForTable(const Input &in);
    // With a special page: the table commands off, transfer on, CSV by the file.
    static CommandAvailability ForPage(const Input &in);

    // Enabled state by menu item and button.
    std::vector<std::pair<CommandControl, bool>> EnabledItems() const;
    // Visibility by menu item and button.
    std::vector<std::pair<CommandControl, bool>> VisibleItems() const;
};
