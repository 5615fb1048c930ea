#pragma once

#include "platform/Path.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/MoneyImportWriter.h"
#include "records/exchange/PluRowBuilder.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TSoubor;

// What one update of a register's PLU from the accounting package's goods list needs.
struct PluUpdateRequest {
    platform::Path ExportFolder; // the register entry's export folder
    std::string SentPluPath;  // native path of the register's sent-PLU file
    std::string RegisterName; // code page 1250, for the log
    PluRowOptions Options;
    bool StockActualPLU = false;
    // Register files 3 (PLU), 25 (second names) and 65 (stock) of the data set; their rows are
    // replaced by the rows of this update.
    TSoubor *PluFile = nullptr;
    TSoubor *SecondNameFile = nullptr;
    TSoubor *StockFile = nullptr;
    // The program's list of the PLU last sent: loaded from the file, replaced by the new one
    // only after a good send.
    TMoneyPLUList *SentPlu = nullptr;
};

// After a closure: reads IZBOZI.DBF from the export folder, turns the goods into PLU rows,
// sends the changed ones to the register and remembers what was sent. Unattended: every event
// goes to the log and nothing asks. The goods tables are taken under work names before the list
// is read, so a list the accounting package puts there meanwhile is a new one and stays; the
// tables taken are deleted only once the whole table was read, the register has the rows and
// the sent-PLU file says so (or nothing needed sending), so a damaged table, a failed send or a
// failed save is put back and tried again after the next closure. A list with rows whose numbers
// cannot be read sends the others and is then set aside under a dated name for mending.
class PluUpdater {
public:
    static constexpr const char *GoodsTable = "IZBOZI.DBF";
    static constexpr const char *OtherTables[2] = {"IVYRCIS.DBF", "ISKLADY.DBF"};

    // Sends the files in order; false with the transfer's last error text.
    using Send = std::function<bool(const std::vector<TSoubor *> &files, std::string *lastError)>;
    // Puts the rows of the PLU file in order before the send.
    using Sort = std::function<void(TSoubor &file)>;
    // The progress display: a caption and a maximum to start (max >= 0), position after each
    // record, and max -1 to end.
    using Progress = std::function<void(const std::string &caption, int position, int max)>;

    // The send of a run driven from the event loop: sent is called once with the outcome of
    // the send (false with the transfer's last error text), perhaps before the call returns.
    using SendDone = std::function<void(bool ok, std::string lastError)>;
    using StartSend = std::function<void(const std::vector<TSoubor *> &files, SendDone sent)>;

    PluUpdater(ExchangeLog log, Send send, Sort sort = {}, Progress progress = {});

    // Never throws; what happened is in the log.
    void Run(const PluUpdateRequest &request);
    // The same update with the send left to the event loop: the goods list is read and the
    // rows built before the call returns, the rest follows the send; done is called once the
    // update has ended (before the call returns when nothing goes to the register). The
    // updater, the request's files and list must outlive the run. Never throws.
    void Start(const PluUpdateRequest &request, StartSend startSend, std::function<void()> done);

private:
    // A goods table taken for this update: its own path and its work name's.
    struct Claimed {
        std::string Path, WorkPath;
    };
    // What the update carries over its send.
    struct Pending {
        TMoneyPLUList Sent;    // the sent-PLU file as loaded; the program's list after the update
        TMoneyPLUList Changes; // what this update sends, merged into the file only after the send
        std::vector<TSoubor *> Files;
        std::vector<Claimed> Tables; // the goods list first
        bool SetAside = false;       // rows with numbers that cannot be read: keep the list for mending
    };
    // Everything before the send; false when nothing goes to the register (the update ended).
    bool Prepare(const PluUpdateRequest &request, Pending &pending);
    void AfterSend(const PluUpdateRequest &request, Pending &pending, bool ok, const std::string &lastError);
    void Failed(Pending &pending, const std::exception &e);
    // Puts back the tables a gone process took and left under their work names.
    void RestoreLeftClaims(const platform::Path &folder);
    // Takes the goods list at goodsPath and the tables beside it; false with the cause.
    static bool Claim(const platform::Path &folder, const std::string &goodsPath, Pending &pending,
                      std::string *error);
    // Puts the tables taken back under their names (one taken by a newer table goes).
    void PutBack(Pending &pending);
    // The tables taken are done with: deleted, the goods list set aside when it wants mending.
    void RemoveGoodsTables(Pending &pending);
    void LogTablesKept(const platform::Path &folder);
    // Merges changes into the sent-PLU file as it is now and saves it; *list becomes the saved
    // list. False with the cause.
    static bool SaveSentList(const std::string &path, const TMoneyPLUList &changes, TMoneyPLUList *list,
                             std::string *error);

    ExchangeLog m_log;
    Send m_send;
    Sort m_sort;
    Progress m_progress;
};
