#pragma once

#include "records/closures/ClosureQueueRunner.h"

class TMainForm;

// The automatic closures behind the main window's two closure timers: the timetable queues the
// registers that are due (its log lines go to the program log), the queue runner closes them
// one after another on a temporary data set, with run doing the closure itself.
void InstallScheduledClosures(TMainForm &form, ClosureQueueRunner::RunClosure run);
// The same with the program's closure: the closure runner over the silent transfer and the
// window's modem, its waits keeping the windows working, the progress window on top.
void InstallScheduledClosures(TMainForm &form);
