#pragma once

#include "records/closures/ClosureQueueRunner.h"

class TMainForm;

// The automatic closures behind the main window's two closure timers: the timetable queues the
// registers that are due (its log lines go to the program log), the queue runner closes them
// one after another on a temporary data set, with run doing the closure itself.
void InstallScheduledClosures(TMainForm &form, ClosureQueueRunner::RunClosure run);
