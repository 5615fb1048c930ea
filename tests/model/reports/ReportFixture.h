#pragma once

#include "model/files/TSoubory.h"
#include "model/reports/ReportBuilder.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace report_fixture {

// A file set of the model with no rows; rows are added with Fill.
inline std::unique_ptr<TSoubory> MakeSet(const std::string &model)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->ApplyModel();
    return set;
}

// Rows in their "|"-terminated text form (UTF-8), replacing what the file held.
inline void Fill(TSoubory &set, int fileNumber, std::initializer_list<const char *> rows)
{
    TSoubor *file = set.GetSoubor(fileNumber);
    ASSERT_NE(file, nullptr) << "file " << fileNumber << " of " << set.ModelName;
    file->ClearRows();
    for (const char *row : rows)
        file->AddRow(-1, Cp(row));
}

using Grid = std::vector<std::vector<std::string>>;

// Expected rows written in UTF-8.
inline Grid Expected(std::initializer_list<std::vector<const char *>> rows)
{
    Grid grid;
    for (const auto &row : rows) {
        std::vector<std::string> cells;
        for (const char *cell : row)
            cells.push_back(Cp(cell));
        grid.push_back(std::move(cells));
    }
    return grid;
}

// Every row has the table's column count, and the heading flag goes with the "~L" mark.
inline void ExpectWellFormed(const ReportTable &table)
{
    for (const ReportRow &row : table.Rows) {
        EXPECT_EQ(static_cast<int>(row.Cells.size()), table.Columns);
        EXPECT_EQ(row.Heading, !row.Cells.empty() && row.Cells[0].rfind("~L", 0) == 0);
    }
}

// Czech strings of the program's own tables, and so amounts with a decimal comma.
class ReportTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        SetStringTable(nullptr);
    }
    static ReportTable Build(const TSoubory &set, int fileNumber)
    {
        const ReportTable table = ReportBuilder(set).Build(*set.GetSoubor(fileNumber));
        ExpectWellFormed(table);
        return table;
    }

private:
};

} // namespace report_fixture
