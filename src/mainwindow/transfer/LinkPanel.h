#pragma once

#include "link/TModemLink.h"

#include <QPointer>

#include <memory>
#include <string>

class IClosureBracket;
class ILinkPanelHost;
class IProgressDisplay;
class QPlainTextEdit;
class QWidget;

// The tool bar's link controls: the connection choice and the modem panel (dial, hang up,
// Storno, the state shown). It owns the program's modem session and the modem link over it,
// and the modem's hidden AT terminal (ModemMemo), and lends the link what the dial needs of
// the window; the other controls belong to the window, reached through the host.
class LinkPanel : private IModemServices {
public:
    // The terminal is made on memoParent (the data area); without one it stands alone.
    LinkPanel(IClosureBracket &closures, IProgressDisplay &progress, ILinkPanelHost &host,
              QWidget *memoParent = nullptr);
    ~LinkPanel() override;

    // The modem controls shown exactly when the active link is a modem.
    void ShowModemControls();
    // Sets the modem state and shows it; logs "Modem: " + text when asked.
    void ShowModemState(int state, bool log, const std::string &extra = {});
    void VolatButtonClick();
    void ZavesitButtonClick();
    void ModemStornoButtonClick();
    // The connection combo: the chosen connection becomes the current one (written to the
    // settings file alone) unless a modem connection or an online window is using the link.
    void PripojeniComboClick(int index);

    TModemLink &Modem() { return *m_modem; }
    // Tests shorten the modem's waits: sleep replaces the guard-time sleeps, answerGapMs the
    // pause that ends a modem answer.
    void SetModemTimingForTesting(TModemLink::SleepFunction sleep, int answerGapMs);

private:
    // IModemServices
    void SuspendAutoClosure() override;
    void ResumeAutoClosure() override;
    void ProcessEvents() override;
    void ShowModemState(const ModemStateView &view) override;
    void SetStornoButtonVisible(bool visible) override;
    void AddMemoLine(const std::string &line) override;
    void SetBusyCursor(bool busy) override;
    void ShowInformation(const std::string &text) override;
    void ShowWarning(const std::string &text) override;

    IClosureBracket &m_closures;
    IProgressDisplay &m_progress;
    ILinkPanelHost &m_host;
    ModemSession m_session; // outlives m_modem, which works on it
    std::unique_ptr<TModemLink> m_modem;
    QPointer<QPlainTextEdit> m_memo;
};
