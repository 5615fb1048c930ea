#include "link/RegisterLinkProtocol.h"

#include "link/LinkAnswerRules.h"
#include "link/LinkProtocolRules.h"
#include "link/RegisterLinkTexts.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

// Receiving a file: the read request, the records one by one with their repeats, the designed
// stops, and the file's rows replaced only once the file ended as it should.

namespace {

// After a cut image the line counts as quiet once nothing came for the time-out; the wait for
// that ends after this many time-outs even on a line that never falls quiet.
constexpr int kSettleTimeouts = 2;

} // namespace

// The record counter of the second line starts again at 0 with the text of the direction.
void RegisterLinkProtocol::StartRecordCount(int textId)
{
    m_progress.Records = 0;
    m_recordText = Text(textId);
    m_progress.Popis2 = Text(textId, "0");
    Bump();
}

void RegisterLinkProtocol::ShowRecordCount()
{
    m_progress.Popis2 = m_recordText;
    const size_t at = m_progress.Popis2.find("%d");
    if (at != std::string::npos)
        m_progress.Popis2.replace(at, 2, std::to_string(m_counter));
    m_progress.Records = m_counter;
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
    Log(RegisterLinkText::StartRecords);
    m_tries = 1;
    ExpectRecordHead();
}

void RegisterLinkProtocol::ExpectRecordHead()
{
    LogInTurn(RegisterLinkText::WaitHead);
    Expect(4, m_timeoutMs, Step::RecordHead);
}

void RegisterLinkProtocol::OnRecordHead(int result, const std::string &head)
{
    if (result != 0) {
        Log(RegisterLinkText::ReadFailed);
        throw EKomError(result == 1 ? 5 : 4);
    }
    if (Logging())
        Log(std::to_string(head.size()) + RegisterLinkText::BytesCame);
    if (head == EofFrame()) {
        Log(RegisterLinkText::EofCame);
        Log(RegisterLinkText::EndOfRead);
        m_progress.Popis1 = Text(320, m_file->Name);
        m_progress.Popis2 = CountText(321, m_counter);
        FillRecordBar();
        Bump();
        RecordsEnded();
        return;
    }
    m_head = head;
    if (Logging())
        Log(RegisterLinkText::WaitBody + std::to_string(m_recordSize - 4) + " byty...");
    Expect(m_recordSize - 4, m_timeoutMs, Step::RecordBody);
}

void RegisterLinkProtocol::OnRecordBody(int result, const std::string &body)
{
    if (result != 0) {
        Log(RegisterLinkText::ReadFailed);
        throw EKomError(result == 1 ? 5 : 4);
    }
    if (Logging()) {
        Log(std::to_string(body.size()) + RegisterLinkText::BytesCame);
        Log(RegisterLinkText::Processing);
    }
    const std::string image = m_head + body;
    const bool complete = static_cast<int>(image.size()) == m_recordSize;
    if (!complete || !CheckFrameChecksums(image)) {
        if (m_tries >= kLinkMaxTries)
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
    ShowRecordCount();
    Log(RegisterLinkText::Processed);
    if (StopsAfterRecord(endMarker)) {
        Log(RegisterLinkText::SendEof);
        Send(EofFrame(), RegisterLinkText::Sent);
        DrainThen(AfterDrain::RecordsEnded);
    } else {
        Log(RegisterLinkText::SendAck);
        Send(AnswerFrame(m_job.DrqCode, LinkStatus::Ack), RegisterLinkText::Sent);
        ExpectRecordHead();
    }
}

void RegisterLinkProtocol::AskForRepeat(bool afterCut)
{
    Log(RegisterLinkText::Repeat);
    if (afterCut)
        m_actions.push_back(LinkAction{LinkAction::Kind::Flush, {}, {}});
    Send(AnswerFrame(m_job.DrqCode, LinkStatus::Repeat), RegisterLinkText::Sent);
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
    Log(RegisterLinkText::RecordsEnded);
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
