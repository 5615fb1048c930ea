#pragma once

#include <string>

class TNastaveni;
struct ModemStateView;

// What the tool bar's link controls (the connection choice and the modem panel) reach of the
// main window besides its closure bracket and progress display: the settings, the controls
// themselves and the message boxes. The main window implements it once; tests answer it
// without a window. Texts are code page 1250.
class ILinkPanelHost {
public:
    virtual ~ILinkPanelHost() = default;

    virtual TNastaveni &Settings() = 0;
    // ModemPanel, ModemSepMenu, VolatMenu and ZavesitMenu shown or hidden.
    virtual void ShowModemPanel(bool modem) = 0;
    // ModemLabel, the dial and hang-up commands, ModemPopisPanel.
    virtual void ShowModemView(const ModemStateView &view) = 0;
    virtual void SetStornoButtonVisible(bool visible) = 0; // ModemStornoButton
    // The connection combo back on the current connection.
    virtual void ShowConnectionIndex(int index) = 0;
    // The current connection changed: combo, link settings, modem panel.
    virtual void ApplyCurrentConnection() = 0;
    // True while an online window polls through the link.
    virtual bool AnyOnlineWindowOpen() const = 0;
    // Message boxes titled with the window's caption.
    virtual void Warn(const std::string &text) = 0;
    virtual void Inform(const std::string &text) = 0;
};
