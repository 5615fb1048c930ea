#pragma once

#include "link/ITransferLink.h"
#include "link/LinkProtocolRules.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubor.h"
#include "model/interpreters/TTlumocnikSloupce.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace transfer_test {

// Bytes from hex text with blanks: "D9 01 85".
inline std::string Hex(const std::string &text)
{
    std::string digits;
    for (char c : text)
        if (!isspace(static_cast<unsigned char>(c)))
            digits += c;
    return HexToBytes(digits);
}

inline std::string ToHex(const std::string &bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += ByteToHexPair(c);
    }
    return text;
}

inline std::string Frame(int b0, int b1)
{
    return AnswerFrame(static_cast<uint8_t>(b0), static_cast<uint8_t>(b1));
}

// The same frame with its last check byte spoiled.
inline std::string Spoiled(std::string frame)
{
    frame.back() = static_cast<char>(frame.back() ^ 0x5A);
    return frame;
}

// A register file from a column layout ("I2 T18 B4"), with the column interpreter.
inline std::unique_ptr<TSoubor> MakeFile(int number, const std::string &layout, const std::string &name = {})
{
    auto file = std::make_unique<TSoubor>();
    file->Number = number;
    file->Name = name.empty() ? "File " + std::to_string(number) : name;
    file->MaxRows = 100;
    file->Editable = true;
    std::istringstream in(layout);
    for (std::string item; in >> item;) {
        const auto type = static_cast<std::uint8_t>(std::string("BIDTH").find(item[0]));
        file->AddColumn(type, std::stoi(item.substr(1)));
    }
    file->Interpreter = std::make_unique<TTlumocnikSloupce>(file->Columns());
    return file;
}

// The image the register sends (or takes) for a row text form.
inline std::string Image(const TSoubor &file, const std::string &rowText)
{
    return file.Interpreter->RowToRecord(*file.MakeRow(rowText));
}

inline std::vector<std::string> RowTexts(const TSoubor &file)
{
    std::vector<std::string> rows;
    for (int i = 0; i < file.RowCount(); ++i)
        rows.push_back(file.Row(i).GetText());
    return rows;
}

// One piece of what the register sends back, DelayMs after the previous piece.
struct Reply {
    std::string Bytes;
    int DelayMs = 0;
};
using Replies = std::vector<Reply>;

// A register link and clock in one, both under the test's control: every write goes to the
// responder, whose replies become readable at their time; a read that finds nothing waits
// (on the fake clock) until the next piece or its time-out. Nothing really sleeps.
class ScriptedLink : public ITransferLink, public ITransferClock {
public:
    using Responder = std::function<Replies(const std::string &written)>;

    LinkKind LinkType = LinkKind::Serial;
    int Timeout = 500;
    bool OwnPort = true;
    std::string OpenError; // Open throws it when set
    std::string LinkError; // once set, every read and write throws it (the device went away)
    int WriteResult = 0;   // what every write returns
    bool Recovers = true;  // RecoverDataMode's answer
    Responder Respond;

    std::vector<std::string> Writes; // every write, in order
    std::vector<std::string> Events; // "open", "close", "flush", "reopen", "recover", "W <hex>"
    std::int64_t Now = 0;
    std::int64_t Slept = 0;

    // ITransferClock
    std::int64_t NowMs() override { return Now; }
    void Sleep(int ms) override
    {
        Now += ms;
        Slept += ms;
    }

    // ITransferLink
    LinkKind Kind() const override { return LinkType; }
    int TimeoutMs() const override { return Timeout; }
    bool IsOwnPort() const override { return OwnPort; }
    bool IsOpen() const override { return m_open; }
    void Open() override
    {
        Events.push_back("open");
        if (!OpenError.empty())
            throw std::runtime_error(OpenError);
        m_open = true;
    }
    void Close() override
    {
        Events.push_back("close");
        m_open = false;
    }
    int Write(const std::string &bytes) override
    {
        if (!LinkError.empty())
            throw std::runtime_error(LinkError);
        Writes.push_back(bytes);
        Events.push_back("W " + ToHex(bytes));
        std::int64_t at = Now;
        if (Respond)
            for (const Reply &reply : Respond(bytes)) {
                at += reply.DelayMs;
                m_pending.push_back({at, reply.Bytes});
            }
        return WriteResult;
    }
    std::string Read(int maxBytes, int timeoutMs) override
    {
        if (!LinkError.empty())
            throw std::runtime_error(LinkError);
        if (!Available() && !m_pending.empty() && m_pending.front().At <= Now + timeoutMs)
            Now = m_pending.front().At;
        if (!Available()) {
            Now += timeoutMs;
            return {};
        }
        std::string out;
        while (!m_pending.empty() && m_pending.front().At <= Now && static_cast<int>(out.size()) < maxBytes) {
            Pending &first = m_pending.front();
            const size_t take = std::min(first.Bytes.size(), static_cast<size_t>(maxBytes) - out.size());
            out += first.Bytes.substr(0, take);
            first.Bytes.erase(0, take);
            if (first.Bytes.empty())
                m_pending.pop_front();
        }
        return out;
    }
    // What has come is gone; what the register is still sending arrives later all the same,
    // as with a real port's flush.
    void Flush() override
    {
        Events.push_back("flush");
        DropArrived();
    }
    void DiscardInput() override
    {
        Events.push_back("discard input");
        DropArrived();
    }
    void Reopen() override
    {
        Events.push_back("reopen");
        m_pending.clear();
    }
    bool RecoverDataMode(const std::function<void(int ms)> &sleep) override
    {
        Events.push_back("recover");
        sleep(1000);
        return Recovers;
    }

    // Writes that carried a request (the first byte is a command and the length is 5).
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (const std::string &w : Writes)
            if (w.size() == 5)
                out.push_back(ToHex(w));
        return out;
    }

private:
    struct Pending {
        std::int64_t At;
        std::string Bytes;
    };
    bool Available() const { return !m_pending.empty() && m_pending.front().At <= Now; }
    void DropArrived()
    {
        while (Available())
            m_pending.pop_front();
    }

    bool m_open = false;
    std::deque<Pending> m_pending;
};

// A link the transfer may own and close, passing everything to a scripted link the test keeps.
class ScriptedLinkHandle : public ITransferLink {
public:
    explicit ScriptedLinkHandle(ScriptedLink &link) : m_link(link) {}
    LinkKind Kind() const override { return m_link.Kind(); }
    int TimeoutMs() const override { return m_link.TimeoutMs(); }
    bool IsOwnPort() const override { return m_link.IsOwnPort(); }
    bool IsOpen() const override { return m_link.IsOpen(); }
    void Open() override { m_link.Open(); }
    void Close() override { m_link.Close(); }
    int Write(const std::string &bytes) override { return m_link.Write(bytes); }
    std::string Read(int maxBytes, int timeoutMs) override { return m_link.Read(maxBytes, timeoutMs); }
    void Flush() override { m_link.Flush(); }
    void DiscardInput() override { m_link.DiscardInput(); }
    void Reopen() override { m_link.Reopen(); }
    bool RecoverDataMode(const std::function<void(int)> &sleep) override { return m_link.RecoverDataMode(sleep); }

private:
    ScriptedLink &m_link;
};

// A responder that plays a fixed conversation: the k-th write gets the k-th replies; a write
// that differs from the expected bytes (when given) fails the test.
struct ScriptStep {
    std::string Expect; // bytes; empty = any
    Replies Answer;
};

inline ScriptedLink::Responder Script(std::vector<ScriptStep> steps)
{
    auto state = std::make_shared<std::pair<std::vector<ScriptStep>, size_t>>(std::move(steps), 0);
    return [state](const std::string &written) -> Replies {
        auto &[list, next] = *state;
        if (next >= list.size()) {
            ADD_FAILURE() << "unexpected write " << ToHex(written);
            return {};
        }
        const ScriptStep &step = list[next++];
        if (!step.Expect.empty()) {
            EXPECT_EQ(ToHex(written), ToHex(step.Expect)) << "write " << next;
        }
        return step.Answer;
    };
}

// What a transfer window saw.
class RecordingUi : public ITransferUi {
public:
    std::vector<TransferProgress> Shown;
    std::vector<std::string> Questions;
    std::vector<std::string> Warnings;
    bool AnswerYes = false;
    int Pumps = 0;
    std::function<void(const TransferProgress &)> OnProgress;
    bool Storno = false;

    void ShowProgress(const TransferProgress &progress) override
    {
        Shown.push_back(progress);
        if (OnProgress)
            OnProgress(progress);
    }
    bool AskYesNo(const std::string &text) override
    {
        Questions.push_back(text);
        return AnswerYes;
    }
    void Warn(const std::string &text) override { Warnings.push_back(text); }
    void Pump() override { ++Pumps; }
    bool StornoRequested() override { return Storno; }
};

} // namespace transfer_test
