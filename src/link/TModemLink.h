#pragma once

#include "link/ModemSession.h"

#include <functional>
#include <stdexcept>
#include <string>

class TNastaveni;

// Raised inside the dial when the user pressed the modem panel's Storno button.
class EModemStornoError : public std::runtime_error {
public:
    EModemStornoError() : std::runtime_error("Storno") {}
};

// What the modem panel shows for a state.
struct ModemStateView {
    std::string Text;           // ModemLabel, code page 1250
    bool DialEnabled = false;   // VolatMenu, VolatButton
    bool HangUpEnabled = false; // ZavesitMenu, ZavesitButton
    bool PopisVisible = false;  // ModemPopisPanel
};

// What the main window lends the modem link.
class IModemServices {
public:
    virtual ~IModemServices() = default;
    virtual void SuspendAutoClosure() = 0;
    virtual void ResumeAutoClosure() = 0;
    virtual void ProcessEvents() = 0;
    virtual void ShowModemState(const ModemStateView &view) = 0;
    virtual void SetStornoButtonVisible(bool visible) = 0; // ModemStornoButton
    virtual void AddMemoLine(const std::string &line) = 0; // ModemMemo, the AT terminal
    virtual void SetBusyCursor(bool busy) = 0;
    // Message boxes titled with the main window's caption: asterisk and warning icon.
    virtual void ShowInformation(const std::string &text) = 0;
    virtual void ShowWarning(const std::string &text) = 0;
};

// The modem panel's logic: dialling, the state display and hanging up, over the modem session
// it is given. The main window owns one and forwards its button clicks; waits go through an
// injectable sleep so that tests need not sit out the guard times.
class TModemLink {
public:
    using SleepFunction = std::function<void(int ms)>;

    // The session must outlive the link.
    TModemLink(ModemSession &session, IModemServices &services, SleepFunction sleep = {});
    // A connection that outlives the link keeps its port in the session, without the link's
    // Storno.
    ~TModemLink();
    TModemLink(const TModemLink &) = delete;
    TModemLink &operator=(const TModemLink &) = delete;

    ModemSession &Session() { return m_session; }
    const ModemSession &Session() const { return m_session; }

    // Sets the session's state and shows its text and the enabling; logs "Modem: " + text when asked.
    void ShowModemState(int state, bool log, const std::string &extra = {});
    static ModemStateView StateView(int state, const std::string &extra = {});
    // ModemPanel, ModemSepMenu, VolatMenu and ZavesitMenu are shown exactly when the active
    // link is a modem (TCP/IP takes precedence).
    static bool ModemControlsVisible(const TNastaveni &settings);
    // At least one character that is no blank, and no control character: CR, LF and the like
    // would end the dial command and start another. Everything else a modem may dial or skip
    // ("0-602-123 456", "+420 (602) 123/456", "T0W123p4").
    static bool IsDiallableNumber(const std::string &number);

    // Opens the modem port with a copy of the settings and dials. A connected modem stays
    // open; any other outcome ends hung up with the state showing why. Automatic closures
    // are suspended for the whole call.
    void DialModem(const TNastaveni &settings, bool showStorno, bool silent);
    // Escapes to command mode and hangs up a connected modem; frees the port in any case and
    // never fails: a port that no longer works is logged and the state ends terminated.
    void HangUpModem();

    void VolatButtonClick(const TNastaveni &settings) { DialModem(settings, true, false); }
    void ZavesitButtonClick() { HangUpModem(); }
    void ModemStornoButtonClick();

    // How long a pause ends a modem's answer on ports this link opens (200 ms).
    void SetAnswerGap(int ms) { m_answerGapMs = ms; }

private:
    void Dial(const TNastaveni &settings, bool silent);
    int Command(const std::string &command, int timeoutMs, bool echoCheck, std::string &answer);
    void Step();
    void FreePort();

    ModemSession &m_session;
    IModemServices &m_services;
    SleepFunction m_sleep;
    int m_answerGapMs = 200;
    bool m_cancel = false; // Storno pressed; the dial steps and the port's waits poll it
};
