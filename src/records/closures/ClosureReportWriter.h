#pragma once

#include "model/files/RegisterFileNo.h"
#include "records/closures/TMoneyUzaverka.h"

#include <functional>
#include <string>

class TDataStream;
class TSoubory;
class TMoneyPokladna;

// The file of one closure: "Uzaverky/P<nn>_<yymmdd>_<hhmmss>.uzv" under the program folder
// (a native path ending in '/'), named by the register number (at least two digits) and
// the closure's date and time.
std::string ClosureFileName(const TMoneyUzaverka &record, const std::string &programFolder);

// Writes the lines of a closure file from the data set a closure run has read: the magic,
// the title, the five report sections of the register's daily or periodic reports, file 83,
// with the journal switched on and a journal model the obliged-subject section (fiscal only)
// and the journal blocks, and the end mark. pump runs before every row written, so the window
// stays alive during a long journal. Stream errors (EDataStreamWriteError) pass on.
class ClosureReportWriter {
public:
    using Pump = std::function<void()>;

    static constexpr const char *Magic = "MONEYUZAVERKA2";
    static constexpr const char *MagicVersion1 = "MONEYUZAVERKA";
    static constexpr const char *SectionPrefix = "~FILE";
    static constexpr const char *ObligedSubject = "~POVSUBJEKT";
    static constexpr const char *JournalSection = "~ZURNAL";
    static constexpr const char *EndMark = "~FILE0";
    static constexpr const char *MainGroupColumn = "Hl.skup.";
    static constexpr int DeviceReportFile = FileNo(RegisterFile::Hourly);

    ClosureReportWriter(const TSoubory &set, const TMoneyPokladna &entry, const TMoneyUzaverka &record,
                        bool journale, Pump pump = {})
        : m_set(set), m_entry(entry), m_record(record), m_journale(journale), m_pump(std::move(pump))
    {}

    void Write(TDataStream &stream) const;

    // Register models whose journal a closure keeps (exact names).
    static bool IsJournalModel(const std::string &modelName);
    // The title line: "Uzávěrka z "<date time>" na pokladně "<name>"".
    static std::string Title(const TMoneyUzaverka &record, const std::string &registerName);

private:
    void WriteSection(TDataStream &stream, int fileNumber, bool pluReport) const;
    void PumpRow() const
    {
        if (m_pump)
            m_pump();
    }

    const TSoubory &m_set;
    const TMoneyPokladna &m_entry;
    const TMoneyUzaverka &m_record;
    bool m_journale;
    Pump m_pump;
};

// Writes the closure file of record into the closure folder of programFolder, enciphered for
// a fiscal register and masked otherwise. Nothing is left behind on failure: the stream is
// abandoned, the log gets "!!! Při ukládání souboru z aktuálními finančními zprávami došlo k
// chybě: <cause>" (through log when given) and the result is false.
bool SaveClosureReports(const TSoubory &set, const TMoneyPokladna &entry, const TMoneyUzaverka &record,
                        bool journale, const std::string &programFolder,
                        const ClosureReportWriter::Pump &pump = {},
                        const std::function<void(const std::string &tag, const std::string &text)> &log = {});
