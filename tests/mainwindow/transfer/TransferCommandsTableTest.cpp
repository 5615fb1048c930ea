// The send and receive commands without a window: the orders they build (files, model code,
// compare switch, network id, key position, PLU mode, short time-outs), what the checks before
// a send refuse and where they point, the refusals that leave the transfer window unopened,
// and what a receive takes over.

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "mainwindow/transfer/ITransferHost.h"
#include "mainwindow/transfer/ShellFakes.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "support/LanguageScope.h"
#include "users/TManUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using shell_test::CountingClosures;
using shell_test::TestFiles;
using shell_test::VariantSet;

class FakeHost : public ITransferHost {
public:
    FakeHost()
    {
        Account.Name = "U";
        Account.Rights = "XXXXXXXX";
        TPripojeni connection;
        connection.Name = "shop";
        connection.IRC = 7;
        Nastaveni.Connections.push_back(connection);
        Nastaveni.Current = 0;
        Nastaveni.NotConfirm = true;
    }
    TNastaveni &Settings() override { return Nastaveni; }
    const TManUser &User() const override { return Account; }
    bool CompareMode() const override { return Compare; }
    TransferResults RunTransferWindow(const TransferOrder &order) override
    {
        // The transfer runs while the flag is held.
        BusyDuringRun.push_back(Closures != nullptr && Closures->Busy);
        Orders.push_back(order);
        return Answer;
    }
    int LastModelCode() const override { return LastCode; }
    void Warn(const std::string &text) override { Warnings.push_back(text); }
    bool AskReadBack(const std::string &) override
    {
        ++ReadBackAsked;
        return false;
    }
    bool AskPluSendMode(bool &updateMode) override
    {
        ++PluModeAsked;
        updateMode = PluUpdate;
        return PluModeOk;
    }
    std::optional<NewPlu> AskNewPlu(const TSoubor &) override { return Typed; }
    void SelectFileNode(int fileNumber) override { Nodes.push_back(fileNumber); }
    std::string GridColumnTitle(const TSoubor &, int) const override { return {}; }
    void SelectGridCell(const TSoubor &file, int gridRow, int gridColumn) override
    {
        Cells.push_back({file.Number, gridRow, gridColumn});
    }
    void CloseCellEditor() override {}
    int CurrentRecord() const override { return Record; }

    TManUser Account;
    TNastaveni Nastaveni;
    CountingClosures *Closures = nullptr;
    bool Compare = false;
    int LastCode = 0;
    TransferResults Answer;
    bool PluUpdate = true;
    bool PluModeOk = true;
    int PluModeAsked = 0;
    int ReadBackAsked = 0;
    std::optional<NewPlu> Typed;
    int Record = -1;
    std::vector<TransferOrder> Orders;
    std::vector<bool> BusyDuringRun;
    std::vector<std::string> Warnings;
    std::vector<int> Nodes;
    struct Cell {
        int File, Row, Column;
        bool operator==(const Cell &) const = default;
    };
    std::vector<Cell> Cells;
};

bool Warned(const FakeHost &host, int id)
{
    // A text with a place for a value is matched up to that place.
    std::string text = LoadLangString(id);
    text = text.substr(0, text.find("%s"));
    return std::any_of(host.Warnings.begin(), host.Warnings.end(),
                       [&text](const std::string &w) { return w.find(text) != std::string::npos; });
}

class TransferCommandsTable : public ::testing::Test {
public: // the cases prepare the fixture
    void Open(const std::string &model, bool fiscal, int variant)
    {
        files.Set = VariantSet(model, fiscal, variant);
        files.Shown = nullptr;
        host.Closures = &closures;
        commands = std::make_unique<TransferCommands>(closures, files, host);
    }
    void Show(int number)
    {
        files.Shown = files.Set->GetSoubor(number);
        ASSERT_NE(files.Shown, nullptr) << number;
    }
    TSoubor &File(int number) { return *files.Set->GetSoubor(number); }

    LanguageScope language{27000};
    CountingClosures closures;
    TestFiles files;
    FakeHost host;
    std::unique_ptr<TransferCommands> commands;
};

TEST_F(TransferCommandsTable, TheOrderOfEachCommand)
{
    struct Case {
        const char *Name;
        std::function<void(TransferCommandsTable &)> Prepare;
        std::function<void(TransferCommands &)> Command;
        std::vector<int> Files; // the order's files, resets as their numbers
        bool Send;
        int ModelCode;
        bool Compare;
        bool PluUpdate;
        bool ShortTimeouts;
    };
    const Case cases[] = {
        {"send shown table: the set's model code, the network id",
         [](TransferCommandsTable &t) { t.Show(6); },
         [](TransferCommands &c) { c.OdeslatButtonClick(); },
         {6},
         true,
         18,
         false,
         false,
         false},
        {"send shown PLU table in update mode with its long names",
         [](TransferCommandsTable &t) {
             t.File(25).AddRow(-1, "1|");
             t.Show(3);
         },
         [](TransferCommands &c) { c.OdeslatButtonClick(); },
         {3, 25},
         true,
         18,
         false,
         true,
         false},
        {"send shown PLU table overwriting",
         [](TransferCommandsTable &t) {
             t.host.PluUpdate = false;
             t.Show(3);
         },
         [](TransferCommands &c) { c.OdeslatButtonClick(); },
         {3},
         true,
         18,
         false,
         false,
         false},
        {"receive shown table: no model code, the compare switch",
         [](TransferCommandsTable &t) {
             t.host.Compare = true;
             t.host.LastCode = 33;
             t.Show(6);
         },
         [](TransferCommands &c) { c.NacistButtonClick(); },
         {6},
         false,
         0,
         true,
         false,
         false},
        {"network initialisation: the code the last transfer left",
         [](TransferCommandsTable &t) { t.host.LastCode = 33; },
         [](TransferCommands &c) { c.F21InitButtonClick(); },
         {18},
         true,
         33,
         false,
         false,
         false},
        {"send a group: the PLU mode asked, short time-outs",
         [](TransferCommandsTable &) {},
         [](TransferCommands &c) { c.SendTables(1); },
         {},
         true,
         18,
         false,
         true,
         true},
        {"receive all: short time-outs",
         [](TransferCommandsTable &) {},
         [](TransferCommands &c) { c.ReceiveTables(0); },
         {},
         false,
         0,
         false,
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        host = FakeHost();
        Open("ECR 707T/707TF", false, 18);
        c.Prepare(*this);
        c.Command(*commands);
        ASSERT_EQ(host.Orders.size(), 1u) << testing::PrintToString(host.Warnings);
        const TransferOrder &order = host.Orders[0];
        if (!c.Files.empty()) {
            std::vector<int> numbers;
            for (const TSoubor *file : order.Files)
                numbers.push_back(file->ResetFlag ? 18 : file->Number);
            EXPECT_EQ(numbers, c.Files);
        } else {
            EXPECT_FALSE(order.Files.empty());
        }
        EXPECT_EQ(order.SendMode, c.Send);
        EXPECT_EQ(order.ModelName, "ECR 707T/707TF");
        EXPECT_EQ(order.ModelCode, c.ModelCode);
        EXPECT_EQ(order.CompareMode, c.Compare);
        EXPECT_EQ(order.Irc, 7);
        EXPECT_TRUE(order.AutoStart);
        EXPECT_EQ(order.Options.PluUpdateMode, c.PluUpdate);
        EXPECT_EQ(!order.Options.ShortTimeoutTags.empty(), c.ShortTimeouts);
        EXPECT_TRUE(order.Options.KeyOffRequirement.empty());
        EXPECT_EQ(host.BusyDuringRun, std::vector<bool>{true});
        EXPECT_FALSE(closures.Busy) << "the flag is given back";
        EXPECT_EQ(closures.Suspended, closures.Resumed);
        EXPECT_GE(closures.Suspended, 1);
    }
}

TEST_F(TransferCommandsTable, AKeyboardSentAsksForTheKeyPosition)
{
    Open("ECR 707T/707TF", false, 18);
    TSoubor keyboard;
    keyboard.Number = FileNo(RegisterFile::Messages2);
    const TransferOrder sent = commands->NewTransferOrder(*files.Set, true, {&keyboard, &File(6)});
    EXPECT_EQ(sent.Options.KeyOffRequirement, LoadLangString(1065));
    const TransferOrder received = commands->NewTransferOrder(*files.Set, false, {&keyboard});
    EXPECT_TRUE(received.Options.KeyOffRequirement.empty());
    keyboard.ResetFlag = true; // a reset request of the same number is no keyboard
    EXPECT_TRUE(commands->NewTransferOrder(*files.Set, true, {&keyboard}).Options.KeyOffRequirement.empty());
}

TEST_F(TransferCommandsTable, TheChecksBeforeSendRefuseAndPointAtTheCell)
{
    struct Case {
        const char *Name;
        int File;
        std::vector<std::string> Keys; // one row per key, in the key column
        int Column;                    // the last row's column that holds no number; -1 none
        bool ShowFile;
        int MessageId; // 0: the table may go
        int GridRow;   // where the cursor goes
    };
    const Case cases[] = {
        {"keys in order", 3, {"1", "2", "3"}, -1, false, 0, 0},
        {"a number that is none", 3, {"1", "2"}, 3, false, 90, 2},
        {"repeated key", 3, {"1", "2", "2"}, -1, false, 100, 3},
        {"smaller key, tree node chosen", 3, {"1", "3", "2"}, -1, true, 98, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        host = FakeHost();
        Open("ECR 707T/707TF", false, 18);
        TSoubor &file = File(c.File);
        file.ClearRows();
        for (const std::string &key : c.Keys)
            file.AddRow(-1, "").SetCell(file.KeyColumn, key);
        if (c.Column >= 0)
            file.Row(file.RowCount() - 1).SetCell(c.Column, "1.2.3");
        ASSERT_GE(file.KeyColumn, 0);
        const bool ok = commands->CheckBeforeSend(file, false, c.ShowFile);
        EXPECT_EQ(ok, c.MessageId == 0);
        if (c.MessageId == 0) {
            EXPECT_TRUE(host.Warnings.empty());
            EXPECT_TRUE(host.Cells.empty());
            continue;
        }
        ASSERT_EQ(host.Warnings.size(), 1u);
        EXPECT_TRUE(Warned(host, c.MessageId)) << host.Warnings[0];
        ASSERT_EQ(host.Cells.size(), 1u);
        EXPECT_EQ(host.Cells[0].File, c.File);
        EXPECT_EQ(host.Cells[0].Row, c.GridRow);
        EXPECT_EQ(host.Cells[0].Column, c.Column < 0 ? file.KeyColumn : c.Column);
        EXPECT_EQ(host.Nodes, c.ShowFile ? std::vector<int>{c.File} : std::vector<int>{});
    }
}

TEST_F(TransferCommandsTable, RefusalsLeaveTheTransferWindowUnopened)
{
    struct Case {
        const char *Name;
        std::function<void(TransferCommandsTable &)> Prepare;
        std::function<void(TransferCommands &)> Command;
        int WarningId; // 0: the busy refusal of the closure bracket
    };
    const Case cases[] = {
        {"busy: send shown table",
         [](TransferCommandsTable &t) {
             t.Show(6);
             t.closures.Busy = true;
         },
         [](TransferCommands &c) { c.OdeslatButtonClick(); }, 0},
        {"busy: receive all", [](TransferCommandsTable &t) { t.closures.Busy = true; },
         [](TransferCommands &c) { c.ReceiveTables(0); }, 0},
        {"no connection",
         [](TransferCommandsTable &t) {
             t.Show(6);
             t.host.Nastaveni.Current = 5;
         },
         [](TransferCommands &c) { c.NacistButtonClick(); }, 1945},
        {"file denied",
         [](TransferCommandsTable &t) {
             t.Show(6);
             t.host.Account.DeniedFiles = "[06]";
         },
         [](TransferCommands &c) { c.OdeslatButtonClick(); }, 759},
        {"no right to resets", [](TransferCommandsTable &t) { t.host.Account.Rights = "XXXXX-XX"; },
         [](TransferCommands &c) { c.Res1ButtonClick(-1); }, 759},
        {"no right to the network initialisation",
         [](TransferCommandsTable &t) { t.host.Account.Rights = "XXXXX-XX"; },
         [](TransferCommands &c) { c.F21InitButtonClick(); }, 759},
        {"PLU mode cancelled",
         [](TransferCommandsTable &t) {
             t.Show(3);
             t.host.PluModeOk = false;
         },
         [](TransferCommands &c) { c.OdeslatButtonClick(); }, -1},
        {"a group fails its check: nothing goes",
         [](TransferCommandsTable &t) { t.File(6).AddRow(-1, "").SetCell(0, "1.2.3"); },
         [](TransferCommands &c) { c.SendTables(1); }, 90},
        {"PLU of the row without a row", [](TransferCommandsTable &t) { t.Show(3); },
         [](TransferCommands &c) { c.OdeslatPLUButtonClick(); }, -1},
        {"PLU typed with the field separator",
         [](TransferCommandsTable &t) {
             t.Show(3);
             ITransferHost::NewPlu typed;
             typed.Cells[0] = "42";
             typed.Cells[1] = "Bread|Rolls";
             t.host.Typed = typed;
         },
         [](TransferCommands &c) { c.PridatPLUButtonClick(); }, 1907},
        {"shown file is a reset",
         [](TransferCommandsTable &t) { t.files.Shown = t.files.Set->ResetCommand(0); },
         [](TransferCommands &c) { c.OdeslatButtonClick(); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        host = FakeHost();
        closures = CountingClosures();
        Open("ECR 707T/707TF", false, 18);
        c.Prepare(*this);
        const bool busy = closures.Busy;
        c.Command(*commands);
        EXPECT_TRUE(host.Orders.empty());
        EXPECT_EQ(closures.Busy, busy) << "the flag is left as it was";
        if (c.WarningId == 0)
            EXPECT_EQ(closures.BusyRefusals, 1);
        else if (c.WarningId < 0)
            EXPECT_TRUE(host.Warnings.empty()) << testing::PrintToString(host.Warnings);
        else
            EXPECT_TRUE(Warned(host, c.WarningId)) << testing::PrintToString(host.Warnings);
        EXPECT_EQ(closures.Suspended, closures.Resumed);
    }
}

TEST_F(TransferCommandsTable, APluGoesAloneInUpdateModeAndAsksForTheReadBack)
{
    struct Case {
        const char *Name;
        bool Typed; // the add-PLU form, else the grid's current row
        bool AktualPlu;
        int ReadBackAsked;
    };
    for (const Case &c : {Case{"typed", true, false, 1}, Case{"typed, read-back suppressed", true, true, 0},
                          Case{"row of the grid", false, false, 0}}) {
        SCOPED_TRACE(c.Name);
        host = FakeHost();
        Open("ECR 707T/707TF", false, 18);
        host.Nastaveni.AktualPLU = c.AktualPlu;
        host.Answer.Finished = true;
        TSoubor &plu = File(3);
        plu.AddRow(-1, "").SetCell(1, "41");
        TRadek &chosen = plu.AddRow(-1, "");
        chosen.SetCell(1, "42");
        chosen.SetCell(2, "Bread");
        Show(3);
        if (c.Typed) {
            ITransferHost::NewPlu typed;
            typed.Cells[0] = "42";
            typed.Cells[1] = "Bread";
            host.Typed = typed;
            commands->PridatPLUButtonClick();
        } else {
            host.Record = 1;
            commands->OdeslatPLUButtonClick();
        }
        ASSERT_EQ(host.Orders.size(), 1u) << testing::PrintToString(host.Warnings);
        const TransferOrder &order = host.Orders[0];
        ASSERT_EQ(order.Files.size(), 1u);
        EXPECT_EQ(order.Files[0], files.Set->NamedCopy(TSoubory::CopyNewPlu));
        EXPECT_TRUE(order.Options.PluUpdateMode);
        ASSERT_EQ(order.Files[0]->RowCount(), 1);
        EXPECT_EQ(order.Files[0]->Row(0).GetCell(0), "1");
        EXPECT_EQ(order.Files[0]->Row(0).GetCell(1), "42");
        EXPECT_EQ(order.Files[0]->Row(0).GetCell(2), "Bread");
        EXPECT_EQ(host.ReadBackAsked, c.ReadBackAsked);
    }
}

TEST_F(TransferCommandsTable, AReceiveTakesTheRegistersModelVariantOver)
{
    Open("ECR 702T/702TF", false, 23);
    Show(15);
    files.Set->Modified = false;
    host.Answer.ModelCode = 18;
    commands->NacistButtonClick();
    ASSERT_EQ(host.Orders.size(), 1u);
    EXPECT_EQ(files.Set->ModelVariant, 22) << "702T keeps the register's 18 as 22";
    EXPECT_TRUE(files.Set->Modified);
    EXPECT_EQ(files.ShownAgain, 1) << "the shown table is shown again";

    // A receive that did not start changes nothing.
    files.Set->Modified = false;
    closures.Busy = true;
    commands->NacistButtonClick();
    EXPECT_EQ(host.Orders.size(), 1u);
    EXPECT_FALSE(files.Set->Modified);
}

} // namespace
