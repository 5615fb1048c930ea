#pragma once

// The closures' hold on the program: the bracket that keeps scheduled closures from starting
// inside a user operation, and the flag a transfer holds so that no second one starts. The main
// window implements it; command-line tools and tests answer it without a window.
class IClosureBracket {
public:
    virtual ~IClosureBracket() = default;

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
};

// Suspends the automatic closures for its lifetime and resumes them on every way out.
class AutoClosureBracket {
public:
    explicit AutoClosureBracket(IClosureBracket &closures) : m_closures(closures) { m_closures.SuspendAutoClosure(); }
    ~AutoClosureBracket() { m_closures.ResumeAutoClosure(); }
    AutoClosureBracket(const AutoClosureBracket &) = delete;
    AutoClosureBracket &operator=(const AutoClosureBracket &) = delete;

private:
    IClosureBracket &m_closures;
};

// Holds the communication flag for its lifetime and clears it on every way out.
class CommBusyScope {
public:
    explicit CommBusyScope(IClosureBracket &closures) : m_closures(closures) { m_closures.SetCommBusy(true); }
    ~CommBusyScope() { m_closures.SetCommBusy(false); }
    CommBusyScope(const CommBusyScope &) = delete;
    CommBusyScope &operator=(const CommBusyScope &) = delete;

private:
    IClosureBracket &m_closures;
};
