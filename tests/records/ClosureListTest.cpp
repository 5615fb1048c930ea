/*
 * Checks the closure list model and the closure choice rules. The fixture writes packed records as
 * an index file in a temporary folder, loads it into a ClosureListModel with settings that name
 * register 1, and compares every cell's text. Expected date-times come from the platform
 * formatter, so they follow the active language. The choice tests pass date-times ordered newest
 * first and check the chosen rows and the refusal texts.
 */
#include "link/TNastaveni.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureChoice.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureListModel.h"

#include "support/Cp1250Text.h"
#include "support/CzechDecimalComma.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only these five fields are set; the rest keep the type's default values.
TMoneyUzaverka Closure(uint32_t number, double when, double plu, double total, int32_t status)
{
    TMoneyUzaverka record;
    record.Number = number;
    record.DateTime = when;
    record.GrossPLU = plu;
    record.GrossTotal = total;
    record.Status = status;
    return record;
}

class ClosureList : public CzechPrintTest {
protected:
    // Only register 1 has a settings entry. Register 7's records therefore show an empty name.
    ClosureList()
    {
        TMoneyPokladna bar;
        bar.Number = 1;
        bar.Name = Cp("Bar U Lípy");
        m_settings.MoneyPokladny.push_back(bar);
    }
    // The tail is written raw after the packed records. For example, "abc" leaves three bytes that
    // make no whole record. Each call rewrites the same Uzaverky.bin and returns its path.
    std::string Index(const std::vector<TMoneyUzaverka> &records, const std::string &tail = {})
    {
        std::string bytes;
        for (const TMoneyUzaverka &record : records)
            bytes += ClosureIndex::Pack(record);
        QFile file(m_dir.filePath(QStringLiteral("Uzaverky.bin")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((bytes + tail).data(), static_cast<qint64>(bytes.size() + tail.size()));
        return file.fileName().toStdString();
    }
    std::vector<std::vector<std::string>> Rows(const ClosureListModel &model)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < model.columnCount(); ++c)
                rows.back().push_back(model.CellText(r, c));
        }
        return rows;
    }
    std::string When(double t)
    {
        // Formats the expected date-time as the list shows it, under the current language.
        return platform::SystemEnvironment::FormatDateTime(closure_time::ToDateTime(t));
    }

    TNastaveni m_settings;
    QTemporaryDir m_dir;
};

} // namespace

// Newest first, the register filter, the status texts, amounts with the decimal comma, a
// register without an entry.
TEST_F(ClosureList, RowsNewestFirstFilteredWithTheirTexts)
{
    const std::string path = Index({Closure(1, 45000.25, 1234.5, 98765.432, 0), Closure(7, 45001, 0, -0.01, -1),
                                    Closure(1, 45002.5, 10, 20, 5), Closure(1, 45003, 1, 2, -3)});
    ClosureListModel model;
    EXPECT_EQ(model.Load(path, 0, m_settings), "");
    const std::string bar = Cp("Bar U Lípy"), kc = Cp(" Kč");
    EXPECT_EQ(Rows(model), (std::vector<std::vector<std::string>>{
                               {bar, When(45003), "1,00" + kc, "2,00" + kc, "Chyba -3"},
                               {bar, When(45002.5), "10,00" + kc, "20,00" + kc, "Chyba 5"},
                               {"", When(45001), "0,00" + kc, "-0,01" + kc, "???"},
                               {bar, When(45000.25), "1234,50" + kc, "98765,43" + kc, "OK"},
                           }));
    // Row 2 of the newest-first list is the register 7 closure, so Closure(r) follows display
    // order.
    EXPECT_EQ(model.Closure(2)->Number, 7u);

    // Filter 1 keeps only register 1, so the register 7 record drops out and three remain.
    EXPECT_EQ(model.Load(path, 1, m_settings), "");
    ASSERT_EQ(model.ClosureCount(), 3);
    EXPECT_EQ(model.Closure(0)->DateTime, 45003);
    EXPECT_EQ(model.Closure(2)->DateTime, 45000.25);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("Hrubá tržba PLU"));
    // The alignment letter role gives "R" for the amount column and "L" for the first column.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, ClosureListModel::AlignmentLetterRole).toString(), QStringLiteral("R"));
    EXPECT_EQ(model.data(model.index(0, 0), ClosureListModel::AlignmentLetterRole).toString(), QStringLiteral("L"));
}

// The dates, amounts and status texts of the list follow the UI language.
TEST_F(ClosureList, DatesAndAmountsInTheUsersLanguage)
{
    const std::string path = Index({Closure(1, 45000.25, 1234.5, 98765.432, 0), Closure(1, 45001, 1, 2, 5)});
    const std::string bar = Cp("Bar U Lípy"), kc = Cp(" Kč");
    const struct {
        int base;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {27000,
         {{bar, "16/3/2023 0:00:00", "1.00" + kc, "2.00" + kc, "Error 5"},
          {bar, "15/3/2023 6:00:00", "1234.50" + kc, "98765.43" + kc, "OK"}}},
        {51000,
         {{bar, "16.3.2023 0:00:00", "1,00" + kc, "2,00" + kc, "Fehler 5"},
          {bar, "15.3.2023 6:00:00", "1234,50" + kc, "98765,43" + kc, "OK"}}},
    };
    for (const auto &c : cases) {
        LanguageScope language(c.base);
        ClosureListModel model;
        EXPECT_EQ(model.Load(path, 0, m_settings), "");
        EXPECT_EQ(Rows(model), c.rows) << c.base;
    }
}

// No index, an empty one, or one of another register only: one blank row and no message; a cut
// index: its whole records and the message.
TEST_F(ClosureList, EmptyMissingAndBrokenIndex)
{
    ClosureListModel model;
    // A missing file loads without a message and yields one blank row with no closure behind it.
    EXPECT_EQ(model.Load(m_dir.filePath(QStringLiteral("none.bin")).toStdString(), 0, m_settings), "");
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Closure(0), nullptr);
    EXPECT_EQ(model.CellText(0, 0), "");
    EXPECT_EQ(model.Load(Index({}), 0, m_settings), "");
    EXPECT_EQ(model.rowCount(), 1);
    // An index holding only another register's record shows no closure under filter 1.
    EXPECT_EQ(model.Load(Index({Closure(7, 45000, 0, 0, 0)}), 1, m_settings), "");
    EXPECT_EQ(model.ClosureCount(), 0);

    // Three stray bytes after two records give the error message, yet both whole records are still
    // listed.
    const std::string message =
        model.Load(Index({Closure(1, 45000, 0, 0, 0), Closure(1, 45001, 0, 0, 0)}, "abc"), 0, m_settings);
    EXPECT_EQ(message.rfind(Cp("Při načítání uzávěrek došlo k chybě: "), 0), 0u) << message;
    EXPECT_EQ(model.ClosureCount(), 2);
}

TEST(ClosureChoiceRules, SelectedRowAndPeriod)
{
    // The rows must be newest first, the order the list model gives.
    const std::vector<double> rows = {45003, 45002.5, 45001, 45000.25}; // newest first
    const double second = 1.0 / 86400;
    // Selected returns the chosen row. A row of -1, or an empty list, gives the no-selection
    // message instead.
    EXPECT_EQ(ClosureChoice::Selected(rows, 1).Rows, std::vector<int>{1});
    EXPECT_EQ(ClosureChoice::Selected(rows, -1).Message, Cp("Není vybrána žádná uzávěrka."));
    EXPECT_EQ(ClosureChoice::Selected({}, 0).Message, Cp("Není vybrána žádná uzávěrka."));

    struct Case {
        double start, end;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {45000.25, 45003, {0, 1, 2, 3}},        // bounds included
        {45001, 45002.5, {1, 2}},               // start equal to a closure's time
        {45001, 45002.5 - second, {2}},         // ends a second before one
        {45001 + second, 45002.5 - second, {}}, // nothing inside
        {45002.5, 45002.5, {1}},                // equal bounds
    };
    for (const Case &c : cases) {
        const ClosureChoice::Result result = ClosureChoice::Period(rows, c.start, c.end);
        EXPECT_EQ(result.Rows, c.rows) << c.start << " " << c.end;
        // A message appears exactly when no row falls inside the period.
        EXPECT_EQ(result.Message.empty(), !c.rows.empty());
        if (c.rows.empty()) {
            EXPECT_EQ(result.Message, Cp("Nebyla nalezena žádná uzávěrka v tomto období."));
        }
    }
    // Equal start and end are accepted; an end one second before the start is refused.
    EXPECT_EQ(ClosureChoice::CheckPeriod(45001, 45001), "");
    EXPECT_EQ(ClosureChoice::CheckPeriod(45001, 45001 - second),
              Cp("Datum konce období je dříve než datum začátku období."));
}

// The choice's refusals in the user's language; Czech where no language is chosen.
TEST(ClosureChoiceRules, RefusalsInTheUsersLanguage)
{
    const double second = 1.0 / 86400;
    const struct {
        int base;
        const char *none, *empty, *reversed;
    } cases[] = {
        {0, "Není vybrána žádná uzávěrka.", "Nebyla nalezena žádná uzávěrka v tomto období.",
         "Datum konce období je dříve než datum začátku období."},
        {27000, "No closure is selected.", "No closure was found in this period.",
         "The end date of the period is before its start date."},
        {39000, "Nie je vybraná žiadna uzávierka.", "V tomto období sa nenašla žiadna uzávierka.",
         "Dátum konca obdobia je skôr ako dátum začiatku obdobia."},
        {51000, "Es ist kein Abschluss ausgewählt.", "In diesem Zeitraum wurde kein Abschluss gefunden.",
         "Das Enddatum des Zeitraums liegt vor dem Anfangsdatum."},
    };
    for (const auto &c : cases) {
        LanguageScope language(c.base);
        EXPECT_EQ(ClosureChoice::Selected({45000}, -1).Message, Cp(c.none)) << c.base;
        EXPECT_EQ(ClosureChoice::Period({45000}, 45001, 45002).Message, Cp(c.empty)) << c.base;
        EXPECT_EQ(ClosureChoice::CheckPeriod(45001, 45001 - second), Cp(c.reversed)) << c.base;
    }
}
