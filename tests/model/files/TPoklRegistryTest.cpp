#include "model/files/TPoklRegistry.h"
#include "model/files/TSoubor.h"

#include <gtest/gtest.h>

namespace {

// A system-flag file with one row per digit pair given.
std::unique_ptr<TSoubor> FlagFile(std::initializer_list<const char *> cells)
{
    auto file = std::make_unique<TSoubor>();
    file->Number = 13;
    file->AddColumn(TSloupec::TypeBinary, 2);
    file->AddColumn(TSloupec::TypeHex, 1);
    int n = 0;
    for (const char *cell : cells)
        file->AddRow(-1, std::to_string(++n) + "|" + cell + "|");
    return file;
}

std::vector<std::string> Cells(const TSoubor &file)
{
    std::vector<std::string> cells;
    for (int r = 0; r < file.RowCount(); ++r)
        cells.push_back(file.Row(r).GetCell(1));
    return cells;
}

} // namespace

TEST(TPoklRegistr, FromDescriptionLine)
{
    const struct {
        const char *line;
        int row, position, onSet;
        const char *caption;
    } cases[] = {
        {"11;1357;Tisk loga", 1, 1, 0b10101010, "Tisk loga"},
        {"23;0;Second", 2, 3, 0b00000001, "Second"},
        {"161;7789;Row 16", 16, 1, 0b10000000, "Row 16"}, // 8 and 9 are no switch digits
        {"12;;Empty set", 1, 2, 0, "Empty set"},
        {"ab;1;Not a number", 0, 0, 0b10, "Not a number"},
        {"12", 1, 2, 0, ""},
        {"12;1;a;b", 1, 2, 0b10, "a"},
    };
    for (const auto &c : cases) {
        const TPoklRegistr item = TPoklRegistr::CreateFromText(c.line);
        EXPECT_EQ(item.Row, c.row) << c.line;
        EXPECT_EQ(item.Position, c.position) << c.line;
        EXPECT_EQ(item.OnSet, c.onSet) << c.line;
        EXPECT_EQ(item.Caption, c.caption) << c.line;
        EXPECT_FALSE(item.Checked);
    }
}

TEST(TPoklRegistry, ReadChecks)
{
    const struct {
        const char *cell;
        bool checked;
    } cases[] = {{"10", true}, {"00", false}, {"30", true}, {"80", false}, {"", false}, {"A0", false}};
    for (const auto &c : cases) {
        TPoklRegistry registry(1);
        registry.AddFromText("11;1357;odd");
        const auto file = FlagFile({c.cell});
        registry.ReadChecks(*file);
        EXPECT_EQ(registry.Switches()[0].Checked, c.checked) << c.cell;
    }

    TPoklRegistry registry(3);
    registry.AddFromText("12;1;second digit");
    registry.AddFromText("31;1;row the file lacks");
    registry.Switches()[1].Checked = true;
    const auto file = FlagFile({"1", "11"});
    registry.ReadChecks(*file);
    EXPECT_FALSE(registry.Switches()[0].Checked) << "no character counts as not a digit";
    EXPECT_TRUE(registry.Switches()[1].Checked) << "a switch of a missing row stays as it was";
}

TEST(TPoklRegistry, WriteChecks)
{
    struct Switch {
        const char *line;
        bool checked;
    };
    const struct {
        const char *name;
        std::vector<Switch> switches;
        std::vector<std::string> cells;
    } cases[] = {
        {"checked odd", {{"11;1357;a", true}}, {"10"}},
        {"unchecked odd", {{"11;1357;a", false}}, {"00"}},
        {"two on one position", {{"11;1357;a", true}, {"11;2367;b", false}}, {"10"}},
        {"checked with no on-digits", {{"11;;a", true}}, {"00"}},
        {"checked with no on-digits next to another", {{"11;;a", true}, {"11;45;b", true}}, {"40"}},
        {"contradiction", {{"11;2;a", true}, {"11;4;b", true}}, {"00"}},
        {"second position and second row", {{"12;67;a", true}, {"21;0;b", false}}, {"06", "10"}},
        {"rows beyond the set are skipped", {{"31;1;a", true}}, {"00", "00"}},
        {"position 3 takes no part", {{"13;5;a", true}, {"11;0;b", false}}, {"10", "00"}},
        {"row 0 takes no part", {{"01;5;a", true}}, {"00", "00"}},
    };
    for (const auto &c : cases) {
        TPoklRegistry registry(2);
        for (const Switch &s : c.switches)
            registry.AddFromText(s.line).Checked = s.checked;
        auto file = FlagFile({"99", "99", "77"});
        registry.WriteChecks(*file);
        std::vector<std::string> expected = c.cells;
        expected.resize(2, "00"); // a row without switches gets the smallest digits
        expected.push_back("77"); // the third row is outside the set
        EXPECT_EQ(Cells(*file), expected) << c.name;
    }

    // Written and read back, every switch keeps its state.
    TPoklRegistry registry(2);
    registry.AddFromText("11;1;a").Checked = true;
    registry.AddFromText("11;2;b").Checked = false;
    registry.AddFromText("12;0246;c").Checked = true;
    registry.AddFromText("21;4567;d").Checked = true;
    registry.AddFromText("22;1;e").Checked = false;
    auto file = FlagFile({"00", "00"});
    registry.WriteChecks(*file);
    TPoklRegistry reread;
    reread.Assign(registry);
    reread.ReadChecks(*file);
    for (size_t i = 0; i < registry.Switches().size(); ++i)
        EXPECT_EQ(reread.Switches()[i].Checked, registry.Switches()[i].Checked)
            << registry.Switches()[i].Caption;
}

TEST(TPoklRegistry, AssignTakesRowsAndUncheckedCopies)
{
    TPoklRegistry source(16);
    source.AddFromText("161;1;last row").Checked = true;
    TPoklRegistry target(14);
    target.AddFromText("11;1;old");
    target.Assign(source);
    EXPECT_EQ(target.RowCount(), 16);
    ASSERT_EQ(target.Switches().size(), 1u);
    EXPECT_EQ(target.Switches()[0].Caption, "last row");
    EXPECT_FALSE(target.Switches()[0].Checked);
    source.Clear();
    EXPECT_EQ(target.Switches().size(), 1u) << "copies, not shared switches";
    EXPECT_EQ(source.RowCount(), 16);
}
