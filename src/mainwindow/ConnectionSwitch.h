#pragma once

class TNastaveni;

// Makes the current connection of the settings the active link. An index outside the list
// (-1 included) selects nothing and leaves the active link as it was; transfers then refuse.
class ConnectionSwitch {
public:
    struct Result {
        int SelectedIndex = -1;          // to select in the connection combo; -1 none
        bool BarcodePortConflict = false; // the barcode reader sits on the connection's COM port
    };
    static Result Apply(TNastaveni &settings);
};
