#pragma once

#include "link/TNastaveni.h"

#include <functional>
#include <string>
#include <vector>

// The automatic register search as a machine: each Step probes one candidate, a COM port with
// line parameters, and moves on. The first pass goes through COM1..COM255 with the caller's
// line parameters; the second repeats the ports up to the highest one that opened, at 38400
// baud, 8 data bits, odd parity and 1 stop bit. A register answering on a port that is already
// listed is not listed again. The window owns one and calls Step from its timer.
class RegisterSearch {
public:
    static constexpr int kLastPort = 255;

    // What one candidate gave: whether the port opened, and the bytes that came back.
    struct Probe {
        bool Opened = false;
        std::string Answer;
    };
    // Opens the register port of settings, writes the frame and reads the 4-byte answer.
    using Prober = std::function<Probe(const TNastaveni &settings, const std::string &frame)>;
    // The real probe over TPort; a port that cannot be opened or fails on the way gives what
    // came so far (nothing found there).
    static Probe ProbePort(const TNastaveni &settings, const std::string &frame);

    // One listed register: the list text and the settings under which it answered.
    struct Item {
        std::string Text; // code page 1250
        int Port = 0;
        TNastaveni Settings;
    };

    struct StepResult {
        bool Added = false;    // Items() grew by the candidate just probed
        bool Finished = false; // that was the last candidate
    };

    // base: the register port's line parameters (modem and TCP/IP off); irc: the network id
    // of the probe; ownBrand: E9h, else E8h.
    void Start(const TNastaveni &base, int irc, bool ownBrand);
    StepResult Step(const Prober &probe);

    bool Finished() const { return m_finished; }
    int Phase() const { return m_phase; }
    int CurrentPort() const { return m_search.Port[PortKindRegister]; }
    int HighestOpened() const { return m_highestOpened; }
    const TNastaveni &SearchSettings() const { return m_search; }
    const std::vector<Item> &Items() const { return m_items; }

private:
    void Advance();

    TNastaveni m_search;
    std::string m_frame;
    bool m_ownBrand = true;
    int m_irc = 0;
    int m_phase = 1;
    int m_highestOpened = 0;
    bool m_finished = true;
    std::vector<Item> m_items;
};
