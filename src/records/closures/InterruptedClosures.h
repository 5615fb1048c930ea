#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TMoneyPokladna;
class TSoubor;

// What a closure of a register left when it was killed half-way or could not hand over, found
// at that register's next closure, each with a log line. A goods-movement table whose closure's
// record shows the PLU report zeroed goes to the accounting package now (the record then loses
// its not-handed-over bit); the rest is set aside into "Uzaverky/Odlozene/" of the program
// folder:
// - a closure file the index does not know: the run ended between the file and its index
//   record, so the register's reports were never reset and the next closure reads the same
//   sales again;
// - a goods-movement table still waiting in the import folder ("~OZBOZI_<closure>.dbf") whose
//   run was killed before it asked the register to zero the PLU report: the register still
//   holds those sales and this closure reads them again.
// A table whose run asked the register to zero the PLU report but was killed before it recorded
// the answer stays where it is until this closure has read the register's PLU report: Decide
// then hands it over when the report no longer holds its sales, and sets it aside when it
// still holds exactly them.
// A table's work file left by a kill ("~OZBOZI_<closure>.dbf.part") is removed.
// Nothing else is deleted. The caller holds the register's closure lock, so no closure of this
// register is writing them at the same time; the index is read under its own lock.
class InterruptedClosures {
public:
    static constexpr const char *SetAsideFolder = "Odlozene";

    using Log = std::function<void(const std::string &tag, const std::string &text)>;

    // programFolder ends in '/'; now dates a kept previous OZBOZI.DBF. Returns how many tables
    // and files were handed over or set aside.
    // The pending tables whose closure's PLU reset is undecided go to *undecided (names in the
    // import folder); they stay in place.
    static int SetAside(const std::string &programFolder, const TMoneyPokladna &entry, const QDateTime &now,
                        const Log &log, std::vector<std::string> *undecided = nullptr);

    enum class PluReportState { Zeroed, NotZeroed, Unknown };
    // Whether a PLU report read now shows the reset asked for after table (sold thousandths by
    // code) was built: Zeroed when it lacks some of the table's sales, NotZeroed when it holds
    // exactly them, Unknown when it holds them and more (sold since, or a reset and as much
    // sold again) or cannot be read.
    static PluReportState JudgePluReset(const std::map<std::string, int64_t> &table, const TSoubor &pluReport);
    // Hands over or sets aside the undecided tables by pluReport, the register's PLU report just
    // read by this closure, each with a log line and the record updated. Returns how many.
    static int Decide(const std::string &programFolder, const TMoneyPokladna &entry,
                      const std::vector<std::string> &undecided, const TSoubor &pluReport, const QDateTime &now,
                      const Log &log);

    // The name of a closure's goods-movement table while it waits for the resets, in the
    // register's import folder: "~OZBOZI_" and the closure file's name with ".dbf".
    static std::string PendingImportName(const std::string &closureFilePath);
    // Moves a file into the set-aside folder under a free name; the new path, or empty.
    static std::string MoveAside(const std::string &programFolder, const std::string &path);
    // The lock a closure of one register holds for its whole run, in the closure folder.
    static std::string RunLockPath(const std::string &programFolder, int registerNumber);
};
