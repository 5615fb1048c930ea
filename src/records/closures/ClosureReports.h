#pragma once

#include "records/closures/TMoneyUzavObsluha.h"
#include "records/closures/TMoneyUzavPLU.h"
#include "records/closures/TMoneyUzaverka.h"
#include "records/print/PrintText.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TSoubory;

// The VAT rates printed beside rows B, E, G (low) and C, F, H (high) of the turnover record,
// chosen by the date of the latest closure of the print.
struct VatLabelPair {
    std::string Low;
    std::string High;
};
VatLabelPair VatLabels(double latestClosureDate);

// What the reports over one or more closures print around their body: the facts table with
// the register text and the closure time or span, the title and the footer.
class ClosureReportFrame {
public:
    // The register row for all registers: the names of the chosen closures in grid order,
    // each once, separated by "," without blanks.
    static std::string AllRegistersText(const std::vector<std::string> &gridNames);

    void AddClosureTime(double time);
    double Earliest() const { return m_earliest; }
    double Latest() const { return m_latest; }
    // One time when earliest and latest are at most one second apart, else "<earliest> do: <latest>".
    std::string DateText() const;

    // wide: the turnover record's facts table with a third column.
    void Open(PrintText &text, const std::string &title, const std::string &heading,
              const std::string &productName, const std::string &registerText, bool wide) const;
    static void Close(PrintText &text) { text.Add("]"); }

private:
    double m_earliest = 401769; // 1 January 3000
    double m_latest = 0;
};

// One report over closures: fed closure by closure with the report files of that closure
// loaded into a file set, then asked for its body. Text is code page 1250.
class ClosureReport {
public:
    virtual ~ClosureReport() = default;
    virtual std::string Title() const = 0;
    virtual std::string Heading() const = 0;
    virtual bool WideFacts() const { return false; }
    // model: the register's model from the settings, empty when the register has no entry.
    virtual void Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model) = 0;
    // The body; false with *error set when the sums cannot be printed. latest: the time of the
    // latest closure added.
    virtual bool Body(PrintText &text, double latest, std::string *error) const = 0;

    // Report cells: amounts in hundredths, counts whole; anything else counts 0.
    static double CellNumber(const std::string &cell);
    // A PLU quantity in thousandths with its decimal point four places from the end.
    static double Quantity(const std::string &cell);
};

// "Hodinová zpráva": turnover and count of the hours 1 to 24 from the hourly report.
class HourlyReport : public ClosureReport {
public:
    std::string Title() const override;
    std::string Heading() const override;
    void Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model) override;
    bool Body(PrintText &text, double latest, std::string *error) const override;

private:
    std::array<double, 25> m_turnover{};
    std::array<double, 25> m_count{};
};

// "Prodej PLU": the PLU report's rows summed by code, in the order the codes first appear.
class PluSalesReport : public ClosureReport {
public:
    std::string Title() const override;
    std::string Heading() const override;
    void Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model) override;
    bool Body(PrintText &text, double latest, std::string *error) const override;

    const std::vector<TMoneyUzavPLU> &Lines() const { return m_lines; }

private:
    std::vector<TMoneyUzavPLU> m_lines;
    std::unordered_map<std::string, size_t> m_byCode;
};

// "Prodej obsluhy": the operator report's lines 1 to 43 of the operators 1 to 99. Records of
// other operators or lines have no place in the print and are left out.
class OperatorReport : public ClosureReport {
public:
    static constexpr int MaxOperator = 99;

    std::string Title() const override;
    std::string Heading() const override;
    void Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model) override;
    bool Body(PrintText &text, double latest, std::string *error) const override;

private:
    std::array<std::unique_ptr<TMoneyUzavObsluha>, MaxOperator + 1> m_operators;
};

// "Evidence tržeb": sums and VAT table of the financial report, its statistics lines by model
// group, and the turnover of the goods and main groups.
class TurnoverRecord : public ClosureReport {
public:
    std::string Title() const override;
    std::string Heading() const override;
    bool WideFacts() const override { return true; }
    void Add(const TSoubory &set, const TMoneyUzaverka &closure, const std::string &model) override;
    bool Body(PrintText &text, double latest, std::string *error) const override;

    static std::string MixedModelsText();

private:
    struct Statistic {
        std::string Label;
        double Amount = 0;
        double Count = 0;
    };
    Statistic &Stat(int a, int b) { return m_stats[Key(a, b)]; }
    const Statistic &Stat(int a, int b) const;
    static int Key(int a, int b) { return a * 100 + b; }

    double m_gross = 0, m_net = 0, m_vat = 0, m_grossPlu = 0, m_groupTotal = 0;
    std::array<double, 9> m_vatBase{}, m_vatTax{}, m_vatTotal{}; // 0 = "bez DPH", 1..8 = A..H
    std::array<double, 17> m_goods{}, m_main{};
    std::unordered_map<int, Statistic> m_stats;
    bool m_groupA = false, m_other = false;
    std::vector<std::string> m_goodsNames, m_mainNames;
};

enum class ClosureReportKind { Turnover, PluSales, Hourly, Operators };
std::unique_ptr<ClosureReport> MakeClosureReport(ClosureReportKind kind);

// One chosen closure of a report run: its index record, the register name of its grid row
// and the register's model (empty when the settings have no entry for it).
struct ClosureReportItem {
    TMoneyUzaverka Closure;
    std::string RegisterName;
    std::string Model;
};

// Runs a report over the chosen closures: loads every closure file into a fresh file set,
// adds it to the report and frees the set. A missing or damaged file is reported once and the
// print is cancelled after all closures were tried. Never throws.
class ClosureReportRun {
public:
    using Pump = std::function<void()>;
    struct Result {
        PrintText Text;
        std::vector<std::string> Messages; // shown in order; nothing is printed when not empty
        bool Ok() const { return Messages.empty(); }
    };
    // registerText: the register box's text when filtered, empty for all registers (the text
    // is then made of the items' names). programFolder ends in '/'.
    static Result Run(ClosureReport &report, const std::vector<ClosureReportItem> &items,
                      const std::string &registerText, const std::string &programFolder,
                      const std::string &productName, const Pump &pump = {});
    // "Nebyl nalezen soubor "<path>" z uloženými finančními zprávami uzávěrky z "<time>"."
    static std::string MissingFileText(const std::string &path, double closureTime);
};
