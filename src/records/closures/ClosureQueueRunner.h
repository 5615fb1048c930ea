#pragma once

#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "records/closures/IClosureBracket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TSoubory;

// What the closure queue runner needs of the main window. The window implements it; tests and
// the command-line tool give their own.
class IClosureQueueHost {
public:
    virtual ~IClosureQueueHost() = default;

    virtual bool ClosuresAllowed() const = 0;
    virtual bool DataSetOpen() const = 0;
    virtual std::deque<int32_t> &ClosureQueue() = 0;
    // The bracket around a closure and the communication flag it holds (New, Open, the imports
    // and Exit refuse while it is set).
    virtual IClosureBracket &Closures() = 0;

    // The live settings of the window.
    virtual TNastaveni &Settings() = 0;
    // Reads the settings from their file again and rebuilds the automatic-closure list.
    virtual SettingsFileResult ReloadSettings() = 0;
    // Panels, file tree (and its captions) as they fit the open data set.
    virtual void RefreshPanelsAndTree() = 0;
    // A new data set of the register's model and fiscal flag, with its default keyboard and
    // descriptions, not modified and without a file name.
    virtual std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry) = 0;
    // Makes set the open data set: transfer captions, key functions, file tree and modem
    // controls follow it. A null set closes it again (the set is freed).
    virtual void SetClosureSet(std::unique_ptr<TSoubory> set) = 0;
    // Program log.
    virtual void Log(const std::string &tag, const std::string &text) = 0;
};

// Runs the closures of the queue, one per tick: takes the first register number out, looks the
// register up in the settings, reloads the settings, puts the register's link into the active
// link, opens a temporary data set of its model and hands both to the closure run. Automatic
// closures stay suspended and the communication flag set for the whole run, and everything is
// put back on every way out. A number no longer in the settings is dropped without a closure.
// A run may go on from the event loop after the tick that started it; it calls done once it
// is through, and until then a tick starts nothing.
class ClosureQueueRunner {
public:
    using RunClosure = std::function<void(const TMoneyPokladna &entry, TSoubory &set)>;
    using StartClosure =
        std::function<void(const TMoneyPokladna &entry, TSoubory &set, std::function<void()> done)>;

    // A run that is through when run returns.
    ClosureQueueRunner(IClosureQueueHost &host, RunClosure run);
    ClosureQueueRunner(IClosureQueueHost &host, StartClosure start);
    ~ClosureQueueRunner();
    ClosureQueueRunner(const ClosureQueueRunner &) = delete;
    ClosureQueueRunner &operator=(const ClosureQueueRunner &) = delete;

    // Does nothing while a run goes on, nor unless closures are allowed, no data set is open
    // and the queue holds a number. Returns the number taken out of the queue.
    std::optional<int32_t> Tick();
    bool Running() const { return m_hold != nullptr; }

    // The register entry being closed; nullptr outside a run.
    const TMoneyPokladna *Current() const { return m_current.get(); }

    // Puts the link of entry into the active link of settings: TCP/IP, else modem, else the
    // register's serial port.
    static void ApplyEntryLink(TNastaveni &settings, const TMoneyPokladna &entry);

private:
    struct Hold;
    void RunOne(int32_t number);
    void Finish(const std::string *error = nullptr);

    IClosureQueueHost &m_host;
    StartClosure m_start;
    std::unique_ptr<TMoneyPokladna> m_current;
    // What the run holds of the program until it is through; null outside a run.
    std::unique_ptr<Hold> m_hold;
    // Runs started so far: a done of a run that is over is known by its number.
    std::uint64_t m_runs = 0;
};
