// The connection choice, the modem panel's visibility and the memory dump without a window:
// what the choice refuses and what it writes, when the modem controls show, and the dump's
// progress painted through the progress display with the flag and the bracket given back.

#include "link/RegSim.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "mainwindow/ConnectionChoice.h"
#include "mainwindow/transfer/ILinkPanelHost.h"
#include "mainwindow/transfer/IServiceHost.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/transfer/ShellFakes.h"
#include "mainwindow/transfer/ServiceCommands.h"
#include "model/files/IOpenFileSet.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "platform/IniFile.h"
#include "records/closures/IClosureBracket.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using shell_test::CountingClosures;
using shell_test::RecordingProgress;
using shell_test::TestFiles;

class FakeLinkHost : public ILinkPanelHost {
public:
    TNastaveni &Settings() override { return Nastaveni; }
    void ShowModemPanel(bool modem) override { Panel.push_back(modem); }
    void ShowModemView(const ModemStateView &view) override { Views.push_back(view.Text); }
    void SetStornoButtonVisible(bool) override {}
    void ShowConnectionIndex(int index) override { ComboIndex.push_back(index); }
    void ApplyCurrentConnection() override { ++Applied; }
    bool AnyOnlineWindowOpen() const override { return OnlineOpen; }
    void Warn(const std::string &text) override { Warnings.push_back(text); }
    void Inform(const std::string &text) override { Warnings.push_back(text); }

    TNastaveni Nastaveni;
    bool OnlineOpen = false;
    std::vector<bool> Panel;
    std::vector<std::string> Views;
    std::vector<int> ComboIndex;
    int Applied = 0;
    std::vector<std::string> Warnings;
};

class LinkCommandsTable : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
    void TearDown() override { QFile::remove(QString::fromStdString(TNastaveni::IniFileName())); }
    LanguageScope language{27000};
};

TEST_F(LinkCommandsTable, TheConnectionChoiceRefusesWhileTheLinkIsInUse)
{
    struct Case {
        const char *Name;
        bool ModemConnected;
        bool OnlineOpen;
        int Index;
        int WarningId; // 0: none
        bool Taken;    // the choice became the current connection
    };
    const Case cases[] = {
        {"free link", false, false, 1, 0, true},
        {"modem connected", true, false, 1, ConnectionChoice::ModemConnectedId, false},
        {"online window open", false, true, 1, ConnectionChoice::OnlineWindowOpenId, false},
        {"index past the list", false, false, 2, 0, false},
        {"no index", false, false, -1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        CountingClosures closures;
        RecordingProgress progress;
        FakeLinkHost host;
        TPripojeni first;
        first.Name = "first";
        TPripojeni second;
        second.Name = "second";
        host.Nastaveni.Connections = {first, second};
        host.Nastaveni.Current = 0;
        host.OnlineOpen = c.OnlineOpen;
        LinkPanel panel(closures, progress, host);
        panel.Modem().Session().State = c.ModemConnected ? ModemConnected : ModemTerminated;
        panel.PripojeniComboClick(c.Index);
        EXPECT_EQ(host.Nastaveni.Current, c.Taken ? c.Index : 0);
        EXPECT_EQ(host.Applied, c.Taken ? 1 : 0);
        EXPECT_EQ(host.ComboIndex, c.Taken ? std::vector<int>{} : std::vector<int>{0})
            << "the combo goes back";
        if (c.WarningId != 0) {
            ASSERT_EQ(host.Warnings.size(), 1u);
            EXPECT_EQ(host.Warnings[0], LoadLangString(c.WarningId));
        } else {
            EXPECT_TRUE(host.Warnings.empty());
        }
        platform::IniFile ini;
        ini.Load(TNastaveni::IniFileName());
        const std::string written = ini.ReadString("Connection", "Current", "none");
        EXPECT_EQ(written, c.Taken ? std::to_string(c.Index) : std::string("none"));
    }
}

TEST_F(LinkCommandsTable, TheModemControlsShowForAModemLinkOnly)
{
    struct Case {
        bool Modem;
        bool Tcpip;
        bool Shown;
    };
    for (const Case &c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "modem " << c.Modem << " tcp/ip " << c.Tcpip);
        CountingClosures closures;
        RecordingProgress progress;
        FakeLinkHost host;
        host.Nastaveni.Modem = c.Modem;
        host.Nastaveni.TCPIP = c.Tcpip;
        LinkPanel panel(closures, progress, host);
        panel.ShowModemControls();
        EXPECT_EQ(host.Panel, std::vector<bool>{c.Shown});
    }
}

class FakeServiceHost : public IServiceHost {
public:
    TNastaveni &Settings() override { return Nastaveni; }
    std::optional<platform::Path> AskDumpFile() override
    {
        ++Asked;
        return Path;
    }
    std::optional<platform::Path> AskRawFile() override
    {
        ++Asked;
        return Path;
    }
    void Warn(const std::string &text) override { Warnings.push_back(text); }
    void Inform(const std::string &text) override { Informations.push_back(text); }

    TNastaveni Nastaveni;
    std::optional<platform::Path> Path;
    int Asked = 0;
    std::vector<std::string> Warnings;
    std::vector<std::string> Informations;
};

TEST_F(LinkCommandsTable, TheMemoryDumpPaintsItsProgressAndGivesTheLinkBack)
{
    const std::string dir = transfer_test::MakeDataDir("service-dump-table");
    transfer_test::RegSim sim(dir, {"--dump-size", "3000"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    struct Case {
        const char *Name;
        bool Cancelled;
        bool Register; // the register answers
        bool Done;
    };
    for (const Case &c : {Case{"dump", false, true, true}, Case{"no register", false, false, false},
                          Case{"cancelled", true, true, false}}) {
        SCOPED_TRACE(c.Name);
        CountingClosures closures;
        RecordingProgress progress;
        TestFiles files;
        FakeServiceHost host;
        host.Nastaveni.TCPIP = true;
        host.Nastaveni.TCPIPAddr = "127.0.0.1";
        host.Nastaveni.TCPIPPort = c.Register ? sim.Port() : 1;
        host.Nastaveni.TCPIPOnlineProdleva = 0;
        host.Nastaveni.TimeOut[PortKindRegister] = 500;
        const std::string out = dir + "/" + c.Name + ".hex";
        if (!c.Cancelled)
            host.Path = platform::Path(out);
        ServiceCommands commands(closures, progress, files, host);
        commands.NacistRAMButtonClick();
        EXPECT_EQ(host.Asked, 1);
        EXPECT_FALSE(closures.Busy);
        EXPECT_EQ(closures.Suspended, closures.Resumed);
        EXPECT_EQ(QFile::exists(QString::fromStdString(out)), c.Done);
        if (c.Cancelled) {
            EXPECT_EQ(closures.BusyTaken, 0);
            EXPECT_TRUE(progress.Steps.empty());
            EXPECT_TRUE(host.Warnings.empty());
            continue;
        }
        EXPECT_EQ(closures.BusyTaken, 1);
        ASSERT_EQ(progress.Steps.size(), 2u);
        EXPECT_EQ(progress.Steps[1], "end");
        EXPECT_EQ(host.Informations.size(), c.Done ? 1u : 0u);
        EXPECT_EQ(host.Warnings.size(), c.Done ? 0u : 1u);
        if (c.Done) {
            ASSERT_FALSE(progress.Positions.empty());
            EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
            EXPECT_EQ(testing_env::ReadFile(out).size(), 3000u);
        }
    }
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
