/*
 * Drives one transfer as a state machine. Each entry point (Feed, Tick, Written, Answer,
 * LinkFailed) records the time and calls Advance, which finishes reads, pauses and settling and
 * passes each finished read to OnRead. Writes are only queued as actions, and the machine stands
 * still until Written has confirmed each one. A read's deadline can start from that moment. Any
 * std::exception thrown by a step is caught in Guarded and becomes FileFailed. Each file waits out
 * a FilePause, starts in BeginFile and ends in FileDone or FileFailed. These pick the next file or
 * end the loop in Finish, which sets Step::Done.
 */
#include "link/RegisterLinkProtocol.h"

#include "link/LinkAnswerRules.h"
#include "link/LinkProtocolRules.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "model/text/Language.h"
#include "model/text/RegisterData.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// The protocol's driving (what it waits for, the reads, writes and answers it is given), the
// file loop and the enquiry. Receiving a file is in RegisterLinkReceive.cpp, sending one in
// RegisterLinkSend.cpp; the answers are read by the rules of LinkAnswerRules.h.

namespace {

// After a cut image the line counts as quiet once nothing came for the time-out
// (RegisterLinkReceive.cpp); what a read may take at once while the rest is dropped.
constexpr int kSettleReadBytes = 256;
// The pause before each file. NextFile adds the TCP pause after a file failed on TCP/IP, so the
// wait becomes 100 + 1500 = 1600 ms.
constexpr int kFilePauseMs = 100;
constexpr int kTcpRecoveryPauseMs = 1500;
// Answer time-outs for files with a short time-out tag, used in AnswerTimeout. Only a serial link
// gets 100 ms; TCP/IP and modem get 3000 ms. Expect then multiplies the modem's value by 6, giving
// 18000 ms.
constexpr int kShortTimeoutTcpMs = 3000;
constexpr int kShortTimeoutSerialMs = 100;
// A modem port reads five more times when an answer is not complete.
constexpr int kModemReads = 6;
// "model of the data: %s, model of the ECR: %s", after the text of error 21.
constexpr int kModelMismatchStringId = 1453;

// rfind from position 0 can only match at the start. FileFailed uses this to recognise "#26:" and
// "#58:" messages.
bool StartsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

bool RegisterLinkProtocol::Logging()
{
    return CommLog::Current().Enabled();
}

void RegisterLinkProtocol::Log(const char *text)
{
    if (Logging())
        WriteCommLog(text);
}

void RegisterLinkProtocol::Log(const std::string &text)
{
    if (Logging())
        WriteCommLog(text);
}


// m_highestModelCode is the largest enquiry answer taken as a model code (8 in Meridan mode, else
// 23). Its initialiser reads m_job, which works only because m_job is declared before it.
RegisterLinkProtocol::RegisterLinkProtocol(TransferJob job, LinkKind link, int timeoutMs)
    : m_job(std::move(job)), m_link(link), m_timeoutMs(timeoutMs),
      m_highestModelCode(m_job.MeridanMode ? 8 : 23)
{
    // Results are filled here so Results() has one outcome per file even before Start, which fills
    // them again.
    m_results.ModelCode = m_job.ModelCode;
    m_results.Irc = m_job.Irc;
    m_progress.FileCount = static_cast<int>(m_job.Files.size());
    m_results.Files = NoFileReached(m_job.Files);
}

RegisterLinkProtocol::~RegisterLinkProtocol() = default;

// Gives one outcome per entry, null entries included (with an empty name), so m_fileIndex indexes
// both m_job.Files and the outcomes.
std::vector<FileOutcome> NoFileReached(const std::vector<TSoubor *> &files)
{
    std::vector<FileOutcome> outcomes;
    for (const TSoubor *file : files)
        outcomes.push_back(FileOutcome{file ? file->Name : std::string(), FileOutcome::Kind::NotReached, 0, 0});
    return outcomes;
}

// ---- driving -------------------------------------------------------------------------------

bool RegisterLinkProtocol::IsReadStep(Step step)
{
    // These steps wait for a byte count. Settling is left out because its bytes are dropped rather
    // than collected.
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
    // The order matters. Outstanding writes report Reply even during a read step, because the read
    // only counts once the request is out.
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
    // Counts bytes already collected and bytes waiting in m_input. For example, want 4, got 1 and
    // 2 waiting gives 1.
    if (m_step == Step::Settling)
        return kSettleReadBytes;
    if (!IsReadStep(m_step))
        return 0;
    return std::max(0, m_want - static_cast<int>(m_got.size()) - static_cast<int>(m_input.size()));
}

LinkAction RegisterLinkProtocol::TakeAction()
{
    // Call only when HasAction() is true. Actions come out in the order they were queued.
    LinkAction action = std::move(m_actions.front());
    m_actions.pop_front();
    return action;
}

void RegisterLinkProtocol::Start(std::int64_t nowMs)
{
    m_now = nowMs;
    // A restart clears the previous results. An empty file list finishes at once with Finished set
    // and no pause.
    m_results = TransferResults{};
    m_results.ModelCode = m_job.ModelCode;
    m_results.Irc = m_job.Irc;
    m_results.Files = NoFileReached(m_job.Files);
    m_busy = true;
    m_fileIndex = 0;
    if (m_job.Files.empty()) {
        m_busy = false;
        m_results.Finished = true;
        EndLoop();
        return;
    }
    // NextFile only sets a FilePause, so Advance returns at once and the first file begins on a
    // later Tick.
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
    // Bytes after Done are ignored. Bytes that come in a non-read step are kept in m_input for the
    // next read. On a serial line the deadline is not moved, so the time-out is the whole wait.
    if (!bytes.empty() && m_step == Step::Settling) {
        // The rest of a cut image: dropped, and the line is not quiet yet.
        if (Logging())
            WriteCommLog("zahazuji " + std::to_string(bytes.size()) + " bytu: ", bytes);
        // Each late byte restarts the quiet time, but never past m_settleEnd. This keeps a line
        // that never goes quiet from settling for ever.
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
    // A failed write drops everything queued after it. Result 1 becomes EKomError 5, any other
    // non-zero result becomes 4. It is thrown inside Guarded so it fails the current file.
    if (result != 0) {
        m_actions.clear();
        m_writesOutstanding = 0;
        Guarded([&] { throw EKomError(result == 1 ? 5 : 4); });
    } else if (IsReadStep(m_step) && m_writesOutstanding == 0 && m_got.empty() && m_input.empty()) {
        // The answer's time runs from the moment the request is out, as on the port.
        m_deadline = m_now + m_readTimeoutMs;
    } else if (m_step == Step::Draining && m_writesOutstanding == 0) {
        // Draining waits for the last queued write to be confirmed before running the step that
        // was deferred in DrainThen.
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
    // Once the transfer is done, a late failure only clears the queue.
    if (m_step == Step::Done)
        return;
    m_results.Interrupted = true;
    // With no file under way, or between files, there is nothing to mark broken, so the whole
    // transfer ends.
    if (m_file == nullptr || m_step == Step::FilePause) {
        EndTransfer(message);
        return;
    }
    // A serial device that fails is gone (an adapter pulled out): every further table would fail
    // the same way, so the list ends with this one. A TCP link is opened again for the next.
    if (!IsTcp())
        m_busy = false;
    // Thrown inside Guarded so FileFailed marks the file broken and, through FileDone, moves on or
    // ends the loop.
    Guarded([&] { throw std::runtime_error(message); });
    Advance();
}

void RegisterLinkProtocol::Answer(bool yes, std::int64_t nowMs)
{
    m_now = nowMs;
    // Only KeyQuestion and ModemRecovery take an answer. In other steps the answer is ignored and
    // only Advance runs.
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
            // RowFailed does not return, so the try count and the repeated row happen only when
            // the modem recovered.
            if (!yes)
                RowFailed(m_lastAnswer);
            // Counted as a try, so that a modem that keeps coming back cannot loop for ever.
            ++m_tries;
            SendRow();
        });
    }
    Advance();
}

// Only std::exception is caught. Its what() becomes the file's error message.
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
    // The loop runs again after each handled step, because the handler may set a step that can
    // already finish, such as a read whose bytes already wait in m_input.
    for (;;) {
        if (m_writesOutstanding > 0)
            return;
        if (IsReadStep(m_step)) {
            int result = 0;
            if (!ReadComplete(result))
                return;
            const Step step = m_step;
            // m_got is cleared after the move because a moved-from string is not guaranteed to be
            // empty.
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

// Takes no more than the missing count from m_input. For example, with want 4, got 0 and input
// "ABCDEF", "ABCD" is taken and "EF" stays for the next read.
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
    // A modem waits six times the time-out, so 2000 ms becomes 12000 ms.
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
    // LogAfter lines are added only if logging is on when the write is queued. Each Send must be
    // matched by one Written.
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
    // Attaching the line to the last queued write keeps the log in the same order as the bytes on
    // the line.
    if (!m_actions.empty() && m_actions.back().Type == LinkAction::Kind::Write)
        m_actions.back().LogAfter.push_back(line);
    else
        WriteCommLog(line);
}

void RegisterLinkProtocol::DrainThen(AfterDrain next)
{
    // The deferred step runs from Written once the outstanding writes reach zero.
    m_afterDrain = next;
    m_step = Step::Draining;
}

int RegisterLinkProtocol::AnswerTimeout() const
{
    // m_file must be set. Untagged files use the time-out the protocol was built with.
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

// Only the first "%s", or failing that the first "%d", is replaced, and only once.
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
    // The first placeholder takes the data's model and the second the model name of the code the
    // register answered.
    std::string text = Text(kModelMismatchStringId, dataModel);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, AnsweredModelName(m_job.MeridanMode, answeredCode));
    return text;
}

void RegisterLinkProtocol::OnRead(Step step, int result, const std::string &bytes)
{
    // Fixed-length answers are checked by CheckAnswerLength. Record heads and bodies get the read
    // result themselves, because a short image is handled there.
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
        // A wrong command in the update answer is error 12. After a good answer the row is sent
        // again.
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
    // Storno is checked here and again when the pause ends, so it stops the loop both before and
    // after the pause.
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
    // The counter and the staged rows are reset before the null check, so a null entry fails as
    // its own file with zero records.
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
    // The bounds check guards against an index past the list. A broken send records how far it got
    // against the file's row count.
    if (m_fileIndex < m_results.Files.size()) {
        FileOutcome &outcome = m_results.Files[m_fileIndex];
        outcome.Outcome = FileOutcome::Kind::Broken;
        outcome.Records = m_counter;
        outcome.RecordMax = m_job.SendMode && m_file != nullptr ? m_file->RowCount() : 0;
    }
    m_staged.clear();
    m_input.clear();
    // TCP/IP reopens the socket for the next file and asks NextFile for the longer pause. A serial
    // line only flushes what waits.
    if (IsTcp()) {
        m_actions.push_back(LinkAction{LinkAction::Kind::Reopen, {}, {}});
        m_previousFailedOnTcp = true;
    } else {
        m_actions.push_back(LinkAction{LinkAction::Kind::Flush, {}, {}});
    }
    const bool tagged = m_file != nullptr && HasShortTimeoutTag(m_job.ShortTimeoutTags, m_file->Number);
    // Tagged files, and "#26:" messages in Overflow mode, are not counted as errors. In Silent
    // mode the first counted error ends the whole transfer.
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
    // A "#58:" message always ends the loop after this file, whatever ContinueOnError says.
    if (StartsWith(message, "#58:"))
        m_busy = false;
    FileDone();
}

void RegisterLinkProtocol::FileDone()
{
    if (m_results.ErrorCount > 0)
        m_progress.Chyby = Text(322) + " " + std::to_string(m_results.ErrorCount);
    // Only an outcome still NotReached is set here, so a Broken outcome from FileFailed stays.
    if (m_fileIndex < m_results.Files.size() && m_results.Files[m_fileIndex].Outcome == FileOutcome::Kind::NotReached) {
        FileOutcome &outcome = m_results.Files[m_fileIndex];
        // A PLU table that Storno cut short went in part.
        const bool cut = m_storno && m_job.SendMode && m_file != nullptr && m_file->PluFile && !m_file->ResetFlag &&
                         m_counter < m_file->RowCount();
        outcome.Outcome = cut ? FileOutcome::Kind::Broken : FileOutcome::Kind::Whole;
        if (cut) {
            outcome.Records = m_counter;
            outcome.RecordMax = m_file->RowCount();
        }
    }
    ++m_progress.FilesDone;
    ++m_fileIndex;
    // Reaching the end of the list is what marks the transfer Finished. A loop stopped earlier
    // leaves Finished false.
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
    m_results.FailureCode = ErrorNumberOf(message);
    m_results.Interrupted = true;
    // Silent mode logs the error instead of counting it, so the caller sees it only in
    // FailureMessage and FailureCode.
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
    // Storno adds one counted error and its text at the very end, whichever path reached Finish.
    if (m_storno) {
        m_results.Stopped = true;
        m_results.Interrupted = true;
        ++m_results.ErrorCount;
        m_results.ErrorText += Text(324) + "\r";
        m_progress.Chyby = Text(323) + " " + std::to_string(m_results.ErrorCount);
    }
    if (!m_job.SendMode)
        FillStockNames();
    // After Done, Feed drops bytes, LinkFailed returns early and Waiting reports Done.
    m_step = Step::Done;
    Bump();
}

// ---- enquiry -------------------------------------------------------------------------------

void RegisterLinkProtocol::SendEnquiry()
{
    // The enquiry always uses the full time-out, not the short one for tagged files.
    Log("posilam ENQ...");
    Send(RequestFrame(m_job.EnqCode, m_job.Irc, PlainFileByte(m_file->Number)));
    Expect(4, m_timeoutMs, Step::EnquiryAnswer);
}

void RegisterLinkProtocol::OnEnquiryAnswer(const std::string &answer)
{
    // A checksum failure is error 16, before the code is looked at.
    if (!CheckFrameChecksums(answer))
        throw EKomError(16);
    const int code = AnswerByte(answer, 0);
    bool skip = false;
    // In Meridan mode the highest model code is 8, so an answer of 9 falls to the else branch.
    if (code >= 1 && code <= m_highestModelCode) {
        // The user needs both models to see which side is wrong: the open data or the register.
        if (!ModelCodeMatches(m_job.ModelName, m_job.MeridanMode, code))
            throw EKomError(21, KomErrorDetail{ModelMismatch(m_job.ModelName, code)});
        // The 702 keeps no second message file: its request is left out.
        if (m_file->Number == RegisterFile::Messages2 && (code == 22 || code == 23))
            skip = true;
        // A receive keeps the register's model code. A send checks it against the set's code only
        // for the keyboard file.
        if (!m_job.SendMode)
            m_results.ModelCode = code;
        else if (m_file->Number == RegisterFile::Keyboard && !PresetModelCodeAgrees(m_job.ModelCode, code))
            throw EKomError(21, KomErrorDetail{ModelMismatch(AnsweredModelName(m_job.MeridanMode, m_job.ModelCode), code)});
    } else {
        // Error 17 only when the enquiry code comes back with the IRC busy status and the job
        // addresses a nonzero IRC. Any other answer is error 11.
        if (code != m_job.EnqCode || AnswerByte(answer, 1) != LinkStatus::IrcBusy || m_job.Irc == 0)
            throw EKomError(11);
        throw EKomError(17);
    }
    // A skipped file in send mode goes straight to FinishSendFile. In receive mode it goes to
    // FileDone with its rows untouched.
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

// The answer to a read or send request, checked (LinkAnswerRules); it tells the key position.
void RegisterLinkProtocol::CheckRequestAnswer(const std::string &answer, std::uint8_t command,
                                              int wrongCommandError)
{
    // The key position is stored only when the status gives one, so results keep "?" otherwise.
    CheckRequestAnswerBytes(answer, command, wrongCommandError, m_job.Irc);
    const std::string key = KeyPositionFromStatus(m_job.ModelName, AnswerByte(answer, 1));
    if (!key.empty())
        m_results.KeyPosition = key;
}
