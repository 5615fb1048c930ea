#pragma once

#include "records/print/PrintText.h"
#include "records/surgery/InsurerList.h"
#include "records/surgery/TLekarSoubor.h"
#include "records/surgery/TPojPac.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The overview for the health insurers: for a period and one insurer or all, per insurer and
// patient every item of the receipts the receipt files hold, with patient and insurer totals.
// A receipt found in several files is counted once. A file that cannot be read is reported and
// skipped; what it gave before the fault stays counted.
class InsurerOverviewBuilder {
public:
    struct Request {
        QDate From;       // the chosen days
        QDate To;
        int Insurer = 0;  // 0: every insurer
        int Size = 0;     // 0 small, 1 middle, 2 large
    };
    struct Result {
        PrintText Text;
        bool NoData = true;                // nothing to print
        std::vector<std::string> Warnings; // per failed file: its error text (code page 1250)
    };

    static constexpr const char *NoDataText =
        "Nebyla nalezena \x9E\xE1\x64n\xE1 data v zadan\xE9m obdob\xED pro danou zdravotn\xED poji\x9A\x9Dovnu.";

    InsurerOverviewBuilder(const std::vector<TLekarSoubor> &files, const InsurerList &insurers)
        : m_files(files), m_insurers(insurers)
    {}

    // afterFile, when given, runs after every file read (the progress window).
    Result Build(const Request &request, const std::function<void()> &afterFile = {});

    // From and To of the chosen days in minutes: the first minute of From, the last of To.
    static std::int64_t FromMinute(const QDate &from);
    static std::int64_t ToMinute(const QDate &to);
    // The dialog's default period: the first and the last day of the month before today's.
    static std::pair<QDate, QDate> PreviousMonth(const QDate &today);
    // The insurer box: "všechny pojišťovny" in the UI language (code 0), then "NNN - name" per
    // insurer in list order (code page 1250).
    static std::vector<std::pair<std::string, int>> InsurerChoices(const InsurerList &insurers);
    // The files the overview reads (those overlapping the period).
    static int FilesToRead(const std::vector<TLekarSoubor> &files, std::int64_t from, std::int64_t to);

    // The amount of an item record's 14 digits in currency units: "00..." as it stands,
    // anything else before the last 12 digits makes it negative; not a number is 0.
    static double ParseLekarAmount(const std::string &digits);
    // Insurer code as four digits and the patient id, padded with "0" to 14 (never cut).
    static std::string MakeInsurerKey(int code, const std::string &patientId);
    // "%0.2f" with the locale's decimal separator.
    static std::string Money(double amount);

private:
    void ReadFile(const TLekarSoubor &file, std::int64_t from, std::int64_t to);
    void Count(TPojPac &receipt, const QDate &date, std::int64_t minute, std::int64_t from, std::int64_t to);

    const std::vector<TLekarSoubor> &m_files;
    const InsurerList &m_insurers;
    std::map<std::string, TPojPac> m_patients;
    std::unordered_set<std::string> m_counted;
    std::unordered_map<qint64, std::string> m_dayTexts; // julian day -> the day's text
};
