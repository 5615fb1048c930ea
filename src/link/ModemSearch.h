#pragma once

#include "link/TNastaveni.h"

#include <functional>
#include <string>
#include <vector>

// The modem search as a machine: each Step asks the modem port COMn for "ATI3" and moves on to
// COMn+1, up to COM255. A modem that answers is listed as its identification and " [COMn]". The window
// owns one and calls Step from its timer.
class ModemSearch {
public:
    static constexpr int kLastPort = 255;

    // True and the modem's answer when something answered on the modem port of settings.
    using Prober = std::function<bool(const TNastaveni &settings, std::string &answer)>;
    // The real probe over TPort: "ATI3" with 1000 ms for the answer; a port that cannot be
    // opened, does not echo or stays silent gives false. answerGapMs: see TPort::SetAnswerGap.
    static bool ProbePort(const TNastaveni &settings, std::string &answer, int answerGapMs);

    // The list item of a modem's answer: the identification without the echo of the command and
    // without the final "OK", then " [COMn]".
    static std::string ItemText(const std::string &answer, int port);

    struct StepResult {
        bool Added = false;
        bool Finished = false;
    };

    // settings: the modem port's line parameters and time-out.
    void Start(const TNastaveni &settings);
    StepResult Step(const Prober &probe);

    bool Finished() const { return m_finished; }
    int CurrentPort() const { return m_search.Port[PortKindModem]; }
    const std::vector<std::string> &Items() const { return m_items; } // code page 1250

private:
    TNastaveni m_search;
    bool m_finished = true;
    std::vector<std::string> m_items;
};
