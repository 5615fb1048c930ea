#pragma once

#include <functional>
#include <string>

class TPort;

// The link test's exchange and its running counts: the identification probe written, the
// 4-byte answer read and judged. The window shows the states the exchange passes through
// (1 probing, 2 waiting for the register, 3 answered, then 0 after a good answer or 4 after an
// error) and the counts; the test goes on after errors.
class LinkTest {
public:
    using Writer = std::function<int(const std::string &bytes)>;            // TPort::Write results
    using Reader = std::function<int(std::string &answer, int count)>;      // TPort::Read results
    using StateShower = std::function<void(int state)>;

    struct Outcome {
        bool Ok = false;
        std::string Register; // designation and BIOS version (good answer), code page 1250
        std::string Error;    // the error's text (otherwise)
    };

    // One exchange; showState gets 1, 2 and 3 as it goes (not 0 or 4: Count decides those).
    static Outcome Exchange(const Writer &write, const Reader &read, bool ownBrand, int irc,
                            const StateShower &showState);
    // Over a port; a failure of the port itself counts as an unknown communication error
    // with its cause.
    static Outcome Exchange(TPort &port, bool ownBrand, int irc, const StateShower &showState);

    void Reset();
    // Counts the outcome; the state to show after it: 0 good, 4 error.
    int Count(const Outcome &outcome);

    int Tests() const { return m_tests; }
    int Successes() const { return m_successes; }
    int Failures() const { return m_failures; }
    // "Poslední chyba:", CR and the last error; empty before the first error.
    const std::string &LastError() const { return m_lastError; }

private:
    int m_tests = 0;
    int m_successes = 0;
    int m_failures = 0;
    std::string m_lastError;
};
