#pragma once

#include <functional>
#include <string>

class TMoneyPokladna;

// What a closure of a register left when it was killed half-way, found at that register's
// next closure and set aside into "Uzaverky/Odlozene/" of the program folder, each with a log
// line:
// - a closure file the index does not know: the run ended between the file and its index
//   record, so the register's reports were never reset and the next closure reads the same
//   sales again;
// - a goods-movement table still waiting in the import folder ("~OZBOZI_<closure>.dbf"): the
//   run ended before the PLU report's reset went through, so handing it to the accounting
//   package now could book those sales twice.
// Nothing is deleted. The caller holds the register's closure lock, so no closure of this
// register is writing them at the same time; the index is read under its own lock.
class InterruptedClosures {
public:
    static constexpr const char *SetAsideFolder = "Odlozene";

    using Log = std::function<void(const std::string &tag, const std::string &text)>;

    // programFolder ends in '/'. Returns how many files were set aside.
    static int SetAside(const std::string &programFolder, const TMoneyPokladna &entry, const Log &log);

    // The name of a closure's goods-movement table while it waits for the resets, in the
    // register's import folder: "~OZBOZI_" and the closure file's name with ".dbf".
    static std::string PendingImportName(const std::string &closureFilePath);
    // Moves a file into the set-aside folder under a free name; the new path, or empty.
    static std::string MoveAside(const std::string &programFolder, const std::string &path);
    // The lock a closure of one register holds for its whole run, in the closure folder.
    static std::string RunLockPath(const std::string &programFolder, int registerNumber);
};
