#include "link/MainTransferRules.h"

#include <gtest/gtest.h>

#include <map>

using namespace main_transfer;

namespace {

// A small open set: programming files 1, 2, 3, 4, 6, 7, 8, 15, 16, 20, 25, 28, 30, 40 and
// 65, a required-rows file 67, a system table 13, the reports 70..84 and the non-bulk 86..92.
class FakeSet {
public:
    FakeSet()
    {
        for (int n : {1, 2, 3, 4, 6, 7, 8, 15, 16, 20, 25, 28, 30, 40, 65})
            Add({n, 1, true, false, false, 2});
        Add({13, 3, true, true, false, 1});
        Add({14, 3, true, true, false, 0});
        Add({10, 1, true, false, true, 0}); // required rows, empty
        Add({11, 1, true, false, true, 3}); // required rows, filled
        Add({12, 1, false, false, false, 1}); // not editable for this user
        for (int n : {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 84})
            Add({n, 2, false, false, false, 0});
        for (int n : {67, 69, 86, 87, 88, 89, 90, 91, 92})
            Add({n, 1, true, false, false, 1});
    }
    void Add(TransferFileFacts f) { m_files[f.Number] = f; }
    void Remove(int n) { m_files.erase(n); }
    void SetRows(int n, int rows) { m_files[n].RowCount = rows; }
    TransferFileLookup Lookup() const
    {
        return [this](int n) -> const TransferFileFacts * {
            auto it = m_files.find(n);
            return it == m_files.end() ? nullptr : &it->second;
        };
    }

private:
    std::map<int, TransferFileFacts> m_files;
};

TEST(MainTransferRules, SendAllEligiblePerGroupAndSystemFlag)
{
    const FakeSet set;
    struct Case {
        int Group;
        bool SendSystem;
        std::vector<int> Expected;
    };
    const std::vector<int> programming{1, 2, 3, 4, 6, 7, 8, 11, 15, 16, 20, 28, 30, 40, 65};
    std::vector<int> withSystem{1, 2, 3, 4, 6, 7, 8, 11, 13, 14, 15, 16, 20, 28, 30, 40, 65};
    const Case cases[] = {
        {0, false, programming}, {0, true, withSystem}, {1, false, programming},
        {1, true, programming},  {3, false, {13, 14}},  {2, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.Group << " system " << c.SendSystem);
        EXPECT_EQ(SendAllEligible(set.Lookup(), c.Group, c.SendSystem), c.Expected);
    }
}

TEST(MainTransferRules, ReceiveAllPerGroupWithReportsSystemAndRights)
{
    const FakeSet set;
    struct Case {
        const char *Name;
        int Group;
        bool LoadReports;
        bool LoadSystem;
        bool DenyFile3;
        std::vector<int> Expected;
    };
    const std::vector<int> programming{1, 2, 3, 4, 6, 7, 8, 12, 15, 16, 20, 28, 30, 40, 65};
    const std::vector<int> programmingEditable{1, 2, 3, 4, 6, 7, 8, 15, 16, 20, 28, 30, 40, 65};
    const std::vector<int> reports{70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 84};
    std::vector<int> all = programming;
    all.insert(all.end(), reports.begin(), reports.end());
    std::vector<int> allSystem{1, 2, 3, 4, 6, 7, 8, 12, 13, 14, 15, 16, 20, 28, 30, 40, 65};
    allSystem.insert(allSystem.end(), reports.begin(), reports.end());
    std::vector<int> noPlu = programmingEditable;
    std::erase(noPlu, 3);
    const Case cases[] = {
        {"all, editable only", 0, false, false, false, programmingEditable},
        {"all with reports", 0, true, false, false, all},
        {"all with reports and system", 0, true, true, false, allSystem},
        {"programming", 1, false, false, false, programmingEditable},
        {"reports group reads reports", 2, false, false, false, reports},
        {"system group", 3, false, false, false, {13, 14}},
        {"right denies PLU", 1, false, false, true, noPlu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ReceiveAllOptions options;
        options.LoadReports = c.LoadReports;
        options.LoadSystem = c.LoadSystem;
        if (c.DenyFile3)
            options.CanReceive = [](int number, int) { return number != 3; };
        EXPECT_EQ(ReceiveAllTaken(set.Lookup(), c.Group, options), c.Expected);
    }
}

TEST(MainTransferRules, ReportsGroupAppendsEachCompanionOnceAtTheEnd)
{
    FakeSet set;
    set.Remove(20); // the model lacks the PLU-clerk file: it is left out
    std::vector<int> expected{70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 84, 8, 16, 30, 1, 2, 3, 6, 4, 7};
    EXPECT_EQ(ReceiveAllList(set.Lookup(), 2, {}), expected);
    // Files already in the list are not appended again; appended files are not expanded.
    ReceiveAllOptions options;
    options.LoadReports = true;
    const std::vector<int> list = ReceiveAllList(set.Lookup(), 0, options);
    EXPECT_EQ(std::count(list.begin(), list.end(), 3), 1);
    EXPECT_EQ(list.back(), 84);
}

TEST(MainTransferRules, BulkCommandsNeverTakeTheExcludedFiles)
{
    const FakeSet set;
    ReceiveAllOptions options{true, true, {}};
    for (int group : {0, 1, 2, 3}) {
        for (int n : SendAllEligible(set.Lookup(), group, true))
            EXPECT_FALSE(NeverInBulkTransfer(n)) << n;
        for (int n : ReceiveAllList(set.Lookup(), group, options))
            EXPECT_FALSE(NeverInBulkTransfer(n)) << n;
    }
    for (int n : {25, 67, 69, 86, 87, 88, 89, 90, 91, 92})
        EXPECT_TRUE(NeverInBulkTransfer(n)) << n;
    for (int n : {24, 26, 68, 85, 93})
        EXPECT_FALSE(NeverInBulkTransfer(n)) << n;
}

TEST(MainTransferRules, ReceiveCurrentFileWithItsCompanions)
{
    struct Case {
        const char *Name;
        int Current;
        std::vector<int> EmptyFiles;
        std::vector<int> Missing;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {"74, file 3 has rows", 74, {}, {}, {74}},
        {"74, file 3 empty", 74, {3}, {}, {3, 74}},
        {"76, all empty", 76, {3, 6, 20}, {}, {3, 6, 20, 76}},
        {"76, model lacks 20", 76, {3, 6, 20}, {20}, {3, 6, 76}},
        {"70, only 16 empty", 70, {16}, {}, {16, 70}},
        {"keyboard takes 8 and 40 with rows", 15, {}, {}, {15, 8, 40}},
        {"keyboard, model lacks 40", 15, {}, {40}, {15, 8}},
        {"stock takes 3", 65, {}, {}, {65, 3}},
        {"plain file", 6, {6}, {}, {6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FakeSet set;
        for (int n : c.EmptyFiles)
            set.SetRows(n, 0);
        for (int n : c.Missing)
            set.Remove(n);
        EXPECT_EQ(ReceiveCurrentList(set.Lookup(), c.Current), c.Expected);
    }
}

TEST(MainTransferRules, SendCurrentTakesLongNamesAfterPluOnlyWithRows)
{
    FakeSet set;
    EXPECT_EQ(SendCurrentList(set.Lookup(), 3), (std::vector<int>{3, 25}));
    EXPECT_EQ(SendCurrentList(set.Lookup(), 4), (std::vector<int>{4}));
    set.SetRows(25, 0);
    EXPECT_EQ(SendCurrentList(set.Lookup(), 3), (std::vector<int>{3}));
    set.Remove(25);
    EXPECT_EQ(SendCurrentList(set.Lookup(), 3), (std::vector<int>{3}));
}

TEST(MainTransferRules, ShortTimeoutTagsByModel)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ECR 512T/512TF", "[43]"},       {"ECR 514T/514TF", "[43]"},       {"ECR 707T/707TF", "[43][21]"},
        {"ECR 708T/708TF", "[43][21]"},   {"ECR 702T/702TF", "[43][21]"},   {"ECR 21T", ""},
        {"KX-620/622", ""},
    };
    for (const auto &[model, tags] : cases)
        EXPECT_EQ(ShortTimeoutTags(model), tags) << model;
}

TEST(MainTransferRules, ResetRangesByTagFiscalFlagAndModel)
{
    struct Case {
        int Tag;
        bool Fiscal;
        const char *Model;
        std::vector<int> Expected;
    };
    const std::vector<int> reports{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<int> fiscalReports{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Case cases[] = {
        {-1, false, "ECR 707T/707TF", {0, 1, 2, 17}},
        {-1, true, "ECR 707T/707TF", {}},
        {0, false, "ECR 707T/707TF", {0}},
        {1, true, "ECR 707T/707TF", {1}},
        {2, false, "ECR 707T/707TF", {2}},
        {17, false, "ECR 707T/707TF", {17}},
        {3, false, "ECR 707T/707TF", {3}},
        {16, true, "ECR 707T/707TF", {16}},
        {12, false, "ECR 707T/707TF", {12}},
        {12, false, "ECR 21T", {}},
        {13, false, "KX-620/622", {}},
        {-2, false, "ECR 707T/707TF", reports},
        {-2, true, "ECR 707T/707TF", fiscalReports},
        {-2, false, "ECR 21T", {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16}},
        {-2, true, "ECR 22T/24T", {4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16}},
        {-2, false, "KX-620/622", {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16}},
        {-3, false, "ECR 707T/707TF", {}},
        {18, false, "ECR 707T/707TF", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Tag << " " << c.Fiscal << " " << c.Model);
        EXPECT_EQ(ResetRange(c.Tag, c.Fiscal, c.Model), c.Expected);
    }
}

TEST(MainTransferRules, ModelVariantAdoption)
{
    struct Case {
        const char *Model;
        int Stored;
        int Reported;
        bool Changed;
        int Code;
        bool Keyboard;
    };
    const Case cases[] = {
        {"ECR 702T/702TF", 23, 18, true, 22, true},
        {"ECR 702T/702TF", 22, 19, true, 23, true},
        {"ECR 702T/702TF", 22, 18, false, 22, false}, // the register's code for what is stored
        {"ECR 707T/707TF", 18, 23, true, 19, true},
        {"ECR 707T/707TF", 19, 22, true, 18, true},
        {"ECR 707T/707TF", 19, 19, false, 19, false},
        {"ECR 707T/707TF", 19, 0, false, 19, false},
        {"ECR 512T/512TF", 11, 12, true, 12, true},
        {"ECR 514T/514TF", 16, 17, true, 17, true},
        {"ECR 708T/708TF", 20, 21, true, 21, true},
        {"ECR 538F", 7, 9, true, 9, false},
        {"KX-620/622", 0, 8, true, 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Model << " " << c.Stored << " <- " << c.Reported);
        const VariantAdoption a = AdoptModelVariant(c.Model, c.Stored, c.Reported);
        EXPECT_EQ(a.Changed, c.Changed);
        EXPECT_EQ(a.Code, c.Code);
        EXPECT_EQ(a.RebuildKeyboard, c.Keyboard);
    }
}

TEST(MainTransferRules, ReadBackQuestionOnlyAfterACleanUpdateSend)
{
    EXPECT_TRUE(AsksPluReadBack(true, 0, true, false));
    EXPECT_FALSE(AsksPluReadBack(true, 0, false, false)); // overwrite
    EXPECT_FALSE(AsksPluReadBack(true, 1, true, false));  // an error
    EXPECT_FALSE(AsksPluReadBack(false, 0, true, false)); // closed before the end
    EXPECT_FALSE(AsksPluReadBack(true, 0, true, true));   // AktualPLU on
}

} // namespace
