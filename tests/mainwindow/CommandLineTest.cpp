/*
 * Checks CommandLine::Parse against a table of cases. Each SwitchCase holds an argument list and a
 * lambda that edits a default-built StartOptions into the result the parse must equal, so a case
 * only states the fields it changes. The parameterized suite runs each row under its own name. A
 * separate test starts Parse from a non-default StartOptions to show that an unreadable number
 * leaves the earlier value in place. The table fixes the letter case each switch accepts: FILE,
 * /GOL, /COM and /ODESLATBINDATA match only in upper case, while /ReadRam, /importzurnal and
 * /logmod are also accepted in the mixed or lower case shown.
 */
#include "mainwindow/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SwitchCase {
    const char *name;
    std::vector<std::string> args;
    std::function<void(StartOptions &)> expect; // changes the defaults into what must come out
};

class CommandLineCases : public ::testing::TestWithParam<SwitchCase> {};

// The expected value is built by applying the case's lambda to defaults, and then whole structs
// are compared. A Parse that changes any field the case does not mention therefore fails as well.
// EXPECT_EQ needs StartOptions to support operator==.
TEST_P(CommandLineCases, GivesTheOptions)
{
    const SwitchCase &c = GetParam();
    StartOptions expected;
    c.expect(expected);
    EXPECT_EQ(CommandLine::Parse(c.args), expected);
}

// Later switches override earlier ones. /RYCHLOSTONLINEPLU=5 then =0 gives 1, so zero is raised to
// one. =3 then =x keeps 3, because an unreadable value changes nothing. /SST=-5 keeps the default.
// /COM=x still sets SettingsLocked, since the lock does not depend on the number. The argument
// after FILE is taken as the name even when it looks like a switch, and a trailing FILE with no
// name changes nothing.
const SwitchCase kSwitchCases[] = {
    {"Nothing", {}, [](StartOptions &) {}},
    {"File", {"FILE", "/data/a.dat"}, [](StartOptions &o) { o.StartFileName = "/data/a.dat"; }},
    {"FileArgumentIsNotASwitch", {"FILE", "/ZURNAL"}, [](StartOptions &o) { o.StartFileName = "/ZURNAL"; }},
    {"ArgumentsAfterTheFileAreSwitches", {"FILE", "x.dat", "/zurnal"},
     [](StartOptions &o) { o.StartFileName = "x.dat"; o.JournalOnly = true; }},
    {"FileInLowerCaseIsNothing", {"file", "x.dat"}, [](StartOptions &) {}},
    {"FileAtTheEnd", {"FILE"}, [](StartOptions &) {}},
    {"Gol", {"/GOL=comm.log"}, [](StartOptions &o) { o.CommLogName = "comm.log"; }},
    {"GolLowerCaseIsNothing", {"/gol=comm.log"}, [](StartOptions &) {}},
    {"Compare", {"/COMPARE"}, [](StartOptions &o) { o.CompareMode = true; }},
    {"ReadRamAnyCase", {"/ReadRam"}, [](StartOptions &o) { o.ReadRamMode = true; }},
    {"ImportZurnal", {"/importzurnal"}, [](StartOptions &o) { o.ImportJournal = true; }},
    {"Zurnal", {"/ZURNAL"}, [](StartOptions &o) { o.JournalOnly = true; }},
    {"ZurnalWithTailIsNothing", {"/ZURNALX"}, [](StartOptions &) {}},
    {"OnlinePluSpeed", {"/RYCHLOSTONLINEPLU=4"}, [](StartOptions &o) { o.OnlinePLUSpeed = 4; }},
    {"OnlinePluSpeedZeroGivesOne", {"/RYCHLOSTONLINEPLU=5", "/RYCHLOSTONLINEPLU=0"},
     [](StartOptions &o) { o.OnlinePLUSpeed = 1; }},
    {"OnlinePluSpeedBadKeeps", {"/RYCHLOSTONLINEPLU=3", "/RYCHLOSTONLINEPLU=x"},
     [](StartOptions &o) { o.OnlinePLUSpeed = 3; }},
    {"Sst", {"/SST=20"}, [](StartOptions &o) { o.PortWritePause = 20; }},
    {"SstBadKeeps", {"/SST=7", "/SST=7ms"}, [](StartOptions &o) { o.PortWritePause = 7; }},
    {"SstNegativeKeeps", {"/SST=-5"}, [](StartOptions &) {}},
    {"SetModIgnored", {"/SETMOD"}, [](StartOptions &) {}},
    {"LogMod", {"/logmod"}, [](StartOptions &o) { o.LogMod = true; }},
    {"Com", {"/COM=2"}, [](StartOptions &o) { o.SettingsLocked = true; }},
    {"ComBadNumberStillLocks", {"/COM=x"}, [](StartOptions &o) { o.SettingsLocked = true; }},
    {"ComLowerCaseIsNothing", {"/com=2"}, [](StartOptions &) {}},
    {"Model", {"/MODEL=841F"}, [](StartOptions &o) { o.StartModelCode = "841F"; }},
    {"Online", {"/ONLINE=3"}, [](StartOptions &o) { o.StartOnlineWindow = 3; }},
    {"OnlineBadKeeps", {"/ONLINE=2", "/ONLINE=two"}, [](StartOptions &o) { o.StartOnlineWindow = 2; }},
    {"SendBinData", {"/ODESLATBINDATA"}, [](StartOptions &o) { o.SendBinData = true; }},
    {"SendBinDataLowerCaseIsNothing", {"/odeslatbindata"}, [](StartOptions &) {}},
    {"UnknownIgnored", {"/NOTHING", "x"}, [](StartOptions &) {}},
};

// The name generator turns each row's name field into the instance name, so a failure reads like
// Switches/CommandLineCases.GivesTheOptions/OnlinePluSpeedZeroGivesOne. Names must be unique and
// made only of letters, digits or underscores to be valid gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Switches, CommandLineCases, ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, BadNumberKeepsTheValueGivenBefore)
{
    StartOptions before;
    before.PortWritePause = 9;
    before.StartOnlineWindow = 4;
    // This overload of Parse starts from a given StartOptions. An empty value after = and a lone
    // space both count as unreadable numbers, so 9 and 4 survive.
    StartOptions after = CommandLine::Parse({"/SST=", "/ONLINE= "}, before);
    EXPECT_EQ(after.PortWritePause, 9);
    EXPECT_EQ(after.StartOnlineWindow, 4);
}

} // namespace
