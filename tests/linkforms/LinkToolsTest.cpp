// The windows behind the tool buttons of the register and connection windows: the register
// search and the modem search against the simulated register on a pseudo-terminal (every other
// COM port mapped to a device that does not exist), the link test over TCP against nothing, a
// silent peer and a good register, and the questions of a link test over a modem.

#include "link/RegSim.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "linkforms/THledatModemDialog.h"
#include "linkforms/THledatPoklDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "linkforms/TTestDialog.h"
#include "linkforms/LanguageText.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>

using transfer_test::MakeDataDir;
using transfer_test::RegSim;

namespace {

// COM1..COM255 lead nowhere while it lives, except the ports given.
class NoSerialPorts {
public:
    // Sets VITM_COM1 to VITM_COM255, overwriting earlier values: a port in the map gets its path,
    // every other one a path under /nonexistent. For example {{3, link}} gives VITM_COM3 = link
    // and VITM_COM4 = /nonexistent/vitm-com4.
    explicit NoSerialPorts(const std::map<int, std::string> &ports)
    {
        for (int n = 1; n <= 255; ++n) {
            const std::string name = "VITM_COM" + std::to_string(n);
            const auto it = ports.find(n);
            const std::string path = it != ports.end() ? it->second : "/nonexistent/vitm-com" + std::to_string(n);
            setenv(name.c_str(), path.c_str(), 1);
        }
    }
    // Unsets all 255 variables, so tests run afterwards see no mapping at all.
    ~NoSerialPorts()
    {
        for (int n = 1; n <= 255; ++n)
            unsetenv(("VITM_COM" + std::to_string(n)).c_str());
    }
};

// A new serial connection named Bar with a 500 time-out; the register search later shows which
// baud rate it keeps.
LinkFields SerialFields()
{
    LinkFields f = LinkFields::ForNewConnection();
    f.Name = "Bar";
    f.BaudIndex = 2; // 9600
    f.TimeOutText = "500";
    return f;
}

// A TCP/IP connection to the local machine on the given port with a 300 time-out.
LinkFields TcpFields(int port)
{
    LinkFields f = LinkFields::ForNewConnection();
    f.Name = "Bar";
    f.Link = LinkFields::Tcpip;
    f.IPAddress = "127.0.0.1";
    f.IPPortText = std::to_string(port);
    f.IPTimeOutText = "300";
    return f;
}

class LinkTools : public testing::Test {
protected:
    // Czech (12000), so Text() and the literal Czech messages in these tests match.
    LanguageScope m_czech{12000};
};

// Runs a search window's timer steps until it stops by itself.
template <class Dialog> void StepUntilStopped(Dialog &d)
{
    // At most 1000 timer steps, so a search that never stops fails the EXPECT below instead of
    // hanging the run.
    for (int i = 0; i < 1000 && d.Running(); ++i)
        d.TestTimerTimer();
    EXPECT_FALSE(d.Running());
}

} // namespace

// The simulator plays an ECR 707T with firmware 65 behind a pseudo-terminal, and COM3 is the only
// port that leads to it.
TEST_F(LinkTools, RegisterSearchFindsTheRegisterOnceAndFillsThePort)
{
    const std::string dir = MakeDataDir("search-com3");
    RegSim sim(dir, {"--model", "ECR 707T/707TF", "--firmware", "65"}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    NoSerialPorts ports({{3, sim.LinkPath()}});

    TPripojeniDialog c;
    c.SetLinkFields(SerialFields());
    ScriptedMessages messages;
    // The single Yes answers the question asked with the first find (it ends in Text(173)), so the
    // search carries on to its end.
    messages.answers = {QMessageBox::Yes};
    int listed = -1;
    // The search window runs inside this lambda instead of a modal loop; its result goes back to
    // VyhledatButtonClick.
    c.SearchDialog().RunModal = [&](QDialog &dialog) {
        auto &d = static_cast<THledatPoklDialog &>(dialog);
        EXPECT_EQ(d.ProgressBar->value(), 0);
        EXPECT_FALSE(d.OKButton->isEnabled());
        d.StartButtonClick();
        // Start already moves the bar off zero before any timer step.
        EXPECT_EQ(d.ProgressBar->value(), 10);
        StepUntilStopped(d);
        // Counted before OK, while the list still holds every find of both passes.
        listed = d.PoklListBox->count();
        d.show();
        d.resize(d.sizeHint().expandedTo(QSize(520, 300)));
        EXPECT_TRUE(d.grab().save(ScreenshotPath("register-search.png")));
        EXPECT_TRUE(d.OKButton->isEnabled());
        d.OKButtonClick();
        return d.result();
    };
    c.VyhledatButtonClick();
    // Stop returns the simulator's exit status; 0 means it ended without error.
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();

    // Found in the first pass (9600 baud) and again in the second (38400): listed once.
    EXPECT_EQ(listed, 1);
    // The item says which device found the register.
    const QString item = QStringLiteral("Na COM3 nalezena pokladna ECR  707T (BIOS 2.65 FISKÁLNÍ VERZE) - ") +
                         QString::fromStdString(sim.LinkPath());
    // Two boxes: the question with the find, then the closing information with Text(175).
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0].text, item + QStringLiteral("\r\n\r\n") + Text(173));
    EXPECT_EQ(messages.asked[1].text, Text(175));
    EXPECT_EQ(messages.asked[1].icon, QMessageBox::Information);
    // The connection window takes the port, speed and parity of the chosen register: COM3, 9600
    // and parity index 1.
    EXPECT_EQ(c.COMEdit->text(), QStringLiteral("COM3"));
    EXPECT_EQ(c.RychlostCombo->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(c.ParitaCombo->currentIndex(), 1);
}

TEST_F(LinkTools, RegisterSearchStopNoAndOk)
{
    THledatPoklDialog d;
    TNastaveni base;
    base.Baud[PortKindRegister] = 9600;
    d.Prepare(base, 1);
    EXPECT_EQ(d.NetIDUpDown->value(), 1);
    // Every number, as on a machine with a device behind each.
    d.Targets = [] {
        std::vector<RegisterSearch::Target> every;
        for (int port = 1; port <= RegisterSearch::kLastPort; ++port)
            every.push_back({port, {}});
        return every;
    };
    int probes = 0;
    // Only ports 1 and 2 open, each answering with the bytes 0x12 and 0x41 followed by their XOR
    // and the negation of their sum; every other port fails to open.
    d.Probe = [&probes](const TNastaveni &s, const std::string &) {
        ++probes;
        RegisterSearch::Probe probe;
        probe.Opened = s.Port[PortKindRegister] <= 2;
        if (s.Port[PortKindRegister] <= 2)
            probe.Answer = std::string("\x12\x41", 2) + static_cast<char>(0x12 ^ 0x41) +
                           static_cast<char>(-(0x12 + 0x41));
        return probe;
    };
    ScriptedMessages messages;
    // OK with nothing selected.
    d.OKButtonClick();
    // OK on an empty list warns with Text(178) and leaves the window open.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, Text(178));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);

    // Stop after the first port: the stopped message, OK back since the list is not empty.
    messages.answers = {QMessageBox::Yes};
    d.StartButtonClick();
    EXPECT_FALSE(d.StartButton->isEnabled());
    EXPECT_TRUE(d.StopButton->isEnabled());
    d.TestTimerTimer();
    d.StopButtonClick();
    EXPECT_FALSE(d.Running());
    EXPECT_TRUE(d.StartButton->isEnabled());
    ASSERT_EQ(messages.asked.size(), 3u);
    EXPECT_EQ(messages.asked[2].text, Text(177));
    EXPECT_TRUE(d.OKButton->isEnabled());

    // No to "go on": stops without the stopped message.
    messages.answers = {QMessageBox::No};
    // A new start empties the list; the first step finds port 1 again, and No ends the search, so
    // asked grows only from 3 to 4.
    d.StartButtonClick();
    EXPECT_EQ(d.PoklListBox->count(), 0);
    d.TestTimerTimer();
    EXPECT_FALSE(d.Running());
    EXPECT_EQ(messages.asked.size(), 4u);
    EXPECT_TRUE(d.OKButton->isEnabled());

    // Two registers: found, both listed, the choice asked for at the end.
    messages.answers = {QMessageBox::Yes, QMessageBox::Yes};
    // Both finds are answered Yes; the search ends by reporting the result, then asks which
    // register to take.
    d.StartButtonClick();
    StepUntilStopped(d);
    EXPECT_EQ(d.PoklListBox->count(), 2);
    EXPECT_EQ(messages.asked.back().text, Text(175) + QStringLiteral("\r\n\r\n") + Text(176));
    // The bar ends full once the search is over, though the second pass tried only two ports.
    EXPECT_EQ(d.ProgressBar->value(), d.ProgressBar->maximum());
    d.PoklListBox->setCurrentRow(0);
    d.OKButtonClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Row 0 holds the register found on port 1, so the chosen settings name port 1.
    ASSERT_NE(d.SelectedSettings(), nullptr);
    EXPECT_EQ(d.SelectedSettings()->Port[PortKindRegister], 1);

    // Nothing anywhere.
    d.Probe = [](const TNastaveni &, const std::string &) { return RegisterSearch::Probe{}; };
    d.StartButtonClick();
    StepUntilStopped(d);
    EXPECT_EQ(messages.asked.back().text, Text(174));
    EXPECT_FALSE(d.OKButton->isEnabled());
}

TEST_F(LinkTools, ModemSearchFindsTheSimulatedModem)
{
    const std::string dir = MakeDataDir("search-modem");
    // --modem makes the simulator answer as a Hayes modem; COM5 is mapped to it.
    RegSim sim(dir, {"--modem"}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    NoSerialPorts ports({{5, sim.LinkPath()}});

    TPripojeniDialog c;
    LinkFields f = SerialFields();
    f.Link = LinkFields::Modem;
    f.ModemNumber = "123";
    f.PortText = "COM1";
    c.SetLinkFields(f);
    ScriptedMessages messages;
    c.ModemSearchDialog().AnswerGapMs = 20;
    c.ModemSearchDialog().RunModal = [&](QDialog &dialog) {
        auto &d = static_cast<THledatModemDialog &>(dialog);
        // OK before any search reports Text(498) and keeps the window open.
        d.OKButtonClick();
        EXPECT_EQ(messages.asked.back().text, Text(498));
        d.StartButtonClick();
        StepUntilStopped(d);
        EXPECT_EQ(d.ModemListBox->count(), 1);
        EXPECT_TRUE(d.ModemListBox->item(0)->text().endsWith(QStringLiteral(" [COM5]")));
        // The item is the modem's identification followed by the port in brackets.
        EXPECT_EQ(d.ModemListBox->item(0)->text(), QStringLiteral("REGSIM HAYES MODEM V1.0 [COM5]"));
        EXPECT_EQ(d.SelectedComPort(), 5);
        d.show();
        d.resize(d.sizeHint().expandedTo(QSize(480, 280)));
        EXPECT_TRUE(d.grab().save(ScreenshotPath("modem-search.png")));
        d.OKButtonClick();
        return d.result();
    };
    c.HledatModemButtonClick();
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
    // After the search window closes with OK, the connection window shows Text(495) and takes
    // COM5, 38400, parity index 2 and 8 data bits.
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].text, Text(495));
    EXPECT_EQ(c.COMEdit->text(), QStringLiteral("COM5"));
    EXPECT_EQ(c.RychlostCombo->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(c.ParitaCombo->currentIndex(), 2);
    EXPECT_EQ(c.DatBituCombo->currentText(), QStringLiteral("8"));
}

TEST_F(LinkTools, ModemSetUpOfBothSidesOnTheSimulatedModem)
{
    const std::string dir = MakeDataDir("setup-modem");
    const std::string capture = dir + "/capture.jsonl";
    // --capture makes the simulator log every exchange as one JSON object per line in
    // capture.jsonl.
    RegSim sim(dir, {"--modem", "--capture", capture}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    NoSerialPorts ports({{6, sim.LinkPath()}});
    TPripojeniDialog c;
    LinkFields f = SerialFields();
    f.Link = LinkFields::Modem;
    f.ModemNumber = "123";
    f.PortText = "COM6";
    c.SetLinkFields(f);
    c.ModemAnswerGapMs = 20;
    ScriptedMessages messages;
    // Three answers queued for the boxes in the order they come up.
    messages.answers = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes};
    c.NastavModemButtonClick();
    c.NastavModemPCButtonClick();
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();

    // What the modem was told, in order.
    std::vector<std::string> commands;
    QFile file(QString::fromStdString(capture));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keeps only what the modem received ("rx") as AT commands, in arrival order.
    while (!file.atEnd()) {
        const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
        if (record.value(QStringLiteral("dir")).toString() == QStringLiteral("rx") &&
            record.value(QStringLiteral("kind")).toString() == QStringLiteral("at"))
            commands.push_back(record.value(QStringLiteral("text")).toString().toStdString());
    }
    // Both buttons send the same sequence except register S0: the first sets it to 2, the second
    // to 0.
    EXPECT_EQ(commands, (std::vector<std::string>{"ATI3", "AT&F&W", "AT&B1", "AT&D0", "ATS00=2", "AT&W", "ATI3",
                                                  "AT&F&W", "AT&B1", "AT&D0", "ATS00=0", "AT&W"}));
    // Four boxes: for each button a question ending in Text(487) or Text(645), then a warning that
    // opens with Text(488) and Text(491) and lists the exchange from AT&F&W on.
    ASSERT_EQ(messages.asked.size(), 4u);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("REGSIM HAYES MODEM")));
    EXPECT_TRUE(messages.asked[0].text.endsWith(Text(487)));
    EXPECT_TRUE(messages.asked[2].text.endsWith(Text(645)));
    for (size_t i : {size_t{1}, size_t{3}}) {
        EXPECT_TRUE(messages.asked[i].text.startsWith(Text(488) + QStringLiteral("\r\n\r\n") + Text(491) +
                                                      QStringLiteral("\r\n-> AT&F&W\r<- ")));
        EXPECT_EQ(messages.asked[i].icon, QMessageBox::Warning);
    }
    EXPECT_TRUE(messages.asked[1].text.contains(QStringLiteral("-> ATS00=2\r")));
    EXPECT_TRUE(messages.asked[3].text.contains(QStringLiteral("-> ATS00=0\r")));
}

TEST_F(LinkTools, LinkTestOverTcp)
{
    // Nothing listens: the port cannot be opened, the test does not start.
    {
        TPripojeniDialog c;
        // Port 1 on the local machine, where nothing listens.
        c.SetLinkFields(TcpFields(1));
        ScriptedMessages messages;
        bool started = true;
        c.TestDialog().RunModal = [&](QDialog &dialog) {
            auto &t = static_cast<TTestDialog &>(dialog);
            t.StartButtonClick();
            started = t.Running();
            return 0;
        };
        c.TestButtonClick();
        EXPECT_FALSE(started);
        ASSERT_EQ(messages.asked.size(), 1u);
        // The open error still names COM1, with the TCP/IP details in brackets.
        EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("Nemohu otevřít port COM1. (Open TCPIP:")))
            << messages.asked[0].text.toStdString();
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    }

    // A serial link shows its port, not the network.
    {
        TPripojeniDialog c;
        c.SetLinkFields(SerialFields());
        bool shown = false;
        c.TestDialog().RunModal = [&](QDialog &dialog) {
            auto &t = static_cast<TTestDialog &>(dialog);
            shown = true;
            // For a serial link only the port picture is visible, not the network one.
            EXPECT_TRUE(t.COMImage->isVisibleTo(&t));
            EXPECT_FALSE(t.NetImage->isVisibleTo(&t));
            return 0;
        };
        c.TestButtonClick();
        EXPECT_TRUE(shown);
    }

    // One register; asked as the other brand it stays silent.
    struct Case {
        const char *name;
        int brand;
        int successes;
        QString register_;
        QString error;
    };
    // The simulator plays one register; asked as brand 1 it gives no answer (0 of 3, error
    // Text(267) and Text(266)), asked as brand 0 it answers all 3.
    const std::vector<Case> cases{
        {"silent", 1, 0, {}, Text(267) + QStringLiteral("\n") + Text(266)},
        {"good", 0, 3, QStringLiteral("ECR 707T   BIOS 2.65  FISKÁLNÍ VERZE"), {}},
    };
    const std::string dir = MakeDataDir("linktest");
    // No third argument here; the test reaches the simulator over TCP at sim.Port().
    RegSim sim(dir, {"--model", "ECR 707T/707TF", "--firmware", "65"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    for (const Case &k : cases) {
        TPripojeniDialog c;
        c.SetLinkFields(TcpFields(sim.Port()));
        TTestDialog &test = c.TestDialog();
        std::vector<int> pauses;
        // The delay hook records each pause instead of waiting, so the test runs at full speed and
        // the pauses can be compared afterwards.
        test.Delay = [&](int ms) {
            pauses.push_back(ms);
            // The probe on its way, as the user sees it.
            if (k.successes && pauses.size() == 2) {
                EXPECT_TRUE(test.grab().save(ScreenshotPath("link-test-running.png")));
            }
        };
        ScriptedMessages messages;
        test.RunModal = [&](QDialog &dialog) {
            auto &t = static_cast<TTestDialog &>(dialog);
            EXPECT_EQ(t.CelkemLabel->text(), QStringLiteral("0"));
            // A link over TCP/IP shows the network, not the serial port.
            EXPECT_TRUE(t.NetImage->isVisibleTo(&t));
            EXPECT_FALSE(t.COMImage->isVisibleTo(&t));
            EXPECT_FALSE(t.Modem1Image->isVisibleTo(&t));
            t.ZEFAMeridanCombo->setCurrentIndex(k.brand);
            // A keyboard user on Start: the focus moves to Stop, and back to Start after Stop.
            t.show();
            // Focus is checked below; making the window active lets hasFocus report the focus
            // move.
            QApplication::setActiveWindow(&t);
            t.StartButton->setFocus();
            t.StartButtonClick();
            EXPECT_TRUE(t.Running());
            EXPECT_FALSE(t.StartButton->isEnabled());
            EXPECT_TRUE(t.StopButton->hasFocus()) << k.name;
            // Three timer steps run three probes, so Celkem reads 3 and Usp plus Neusp add up to
            // 3.
            for (int i = 0; i < 3; ++i)
                t.TestTimerTimer();
            EXPECT_EQ(t.CelkemLabel->text(), QStringLiteral("3")) << k.name;
            EXPECT_EQ(t.UspLabel->text(), QString::number(k.successes)) << k.name;
            EXPECT_EQ(t.NeuspLabel->text(), QString::number(3 - k.successes)) << k.name;
            EXPECT_EQ(t.PokladnaLabel->text(), k.register_) << k.name;
            EXPECT_EQ(t.ChybaLabel->text(), k.error) << k.name;
            // Only a failed run leaves Text(452) in the progress label; a good run clears it.
            EXPECT_EQ(t.PrubehLabel->text(), k.successes ? QString() : Text(452)) << k.name;
            t.show();
            t.resize(t.sizeHint().expandedTo(QSize(420, 0)));
            const std::string shot = std::string("link-test-") + k.name + ".png";
            EXPECT_TRUE(t.grab().save(ScreenshotPath(shot.c_str())));
            t.StopButtonClick();
            EXPECT_TRUE(t.StartButton->hasFocus()) << k.name;
            t.reject(); // closing stops the test
            EXPECT_FALSE(t.Running());
            return 0;
        };
        c.TestButtonClick();
        EXPECT_TRUE(messages.asked.empty()) << k.name;
        // Frames a, b, c out and c, b, a back after 250 ms each; an error holds its picture 750 ms.
        const std::vector<int> good{250, 250, 250, 250, 250, 250};
        const std::vector<int> silent{250, 250, 250, 750};
        std::vector<int> expected;
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), (k.successes ? good : silent).begin(), (k.successes ? good : silent).end());
        EXPECT_EQ(pauses, expected) << k.name;
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
}

TEST_F(LinkTools, LinkTestOverAModemAsksFirst)
{
    LinkFields f = SerialFields();
    f.Link = LinkFields::Modem;
    f.ModemNumber = "123";
    // LinkSettings turns the fields into settings; other differs from them only in the modem
    // number.
    const TNastaveni settings = LinkDialogRules::LinkSettings(f);
    TNastaveni other = settings;
    other.ModemNumber = "456";

    using B = QMessageBox::StandardButton;
    struct Case {
        const char *name;
        bool connected;         // a modem link is up before the test
        const TNastaveni *linkSettings;
        bool dialConnects;
        std::deque<B> answers;
        std::vector<int> asked; // UI ids of the boxes, in order (0: the modem state text)
        bool tested;
        bool dialled;
        bool hungUp;
    };
    // Per case: the state before the test, the queued answers, the box ids expected in order, and
    // whether the test ran, a dial happened and the line was hung up.
    const std::vector<Case> cases{
        {"cancel before dialling", false, nullptr, true, {B::Cancel}, {502}, false, false, false},
        {"dial fails", false, nullptr, false, {B::Ok}, {502, 0}, false, true, false},
        {"dial, test, hang up", false, nullptr, true, {B::Ok, B::Ok, B::Yes}, {502, 0, 503}, true, true, true},
        {"dial, test, stay up", false, nullptr, true, {B::Ok, B::Ok, B::No}, {502, 0, 503}, true, true, false},
        {"same link", true, &settings, true, {}, {}, true, false, false},
        {"other link refused", true, &other, true, {B::No}, {499, 501}, false, false, false},
        {"other link used", true, &other, true, {B::Yes}, {499}, true, false, false},
    };
    for (const Case &k : cases) {
        // The main window's modem connection as the link test sees it.
        ModemSession session;
        if (k.connected) {
            session.State = ModemConnected;
            // A connected session carries the settings of its link; the test compares them with
            // its own to choose between using the line at once and asking first.
            session.Settings = std::make_unique<TNastaveni>(*k.linkSettings);
        }
        TPripojeniDialog c;
        c.SetLinkFields(f);
        c.Modem = &session;
        bool dialled = false;
        bool hungUp = false;
        bool tested = false;
        // The dial hook checks that the settings carry number 123 and the Modem flag, then leaves
        // the session Connected or LineBusy as the case says.
        c.DialModem = [&](const TNastaveni &s) {
            dialled = true;
            EXPECT_EQ(s.ModemNumber, "123");
            EXPECT_TRUE(s.Modem);
            session.State = k.dialConnects ? ModemConnected : ModemLineBusy;
        };
        // Hanging up leaves the session Terminated.
        c.HangUpModem = [&] {
            hungUp = true;
            session.State = ModemTerminated;
        };
        c.TestDialog().RunModal = [&](QDialog &dialog) {
            auto &t = static_cast<TTestDialog &>(dialog);
            tested = true;
            EXPECT_TRUE(t.Modem1Image->isVisibleTo(&t)) << k.name;
            EXPECT_TRUE(t.Modem2Image->isVisibleTo(&t)) << k.name;
            EXPECT_FALSE(t.COMImage->isVisibleTo(&t)) << k.name;
            return 0;
        };
        ScriptedMessages messages;
        messages.answers = k.answers;
        c.TestButtonClick();
        EXPECT_EQ(tested, k.tested) << k.name;
        EXPECT_EQ(dialled, k.dialled) << k.name;
        EXPECT_EQ(hungUp, k.hungUp) << k.name;
        ASSERT_EQ(messages.asked.size(), k.asked.size()) << k.name;
        for (size_t i = 0; i < k.asked.size(); ++i) {
            const int id = k.asked[i];
            // Id 0 is the modem state box; a hang-up has already made the session Terminated, so
            // the expected text is rebuilt from the state the dial left: Connected when the dial
            // connects, else LineBusy.
            if (id == 0) {
                EXPECT_EQ(messages.asked[i].text,
                          platform::ToQ(
                              TModemLink::StateView(session.State == ModemTerminated && k.hungUp
                                                        ? ModemConnected
                                                        : (k.dialConnects ? ModemConnected : ModemLineBusy))
                                  .Text))
                    << k.name;
                EXPECT_EQ(messages.asked[i].icon, QMessageBox::Information) << k.name;
            } else if (id == 499) {
                // The box about another open link joins Text(499) and Text(500) with a blank line.
                EXPECT_EQ(messages.asked[i].text, Text(499) + QStringLiteral("\r\n\r\n") + Text(500)) << k.name;
            } else {
                EXPECT_EQ(messages.asked[i].text, Text(id)) << k.name;
            }
        }
    }
}
