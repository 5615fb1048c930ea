#pragma once

#include "link/LinkFields.h"

// How the settings window edits one connection or one register entry: the connection and
// register windows sit behind this interface, so the settings window needs neither of them
// and tests put fakes in their place. The settings window fills the fields (defaults for Add,
// the entry for Properties) and reads them back after OK; the editor only shows them, lets
// the user change them and runs the window's own checks before it says OK.
class ISettingsEditors {
public:
    // Which control takes the focus when the window opens.
    enum class Focus { Name, Number, Storno };

    struct Request {
        bool Adding = false;      // Add; otherwise Properties of an existing entry
        bool ConfigRight = false; // the user holds the configuration right (8)
        Focus FocusOn = Focus::Name;
    };

    virtual ~ISettingsEditors() = default;
    // True when the user closed the window with OK; fields then hold what was entered.
    virtual bool EditConnection(LinkFields &fields, const Request &request) = 0;
    virtual bool EditRegister(RegisterFields &fields, const Request &request) = 0;
};
