// The register and connection windows under the offscreen platform: the panels of each link
// type, filling and reading back, the OK checks with their message and focus, the rights,
// the port arrows, the editors the settings window uses, and the modem set-up of both sides
// against a scripted modem on a pseudo-terminal.

#include "linkforms/TPokladnaDialog.h"
#include "linkforms/LanguageText.h"
#include "link/ScriptedModem.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/PtyPair.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Starts from the shared good fields and also sets one day and the fiscal flag, so the round trip
// covers a non-default day and Fiskal.
RegisterFields GoodRegister(int link)
{
    RegisterFields f = GoodRegisterFields(link, 4);
    f.Days[2] = true;
    f.Fiskal = true;
    return f;
}

// Each test runs under language base 12000.
class LinkWindows : public testing::Test {
protected:
    LanguageScope m_czech{12000};
};

} // namespace

TEST_F(LinkWindows, EachLinkTypeShowsItsPanelAndTools)
{
    TPokladnaDialog d;
    struct Row {
        int link;
        bool com, modem, tcp, modemTools, search;
    };
    // Link 0 shows the port panel and the search button. Link 1 adds the modem panel and the three
    // modem buttons. Link 2 shows only the TCP/IP panel.
    for (const Row &r : {Row{0, true, false, false, false, true}, Row{1, true, true, false, true, false},
                         Row{2, false, false, true, false, false}}) {
        d.SetFields(GoodRegister(r.link));
        EXPECT_EQ(!d.COMPanel->isHidden(), r.com) << r.link;
        EXPECT_EQ(!d.ModemPanel->isHidden(), r.modem) << r.link;
        EXPECT_EQ(!d.TCPIPPanel->isHidden(), r.tcp) << r.link;
        for (QPushButton *b : {d.NastavModemButton, d.NastavModemPCButton, d.HledatModemButton})
            EXPECT_EQ(!b->isHidden(), r.modemTools) << r.link;
        EXPECT_EQ(!d.VyhledatButton->isHidden(), r.search) << r.link;
        // The user's own choice in the combo switches the panels too.
        d.TypKomCombo->setCurrentIndex((r.link + 1) % 3);
        EXPECT_EQ(!d.TCPIPPanel->isHidden(), (r.link + 1) % 3 == 2);
    }
    for (int link : {0, 1, 2}) {
        d.SetFields(GoodRegister(link));
        d.show();
        // The window is resized to its size hint after show, so each picture has the height for
        // its link type.
        d.resize(d.sizeHint());
        const std::string name = "register-window-link" + std::to_string(link) + ".png";
        EXPECT_TRUE(d.grab().save(ScreenshotPath(name.c_str())));
    }
}

TEST_F(LinkWindows, FieldsComeBackAsEntered)
{
    TPokladnaDialog d;
    // The expected constants come from the good fields for any link. Fields of the panels that are
    // hidden for a type come back too, including the time text with its leading space.
    for (int link : {0, 1, 2}) {
        const RegisterFields in = GoodRegister(link);
        d.SetFields(in);
        const RegisterFields out = d.GetFields();
        EXPECT_EQ(out.Name, in.Name);
        EXPECT_EQ(out.NumberText, "5");
        EXPECT_EQ(out.Link, link);
        EXPECT_EQ(out.ModelIndex, 5);
        EXPECT_EQ(out.BaudIndex, in.BaudIndex);
        EXPECT_EQ(out.ParityIndex, 1);
        EXPECT_EQ(out.TimeText, " 7:30");
        EXPECT_EQ(out.IPAddress, "192.168.1.10");
        EXPECT_EQ(out.Days, in.Days);
        EXPECT_TRUE(out.Fiskal);
        EXPECT_EQ(out.ExportFolder, in.ExportFolder);
    }
    // The hidden code list follows the model.
    EXPECT_EQ(d.TypKodCombo->currentText(), QStringLiteral("ECR 707T/707TF"));
}

TEST_F(LinkWindows, OkShowsTheFirstFailedCheckAndStaysOpen)
{
    TPokladnaDialog d;
    // The window is shown and made active so the focus checks through focusWidget are meaningful.
    d.show();
    QApplication::setActiveWindow(&d);
    RegisterFields f = GoodRegister(2);
    f.IPAddress = "999.1.1.1";
    d.SetFields(f);
    ScriptedMessages messages;
    d.OKButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("IP adresa není správně vyplněna."));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    // The failed check puts the focus on the field at fault, and the window stays open with result
    // 0.
    EXPECT_EQ(QApplication::focusWidget(), d.IPAdresaEdit);
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.isVisible());

    // The IP address is still wrong, yet the time message is shown, so the time is checked before
    // the IP address.
    d.CasEdit->setText(QStringLiteral("x7:30"));
    d.OKButtonClick();
    EXPECT_EQ(messages.asked.back().text, QStringLiteral("Musíte správně vyplnit čas spuštění uzávěrky."));
    EXPECT_EQ(QApplication::focusWidget(), d.CasEdit);

    // Good fields again: no new message, and OK accepts.
    d.SetFields(GoodRegister(2));
    d.OKButtonClick();
    EXPECT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    TPripojeniDialog c;
    LinkFields link = GoodRegister(0);
    // The connection window refuses an empty name with language text 669.
    link.Name.clear();
    c.SetLinkFields(link);
    c.OKButtonClick();
    EXPECT_EQ(messages.asked.back().text, Text(669));
    link.Name = "Sklad";
    link.PortText = "COM0";
    c.SetLinkFields(link);
    // The test button checks the port first and shows the same message (208) as the settings
    // window's port check.
    c.TestButtonClick();
    EXPECT_EQ(messages.asked.back().text, Text(208));
}

TEST_F(LinkWindows, TheConnectionWindowSpeaksEachLanguage)
{
    LanguageScope language;
    TPripojeniDialog c;
    c.SetLinkFields(GoodRegister(2));
    for (int base : {27000, 51000, 39000, 12000}) {
        SCOPED_TRACE(base);
        // Each base is switched in turn, and the same window re-applies its texts.
        Language::Current().SetBase(base);
        c.ApplyLanguage();
        EXPECT_EQ(c.windowTitle(), Text(664));
        EXPECT_EQ(widgets::WithoutMnemonic(c.findChild<QLabel *>(QStringLiteral("NazevLabel"))->text()), Text(665));
        EXPECT_EQ(widgets::WithoutMnemonic(c.GroupBox1->title()), Text(661));
        EXPECT_EQ(widgets::WithoutMnemonic(c.findChild<QLabel *>(QStringLiteral("IPAdresaLabel"))->text()), Text(658));
        EXPECT_EQ(widgets::WithoutMnemonic(c.findChild<QLabel *>(QStringLiteral("IPPortLabel"))->text()), Text(659));
        EXPECT_EQ(widgets::WithoutMnemonic(c.findChild<QLabel *>(QStringLiteral("IPOnlineProdlevaLabel"))->text()), Text(1073));
        // The link types and the parities: once each, the choice kept.
        ASSERT_EQ(c.TypKomCombo->count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.TypKomCombo->itemText(i), Text(666 + i));
        EXPECT_EQ(c.TypKomCombo->currentIndex(), 2);
        ASSERT_EQ(c.ParitaCombo->count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.ParitaCombo->itemText(i), Text(344 + i));
        EXPECT_EQ(c.ParitaCombo->currentIndex(), GoodRegister(2).ParityIndex);
        EXPECT_EQ(c.GetLinkFields().ParityIndex, GoodRegister(2).ParityIndex);
    }
    // English is not Czech: the window no longer keeps its design-time texts.
    Language::Current().SetBase(27000);
    c.ApplyLanguage();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Connection"));
    EXPECT_EQ(c.ParitaCombo->itemText(1), QStringLiteral("odd"));
    EXPECT_EQ(c.TypKomCombo->itemText(2), QStringLiteral("TCP/IP - remote ECR"));
    // The register window shares the link part, and speaks the language in its own fields too.
    TPokladnaDialog d;
    EXPECT_EQ(d.ParitaCombo->itemText(1), QStringLiteral("odd"));
    EXPECT_EQ(d.GroupBox1->title(), Text(661));
    EXPECT_EQ(widgets::WithoutMnemonic(d.findChild<QLabel *>(QStringLiteral("NazevLabel"))->text()), QStringLiteral("Name:"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cash register"));
    // The fixture's base is restored.
    Language::Current().SetBase(12000);
}

TEST_F(LinkWindows, TheIpAddressShowsWhatWasTypedAndNoMask)
{
    TPripojeniDialog c;
    LinkFields f = GoodRegister(2);
    f.IPAddress = "127.0.0.1";
    c.SetLinkFields(f);
    // The display text equals the value without mask placeholders, and an empty address shows
    // empty.
    EXPECT_EQ(c.IPAdresaEdit->displayText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.GetLinkFields().IPAddress, "127.0.0.1");
    f.IPAddress.clear();
    c.SetLinkFields(f);
    EXPECT_EQ(c.IPAdresaEdit->displayText(), QString());
    // Typing: digits and dots only, four groups of three digits at most.
    c.show();
    c.IPAdresaEdit->setFocus();
    for (const QChar ch : QStringLiteral("10.x0.1a.2.5.9")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c.IPAdresaEdit, &key);
    }
    EXPECT_EQ(c.IPAdresaEdit->text(), QStringLiteral("10.0.1.259")) << "no letters, no fifth group";
    // setText bypasses typing. Four digits in one group are stored but are not acceptable input.
    c.IPAdresaEdit->setText(QStringLiteral("1234"));
    EXPECT_FALSE(c.IPAdresaEdit->hasAcceptableInput());
}

TEST_F(LinkWindows, TheWindowTakesTheHeightOfTheLinkTypeShown)
{
    LanguageScope language;
    for (int base : {12000, 27000}) {
        SCOPED_TRACE(base);
        Language::Current().SetBase(base);
        // A new window for each base, since the texts change the heights.
        TPripojeniDialog c;
        c.SetLinkFields(GoodRegister(2));
        c.show();
        QApplication::processEvents();
        // TCP/IP is the shortest layout. The serial panel is taller, and the modem adds another
        // panel on top of that. Going back to TCP/IP must restore the exact height.
        const int tcpHeight = c.height();
        c.TypKomCombo->setCurrentIndex(0);
        QApplication::processEvents();
        const int serialHeight = c.height();
        EXPECT_GT(serialHeight, tcpHeight) << "the port panel is taller";
        c.TypKomCombo->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(c.height(), tcpHeight) << "back to TCP/IP, no empty space stays";
        c.TypKomCombo->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_GT(c.height(), serialHeight) << "the modem adds its panel";
        c.TypKomCombo->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(c.height(), tcpHeight);

        // The same window shows the next entry: a serial one, then one over TCP/IP.
        c.hide();
        c.SetLinkFields(GoodRegister(0));
        c.show();
        QApplication::processEvents();
        EXPECT_EQ(c.height(), serialHeight);
        c.hide();
        c.SetLinkFields(GoodRegister(2));
        c.show();
        QApplication::processEvents();
        EXPECT_EQ(c.height(), tcpHeight) << "no serial-mode height left over";
    }
    Language::Current().SetBase(12000);
}

TEST_F(LinkWindows, RightEightEnablesEditing)
{
    TPokladnaDialog d;
    TPripojeniDialog c;
    // Off and then on: each gated control follows the right. Storno and the time edit stay enabled
    // either way.
    for (bool right : {false, true}) {
        d.ApplyUserRights(right);
        c.ApplyUserRights(right);
        const std::vector<QWidget *> gated{d.CisloEdit, d.NazevEdit, d.TypCombo, d.IRCEdit,
                                           d.GroupBox1, d.OKButton, d.DlouheNazvyCheck,
                                           d.SkladAktualPLUCheck, d.VyhledatButton,
                                           c.NazevEdit, c.GroupBox1, c.OKButton};
        for (QWidget *w : gated)
            EXPECT_EQ(w->isEnabled(), right) << w->objectName().toStdString();
        EXPECT_TRUE(d.StornoButton->isEnabled());
        EXPECT_TRUE(d.CasEdit->isEnabled());
    }
}

TEST_F(LinkWindows, PortArrowsAndUpDown)
{
    TPripojeniDialog c;
    c.SetLinkFields(GoodRegister(0));
    // Key presses are sent straight to the port edit; the arrows step the port number.
    auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(c.COMEdit, &event);
    };
    press(Qt::Key_Down);
    EXPECT_EQ(c.COMEdit->text(), QStringLiteral("COM1"));
    // Two Ups from COM1 give COM3, and the up-down follows the text.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(c.COMEdit->text(), QStringLiteral("COM3"));
    EXPECT_EQ(c.COMUpDown->value(), 3);
    c.COMUpDown->setValue(17);
    EXPECT_EQ(c.COMEdit->text(), QStringLiteral("COM17"));
    EXPECT_EQ(c.GetComPort(), 17);
    // Text that is not a port gives -1 and leaves the up-down at its last value, 17.
    c.COMEdit->setText(QStringLiteral("COMx"));
    EXPECT_EQ(c.GetComPort(), -1);
    EXPECT_EQ(c.COMUpDown->value(), 17);
}

TEST_F(LinkWindows, EditorsHandBackWhatWasEnteredOnOkOnly)
{
    // Each editor's RunModal is replaced by a script that works the window and returns its result.
    LinkEditors editors(nullptr);
    editors.RegisterDialog().RunModal = [](QDialog &dialog) {
        auto &d = static_cast<TPokladnaDialog &>(dialog);
        d.NazevEdit->setText(QStringLiteral("Pokladna 2"));
        d.TypCombo->setCurrentIndex(0);
        d.OKButtonClick();
        return d.result();
    };
    RegisterFields f = GoodRegister(0);
    // On OK the typed name and the model choice are written back into the caller's fields.
    EXPECT_TRUE(editors.EditRegister(f, {true, true, ISettingsEditors::Focus::Name}));
    EXPECT_EQ(f.Name, "Pokladna 2");
    EXPECT_EQ(f.ModelIndex, 0);

    editors.ConnectionDialog().RunModal = [](QDialog &dialog) {
        static_cast<TPripojeniDialog &>(dialog).NazevEdit->setText(QStringLiteral("changed"));
        return static_cast<int>(QDialog::Rejected);
    };
    LinkFields link = GoodRegister(1);
    // A rejected window leaves the caller's link unchanged, even though its name was edited. With
    // the request's flags false, the connection window's OK button stays off.
    EXPECT_FALSE(editors.EditConnection(link, {false, false, ISettingsEditors::Focus::Storno}));
    EXPECT_EQ(link.Name, "Bar");
    EXPECT_FALSE(editors.ConnectionDialog().OKButton->isEnabled());
}

TEST_F(LinkWindows, ModemSetUpOfBothSides)
{
    constexpr int kCom = 62;
    // Both sides are set up against a scripted modem on COM62, which answers ATI3 with an
    // identification and any other AT command with OK.
    for (bool registerSide : {true, false}) {
        testing_env::PtyPair pty{kCom};
        port_test::ScriptedModem modem{pty, 50};
        modem.On("ATI3", "\r\nU.S. Robotics 56K\r\n\r\nOK\r\n");
        modem.On("AT", "\r\nOK\r\n");
        modem.Start();
        TPripojeniDialog c;
        LinkFields f = GoodRegister(1);
        f.PortText = "COM62";
        c.SetLinkFields(f);
        // A short answer gap keeps the exchange fast. The first question names the port and the
        // side, and it is answered Yes.
        c.ModemAnswerGapMs = 20;
        ScriptedMessages messages;
        messages.answers = {QMessageBox::Yes};
        registerSide ? c.NastavModemButtonClick() : c.NastavModemPCButtonClick();
        modem.Stop();
        ASSERT_EQ(messages.asked.size(), 2u);
        EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("COM62")));
        EXPECT_TRUE(messages.asked[0].text.contains(Text(registerSide ? 487 : 645)));
        // The sequence differs only in the auto-answer command: 2 for the register side, 0 for the
        // PC side.
        const std::string autoAnswer = registerSide ? "ATS00=2" : "ATS00=0";
        EXPECT_EQ(modem.Commands(),
                  (std::vector<std::string>{"ATI3", "AT&F&W", "AT&B1", "AT&D0", autoAnswer, "AT&W"}));
        EXPECT_TRUE(messages.asked[1].text.startsWith(Text(488)));
        // The closing message begins with text 488 and includes the exchange as lines of the form
        // "-> command\r<- ".
        EXPECT_TRUE(messages.asked[1].text.contains(QString::fromStdString("-> " + autoAnswer + "\r<- ")));
    }
    // No modem on the port.
    testing_env::PtyPair pty{kCom};
    TPripojeniDialog c;
    LinkFields f = GoodRegister(1);
    f.PortText = "COM62";
    c.SetLinkFields(f);
    ScriptedMessages messages;
    c.NastavModemButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, Text(489).replace(QStringLiteral("%s"), QStringLiteral("COM62")));
}

// Tab runs through the register window from top to bottom, the entry's own fields between IRC
// and the link group; each label names the control it is written for.
TEST_F(LinkWindows, TabFollowsTheWindowFromTopToBottom)
{
    TPokladnaDialog d;
    d.SetFields(GoodRegister(0));
    d.show();
    std::vector<std::string> order;
    // Walks the focus chain from the name edit until it wraps around. It counts only visible,
    // enabled, tab-focusable widgets without a focus proxy, and the serial link keeps the modem
    // panel out.
    QWidget *w = d.NazevEdit;
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr)
            order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != d.NazevEdit);
    const std::vector<std::string> expected{
        "NazevEdit", "IRCEdit", "IRCUpDown", "CisloEdit", "TypCombo", "FiskalCheck", "Den1Check", "Den2Check",
        "Den3Check", "Den4Check", "Den5Check", "Den6Check", "Den7Check", "CasEdit", "DlouheNazvyCheck",
        "VelkePismoCheck", "ZakazPrepisCheck", "PeriodickeCheck", "SkladPrepisPLUCheck", "SkladAktualPLUCheck",
        "TypKomCombo", "COMEdit", "COMUpDown", "COMDeviceButton", "RychlostCombo", "DatBituCombo", "ParitaCombo",
        "StopBitCombo", "TimeOutEdit", "ExportMoneyEdit", "ExportMoneyButton", "ImportMoneyEdit",
        "ImportMoneyButton", "VyhledatButton", "TestButton", "OKButton", "StornoButton"};
    EXPECT_EQ(order, expected);
    struct Buddy {
        const char *label, *control;
    };
    // Each label's buddy is the control it names; the ASSERTs stop on a missing label or buddy
    // before it is dereferenced.
    for (const Buddy &b : {Buddy{"NazevLabel", "NazevEdit"}, Buddy{"CisloLabel", "CisloEdit"},
                           Buddy{"TypLabel", "TypCombo"}, Buddy{"CasLabel", "CasEdit"}, Buddy{"COMLabel", "COMEdit"},
                           Buddy{"ParitaLabel", "ParitaCombo"}, Buddy{"ExportMoneyLabel", "ExportMoneyEdit"}}) {
        auto *label = d.findChild<QLabel *>(QString::fromLatin1(b.label));
        ASSERT_NE(label, nullptr) << b.label;
        ASSERT_NE(label->buddy(), nullptr) << b.label;
        EXPECT_EQ(label->buddy()->objectName().toStdString(), b.control);
    }
}
