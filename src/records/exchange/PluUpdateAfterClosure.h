#pragma once

#include <functional>
#include <string>

class SilentTransfer;
class TMoneyPLUList;
class TMoneyPokladna;
class TNastaveni;
class TSoubor;
class TSoubory;

// What the PLU update after a closure needs of the program around it: the main window in the
// program, a console stand-in in the command-line tool, fakes in the tests.
class IPluUpdateHost {
public:
    virtual ~IPluUpdateHost() = default;

    // One line of the program log: the tag ("   " ordinary, "!!!" error) and the code page 1250
    // text.
    virtual void Log(const std::string &tag, const std::string &text) = 0;
    // The status-bar progress: a caption and the maximum to start (max >= 0), the position
    // after each goods record, and max -1 to end.
    virtual void Progress(const std::string &caption, int position, int max) = 0;
    // Puts the rows of the PLU file in order by its key column, as the main window's sort does
    // in its automatic mode.
    virtual void SortPluFile(TSoubor &file) = 0;
    // The communication flag, held for the length of the send.
    virtual void SetCommBusy(bool busy) = 0;
    // The main window's sent-PLU list; nullptr where there is none. After an update it holds
    // the list the update ended with: what the register was sent, or what the sent-PLU file
    // held when nothing went.
    virtual TMoneyPLUList *SentPlu() = 0;
};

// After a completed closure: reads the goods list IZBOZI.DBF from the register entry's export
// folder, sends the changed PLU to the register (file 3 in update mode, then file 25 with
// rows, then file 65 with StockActualPLU), silent, addressed to the entry's network id, over
// the transfer given, and keeps what was sent in the entry's sent-PLU file. The files 3, 25
// and 65 of the set (the closure's data set) carry the rows. Reports only through the log;
// never throws.
void UpdatePLUAfterAutoClosure(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                               SilentTransfer &transfer, IPluUpdateHost &host);

// The same update with the send driven from the event loop (SilentTransfer::Start), so that the
// program's windows and timers go on working while the register gets the rows: done is called
// once the update has ended, from the event loop after a send, before the call returns when
// nothing goes to the register. Entry, settings, set, transfer and host must outlive the run;
// destroying the transfer ends the send without calling done (and leaves the host's
// communication flag to its owner). Never throws.
void StartUpdatePLUAfterAutoClosure(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                                    SilentTransfer &transfer, IPluUpdateHost &host, std::function<void()> done);
