/*
 * Drives the main window's modem panel against a scripted modem on a pseudo-terminal. SetUp saves
 * one modem connection on port kCom, builds the window with shortened modem waits, and scripts two
 * register queries. Each test then adds its dial and plain AT replies, starts the modem and clicks
 * the panel's buttons. The tests check the session state, the status label, which buttons are
 * enabled or visible, and any message boxes. TearDown stops the modem before the window goes and
 * deletes the saved settings file.
 */
#include "link/ScriptedModem.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "model/text/LangStrings.h"
#include "platform/PtyPair.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Used both as the pseudo-terminal's number and as the connection's port, so the window dials the
// scripted modem.
constexpr int kCom = 62;

// The modem panel of the window against a scripted modem on a pseudo-terminal.
class ModemPanel : public ::testing::Test {
protected:
    LanguageScope m_language{27000};
    void SetUp() override
    {
        TNastaveni settings;
        TPripojeni remote = SampleConnection("Remote", kCom, 9600, 300);
        remote.Modem = true;
        remote.ModemNumber = "0123456789";
        remote.ModemTone = true;
        settings.Connections = {remote};
        // Saved before the window is made, so the window finds this modem connection; a failed
        // save aborts the test here.
        ASSERT_TRUE(settings.Save().Ok);
        form = std::make_unique<TMainForm>();
        // Each modem wait sleeps an eighth of its length, e.g. 800 ms becomes 100 ms, which keeps
        // the dial short.
        form->Link().SetModemTimingForTesting(
            [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms / 8)); }, 30);
        modem.On("ATS2?", "\r\n043\r\n\r\nOK\r\n");
        modem.On("ATS86?", "\r\n004\r\n\r\nOK\r\n");
    }
    void TearDown() override
    {
        modem.Stop();
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    QToolButton *Button(const char *name) { return form->findChild<QToolButton *>(QString::fromLatin1(name)); }
    QString Label() { return form->findChild<QLabel *>(QStringLiteral("ModemLabel"))->text(); }
    ModemSession &Session() { return form->Link().Modem().Session(); }

    testing_env::PtyPair pty{kCom};
    port_test::ScriptedModem modem{pty, 40};
    std::unique_ptr<TMainForm> form;
};

TEST_F(ModemPanel, DialThenHangUp)
{
    // The 40 ms reply delay lets the dial finish quickly. The checks below read the result
    // straight after the click, so the click returns only once the dial has ended.
    modem.On("ATX3D", "\r\nCONNECT 9600\r\n", port_test::ScriptedModem::EchoCommand, 40);
    modem.On("AT", "\r\nOK\r\n");
    modem.Start();
    ScriptedMessages messages;
    EXPECT_TRUE(Button("VolatButton")->isEnabled());
    EXPECT_FALSE(Button("ZavesitButton")->isEnabled());
    Button("VolatButton")->click();
    EXPECT_EQ(Session().State, ModemConnected);
    EXPECT_EQ(Label(), QStringLiteral("Connect."));
    EXPECT_FALSE(Button("VolatButton")->isEnabled());
    EXPECT_TRUE(Button("ZavesitButton")->isEnabled());
    EXPECT_FALSE(Button("ModemStornoButton")->isVisibleTo(form.get()));
    ASSERT_EQ(messages.asked.size(), 1u); // the connect box with the speed
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("VIT-Manager v. 3.04.05"));
    EXPECT_TRUE(form->AutoClosureAllowed());

    Button("ZavesitButton")->click();
    EXPECT_EQ(Session().State, ModemTerminated);
    EXPECT_EQ(Label(), QStringLiteral("Modem terminated."));
    EXPECT_TRUE(Button("VolatButton")->isEnabled());
    EXPECT_EQ(Session().Port, nullptr);
}

TEST_F(ModemPanel, StornoDuringTheDialEndsDisconnected)
{
    // The 3000 ms delay keeps the dial pending long enough for the 300 ms timer to find the storno
    // button shown and click it.
    modem.On("ATX3D", "\r\nCONNECT 9600\r\n", port_test::ScriptedModem::EchoCommand, 3000);
    modem.On("AT", "\r\nOK\r\n");
    modem.Start();
    ScriptedMessages messages;
    bool stornoSeen = false;
    // The timer fires from the event loop run inside the dial, while the click below has not yet
    // returned.
    QTimer::singleShot(300, form.get(), [&] {
        stornoSeen = Button("ModemStornoButton")->isVisibleTo(form.get());
        Button("ModemStornoButton")->click();
    });
    Button("VolatButton")->click();
    EXPECT_TRUE(stornoSeen);
    EXPECT_EQ(Session().State, ModemTerminated);
    EXPECT_EQ(Label(), QStringLiteral("Modem terminated."));
    EXPECT_FALSE(Button("ModemStornoButton")->isVisibleTo(form.get()));
    // An aborted dial shows no connect box, unlike the finished dial in DialThenHangUp.
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(Session().Port, nullptr);
}

} // namespace
