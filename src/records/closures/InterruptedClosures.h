#pragma once

#include <QDateTime>

#include <functional>
#include <string>

class TMoneyPokladna;

// What a closure of a register left when it was killed half-way or could not hand over, found
// at that register's next closure, each with a log line. A goods-movement table whose closure's
// record shows the PLU report zeroed goes to the accounting package now (the record then loses
// its not-handed-over bit); the rest is set aside into "Uzaverky/Odlozene/" of the program
// folder:
// - a closure file the index does not know: the run ended between the file and its index
//   record, so the register's reports were never reset and the next closure reads the same
//   sales again;
// - a goods-movement table still waiting in the import folder ("~OZBOZI_<closure>.dbf") whose
//   run did not record the PLU report's reset as done: handing it to the accounting package
//   now could book those sales twice.
// A table's work file left by a kill ("~OZBOZI_<closure>.dbf.part") is removed.
// Nothing else is deleted. The caller holds the register's closure lock, so no closure of this
// register is writing them at the same time; the index is read under its own lock.
class InterruptedClosures {
public:
    static constexpr const char *SetAsideFolder = "Odlozene";

    using Log = std::function<void(const std::string &tag, const std::string &text)>;

    // programFolder ends in '/'; now dates a kept previous OZBOZI.DBF. Returns how many tables
    // and files were handed over or set aside.
    static int SetAside(const std::string &programFolder, const TMoneyPokladna &entry, const QDateTime &now,
                        const Log &log);

    // The name of a closure's goods-movement table while it waits for the resets, in the
    // register's import folder: "~OZBOZI_" and the closure file's name with ".dbf".
    static std::string PendingImportName(const std::string &closureFilePath);
    // Moves a file into the set-aside folder under a free name; the new path, or empty.
    static std::string MoveAside(const std::string &programFolder, const std::string &path);
    // The lock a closure of one register holds for its whole run, in the closure folder.
    static std::string RunLockPath(const std::string &programFolder, int registerNumber);
};
