/*
 * Sends one file to the register. BeginSend sets up the progress and opens with an enquiry or a
 * send request. The answer to that request either ends a reset file at once or starts the walk
 * over the rows. NextRow picks the next row to go, SendRow sends it, and OnRowAnswer either moves
 * on, sends the row again or throws an EKomError. m_rowIndex, m_tries and m_counter carry that
 * walk between the steps. FinishSendFile closes with the end frame. Each send is followed by an
 * Expect naming the step whose handler takes the answer.
 */
#include "link/RegisterLinkProtocol.h"

#include "link/LinkAnswerRules.h"
#include "link/LinkProtocolRules.h"
#include "link/RegisterLinkTexts.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"

#include <stdexcept>

// Sending a file: the send request, the rows one by one with the register's answers to each,
// the waits of a PLU update, and the end frame.

namespace {

constexpr int kPluUpdateWaitMs = 7000;

} // namespace

// The bar's maximum is the whole row count even when only unsent rows go. FillRecordBar later
// fills the bar to its end anyway.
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
    // The refusal is thrown before any frame goes out, so a refused reset sends nothing to the
    // register.
    if (m_file->ResetFlag && m_job.Fiscal) {
        // Grand totals and the journal of a fiscal register are not the program's to reset.
        const int k = m_file->Number;
        if (k == 1 || k == 3 || (k == 17 && !m_job.AllowReset17))
            throw std::runtime_error(RegisterLinkText::ResetRefused);
    }
    Send(RequestFrame(m_job.DtxCode, m_job.Irc, RequestFileByte(*m_file, true, m_job.PluUpdateMode)));
    Expect(4, AnswerTimeout(), Step::RequestAnswer);
}

void RegisterLinkProtocol::OnSendAnswer(const std::string &answer)
{
    // A reset file sends no rows. The register must answer the request with the end frame itself,
    // and any other answer is an error.
    if (m_file->ResetFlag) {
        if (answer != EofFrame())
            throw EKomError(27);
        FinishSendFile();
        return;
    }
    CheckRequestAnswer(answer, m_job.DtxCode, 12);
    // The key is checked only after the register accepted the request. The warning is skipped when
    // silent, but the error is thrown either way.
    if (!m_job.KeyOffRequirement.empty() && m_results.KeyPosition != "OFF") {
        if (!m_job.Silent)
            m_actions.push_back(
                LinkAction{LinkAction::Kind::Warn, Text(1049) + "\r\r" + m_job.KeyOffRequirement, {}});
        throw EKomError(58);
    }
    // -1 so that the pre-increment in NextRow starts at row 0.
    m_rowIndex = -1;
    NextRow();
}

void RegisterLinkProtocol::NextRow()
{
    const int count = m_file->RowCount();
    // Skips rows already marked Sent unless every row is to go. Example: rows 0 and 1 are Sent and
    // row 2 is not; the index moves -1, 0, 1, 2 and stops at 2. When all rows are Sent, the index
    // reaches count and the file ends with only the end frame.
    for (++m_rowIndex; m_rowIndex < count; ++m_rowIndex)
        if (m_job.SendAllRows || !m_file->Row(m_rowIndex).Sent)
            break;
    if (m_rowIndex >= count) {
        FinishSendFile();
        return;
    }
    // The tries start again for each row, so every row gets its own kLinkMaxTries sends.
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
    // Acknowledged moves on. Sorting and full memory fail at once, with no retry. The repeat and
    // network cases count a try and send again, and Faulty falls out of the switch into the shared
    // retry below.
    const RowAnswerKind kind = ClassifyRowAnswer(answer, m_job.DtxCode);
    switch (kind) {
    case RowAnswerKind::Acknowledged:
        RowAcknowledged();
        return;
    case RowAnswerKind::SortNotAllowed:
        throw EKomError(56);
    case RowAnswerKind::MemoryFull:
        throw EKomError(26);
    case RowAnswerKind::Repeat:
        // m_tries starts at 1, so with kLinkMaxTries at N the row goes at most N times. The answer
        // after the Nth send throws.
        if (m_tries >= kLinkMaxTries)
            throw EKomError(16);
        ++m_tries;
        SendRow();
        return;
    case RowAnswerKind::IrcBusy:
        if (m_tries >= kLinkMaxTries)
            throw EKomError(29, std::to_string(m_job.Irc));
        ++m_tries;
        SendRow();
        return;
    case RowAnswerKind::IrcNotStarted:
    case RowAnswerKind::IrcNoAnswer:
        if (m_tries >= kLinkMaxTries)
            throw EKomError(kind == RowAnswerKind::IrcNotStarted ? 30 : 31);
        ++m_tries;
        // The try is counted before the pause, so the pauses of a PLU update share the row's try
        // limit.
        if (m_file->Number == RegisterFile::Plu && m_job.PluUpdateMode) {
            // The register is still filing the PLU update: ask again after a while.
            PauseFor(kPluUpdateWaitMs, Step::UpdatePause);
            return;
        }
        SendRow();
        return;
    case RowAnswerKind::Faulty:
        break;
    }
    // RowFailed always throws, so the code below runs only while tries remain.
    if (m_tries >= kLinkMaxTries)
        RowFailed(answer);
    // On a modem link with a user present, recovery is handed to the window as an action with the
    // answer kept, and the try is not counted here.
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
    throw EKomError(RowFailureError(answer, m_job.DtxCode));
}

void RegisterLinkProtocol::RowAcknowledged()
{
    // A row marked Sent is skipped by a later run that does not send all rows.
    m_file->Row(m_rowIndex).Sent = true;
    ++m_counter;
    ShowRecordCount();
    // In storno a PLU file sends only its first acknowledged row.
    if (m_storno && m_file->PluFile) {
        FinishSendFile();
        return;
    }
    NextRow();
}

void RegisterLinkProtocol::FinishSendFile()
{
    m_progress.Popis1 = Text(m_file->ResetFlag ? 315 : 316, m_file->Name);
    m_progress.Popis2 = CountText(317, m_counter);
    FillRecordBar();
    Bump();
    // A reset file already ended with the register's end frame, so no end frame goes out.
    if (m_file->ResetFlag) {
        FileDone();
        return;
    }
    Log(RegisterLinkText::SendEnded);
    Log("posilam EOF...");
    Send(EofFrame());
    DrainThen(AfterDrain::FileDone);
}
