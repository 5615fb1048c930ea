#pragma once

class IClosureBracket;
class IUserMessages;
class ModemSession;
class QDialog;
class TNastaveni;

// What the settings command needs of the main window: the settings it edits, the logged-in
// user's right to change them, the modal run of its window, what follows new settings (the
// closure list, the connection, the modem panel), the language switch and the window's own
// modem connection for the link test. The main window implements it once; tests answer it.
class ISettingsHost {
public:
    virtual ~ISettingsHost() = default;

    virtual IClosureBracket &Closures() = 0;
    virtual IUserMessages &Messages() = 0;
    virtual TNastaveni &Settings() = 0;
    // The logged-in user may confirm the settings window (right 8).
    virtual bool UserMayEditSettings() const = 0;
    virtual int RunDialog(QDialog &dialog) = 0;
    // New settings taken: the closure list is built again and the current connection applied.
    virtual void ApplySettings() = 0;
    virtual void ShowModemControls() = 0;
    // The UI language now (12000, 27000, 39000, 51000) and the switch to another one.
    virtual int LanguageBase() const = 0;
    virtual void ChangeLanguage(int base) = 0;
    // A link test over a modem runs over, dials and hangs up the main window's own modem
    // connection.
    virtual ModemSession &Modem() = 0;
    virtual void DialModem(const TNastaveni &settings) = 0;
    virtual void HangUpModem() = 0;
};
