#pragma once

#include "link/TNastaveni.h"
#include "platform/Path.h"

#include <functional>
#include <string>
#include <vector>

// The automatic register search as a machine: each Step probes one candidate, a COM port with
// line parameters, and moves on. The first pass goes through the ports given (COM1..COM255
// when none are given) with the caller's line parameters; the second repeats those up to the
// highest one that opened, at 38400 baud, 8 data bits, odd parity and 1 stop bit. A register
// answering on a port that is already listed is not listed again. The window owns one and
// calls Step from its timer.
class RegisterSearch {
public:
    static constexpr int kLastPort = 255;

    // What one candidate gave: whether the port opened, and the bytes that came back.
    struct Probe {
        bool Opened = false;
        std::string Answer;
        // Why the port could not be opened where the user can do something about it (no
        // permission, in use by another program), in the user's words; empty otherwise.
        std::string Refusal;
    };
    // Opens the register port of settings, writes the frame and reads the 4-byte answer.
    using Prober = std::function<Probe(const TNastaveni &settings, const std::string &frame)>;
    // The real probe over TPort; a port that cannot be opened or fails on the way gives what
    // came so far (nothing found there).
    static Probe ProbePort(const TNastaveni &settings, const std::string &frame);

    // One port to try and the device it means (empty: not named in the list).
    struct Target {
        int Port = 0;
        platform::Path Device;
    };

    // One listed register: the list text and the settings under which it answered.
    struct Item {
        std::string Text; // code page 1250; ends with the device when the target named one
        int Port = 0;
        TNastaveni Settings;
        platform::Path Device;
    };

    struct StepResult {
        bool Added = false;    // Items() grew by the candidate just probed
        bool Finished = false; // that was the last candidate
    };

    // The ports whose devices are there now (platform::SerialDevices::SearchCandidates); a
    // present device without a COM number is meant by a free one until ForgetTargets.
    static std::vector<Target> PresentTargets();
    static void ForgetTargets();
    // Stores the device of a found register for its COM number where that number does not
    // mean it by itself (a device the search gave a free number).
    static void KeepDevice(const Item &item);

    // base: the register port's line parameters (modem and TCP/IP off); irc: the network id
    // of the probe; ownBrand: E9h, else E8h.
    void Start(const TNastaveni &base, int irc, bool ownBrand);
    // The same over the ports given, in their order (ascending port numbers).
    void Start(const TNastaveni &base, int irc, bool ownBrand, std::vector<Target> targets);
    StepResult Step(const Prober &probe);

    bool Finished() const { return m_finished; }
    int Phase() const { return m_phase; }
    int CurrentPort() const { return m_search.Port[PortKindRegister]; }
    // How many probes both passes take at most.
    int MaxSteps() const { return 2 * static_cast<int>(m_targets.size()); }
    int HighestOpened() const { return m_highestOpened; }
    const TNastaveni &SearchSettings() const { return m_search; }
    const std::vector<Item> &Items() const { return m_items; }
    // Why ports could not be opened (Probe::Refusal), once each, in the order they came.
    const std::vector<std::string> &Refusals() const { return m_refusals; }
    // What the window says when no register answered: that none did, and the refusals.
    std::string NothingFoundText() const;

private:
    void Advance();

    TNastaveni m_search;
    std::vector<Target> m_targets;
    size_t m_next = 0; // index of the current target
    std::string m_frame;
    bool m_ownBrand = true;
    int m_irc = 0;
    int m_phase = 1;
    int m_highestOpened = 0;
    bool m_finished = true;
    std::vector<Item> m_items;
    std::vector<std::string> m_refusals;
};
