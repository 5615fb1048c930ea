/*
 * Dials and hangs up a modem through the port's modem kind. The port, a copy of the settings, the
 * state, the escape character and the guard time are kept in the shared ModemSession. DialModem
 * checks the number, drops any old port and calls Dial. Dial sends AT, AT&B1 and ATS2?, then the
 * dial command, and reads the answer into a state. Between steps, Step pumps events and throws
 * EModemStornoError once the cancel button has set m_cancel. HangUpModem sends the escape and
 * ATH0, and frees the port on every path.
 */
#include "link/TModemLink.h"

#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"

#include <QThread>

namespace {

// UI strings of the modem panel.
constexpr int TextTerminated = 472;
constexpr int TextConnecting = 473;
constexpr int TextConnected = 474;
constexpr int TextLineBusy = 475;
constexpr int TextError = 476;
constexpr int TextTerminating = 477;
constexpr int TextNoAnswer = 480;
constexpr int TextBaudRate = 189;
constexpr int TextBadNumber = 1100; // the modem's telephone number is empty or cannot be dialled

constexpr int CommandTimeout = 1000;
constexpr int DialTimeout = 90000;

// Only blanks are trimmed, not CR or LF. "  OK " gives "OK", and an all-blank text gives empty.
std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number before a trailing "OK", as a register answers "ATS2?": "043OK" -> 43.
bool LeadingNumber(const std::string &text, int &value)
{
    const std::string digits = Trim(text);
    // At most 6 digits, so std::stoi cannot overflow. "043" gives 43, and "", "4 3" or "-1" fail.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(digits);
    return true;
}

} // namespace

TModemLink::TModemLink(ModemSession &session, IModemServices &services, SleepFunction sleep)
    : m_session(session), m_services(services), m_sleep(std::move(sleep))
{
    // The default sleep blocks the calling thread; a value of 0 or below returns at once.
    if (!m_sleep)
        m_sleep = [](int ms) {
            if (ms > 0)
                QThread::msleep(static_cast<unsigned long>(ms));
        };
}

TModemLink::~TModemLink()
{
    // The port keeps a pointer to m_cancel and stays in the session after this link goes, so the
    // pointer is cleared here.
    if (m_session.Port)
        m_session.Port->SetCancelFlag(nullptr);
}

ModemStateView TModemLink::StateView(int state, const std::string &extra)
{
    ModemStateView view;
    switch (state) {
    case ModemTerminated:
        view.Text = LoadLangString(TextTerminated);
        break;
    case ModemConnecting:
        view.Text = LoadLangString(TextConnecting);
        break;
    case ModemConnected:
        view.Text = LoadLangString(TextConnected);
        break;
    case ModemLineBusy:
        view.Text = LoadLangString(TextLineBusy);
        break;
    case ModemError:
        view.Text = LoadLangString(TextError) + ": " + extra;
        break;
    case ModemTerminating:
        view.Text = LoadLangString(TextTerminating);
        break;
    default:
        break;
    }
    // Dialling is offered again after a busy line or an error, and hanging up only while
    // connected.
    view.DialEnabled = state == ModemTerminated || state == ModemLineBusy || state == ModemError;
    view.HangUpEnabled = state == ModemConnected;
    view.PopisVisible = state > ModemTerminated;
    return view;
}

void TModemLink::ShowModemState(int state, bool log, const std::string &extra)
{
    const ModemStateView view = StateView(state, extra);
    if (log)
        WriteCommLog("Modem: " + view.Text);
    m_session.State = state;
    m_services.ShowModemState(view);
}

bool TModemLink::ModemControlsVisible(const TNastaveni &settings)
{
    return settings.Modem && !settings.TCPIP;
}

bool TModemLink::IsDiallableNumber(const std::string &number)
{
    // Modems skip what they do not dial ("-", "(", ")", "/", blanks) and know many more dial
    // modifiers than anyone could list; only a control character can end the dial command
    // and start another one.
    for (char c : number) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass; only C0 controls and DEL are refused.
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    // An empty or all-blank number is refused.
    return number.find_first_not_of(' ') != std::string::npos;
}

void TModemLink::ModemStornoButtonClick()
{
    m_cancel = true;
}

int TModemLink::Command(const std::string &command, int timeoutMs, bool echoCheck, std::string &answer)
{
    // Each echoed or received line goes to the memo, and events are pumped while waiting. The
    // result code is 0 on success, as the callers test.
    return m_session.Port->SendCommand(
        command, timeoutMs, [this](const std::string &line) { m_services.AddMemoLine(line); },
        [this] { m_services.ProcessEvents(); }, echoCheck, answer);
}

// Called after every command, so a cancel pressed during a wait is acted on before the next step.
void TModemLink::Step()
{
    m_services.ProcessEvents();
    if (m_cancel)
        throw EModemStornoError();
}

void TModemLink::FreePort()
{
    m_session.Port.reset();
    m_session.Settings.reset();
}

void TModemLink::DialModem(const TNastaveni &settings, bool showStorno, bool silent)
{
    m_services.SuspendAutoClosure();
    // The closures come back on every way out, the early ones included.
    struct Resume {
        IModemServices &services;
        ~Resume() { services.ResumeAutoClosure(); }
    } resume{m_services};

    // Already connected: nothing is dialled, and the closures are still resumed by resume.
    if (m_session.State == ModemConnected)
        return;
    m_session.DialFailure.clear();
    if (!IsDiallableNumber(settings.ModemNumber)) {
        ShowModemState(ModemError, true, LoadLangString(TextBadNumber));
        return;
    }
    // A port left from before is closed first; HangUpModem frees it whatever the state.
    if (m_session.Port)
        HangUpModem();
    ShowModemState(ModemConnecting, true);
    m_services.SetStornoButtonVisible(showStorno);
    m_cancel = false;
    m_services.ProcessEvents();

    try {
        Dial(settings, silent);
    } catch (const EModemStornoError &) {
        if (m_session.Port) {
            try {
                std::string answer;
                Command("ATH0\r", CommandTimeout, false, answer);
                m_session.Port->Flush();
            } catch (const std::exception &e) {
                WriteCommLog(std::string("Modem: ") + e.what());
            }
        }
        FreePort();
        ShowModemState(ModemTerminated, true);
    } catch (const std::exception &e) {
        m_session.DialFailure = e.what();
        if (!silent)
            m_services.ShowWarning(e.what());
        if (m_session.Port) {
            try {
                m_session.Port->Flush();
            } catch (const std::exception &) {
            }
        }
        FreePort();
        ShowModemState(ModemTerminated, true);
    }
    m_services.SetStornoButtonVisible(false);
    // Every outcome but CONNECT, including the early returns in Dial, ends here with the port
    // freed. The state shown is kept.
    if (m_session.State != ModemConnected)
        HangUpModem();
}

void TModemLink::Dial(const TNastaveni &settings, bool silent)
{
    // The session keeps its own copy of the settings, which later transfers over the modem use.
    m_session.Settings = std::make_unique<TNastaveni>();
    m_session.Settings->Assign(settings);
    m_session.Port = std::make_unique<TPort>();
    m_session.Port->SetAnswerGap(m_answerGapMs);
    // The port can see m_cancel, so a cancel can end a wait inside the port as well as at Step.
    m_session.Port->SetCancelFlag(&m_cancel);
    m_session.Port->Open(*m_session.Settings, PortKindModem, -1, -1, false);
    Step();

    std::string answer;
    int result = Command("AT\r", CommandTimeout, true, answer);
    Step();
    // The modem must answer exactly "OK" after trimming blanks; anything else or a failed command
    // is reported as no answer.
    if (result != 0 || Trim(answer) != "OK") {
        ShowModemState(ModemError, true, LoadLangString(TextNoAnswer));
        return;
    }

    Command("AT&B1\r", CommandTimeout, false, answer);
    Step();

    m_session.EscapeChar = "+";
    result = Command("ATS2?\r", CommandTimeout, true, answer);
    Step();
    const std::string s2 = Trim(answer);
    int escape = 0;
    // The default "+" stays unless the answer is digits followed by "OK" with a value of at most
    // 255. For example, "043OK" gives the character with code 43.
    if (result == 0 && s2.size() >= 2 && s2.compare(s2.size() - 2, 2, "OK") == 0 &&
        LeadingNumber(s2.substr(0, s2.size() - 2), escape) && escape <= 255)
        m_session.EscapeChar = std::string(1, static_cast<char>(escape));

    m_session.GuardTime = 1000;

    // ModemTone selects tone dialling (DT), otherwise pulse (DP). X3 is sent with both.
    const std::string dial = std::string(m_session.Settings->ModemTone ? "ATX3DT" : "ATX3DP") +
                             m_session.Settings->ModemNumber + "\r";
    result = Command(dial, DialTimeout, true, answer);
    Step();
    if (result != 0) {
        ShowModemState(ModemError, true, LoadLangString(TextNoAnswer));
        return;
    }

    answer = Trim(answer);
    if (answer.rfind("CONNECT", 0) == 0) {
        // Waits two guard times after CONNECT before the link is reported as usable.
        m_sleep(2 * m_session.GuardTime);
        ShowModemState(ModemConnected, true);
        if (!silent)
            m_services.ShowInformation(LoadLangString(TextConnected) + "\n\n" + LoadLangString(TextBaudRate) +
                                       answer.substr(7));
    } else if (answer == "BUSY") {
        ShowModemState(ModemLineBusy, true);
    } else if (answer == "NO CARRIER") {
        // The modem is asked for the reason of the lost carrier. A failed query shows "?".
        std::string reason;
        result = Command("ATS86?\r", CommandTimeout, true, reason);
        Step();
        ShowModemState(ModemError, true, "NO CARRIER - " + (result == 0 ? Trim(reason) : std::string("?")));
    } else {
        ShowModemState(ModemError, true, answer);
    }
}

void TModemLink::HangUpModem()
{
    // With no port, only the settings copy is dropped.
    if (!m_session.Port) {
        m_session.Settings.reset();
        return;
    }
    // The port goes in every case, also when the modem no longer answers.
    struct Free {
        TModemLink &link;
        ~Free() { link.FreePort(); }
    } freePort{*this};

    // A port that is not connected is freed without any escape or ATH0.
    if (m_session.State != ModemConnected)
        return;
    m_services.SetBusyCursor(true);
    struct NormalCursor {
        IModemServices &services;
        ~NormalCursor() { services.SetBusyCursor(false); }
    } normalCursor{m_services};

    ShowModemState(ModemTerminating, true);
    try {
        // The modem takes the escape only between two silences of the guard time.
        m_sleep(m_session.GuardTime);
        // The escape is the session's character three times, "+++" by default.
        const std::string escape = m_session.EscapeChar + m_session.EscapeChar + m_session.EscapeChar;
        m_services.AddMemoLine("> " + escape);
        m_session.Port->Write(escape);
        // Three guard times let the modem switch to command mode before ATH0.
        m_sleep(3 * m_session.GuardTime);
        std::string answer;
        Command("ATH0\r", CommandTimeout, false, answer);
        m_session.Port->Flush();
    } catch (const std::exception &e) {
        // A modem that went away (unplugged, switched off) is as hung up as it gets.
        WriteCommLog(std::string("Modem: ") + e.what());
    }
    ShowModemState(ModemTerminated, true);
}
