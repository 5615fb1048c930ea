#pragma once

#include "link/ITransferLink.h"
#include "link/TModemLink.h"
#include "records/exchange/PluUpdateAfterClosure.h"
#include "records/closures/TMoneyPLUList.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

// What the closurecli commands share: exit codes, texts for the console, the command-line values
// they all parse, and the stand-ins for the main window's modem panel and PLU update.
namespace closurecli {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A code page 1250 text as UTF-8 for the console.
std::string Utf8(const std::string &cp1250);
// Prints "closurecli: <text>" on standard error and gives kFailed.
int Fail(const std::string &utf8);
// A register number: decimal digits only, up to 2^32 - 1.
std::optional<uint32_t> ParseNumber(const std::string &text);
// A time given on the command line: "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss", for every
// command alike.
std::optional<QDateTime> ParseTime(const std::string &text);

// The options of the commands about one register: --register N, and where the command takes
// them, --now T, --gol LOG and --rows FILE. Each option comes with a value.
struct RegisterOptions {
    uint32_t Register = 0;
    std::optional<QDateTime> Now;
    std::string CommLog;
    std::string Rows;
};
struct RegisterOptionSet {
    bool Rows = false;
    bool CommLog = false;
};
// The options after the command word (argv[2] on); nullopt for a wrong command line.
std::optional<RegisterOptions> ParseRegisterOptions(int argc, char **argv, RegisterOptionSet accepted);

// The transfers' clock of a run on a clock of its own (--now, ticks): the protocol's pauses
// between files pass at once (the clock skips them), the link's time-outs stay real. A
// regulation pause matters to a real register only, and these runs face the simulated one.
class PausePassingClock : public ITransferClock {
public:
    std::int64_t NowMs() override;
    void Sleep(int ms) override;

private:
    std::int64_t m_passed = 0;
};

// The modem panel of a tool: nothing to show and nothing to ask; its notices go to standard error.
class ConsoleModemServices : public IModemServices {
public:
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    void ProcessEvents() override;
    void ShowModemState(const ModemStateView &) override {}
    void SetStornoButtonVisible(bool) override {}
    void AddMemoLine(const std::string &) override {}
    void SetBusyCursor(bool) override {}
    void ShowInformation(const std::string &text) override;
    void ShowWarning(const std::string &text) override;
};

// The PLU update's window as a tool plays it: the program log (echoed on standard output when
// asked), the sort of the PLU table, a sent list of its own; no progress and no flag to show.
class ConsolePluHost : public IPluUpdateHost {
public:
    explicit ConsolePluHost(bool echo = false) : m_echo(echo) {}
    void Log(const std::string &tag, const std::string &text) override;
    void Progress(const std::string &, int, int) override {}
    void SortPluFile(TSoubor &file) override;
    void SetCommBusy(bool) override {}
    TMoneyPLUList *SentPlu() override { return &m_sent; }

    // An error line ("!!!") was logged.
    bool Errors = false;

private:
    bool m_echo;
    TMoneyPLUList m_sent;
};

} // namespace closurecli
