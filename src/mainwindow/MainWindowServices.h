#pragma once

// What the keyboard designer, the records and closures and the archive reach of the main window.
// They get a reference to this interface, never to the window; a later feature that needs more
// adds a method here. Header only and free of widgets, so those libraries need not link the
// window library.

#include <string>

class TMoneyPLUList;
class TSoubor;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The bracket around every user operation that talks to a register, changes the data set or
    // opens a modal dialog: no scheduled closure starts inside it. It is not counted: one Resume
    // allows closures again however many Suspends came before.
    virtual void SuspendAutoClosure() = 0;
    virtual void ResumeAutoClosure() = 0;

    // True when no background communication runs. Otherwise tells the user to repeat the command
    // in a moment and returns false.
    virtual bool CheckCommunicationFree() = 0;
    // The flag a transfer holds for its length (see CommBusyScope).
    virtual bool IsCommBusy() const = 0;
    virtual void SetCommBusy(bool busy) = 0;

    // Register file `number` of the open data set; nullptr without a set or without that file.
    virtual TSoubor *GetSoubor(int number) = 0;
    // The register file whose table or report the data grid shows; nullptr when none.
    virtual TSoubor *ShownFile() { return nullptr; }

    // The status-bar progress display: a caption and the maximum to start (max >= 0), the
    // position as work goes on, max -1 to end it.
    virtual void StatusProgress(const std::string & /*caption*/, int /*position*/, int /*max*/) {}
    // Puts the rows of a file in order by its key column, as the sort dialog does in its
    // automatic mode (no question asked).
    virtual void SortFileByKey(TSoubor & /*file*/) {}
    // The list of the PLU the last PLU update after a closure ended with; nullptr where the
    // window keeps none.
    virtual TMoneyPLUList *SentPlu() { return nullptr; }
    // Shows the current file's table or page again after its data changed.
    virtual void ShowFile() {}

    // The keyboard designer's zoom in pixels per tenth of a millimetre: kept by the main window,
    // read from "KlavLupa" at start and written there when the window closes.
    virtual double KlavZoom() const { return GetZoomScale(); }
    virtual void SetKlavZoom(double) {}
    // True size of the keyboard: the screen's logical pixels per inch / 254 (keyboard sizes are
    // given in tenths of a millimetre).
    virtual double GetZoomScale() const { return 96.0 / 254.0; }
};

// Suspends the automatic closures for its lifetime and resumes them on every way out.
class AutoClosureBracket {
public:
    explicit AutoClosureBracket(MainWindowServices &services) : m_services(services)
    {
        m_services.SuspendAutoClosure();
    }
    ~AutoClosureBracket() { m_services.ResumeAutoClosure(); }
    AutoClosureBracket(const AutoClosureBracket &) = delete;
    AutoClosureBracket &operator=(const AutoClosureBracket &) = delete;

private:
    MainWindowServices &m_services;
};

// Holds the communication flag for its lifetime and clears it on every way out.
class CommBusyScope {
public:
    explicit CommBusyScope(MainWindowServices &services) : m_services(services)
    {
        m_services.SetCommBusy(true);
    }
    ~CommBusyScope() { m_services.SetCommBusy(false); }
    CommBusyScope(const CommBusyScope &) = delete;
    CommBusyScope &operator=(const CommBusyScope &) = delete;

private:
    MainWindowServices &m_services;
};
