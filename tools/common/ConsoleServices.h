#pragma once

// The closure bracket for a command-line tool: no window, no closures to hold back, nothing
// else talking to the register. Header-only, shared by the tools that run a transfer.
#include "records/closures/IClosureBracket.h"

class ConsoleServices : public IClosureBracket {
public:
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    bool CheckCommunicationFree() override { return !m_busy; }
    bool IsCommBusy() const override { return m_busy; }
    void SetCommBusy(bool busy) override { m_busy = busy; }

private:
    bool m_busy = false;
};
