#pragma once

#include "records/closures/ClosureQueueRunner.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"

class IProgressDisplay;
class IRecordsShell;
class IScheduledClosureHost;
class ITransferWindowHost;

// The automatic closures behind the shell's two closure timers: the timetable queues the
// registers that are due (its log lines go to the program log), the queue runner closes them
// one after another on a temporary data set, with run doing the closure itself.
void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host, ClosureQueueRunner::RunClosure run);
// The same with a closure that goes on from the event loop and calls done once it is through.
void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host,
                              ClosureQueueRunner::StartClosure start);
// The same with the program's closure: the closure runner over the silent transfer and the
// shell's modem, its transfers, waits and the PLU update's send after it driven from the event
// loop so that the windows and timers go on working, the progress window on top.
void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host, ITransferWindowHost &transfers);

// The PLU update after a scheduled closure in the program: the program log, the status-bar
// progress and a sent-PLU list of its own. The queue runner holds the communication flag for
// the whole closure, so the update leaves it.
class ClosurePluUpdateHost : public IPluUpdateHost {
public:
    explicit ClosurePluUpdateHost(IProgressDisplay &progress);
    void Log(const std::string &tag, const std::string &text) override;
    void Progress(const std::string &caption, int position, int max) override;
    void SortPluFile(TSoubor &file) override;
    void SetCommBusy(bool busy) override;
    TMoneyPLUList *SentPlu() override;

private:
    IProgressDisplay &m_progress;
    TMoneyPLUList m_sent;
};
