/*
 * Test doubles for the journal read flow: FakeServices stands in for the closure bracket and the
 * communication flags, and FakePorts stands in for the flow's ports and its user messages. A test
 * sets the public answer fields before a run and inspects the recording fields after it. FakePorts
 * holds references to a TSoubory set and to a FakeServices, so both must outlive it. RunTransfer
 * samples the services' busy and suspended flags at the moment of each transfer, so a test can
 * check that the flow set them first. Only a read transfer writes anything into the set: one row
 * per Journal entry, into file 87.
 */
#pragma once

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalReadFlow.h"
#include "support/FileSets.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace journal_test {

// The main window as the flow sees it: counts the closure bracket and the busy flag.
class FakeServices : public IClosureBracket {
public:
    // Current state and call counts are kept apart. Suspended shows the bracket's state now, while
    // Suspends and Resumes count the calls, so a test can catch both an unbalanced bracket and a
    // repeated call.
    void SuspendAutoClosure() override
    {
        ++Suspends;
        Suspended = true;
    }
    void ResumeAutoClosure() override
    {
        ++Resumes;
        Suspended = false;
    }
    // CheckCommunicationFree answers from Busy, which marks another communication. IsCommBusy and
    // SetCommBusy use CommBusy, the flag the flow sets itself; the two fields never affect each
    // other.
    bool CheckCommunicationFree() override { return !Busy; }
    bool IsCommBusy() const override { return CommBusy; }
    void SetCommBusy(bool busy) override { CommBusy = busy; }

    int Suspends = 0;
    int Resumes = 0;
    bool Suspended = false;
    bool Busy = false; // another communication runs
    bool CommBusy = false;
};

// One message the flow showed or asked.
struct Shown {
    std::string Kind; // "info", "warning", "error", "ask", "choose"
    IJournalReadPorts::Title Title = IJournalReadPorts::Title::MainWindow;
    std::string Text;
};

// Ports answering from fields; the transfer fills register file 87 with Journal.
class FakePorts : public IJournalReadPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    IUserMessages &UserMessages() override { return *this; }
    explicit FakePorts(TSoubory &set, FakeServices &services) : m_set(set), m_services(services) {}

    // Only file 87 is gated, by MayUseJournal; every other file number is accessible.
    bool CanAccessFile(int fileNumber) override { return fileNumber != 87 || MayUseJournal; }
    bool HasResetRight() override { return ResetRight; }
    platform::Path ChooseTargetFile(const platform::Path &folder) override
    {
        // Each folder the dialog was opened on is recorded, and Target is returned as it stands.
        DialogFolders.push_back(folder.Native());
        return platform::Path(Target);
    }
    int ChoosePlainFileMode(const std::string &text) override
    {
        Messages.push_back({"choose", Title::MainWindow, text});
        return PlainMode;
    }
    bool Ask(Title title, const std::string &text) override
    {
        Messages.push_back({"ask", title, text});
        // Answers are used up from the front, one per question. Once they run out, every further
        // question is answered false.
        const bool answer = Answers.empty() ? false : Answers.front();
        if (!Answers.empty())
            Answers.erase(Answers.begin());
        return answer;
    }
    void Show(Icon icon, Title title, const std::string &text) override
    {
        // Any icon other than Information or Warning is recorded as "error".
        Messages.push_back({icon == Icon::Information ? "info"
                            : icon == Icon::Warning   ? "warning"
                                                      : "error",
                            title, text});
    }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        Requests.push_back(request);
        // The flags are sampled before the optional throw, so even a failing transfer leaves its
        // entry in Requests and in both flag vectors.
        BusyDuringTransfer.push_back(m_services.CommBusy);
        SuspendedDuringTransfer.push_back(m_services.Suspended);
        if (ThrowOnTransfer)
            throw std::runtime_error("link gone");
        // Only a read (Send false) fills file 87, and only if the set has that file. Rows are
        // numbered from 1 as number|text|number|, so a first entry "X" becomes "1|X|1|".
        if (!request.Send)
            if (TSoubor *journal = m_set.GetSoubor(87))
                for (size_t i = 0; i < Journal.size(); ++i)
                    journal->AddRow(-1, std::to_string(i + 1) + "|" + Journal[i] + "|" +
                                            std::to_string(i + 1) + "|");
        return request.Send ? ResetOutcome : ReadOutcome;
    }
    platform::Path ReadZurnalDir() override { return platform::Path(StoredDir); }
    void WriteZurnalDir(const platform::Path &folder) override { StoredDir = folder.Native(); }
    platform::Path ProgramFolder() override { return platform::Path("/program/"); }
    void CommLog(const std::string &line) override { Log.push_back(line); }

    // Answers.
    bool MayUseJournal = true;
    bool ResetRight = true;
    std::string Target;
    int PlainMode = 0;
    std::vector<bool> Answers;
    std::vector<std::string> Journal;
    // Both outcomes default to the same value. A test changes one of them to make only reads, or
    // only resets, report differently.
    JournalTransferOutcome ReadOutcome{true, 0, 0, {}};
    JournalTransferOutcome ResetOutcome{true, 0, 0, {}};
    bool ThrowOnTransfer = false;
    std::string StoredDir;

    // What happened.
    std::vector<std::string> DialogFolders;
    std::vector<Shown> Messages;
    std::vector<JournalTransferRequest> Requests;
    std::vector<bool> BusyDuringTransfer;
    std::vector<bool> SuspendedDuringTransfer;
    std::vector<std::string> Log;

private:
    // The fake keeps references rather than copies: it writes into the test's own TSoubory and
    // reads the live flags of its FakeServices.
    TSoubory &m_set;
    FakeServices &m_services;
};

} // namespace journal_test
