#pragma once

#include "records/journal/JournalReadFlow.h"

class ITransferClock;
class ITransferUi;
class ModemSession;
class TNastaveni;
class TSoubory;

// The journal read's transfers without a window: the transfer engine over the modem session's
// connection when one is up, else over the link the settings name, addressed to the current
// connection's network id. The command-line tools and the tests run the journal read with it;
// the program shows its transfer window instead. A failure of the link comes back as one
// error, as the window reports it. ui, when given, answers the transfer's questions (the key
// position); without it every question is answered No.
JournalTransferOutcome RunEngineJournalTransfer(const TNastaveni &settings, ModemSession &modem,
                                                const TSoubory &set, const JournalTransferRequest &request,
                                                ITransferClock &clock, ITransferUi *ui = nullptr);
