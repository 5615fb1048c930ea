#include "link/RegisterLinkProtocol.h"

#include "link/LinkProtocolRules.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "model/text/Language.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {

// "%d records sent / received in total", in the plural forms of the language.
constexpr int kSentCountStringId = 317;
constexpr int kReceivedCountStringId = 321;

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kRepeat = 0x15;
constexpr std::uint8_t kIrcBusy = 0x0B;
constexpr std::uint8_t kIrcNotStarted = 0x0C;
constexpr std::uint8_t kIrcNoAnswer = 0x0D;
constexpr std::uint8_t kSortNotAllowed = 0x0E;
constexpr std::uint8_t kMemoryFull = 0x16;
constexpr std::uint8_t kServiceError = 0x17;
constexpr int kMaxTries = 5;
// After a cut image the line counts as quiet once nothing came for the time-out; the wait for
// that ends after this many time-outs even on a line that never falls quiet.
constexpr int kSettleTimeouts = 2;
// What a read may take at once while the rest of a cut image is dropped.
constexpr int kSettleReadBytes = 256;
constexpr int kFilePauseMs = 100;
constexpr int kTcpRecoveryPauseMs = 1500;
constexpr int kPluUpdateWaitMs = 7000;
constexpr int kShortTimeoutTcpMs = 3000;
constexpr int kShortTimeoutSerialMs = 100;
// A modem port reads five more times when an answer is not complete.
constexpr int kModemReads = 6;
// "model of the data: %s, model of the ECR: %s", after the text of error 21.
constexpr int kModelMismatchStringId = 1453;

// Lines of the communication log and the fixed reset refusal, code page 1250.
const char kLogStartRecords[] =
    "zahahuji na\xE8\xEDt\xE1n\xED z\xE1znam\xF9..."; // zahahuji načítání záznamů...
const char kLogWaitHead[] = "\xE8"
                            "ek\xE1m na 4 byty..."; // čekám na 4 byty...
const char kLogWaitBody[] = "\xE8"
                            "ek\xE1m na ";                             // čekám na
const char kLogBytesCame[] = " byty p\xF8ijaty...";                    // byty přijaty...
const char kLogReadFailed[] = "chyba p\xF8i na\xE8\xEDt\xE1n\xED...";  // chyba při načítání...
const char kLogEofCame[] = "p\xF8ijato EOF...";                        // přijato EOF...
const char kLogEndOfRead[] = "oznamuji konec na\xE8\xEDt\xE1n\xED..."; // oznamuji konec načítání...
const char kLogProcessing[] = "zpracov\xE1v\xE1m z\xE1znam...";        // zpracovávám záznam...
const char kLogRepeat[] = "pos\xEDl\xE1m 15h - opakov\xE1n\xED...";    // posílám 15h - opakování...
const char kLogProcessed[] = "z\xE1znam zpracov\xE1n...";              // záznam zpracován...
const char kLogSendEof[] = "pos\xEDl\xE1m EOF...";                     // posílám EOF...
const char kLogSendAck[] = "pos\xEDl\xE1m ACK...";                     // posílám ACK...
const char kLogSent[] = "odesl\xE1no...";                              // odesláno...
const char kLogRecordsEnded[] = "ukon\xE8"
                                "eno na\xE8\xEDt\xE1n\xED z\xE1znam\xF9..."; // ukončeno načítání záznamů...
const char kLogSendEnded[] =
    "ukon\xE8uji odes\xEDl\xE1n\xED z\xE1znam\xF9...";  // ukončuji odesílání záznamů...
const char kResetRefused[] = "#49:Nepovolen\xFD reset"; // #49:Nepovolený reset

std::uint8_t Byte(const std::string &bytes, size_t i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

bool Logging()
{
    return CommLog::Current().Enabled();
}

void Log(const char *text)
{
    if (Logging())
        WriteCommLog(text);
}

void Log(const std::string &text)
{
    if (Logging())
        WriteCommLog(text);
}

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "#NN:" of a protocol error; 10 for a message without a leading "#".
int ErrorNumber(const std::string &message)
{
    if (message.size() >= 3 && message[0] == '#' && isdigit(static_cast<unsigned char>(message[1])) &&
        isdigit(static_cast<unsigned char>(message[2])))
        return (message[1] - '0') * 10 + (message[2] - '0');
    return 10;
}

// Result 1 of a port read is a short answer, 2 no answer; an answer of fewer than four bytes
// is short whatever the port said.
void CheckAnswerLength(int result, const std::string &answer)
{
    if (result == 1)
        throw EKomError(5);
    if (result == 2)
        throw EKomError(4);
    if (answer.size() < 4)
        throw EKomError(5);
}

// The all-30h record that ends files 3, 65, 74 and 75 in an IRC net.
bool IsIrcEndRecord(const std::string &image)
{
    if (image.size() < 2)
        return false;
    return std::all_of(image.begin(), image.end() - 2, [](char c) { return c == '\x30'; });
}

} // namespace

RegisterLinkProtocol::RegisterLinkProtocol(TransferJob job, LinkKind link, int timeoutMs)
    : m_job(std::move(job)), m_link(link), m_timeoutMs(timeoutMs),
      m_highestModelCode(m_job.MeridanMode ? 8 : 23)
{
    m_results.ModelCode = m_job.ModelCode;
    m_results.Irc = m_job.Irc;
    m_progress.FileCount = static_cast<int>(m_job.Files.size());
}

RegisterLinkProtocol::~RegisterLinkProtocol() = default;

// ---- driving -------------------------------------------------------------------------------

bool RegisterLinkProtocol::IsReadStep(Step step)
{
    switch (step) {
    case Step::EnquiryAnswer:
    case Step::RequestAnswer:
    case Step::RecordHead:
    case Step::RecordBody:
    case Step::RowAnswer:
    case Step::UpdateAnswer:
        return true;
    default:
        return false;
    }
}

RegisterLinkProtocol::Wait RegisterLinkProtocol::Waiting() const
{
    if (m_step == Step::Done)
        return Wait::Done;
    if (m_writesOutstanding > 0 || m_step == Step::KeyQuestion || m_step == Step::ModemRecovery ||
        m_step == Step::Draining)
        return Wait::Reply;
    if (IsReadStep(m_step) || m_step == Step::Settling)
        return Wait::Bytes;
    return Wait::Pause;
}

int RegisterLinkProtocol::BytesWanted() const
{
    if (m_step == Step::Settling)
        return kSettleReadBytes;
    if (!IsReadStep(m_step))
        return 0;
    return std::max(0, m_want - static_cast<int>(m_got.size()) - static_cast<int>(m_input.size()));
}

LinkAction RegisterLinkProtocol::TakeAction()
{
    LinkAction action = std::move(m_actions.front());
    m_actions.pop_front();
    return action;
}

void RegisterLinkProtocol::Start(std::int64_t nowMs)
{
    m_now = nowMs;
    m_results = TransferResults{};
    m_results.ModelCode = m_job.ModelCode;
    m_results.Irc = m_job.Irc;
    m_busy = true;
    m_fileIndex = 0;
    if (m_job.Files.empty()) {
        m_busy = false;
        m_results.Finished = true;
        EndLoop();
        return;
    }
    NextFile();
    Advance();
}

void RegisterLinkProtocol::StartFailed(const std::string &message)
{
    EndTransfer(message);
}

void RegisterLinkProtocol::Feed(const std::string &bytes, std::int64_t nowMs)
{
    m_now = nowMs;
    if (!bytes.empty() && m_step == Step::Settling) {
        // The rest of a cut image: dropped, and the line is not quiet yet.
        if (Logging())
            WriteCommLog("zahazuji " + std::to_string(bytes.size()) + " bytu: ", bytes);
        m_deadline = std::min(m_now + m_timeoutMs, m_settleEnd);
    } else if (!bytes.empty() && m_step != Step::Done) {
        m_input += bytes;
        // On TCP/IP the time-out runs from the last byte that came.
        if (IsTcp() && IsReadStep(m_step))
            m_deadline = m_now + m_readTimeoutMs;
    }
    Advance();
}

void RegisterLinkProtocol::Tick(std::int64_t nowMs)
{
    m_now = nowMs;
    Advance();
}

void RegisterLinkProtocol::Written(int result, std::int64_t nowMs)
{
    m_now = nowMs;
    if (m_writesOutstanding > 0)
        --m_writesOutstanding;
    if (result != 0) {
        m_actions.clear();
        m_writesOutstanding = 0;
        Guarded([&] { throw EKomError(result == 1 ? 5 : 4); });
    } else if (IsReadStep(m_step) && m_writesOutstanding == 0 && m_got.empty() && m_input.empty()) {
        // The answer's time runs from the moment the request is out, as on the port.
        m_deadline = m_now + m_readTimeoutMs;
    } else if (m_step == Step::Draining && m_writesOutstanding == 0) {
        m_step = Step::Idle;
        Guarded([&] {
            if (m_afterDrain == AfterDrain::FileDone)
                FileDone();
            else
                RecordsEnded();
        });
    }
    Advance();
}

void RegisterLinkProtocol::LinkFailed(const std::string &message, std::int64_t nowMs)
{
    m_now = nowMs;
    m_actions.clear();
    m_writesOutstanding = 0;
    if (m_step == Step::Done)
        return;
    if (m_file == nullptr || m_step == Step::FilePause) {
        EndTransfer(message);
        return;
    }
    Guarded([&] { throw std::runtime_error(message); });
    Advance();
}

void RegisterLinkProtocol::Answer(bool yes, std::int64_t nowMs)
{
    m_now = nowMs;
    if (m_step == Step::KeyQuestion) {
        m_step = Step::Idle;
        Guarded([&] {
            if (!yes)
                throw EKomError(58);
            StartRecords();
        });
    } else if (m_step == Step::ModemRecovery) {
        m_step = Step::Idle;
        Guarded([&] {
            if (!yes)
                RowFailed(m_lastAnswer);
            // Counted as a try, so that a modem that keeps coming back cannot loop for ever.
            ++m_tries;
            SendRow();
        });
    }
    Advance();
}

template <typename F> void RegisterLinkProtocol::Guarded(F &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        FileFailed(e.what());
    }
}

void RegisterLinkProtocol::Advance()
{
    for (;;) {
        if (m_writesOutstanding > 0)
            return;
        if (IsReadStep(m_step)) {
            int result = 0;
            if (!ReadComplete(result))
                return;
            const Step step = m_step;
            std::string bytes = std::move(m_got);
            m_got.clear();
            m_step = Step::Idle;
            Guarded([&] { OnRead(step, result, bytes); });
            continue;
        }
        if (m_step == Step::Settling) {
            if (m_now < m_deadline)
                return;
            m_step = Step::Idle;
            Guarded([&] { AskForRepeat(true); });
            continue;
        }
        if (m_step == Step::FilePause || m_step == Step::UpdatePause) {
            if (m_now < m_deadline)
                return;
            const Step step = m_step;
            m_step = Step::Idle;
            if (step == Step::FilePause) {
                // Storno pressed during the pause ends the loop before the next file.
                if (m_storno) {
                    m_busy = false;
                    EndLoop();
                    return;
                }
                Guarded([&] { BeginFile(); });
            } else {
                Guarded([&] {
                    Send(RequestFrame(m_job.DtxCode, m_job.Irc, 0x03));
                    Expect(4, AnswerTimeout(), Step::UpdateAnswer);
                });
            }
            continue;
        }
        return;
    }
}

bool RegisterLinkProtocol::ReadComplete(int &result)
{
    const size_t missing = static_cast<size_t>(m_want) - m_got.size();
    if (missing > 0 && !m_input.empty()) {
        const size_t take = std::min(missing, m_input.size());
        m_got.append(m_input, 0, take);
        m_input.erase(0, take);
    }
    if (static_cast<int>(m_got.size()) >= m_want) {
        result = 0;
        return true;
    }
    if (m_now < m_deadline)
        return false;
    // The time-out passed with fewer bytes than asked for.
    if (IsTcp())
        result = 1;
    else
        result = m_got.empty() ? 2 : 0;
    return true;
}

void RegisterLinkProtocol::Expect(int count, int timeoutMs, Step step)
{
    m_step = step;
    m_want = count;
    m_got.clear();
    m_readTimeoutMs = m_link == LinkKind::Modem ? timeoutMs * kModemReads : timeoutMs;
    m_deadline = m_now + m_readTimeoutMs;
}

void RegisterLinkProtocol::PauseFor(int ms, Step step)
{
    m_step = step;
    m_deadline = m_now + ms;
}

void RegisterLinkProtocol::Send(const std::string &bytes, const char *logAfter)
{
    LinkAction write{LinkAction::Kind::Write, bytes, {}};
    if (logAfter != nullptr && Logging())
        write.LogAfter.push_back(logAfter);
    m_actions.push_back(std::move(write));
    ++m_writesOutstanding;
}

void RegisterLinkProtocol::LogInTurn(const std::string &line)
{
    if (!Logging())
        return;
    if (!m_actions.empty() && m_actions.back().Type == LinkAction::Kind::Write)
        m_actions.back().LogAfter.push_back(line);
    else
        WriteCommLog(line);
}

void RegisterLinkProtocol::DrainThen(AfterDrain next)
{
    m_afterDrain = next;
    m_step = Step::Draining;
}

int RegisterLinkProtocol::AnswerTimeout() const
{
    if (HasShortTimeoutTag(m_job.ShortTimeoutTags, m_file->Number))
        return m_link == LinkKind::Serial ? kShortTimeoutSerialMs : kShortTimeoutTcpMs;
    return m_timeoutMs;
}

std::string RegisterLinkProtocol::Text(int id) const
{
    return LoadLangString(id);
}

std::string RegisterLinkProtocol::CountText(int id, int count) const
{
    return LanguageFormats::CountText(LoadLangString(id), Language::Current().Base(), count);
}

std::string RegisterLinkProtocol::Text(int id, const std::string &value) const
{
    std::string text = LoadLangString(id);
    size_t at = text.find("%s");
    if (at == std::string::npos)
        at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string RegisterLinkProtocol::ModelMismatch(const std::string &dataModel, int answeredCode) const
{
    std::string text = Text(kModelMismatchStringId, dataModel);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, AnsweredModelName(m_job.MeridanMode, answeredCode));
    return text;
}

void RegisterLinkProtocol::OnRead(Step step, int result, const std::string &bytes)
{
    switch (step) {
    case Step::EnquiryAnswer:
        CheckAnswerLength(result, bytes);
        OnEnquiryAnswer(bytes);
        break;
    case Step::RequestAnswer:
        CheckAnswerLength(result, bytes);
        if (m_job.SendMode)
            OnSendAnswer(bytes);
        else
            OnReadAnswer(bytes);
        break;
    case Step::RecordHead:
        OnRecordHead(result, bytes);
        break;
    case Step::RecordBody:
        OnRecordBody(result, bytes);
        break;
    case Step::RowAnswer:
        CheckAnswerLength(result, bytes);
        OnRowAnswer(bytes);
        break;
    case Step::UpdateAnswer:
        CheckAnswerLength(result, bytes);
        CheckRequestAnswer(bytes, m_job.DtxCode, 12);
        SendRow();
        break;
    default:
        break;
    }
}

// ---- the file loop -------------------------------------------------------------------------

void RegisterLinkProtocol::NextFile()
{
    if (m_storno) {
        m_busy = false;
        EndLoop();
        return;
    }
    const int pause = kFilePauseMs + (m_previousFailedOnTcp ? kTcpRecoveryPauseMs : 0);
    m_previousFailedOnTcp = false;
    PauseFor(pause, Step::FilePause);
}

void RegisterLinkProtocol::BeginFile()
{
    m_file = m_job.Files[m_fileIndex];
    m_counter = 0;
    m_staged.clear();
    if (m_file == nullptr)
        throw std::runtime_error("no register file");
    if (m_job.SendMode)
        BeginSend();
    else
        BeginReceive();
}

void RegisterLinkProtocol::FileFailed(const std::string &message)
{
    m_staged.clear();
    m_input.clear();
    if (IsTcp()) {
        m_actions.push_back(LinkAction{LinkAction::Kind::Reopen, {}, {}});
        m_previousFailedOnTcp = true;
    } else {
        m_actions.push_back(LinkAction{LinkAction::Kind::Flush, {}, {}});
    }
    const bool tagged = m_file != nullptr && HasShortTimeoutTag(m_job.ShortTimeoutTags, m_file->Number);
    if (!tagged && !(m_job.Overflow && StartsWith(message, "#26:"))) {
        ++m_results.ErrorCount;
        if (m_job.Silent) {
            m_results.ErrorText += message + "\r";
            EndTransfer(message);
            return;
        }
        m_results.ErrorText += (m_file ? m_file->Name : std::string()) + ": " + message + "\r";
        if (!m_job.ContinueOnError)
            m_busy = false;
    }
    if (StartsWith(message, "#58:"))
        m_busy = false;
    FileDone();
}

void RegisterLinkProtocol::FileDone()
{
    if (m_results.ErrorCount > 0)
        m_progress.Chyby = Text(322) + " " + std::to_string(m_results.ErrorCount);
    ++m_progress.FilesDone;
    ++m_fileIndex;
    if (m_fileIndex >= m_job.Files.size()) {
        m_busy = false;
        m_results.Finished = true;
    }
    Bump();
    if (m_busy)
        NextFile();
    else
        EndLoop();
}

void RegisterLinkProtocol::EndLoop()
{
    Finish();
}

void RegisterLinkProtocol::EndTransfer(const std::string &message)
{
    m_results.FailureMessage = message;
    m_results.FailureCode = ErrorNumber(message);
    if (m_job.Silent) {
        Log("Odchycena chyba v komunikaci z modulu: " + message);
    } else {
        ++m_results.ErrorCount;
        m_results.ErrorText += message + "\r";
    }
    m_busy = false;
    Finish();
}

void RegisterLinkProtocol::Finish()
{
    m_busy = false;
    m_staged.clear();
    if (m_storno) {
        m_results.Stopped = true;
        ++m_results.ErrorCount;
        m_results.ErrorText += Text(324) + "\r";
        m_progress.Chyby = Text(323) + " " + std::to_string(m_results.ErrorCount);
    }
    if (!m_job.SendMode)
        FillStockNames();
    m_step = Step::Done;
    Bump();
}

// ---- enquiry -------------------------------------------------------------------------------

void RegisterLinkProtocol::SendEnquiry()
{
    Log("posilam ENQ...");
    Send(RequestFrame(m_job.EnqCode, m_job.Irc, PlainFileByte(m_file->Number)));
    Expect(4, m_timeoutMs, Step::EnquiryAnswer);
}

void RegisterLinkProtocol::OnEnquiryAnswer(const std::string &answer)
{
    if (!CheckFrameChecksums(answer))
        throw EKomError(16);
    const int code = Byte(answer, 0);
    bool skip = false;
    if (code >= 1 && code <= m_highestModelCode) {
        // The user needs both models to see which side is wrong: the open data or the register.
        if (!ModelCodeMatches(m_job.ModelName, m_job.MeridanMode, code))
            throw EKomError(21, KomErrorDetail{ModelMismatch(m_job.ModelName, code)});
        // The 702 keeps no second message file: its request is left out.
        if (m_file->Number == RegisterFile::Messages2 && (code == 22 || code == 23))
            skip = true;
        if (!m_job.SendMode)
            m_results.ModelCode = code;
        else if (m_file->Number == RegisterFile::Keyboard && !PresetModelCodeAgrees(m_job.ModelCode, code))
            throw EKomError(21, KomErrorDetail{ModelMismatch(AnsweredModelName(m_job.MeridanMode, m_job.ModelCode), code)});
    } else {
        if (code != m_job.EnqCode || Byte(answer, 1) != kIrcBusy || m_job.Irc == 0)
            throw EKomError(11);
        throw EKomError(17);
    }
    if (m_job.SendMode) {
        if (skip) {
            Log("vynechavam DTX file " + std::to_string(m_file->Number) + "...");
            FinishSendFile();
        } else {
            SendSendRequest();
        }
    } else {
        if (skip) {
            // Nothing was read: the file keeps its rows.
            Log("vynechavam DRQ file " + std::to_string(m_file->Number) + "...");
            FileDone();
        } else {
            SendReadRequest();
        }
    }
}

// The checks of the answer to a read or send request, in this order.
void RegisterLinkProtocol::CheckRequestAnswer(const std::string &answer, std::uint8_t command,
                                              int wrongCommandError)
{
    const std::uint8_t b0 = Byte(answer, 0);
    const std::uint8_t b1 = Byte(answer, 1);
    if (b0 == command && b1 == kServiceError)
        throw EKomError(28);
    if (b1 == kIrcBusy)
        throw EKomError(29, std::to_string(m_job.Irc));
    if (b1 == kIrcNotStarted)
        throw EKomError(30);
    if (b1 == kIrcNoAnswer || b1 == kSortNotAllowed)
        throw EKomError(31);
    if (b0 != command)
        throw EKomError(wrongCommandError);
    if (b1 & 0x01)
        throw EKomError(17);
    if (!CheckFrameChecksums(answer))
        throw EKomError(16);
    const std::string key = KeyPositionFromStatus(m_job.ModelName, b1);
    if (!key.empty())
        m_results.KeyPosition = key;
}

// ---- receive -------------------------------------------------------------------------------

// The record counter of the second line starts again at 0 with the text of the direction.
void RegisterLinkProtocol::StartRecordCount(int textId)
{
    m_progress.Records = 0;
    m_recordText = Text(textId);
    m_progress.Popis2 = Text(textId, "0");
    Bump();
}

void RegisterLinkProtocol::FillRecordBar()
{
    // "hotovo" stands at the bar's end also for a file without a row limit (the journal) or
    // without rows, whose maximum is 0.
    m_progress.RecordMax = std::max({m_progress.RecordMax, m_counter, 1});
    m_progress.Records = m_progress.RecordMax;
}

void RegisterLinkProtocol::BeginReceive()
{
    m_progress.Popis1 = Text(318, m_file->Name);
    m_progress.RecordMax = m_file->MaxRows;
    StartRecordCount(319);
    m_recordSize = m_file->Interpreter ? m_file->Interpreter->RecordSize() : 0;
    if (m_recordSize <= 4)
        throw std::runtime_error("file " + std::to_string(m_file->Number) + " has no record layout");
    if (m_file->EnquiryFirst)
        SendEnquiry();
    else
        SendReadRequest();
}

void RegisterLinkProtocol::SendReadRequest()
{
    Log("posilam DRQ...");
    Send(RequestFrame(m_job.DrqCode, m_job.Irc, RequestFileByte(*m_file, false, false)));
    Expect(4, AnswerTimeout(), Step::RequestAnswer);
}

void RegisterLinkProtocol::OnReadAnswer(const std::string &answer)
{
    if (answer == EofFrame()) {
        // The register has no records of this file.
        CommitReceive();
        FileDone();
        return;
    }
    CheckRequestAnswer(answer, m_job.DrqCode, 13);
    if (m_file->Number == RegisterFile::ShortFinancial && !m_job.Silent && m_job.AskKeyNotOff &&
        m_results.KeyPosition != "OFF") {
        m_actions.push_back(LinkAction{LinkAction::Kind::Ask, Text(1049) + "\r\r" + Text(1050), {}});
        m_step = Step::KeyQuestion;
        return;
    }
    StartRecords();
}

void RegisterLinkProtocol::StartRecords()
{
    Log(kLogStartRecords);
    m_tries = 1;
    ExpectRecordHead();
}

void RegisterLinkProtocol::ExpectRecordHead()
{
    LogInTurn(kLogWaitHead);
    Expect(4, m_timeoutMs, Step::RecordHead);
}

void RegisterLinkProtocol::OnRecordHead(int result, const std::string &head)
{
    if (result != 0) {
        Log(kLogReadFailed);
        throw EKomError(result == 1 ? 5 : 4);
    }
    if (Logging())
        Log(std::to_string(head.size()) + kLogBytesCame);
    if (head == EofFrame()) {
        Log(kLogEofCame);
        Log(kLogEndOfRead);
        m_progress.Popis1 = Text(320, m_file->Name);
        m_progress.Popis2 = CountText(kReceivedCountStringId, m_counter);
        FillRecordBar();
        Bump();
        RecordsEnded();
        return;
    }
    m_head = head;
    if (Logging())
        Log(kLogWaitBody + std::to_string(m_recordSize - 4) + " byty...");
    Expect(m_recordSize - 4, m_timeoutMs, Step::RecordBody);
}

void RegisterLinkProtocol::OnRecordBody(int result, const std::string &body)
{
    if (result != 0) {
        Log(kLogReadFailed);
        throw EKomError(result == 1 ? 5 : 4);
    }
    if (Logging()) {
        Log(std::to_string(body.size()) + kLogBytesCame);
        Log(kLogProcessing);
    }
    const std::string image = m_head + body;
    const bool complete = static_cast<int>(image.size()) == m_recordSize;
    if (!complete || !CheckFrameChecksums(image)) {
        if (m_tries >= kMaxTries)
            throw EKomError(16);
        ++m_tries;
        if (complete) {
            AskForRepeat(false);
            return;
        }
        // The rest of a cut image may still be on its way; taken for the repeated image it
        // would shift every image after it. The line must fall quiet first: the port's
        // flush cannot drop what has not come yet.
        m_input.clear();
        m_step = Step::Settling;
        m_settleEnd = m_now + kSettleTimeouts * static_cast<std::int64_t>(m_timeoutMs);
        m_deadline = std::min(m_now + m_timeoutMs, m_settleEnd);
        return;
    }
    m_tries = 1;
    const bool endMarker =
        m_job.IrcNet && IsIrcEndRecord(image) &&
        (m_file->Number == RegisterFile::Plu || m_file->Number == RegisterFile::PluStock ||
         m_file->Number == RegisterFile::PluDay || m_file->Number == RegisterFile::PluTotal);
    if (!endMarker) {
        const std::string report = m_file->Interpreter->CheckRecord(*m_file, image);
        if (!report.empty()) {
            ++m_results.DataErrorCount;
            m_results.DataErrorText += report;
            Log("chyba v datech: " + report);
            if (m_file->Interpreter->StoresReportedRecord(image)) // a "|" in a text, kept as "?"
                m_staged.push_back(m_file->MakeRow(m_file->Interpreter->RecordToRow(image)));
        } else {
            Log("data ok");
            m_staged.push_back(m_file->MakeRow(m_file->Interpreter->RecordToRow(image)));
        }
    }
    ++m_counter;
    m_progress.Popis2 = m_recordText;
    {
        const size_t at = m_progress.Popis2.find("%d");
        if (at != std::string::npos)
            m_progress.Popis2.replace(at, 2, std::to_string(m_counter));
    }
    m_progress.Records = m_counter;
    Bump();
    Log(kLogProcessed);
    if (StopsAfterRecord(endMarker)) {
        Log(kLogSendEof);
        Send(EofFrame(), kLogSent);
        DrainThen(AfterDrain::RecordsEnded);
    } else {
        Log(kLogSendAck);
        Send(AnswerFrame(m_job.DrqCode, kAck), kLogSent);
        ExpectRecordHead();
    }
}

void RegisterLinkProtocol::AskForRepeat(bool afterCut)
{
    Log(kLogRepeat);
    if (afterCut)
        m_actions.push_back(LinkAction{LinkAction::Kind::Flush, {}, {}});
    Send(AnswerFrame(m_job.DrqCode, kRepeat), kLogSent);
    ExpectRecordHead();
}

bool RegisterLinkProtocol::StopsAfterRecord(bool endMarker) const
{
    if (endMarker || m_storno || m_file->Number == RegisterFile::ShortFinancial)
        return true;
    if (m_staged.empty())
        return false;
    const TRadek &last = *m_staged.back();
    if (m_file->Number == RegisterFile::OnlineJournal) {
        int line = 0;
        return StrToIntOrZero(last.GetCell(2), line, false) && line <= m_job.JournalLineLimit;
    }
    if (m_file->Number == RegisterFile::OpenTableDetail)
        return last.GetCell(2) == "0000";
    return false;
}

void RegisterLinkProtocol::RecordsEnded()
{
    Log(kLogRecordsEnded);
    CommitReceive();
    FileDone();
}

void RegisterLinkProtocol::CommitReceive()
{
    if (m_job.CompareMode) {
        CompareNode node;
        node.FileName = m_file->Name;
        const int oldCount = m_file->RowCount();
        const int newCount = static_cast<int>(m_staged.size());
        for (int i = 0; i < std::min(oldCount, newCount); ++i)
            if (!m_staged[static_cast<size_t>(i)]->SameAs(m_file->Row(i)))
                node.Lines.push_back("different record #" + std::to_string(i + 1));
        for (int i = newCount; i < oldCount; ++i)
            node.Lines.push_back("deleted record #" + std::to_string(i + 1));
        for (int i = oldCount; i < newCount; ++i)
            node.Lines.push_back("added record #" + std::to_string(i + 1));
        if (!node.Lines.empty())
            m_results.Compare.push_back(std::move(node));
    }
    m_file->ReplaceRows(std::move(m_staged));
    m_staged.clear();
}

// The stock file read with the PLU file takes the PLU names.
void RegisterLinkProtocol::FillStockNames()
{
    TSoubor *plu = nullptr;
    TSoubor *stock = nullptr;
    for (TSoubor *file : m_job.Files) {
        if (file == nullptr || file->ResetFlag)
            continue;
        if (file->Number == RegisterFile::Plu && plu == nullptr)
            plu = file;
        if (file->Number == RegisterFile::PluStock && stock == nullptr)
            stock = file;
    }
    if (plu == nullptr || stock == nullptr)
        return;
    std::unordered_map<std::string, std::string> names;
    names.reserve(static_cast<size_t>(plu->RowCount()));
    for (int i = 0; i < plu->RowCount(); ++i)
        names.emplace(plu->Row(i).GetCell(1), plu->Row(i).GetCell(2));
    for (int i = 0; i < stock->RowCount(); ++i) {
        TRadek &row = stock->Row(i);
        const auto found = names.find(row.GetCell(1));
        row.SetCell(3, found == names.end() ? std::string() : found->second);
    }
}

// ---- send ----------------------------------------------------------------------------------

void RegisterLinkProtocol::BeginSend()
{
    m_progress.Popis1 = Text(m_file->ResetFlag ? 312 : 313, m_file->Name);
    m_progress.RecordMax = m_file->RowCount();
    StartRecordCount(314);
    if (m_file->EnquiryFirst)
        SendEnquiry();
    else
        SendSendRequest();
}

void RegisterLinkProtocol::SendSendRequest()
{
    Log("posilam DTX...");
    if (m_file->ResetFlag && m_job.Fiscal) {
        // Grand totals and the journal of a fiscal register are not the program's to reset.
        const int k = m_file->Number;
        if (k == 1 || k == 3 || (k == 17 && !m_job.AllowReset17))
            throw std::runtime_error(kResetRefused);
    }
    Send(RequestFrame(m_job.DtxCode, m_job.Irc, RequestFileByte(*m_file, true, m_job.PluUpdateMode)));
    Expect(4, AnswerTimeout(), Step::RequestAnswer);
}

void RegisterLinkProtocol::OnSendAnswer(const std::string &answer)
{
    if (m_file->ResetFlag) {
        if (answer != EofFrame())
            throw EKomError(27);
        FinishSendFile();
        return;
    }
    CheckRequestAnswer(answer, m_job.DtxCode, 12);
    if (!m_job.KeyOffRequirement.empty() && m_results.KeyPosition != "OFF") {
        if (!m_job.Silent)
            m_actions.push_back(
                LinkAction{LinkAction::Kind::Warn, Text(1049) + "\r\r" + m_job.KeyOffRequirement, {}});
        throw EKomError(58);
    }
    m_rowIndex = -1;
    NextRow();
}

void RegisterLinkProtocol::NextRow()
{
    const int count = m_file->RowCount();
    for (++m_rowIndex; m_rowIndex < count; ++m_rowIndex)
        if (m_job.SendAllRows || !m_file->Row(m_rowIndex).Sent)
            break;
    if (m_rowIndex >= count) {
        FinishSendFile();
        return;
    }
    m_tries = 1;
    SendRow();
}

void RegisterLinkProtocol::SendRow()
{
    Send(m_file->Interpreter->RowToRecord(m_file->Row(m_rowIndex)));
    Expect(4, m_timeoutMs, Step::RowAnswer);
}

void RegisterLinkProtocol::OnRowAnswer(const std::string &answer)
{
    const std::uint8_t b0 = Byte(answer, 0);
    const std::uint8_t b1 = Byte(answer, 1);
    if (b0 == m_job.DtxCode) {
        switch (b1) {
        case kRepeat:
            if (m_tries >= kMaxTries)
                throw EKomError(16);
            ++m_tries;
            SendRow();
            return;
        case kIrcBusy:
            if (m_tries >= kMaxTries)
                throw EKomError(29, std::to_string(m_job.Irc));
            ++m_tries;
            SendRow();
            return;
        case kIrcNotStarted:
        case kIrcNoAnswer:
            if (m_tries >= kMaxTries)
                throw EKomError(b1 == kIrcNotStarted ? 30 : 31);
            ++m_tries;
            if (m_file->Number == RegisterFile::Plu && m_job.PluUpdateMode) {
                // The register is still filing the PLU update: ask again after a while.
                PauseFor(kPluUpdateWaitMs, Step::UpdatePause);
                return;
            }
            SendRow();
            return;
        case kSortNotAllowed:
            throw EKomError(56);
        case kMemoryFull:
            throw EKomError(26);
        case kAck:
            if (CheckFrameChecksums(answer)) {
                RowAcknowledged();
                return;
            }
            break;
        default:
            break;
        }
    }
    if (m_tries >= kMaxTries)
        RowFailed(answer);
    if (m_link == LinkKind::Modem && !m_job.Silent) {
        m_lastAnswer = answer;
        m_actions.push_back(LinkAction{LinkAction::Kind::RecoverModem, {}, {}});
        m_step = Step::ModemRecovery;
        return;
    }
    ++m_tries;
    SendRow();
}

void RegisterLinkProtocol::RowFailed(const std::string &answer)
{
    const std::uint8_t b0 = Byte(answer, 0);
    const std::uint8_t b1 = Byte(answer, 1);
    if (b1 == kServiceError)
        throw EKomError(28);
    if (b0 == m_job.DtxCode && b1 == kAck)
        throw EKomError(16);
    throw EKomError(14);
}

void RegisterLinkProtocol::RowAcknowledged()
{
    m_file->Row(m_rowIndex).Sent = true;
    ++m_counter;
    m_progress.Popis2 = m_recordText;
    const size_t at = m_progress.Popis2.find("%d");
    if (at != std::string::npos)
        m_progress.Popis2.replace(at, 2, std::to_string(m_counter));
    m_progress.Records = m_counter;
    Bump();
    if (m_storno && m_file->PluFile) {
        FinishSendFile();
        return;
    }
    NextRow();
}

void RegisterLinkProtocol::FinishSendFile()
{
    m_progress.Popis1 = Text(m_file->ResetFlag ? 315 : 316, m_file->Name);
    m_progress.Popis2 = CountText(kSentCountStringId, m_counter);
    FillRecordBar();
    Bump();
    if (m_file->ResetFlag) {
        FileDone();
        return;
    }
    Log(kLogSendEnded);
    Log("posilam EOF...");
    Send(EofFrame());
    DrainThen(AfterDrain::FileDone);
}
