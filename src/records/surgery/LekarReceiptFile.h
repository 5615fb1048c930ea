#pragma once

#include <QDateTime>

#include <optional>
#include <string>

class TSoubor;
class TSoubory;

// One reading of the surgery register's journal, kept as an enciphered line stream in the
// surgery folder: the magic, the period of the receipts (start and end, five numbers each),
// the moment of reading (six numbers), then the body of a journal file (header lines and record
// blocks in pairs, the end line). A receipt file is written once and never replaced.
class LekarReceiptFile {
public:
    static constexpr const char *Magic = "LEKARZURNAL1";
    static constexpr int FolderStringId = 1036; // "Lekar"
    static constexpr int PrefixStringId = 1037; // "Uctenky"

    // A date and time as the register stamps a receipt; not checked for validity.
    struct Stamp {
        int Day = 0;
        int Month = 0;
        int Year = 0; // four digits
        int Hour = 0;
        int Minute = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Period {
        Stamp Start; // the first "80" record
        Stamp End;   // the last one
        bool operator==(const Period &) const = default;
    };

    // The stamp of an "80" record (raw text of 40 hex digits); nothing for another record.
    static std::optional<Stamp> StampOf(const std::string &raw);
    // The period of the receipts in the journal rows (cell 1 of register file 87); nothing when
    // no "80" record is there.
    static std::optional<Period> PeriodOf(const TSoubor &journal);

    // folder + "Uctenky_YYYYMMDD_hhmmss.bin" for the moment; when that name is taken,
    // "_2", "_3" ... go before ".bin", so an earlier reading is never replaced.
    static std::string NewFileName(const std::string &folder, const QDateTime &moment);

    // Writes the file: nothing appears at path unless every line was written
    // (EDataStreamWriteError otherwise).
    static void Write(const std::string &path, const Period &period, const QDateTime &readTime, const TSoubory &set);
};
