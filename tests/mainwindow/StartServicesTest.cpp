/*
 * Tests three start-up services, each against its own prepared state. The first is the pair of
 * scopes that suspend auto-closure and mark communication busy. The second is the install step
 * that settles the users file of a program folder on disk. The third is the switch that copies the
 * current connection into the active link settings. CountingServices turns each bracket call into
 * a letter, so the order of calls can be compared as one string. The users-file tests build
 * folders, run Apply and check which files remain; the connection test builds three connections
 * and checks the copied fields for each index.
 */
#include "link/TNastaveni.h"
#include "mainwindow/ConnectionSwitch.h"
#include "mainwindow/UsersFileInstall.h"
#include "records/closures/IClosureBracket.h"
#include "support/SettingsSamples.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Logs S for suspend, R for resume, B for busy set and b for busy cleared. Communication counts as
// free exactly while busy is false.
class CountingServices : public IClosureBracket {
public:
    void SuspendAutoClosure() override { log += "S"; }
    void ResumeAutoClosure() override { log += "R"; }
    bool CheckCommunicationFree() override { return !busy; }
    bool IsCommBusy() const override { return busy; }
    void SetCommBusy(bool value) override
    {
        busy = value;
        log += value ? "B" : "b";
    }
    std::string log;
    bool busy = false;
};

// The exception leaves both scopes mid-block, and each must still end.
TEST(ClosureBracket, ScopesEndOnEveryWayOut)
{
    CountingServices services;
    try {
        AutoClosureBracket bracket(services);
        CommBusyScope busy(services);
        // Inside the busy scope the free check must see the link taken.
        EXPECT_FALSE(services.CheckCommunicationFree());
        throw std::runtime_error("register gone");
    } catch (const std::runtime_error &) {
    }
    // SBbR: the busy scope was made last, so it ends first and clears busy before the auto-closure
    // bracket resumes.
    EXPECT_EQ(services.log, "SBbR");
    EXPECT_TRUE(services.CheckCommunicationFree());
}

TEST(UsersFileInstall, InstalledFileReplacesOnlyAMissingUsersFile)
{
    const std::string folder = testing_env::ProgramDir() + "install/";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string users = folder + "users.bin";
    const std::string installed = folder + "insusers.bin";

    // With neither users.bin nor insusers.bin in the folder, Apply changes nothing.
    EXPECT_EQ(UsersFileInstall::Apply(folder), UsersFileInstall::Outcome::None);

    testing_env::WriteFile(installed, "new users");
    // An insusers.bin with no users.bin beside it is renamed to users.bin, so its content becomes
    // the users and the installed file is gone.
    EXPECT_EQ(UsersFileInstall::Apply(folder), UsersFileInstall::Outcome::Renamed);
    EXPECT_EQ(testing_env::ReadFile(users), "new users");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(installed)));

    testing_env::WriteFile(installed, "shipped users");
    // Once users.bin exists, a new insusers.bin is only deleted.
    EXPECT_EQ(UsersFileInstall::Apply(folder), UsersFileInstall::Outcome::Deleted);
    EXPECT_EQ(testing_env::ReadFile(users), "new users"); // the shop's own users stay
    EXPECT_FALSE(QFile::exists(QString::fromStdString(installed)));
    QDir(QString::fromStdString(folder)).removeRecursively();
}

// An installed program keeps the users file of a new installation in its data folder, which
// it may not change: a program folder without users file gets a copy, whatever else is there.
TEST(UsersFileInstall, ShippedTemplateIsCopiedOnlyIntoAFolderWithoutUsers)
{
    struct Case {
        const char *name;
        const char *users;     // users.bin before, nullptr: none
        const char *installed; // insusers.bin beside the program before, nullptr: none
        bool shipped;          // the template exists in the data folder
        UsersFileInstall::Outcome outcome;
        // The expected content of users.bin after Apply, or nullptr when no users.bin may exist.
        const char *usersAfter;
    };
    // The file beside the program beats the shipped template. The template is copied only when
    // neither users.bin nor insusers.bin is in the folder, and a missing template with no users
    // leaves the folder without users.
    const Case cases[] = {
        {"first start takes the template", nullptr, nullptr, true, UsersFileInstall::Outcome::Copied, "template"},
        {"shop's users stay", "shop", nullptr, true, UsersFileInstall::Outcome::None, "shop"},
        {"no template, no users", nullptr, nullptr, false, UsersFileInstall::Outcome::None, nullptr},
        {"file beside the program wins", nullptr, "beside", true, UsersFileInstall::Outcome::Renamed, "beside"},
        {"file beside the program goes", "shop", "beside", true, UsersFileInstall::Outcome::Deleted, "shop"},
    };
    const std::string root = testing_env::ProgramDir() + "shipped/";
    const std::string shipped = root + "share/vit-manager/insusers.bin";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty tree, so files from the case before cannot change its
        // outcome.
        QDir(QString::fromStdString(root)).removeRecursively();
        const std::string folder = root + "program/";
        QDir().mkpath(QString::fromStdString(folder));
        QDir().mkpath(QString::fromStdString(root + "share/vit-manager"));
        if (c.users)
            testing_env::WriteFile(folder + "users.bin", c.users);
        if (c.installed)
            testing_env::WriteFile(folder + "insusers.bin", c.installed);
        if (c.shipped)
            testing_env::WriteFile(shipped, "template");

        EXPECT_EQ(UsersFileInstall::Apply(folder, shipped), c.outcome);
        const QString users = QString::fromStdString(folder + "users.bin");
        EXPECT_EQ(QFile::exists(users), c.usersAfter != nullptr);
        if (c.usersAfter) {
            EXPECT_EQ(testing_env::ReadFile(folder + "users.bin"), c.usersAfter);
        }
        // In every outcome no insusers.bin remains in the program folder.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "insusers.bin")));
        EXPECT_EQ(QFile::exists(QString::fromStdString(shipped)), c.shipped); // never taken away
    }
    QDir(QString::fromStdString(root)).removeRecursively();
}

// Builds a connection with the given modem and TCP/IP flags and fixed modem and TCP/IP fields. The
// checks below read 4 back as the port, 19200 as the baud and 3000 as the timeout, so each copied
// field can be traced to its source.
TPripojeni Connection(const char *name, bool modem, bool tcp, int port)
{
    TPripojeni c = SampleConnection(name, port, 19200, 3000);
    c.Modem = modem;
    c.TCPIP = tcp;
    c.ModemNumber = "123";
    c.ModemTone = true;
    c.TCPIPAddr = "127.0.0.1";
    c.TCPIPPort = 14000;
    c.TCPIPOnlineProdleva = 5;
    return c;
}

TEST(ConnectionSwitch, CopiesTheCurrentConnectionIntoTheActiveLink)
{
    struct Case {
        const char *name;
        int current;
        bool bcr;
        int selected;
        bool modem, tcp, conflict;
    };
    // An index of -1 and an index of 3 past the three connections both give SelectedIndex -1 and
    // no conflict, even with the reader on.
    for (const Case &c : {
             Case{"serial", 0, false, 0, false, false, false},
             Case{"serial on the reader's port", 0, true, 0, false, false, true},
             Case{"modem on the reader's port", 1, true, 1, true, false, true},
             Case{"TCP/IP never conflicts", 2, true, 2, false, true, false},
             Case{"minus one selects nothing", -1, true, -1, false, false, false},
             Case{"past the end selects nothing", 3, true, -1, false, false, false},
         }) {
        TNastaveni s;
        // b sets only Modem and c sets both flags, yet selecting c gives TCPIP true and Modem
        // false, so TCP/IP wins over the modem flag.
        s.Connections = {Connection("a", false, false, 4), Connection("b", true, false, 4),
                         Connection("c", true, true, 4)};
        s.Current = c.current;
        s.BCR = c.bcr;
        // Every connection uses port 4 as well, so a serial or modem choice with BCR on reports a
        // conflict on the reader's port.
        s.Port[PortKindBarcode] = 4;
        const ConnectionSwitch::Result r = ConnectionSwitch::Apply(s);
        EXPECT_EQ(r.SelectedIndex, c.selected) << c.name;
        EXPECT_EQ(r.BarcodePortConflict, c.conflict) << c.name;
        EXPECT_EQ(s.Modem, c.modem) << c.name;
        EXPECT_EQ(s.TCPIP, c.tcp) << c.name;
        // Index 0 fills the register's port, baud and timeout. Index 1 fills the modem baud,
        // number and tone but leaves the register baud at 0. Index 2 copies the TCP/IP address,
        // port and delay together with the register timeout. With no selection, nothing is copied.
        if (c.selected == 0) {
            EXPECT_EQ(s.Port[PortKindRegister], 4);
            EXPECT_EQ(s.Baud[PortKindRegister], 19200);
            EXPECT_EQ(s.TimeOut[PortKindRegister], 3000);
        }
        if (c.selected == 1) {
            EXPECT_EQ(s.Baud[PortKindModem], 19200);
            EXPECT_EQ(s.ModemNumber, "123");
            EXPECT_TRUE(s.ModemTone);
            EXPECT_EQ(s.Baud[PortKindRegister], 0);
        }
        if (c.selected == 2) {
            EXPECT_EQ(s.TCPIPAddr, "127.0.0.1");
            EXPECT_EQ(s.TCPIPPort, 14000);
            EXPECT_EQ(s.TCPIPOnlineProdleva, 5);
            EXPECT_EQ(s.TimeOut[PortKindRegister], 3000);
        }
        if (c.selected == -1) {
            EXPECT_EQ(s.Baud[PortKindRegister], 0);
            EXPECT_TRUE(s.TCPIPAddr.empty());
        }
    }
}

} // namespace
