#include "mainwindow/table/CommandAvailability.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using In = CommandAvailability::Input;
using Flag = bool CommandAvailability::*;

In Editable(int number = 1, int records = 5)
{
    In in;
    in.FileNumber = number;
    in.Group = 1;
    in.Editable = true;
    in.Records = records;
    return in;
}

// One row of the availability table: a file on each side of the rule.
struct Case {
    const char *name;
    Flag flag;
    In on;
    In off;
};

In With(In in, void (*change)(In &))
{
    change(in);
    return in;
}

TEST(CommandAvailability, EveryRowOfTheTable)
{
    const In base = Editable();
    const Case cases[] = {
        {"Tisk needs a record", &CommandAvailability::Tisk,
         With(base,
              [](In &i) {
                  i.Editable = false;
                  i.Records = 1;
              }),
         With(base, [](In &i) { i.Records = 0; })},
        {"Hledat needs records", &CommandAvailability::Hledat, base,
         With(base, [](In &i) { i.Records = 0; })},
        {"Hledat needs a title row", &CommandAvailability::Hledat, base,
         With(base, [](In &i) { i.TitleRow = false; })},
        {"Setridit needs a key", &CommandAvailability::Setridit,
         With(base, [](In &i) { i.HasKeyColumn = true; }), base},
        {"Setridit needs editable", &CommandAvailability::Setridit,
         With(base, [](In &i) { i.HasKeyColumn = true; }),
         With(base,
              [](In &i) {
                  i.HasKeyColumn = true;
                  i.Editable = false;
              })},
        {"Setridit needs records", &CommandAvailability::Setridit,
         With(base, [](In &i) { i.HasKeyColumn = true; }),
         With(base,
              [](In &i) {
                  i.HasKeyColumn = true;
                  i.Records = 0;
              })},
        {"Vymazat needs editable", &CommandAvailability::Vymazat, base,
         With(base, [](In &i) { i.Editable = false; })},
        {"Vymazat needs records", &CommandAvailability::Vymazat, base,
         With(base, [](In &i) { i.Records = 0; })},
        {"Paste needs a clipboard", &CommandAvailability::Paste,
         With(base, [](In &i) { i.ClipboardEmpty = false; }), base},
        {"Paste needs records", &CommandAvailability::Paste,
         With(base, [](In &i) { i.ClipboardEmpty = false; }),
         With(base,
              [](In &i) {
                  i.ClipboardEmpty = false;
                  i.Records = 0;
              })},
        {"Paste needs editable", &CommandAvailability::Paste,
         With(base, [](In &i) { i.ClipboardEmpty = false; }),
         With(base,
              [](In &i) {
                  i.ClipboardEmpty = false;
                  i.Editable = false;
              })},
        {"Vlozit into an empty file", &CommandAvailability::Vlozit, With(base, [](In &i) { i.Records = 0; }),
         With(base, [](In &i) { i.SystemTable = true; })},
        {"Vlozit needs editable", &CommandAvailability::Vlozit, base,
         With(base, [](In &i) { i.Editable = false; })},
        {"Odebrat not in a system table", &CommandAvailability::Odebrat, base,
         With(base, [](In &i) { i.SystemTable = true; })},
        {"Odebrat needs records", &CommandAvailability::Odebrat, base,
         With(base, [](In &i) { i.Records = 0; })},
        {"Odebrat needs editable", &CommandAvailability::Odebrat, base,
         With(base, [](In &i) { i.Editable = false; })},
        {"Nacist not journal-only", &CommandAvailability::Nacist,
         With(base, [](In &i) { i.Editable = false; }), With(base, [](In &i) { i.JournalOnly = true; })},
        {"Odeslat needs editable", &CommandAvailability::Odeslat, With(base, [](In &i) { i.Records = 0; }),
         With(base, [](In &i) { i.Editable = false; })},
        {"PLU tools on file 3", &CommandAvailability::PluTools, Editable(3), Editable(4)},
        {"PLU tools need editable", &CommandAvailability::PluTools, Editable(3),
         With(Editable(3), [](In &i) { i.Editable = false; })},
        {"Center on 31", &CommandAvailability::CenterVisible, Editable(31), Editable(30)},
        {"Center on 32", &CommandAvailability::CenterVisible, Editable(32), Editable(33)},
        {"Vychozi on 11", &CommandAvailability::VychoziVisible, Editable(11), Editable(10)},
        {"Vychozi on 12", &CommandAvailability::VychoziVisible, Editable(12), Editable(13)},
        {"Vychozi on 20", &CommandAvailability::VychoziVisible,
         With(Editable(20), [](In &i) { i.Editable = false; }), Editable(21)},
        {"Import CSV needs editable", &CommandAvailability::ImportCsvVisible, base,
         With(base, [](In &i) { i.Editable = false; })},
        {"Export CSV of an editable file", &CommandAvailability::ExportCsvVisible, base,
         With(base, [](In &i) { i.Editable = false; })},
        {"Export CSV of a report", &CommandAvailability::ExportCsvVisible,
         With(base,
              [](In &i) {
                  i.Editable = false;
                  i.Group = 2;
              }),
         With(base,
              [](In &i) {
                  i.Editable = false;
                  i.Group = 3;
              })},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(CommandAvailability::ForTable(c.on).*c.flag) << c.name;
        EXPECT_FALSE(CommandAvailability::ForTable(c.off).*c.flag) << c.name;
    }
}

TEST(CommandAvailability, MenusAndButtonsFollowOneFlag)
{
    In in = Editable(3);
    in.Records = 0;
    std::map<std::string, bool> enabled;
    for (const auto &[control, on] : CommandAvailability::ForTable(in).EnabledItems())
        enabled[std::string(ControlName(control))] = on;
    EXPECT_FALSE(enabled.at("CutMenu"));
    EXPECT_FALSE(enabled.at("CopyButton"));
    EXPECT_FALSE(enabled.at("DoluMenu"));
    EXPECT_TRUE(enabled.at("VlozitButton"));
    EXPECT_TRUE(enabled.at("OdeslatMenu"));
    std::map<std::string, bool> visible;
    for (const auto &[control, on] : CommandAvailability::ForTable(in).VisibleItems())
        visible[std::string(ControlName(control))] = on;
    for (const char *name : {"PridatPLUMenu", "GenPLUMenu", "OdeslatPLUButton"})
        EXPECT_TRUE(visible.at(name)) << name;
}

TEST(CommandAvailability, PageKeepsTransferAndHidesTheGridButtons)
{
    In in = Editable(24);
    in.ClipboardEmpty = false;
    in.JournalOnly = true;
    const CommandAvailability page = CommandAvailability::ForPage(in);
    for (const auto &[control, on] : page.EnabledItems()) {
        const std::string name(ControlName(control));
        const bool transfer = name.rfind("Nacist", 0) == 0 || name.rfind("Odeslat", 0) == 0;
        EXPECT_EQ(on, transfer) << name;
    }
    std::map<std::string, bool> visible;
    for (const auto &[control, on] : page.VisibleItems())
        visible[std::string(ControlName(control))] = on;
    EXPECT_TRUE(visible.at("ImportCSVMenu"));
    EXPECT_TRUE(visible.at("ExportCSVMenu"));
    for (const char *name : {"ImportCSVButton", "ExportCSVButton", "CenterButton", "VychoziButton",
                             "OdeslatPLUButton", "GenPLUMenu"})
        EXPECT_FALSE(visible.at(name)) << name;
    in.Editable = false;
    in.Group = 2;
    const CommandAvailability report = CommandAvailability::ForPage(in);
    EXPECT_FALSE(report.ImportCsvVisible);
    EXPECT_TRUE(report.ExportCsvVisible);
}

} // namespace
