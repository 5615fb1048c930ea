// The register's answers to requests, rows and enquiries, each with the error it must give,
// in the order the transfer examines them, in both languages.

#include "link/TransferTestSupport.h"
#include "model/files/ModelTypes.h"

#include <gtest/gtest.h>

using namespace transfer_test;

namespace {

// Passed to LanguageScope to select Czech or English messages; ErrorMessage takes the same value
// to build the expected text.
constexpr int kCzech = 12000;
constexpr int kEnglish = 27000;

// One answer the register gives to a request, the link it comes over and the error the transfer
// must report for it.
struct RequestCase {
    const char *Name;
    std::string Answer; // what the register answers to the request
    LinkKind Link;
    int Error; // 0: no error
};

// other is whichever of 0xD9 and 0xD0 the command is not, so a foreign command byte always belongs
// to the other direction. The order of cases shows which error wins: the IRC states 29 to 31 beat
// a foreign command byte and bad check bytes, a foreign command beats not ready, and not ready
// beats bad check bytes. No answer is error 4 on a serial line but 5 over TCP/IP, the same as a
// short answer.
std::vector<RequestCase> RequestCases(int command, int wrongCommandError)
{
    const int other = command == 0xD9 ? 0xD0 : 0xD9;
    return {
        {"service information", Frame(command, 0x17), LinkKind::Serial, 28},
        {"IRC busy", Frame(command, 0x0B), LinkKind::Serial, 29},
        {"IRC busy before a foreign command byte", Frame(other, 0x0B), LinkKind::Serial, 29},
        {"IRC busy before bad check bytes", Spoiled(Frame(command, 0x0B)), LinkKind::Serial, 29},
        {"IRC not started", Frame(command, 0x0C), LinkKind::Serial, 30},
        {"IRC without answer", Frame(command, 0x0D), LinkKind::Serial, 31},
        {"IRC without answer (0Eh)", Frame(command, 0x0E), LinkKind::Serial, 31},
        {"service byte under a foreign command", Frame(other, 0x17), LinkKind::Serial, wrongCommandError},
        {"foreign command byte", Frame(other, 0x20), LinkKind::Serial, wrongCommandError},
        {"foreign command before not ready", Frame(other, 0x21), LinkKind::Serial, wrongCommandError},
        {"not ready", Frame(command, 0x21), LinkKind::Serial, 17},
        {"not ready before bad check bytes", Spoiled(Frame(command, 0x21)), LinkKind::Serial, 17},
        {"bad check bytes", Spoiled(Frame(command, 0x20)), LinkKind::Serial, 16},
        {"two bytes on a serial line", Frame(command, 0x20).substr(0, 2), LinkKind::Serial, 5},
        {"two bytes over TCP/IP", Frame(command, 0x20).substr(0, 2), LinkKind::Tcp, 5},
        {"nothing on a serial line", "", LinkKind::Serial, 4},
        {"nothing over TCP/IP", "", LinkKind::Tcp, 5},
    };
}

class RequestAnswers : public ::testing::TestWithParam<int> {};

// Each case runs a fresh two-row file through a read transfer whose script answers the read
// request with the case's answer; the rows must stay, so a failed read request never empties the
// file.
TEST_P(RequestAnswers, ReadRequestAnswerGivesItsErrorAndKeepsTheRows)
{
    LanguageScope language(GetParam());
    for (const RequestCase &c : RequestCases(0xD9, 13)) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        file->AddRow(-1, "1|Maso|");
        file->AddRow(-1, "2|Pe\xE8ivo|");
        ScriptedLink link;
        link.LinkType = c.Link;
        // The script is keyed by the exact bytes of the request frame the transfer builds for this
        // file.
        link.Respond = Script({{Hex("D9 03 02 D8 22"), {{c.Answer}}}});
        TransferJob job = OwnJob(false);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 1);
        // The expected text is the file's name, the error's message in the active language and a
        // closing CR.
        EXPECT_EQ(r.ErrorText, "Skupiny: " + ErrorMessage(c.Error, GetParam()) + "\r");
        EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|Maso|", "2|Pe\xE8ivo|"}));
        // Finished is expected even though the file failed.
        EXPECT_TRUE(r.Finished);
    }
}

TEST_P(RequestAnswers, SendRequestAnswerGivesItsErrorAndSendsNoRow)
{
    LanguageScope language(GetParam());
    // The same cases for a send with 0xD0, where a foreign command byte gives 12; only the request
    // is written and the row stays unsent.
    for (const RequestCase &c : RequestCases(0xD0, 12)) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        file->AddRow(-1, "1|Maso|");
        ScriptedLink link;
        link.LinkType = c.Link;
        link.Respond = Script({{Hex("D0 03 02 D1 2B"), {{c.Answer}}}});
        TransferJob job = OwnJob(true);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 1);
        EXPECT_EQ(r.ErrorText, "Skupiny: " + ErrorMessage(c.Error, GetParam()) + "\r");
        EXPECT_EQ(link.Writes.size(), 1u);
        EXPECT_FALSE(file->Row(0).Sent);
    }
}

// Runs both suites once per language, named Czech and English.
INSTANTIATE_TEST_SUITE_P(Languages, RequestAnswers, ::testing::Values(kCzech, kEnglish),
                         [](const auto &info) { return info.param == kCzech ? "Czech" : "English"; });

TEST(RequestAnswers, EndFrameToAReadRequestEmptiesTheFileWithoutError)
{
    auto file = MakeFile(2, "I2 T18");
    file->AddRow(-1, "1|Maso|");
    ScriptedLink link;
    link.Respond = Script({{{}, {{EofFrame()}}}});
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    const TransferResults r = RunTransfer(link, job);
    EXPECT_EQ(r.ErrorCount, 0);
    EXPECT_TRUE(r.Finished);
    // The end frame given in answer to the read request leaves the file with no rows and no error.
    EXPECT_EQ(file->RowCount(), 0);
    EXPECT_EQ(link.Writes.size(), 1u); // nothing is answered to the end frame
}

TEST(RequestAnswers, KeyPositionComesFromTheAnswerByModel)
{
    struct Case {
        const char *Model;
        int Status;
        const char *Key;
    };
    // The same status byte names different key positions on different models, and a byte that
    // names none gives a question mark.
    const Case cases[] = {
        {"ECR 21T", 0x10, "OFF"},       {"ECR 512T/512TF", 0x10, "R"}, {"ECR 21T", 0x08, "REG"},
        {"ECR 512T/512TF", 0x08, "XT"}, {"ECR 512T/512TF", 0x00, "?"}, // a byte that names no position leaves
                                                                       // it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " " + std::to_string(c.Status));
        auto file = MakeFile(2, "I2 T18");
        ScriptedLink link;
        // The request is answered by a frame carrying the status and then by the end frame that
        // finishes the file.
        link.Respond = Script({{{}, {{Frame(0xD9, c.Status)}, {EofFrame()}}}});
        TransferJob job = OwnJob(false, c.Model);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0);
        EXPECT_EQ(r.KeyPosition, c.Key);
    }
}

// ---- rows ----------------------------------------------------------------------------------

struct RowCase {
    const char *Name;
    std::vector<std::string> Answers; // to the row's tries in turn; the last one repeats
    int Error;
    // How many times the row is expected to be written, retries included.
    size_t RowSends;
};

class RowAnswers : public ::testing::TestWithParam<int> {};

TEST_P(RowAnswers, RowAnswerIsRepeatedOrFailsAsItSays)
{
    LanguageScope language(GetParam());
    const std::string ack = Frame(0xD0, 0x06);
    // A row is sent at most 5 times. A repeat request, the IRC states, bad check bytes, service
    // information and a foreign answer are retried, and each gives its error if the fifth try
    // fails too. Sort not allowed, memory full, a 2-byte answer and no answer fail at the first
    // try.
    const std::vector<RowCase> cases = {
        {"repeat four times, then taken",
         {Frame(0xD0, 0x15), Frame(0xD0, 0x15), Frame(0xD0, 0x15), Frame(0xD0, 0x15), ack},
         0,
         5},
        {"repeat five times", {Frame(0xD0, 0x15)}, 16, 5},
        {"IRC busy five times", {Frame(0xD0, 0x0B)}, 29, 5},
        {"IRC busy, then taken", {Frame(0xD0, 0x0B), ack}, 0, 2},
        {"IRC not started five times", {Frame(0xD0, 0x0C)}, 30, 5},
        {"IRC without answer five times", {Frame(0xD0, 0x0D)}, 31, 5},
        {"sort not allowed", {Frame(0xD0, 0x0E)}, 56, 1},
        {"memory full", {Frame(0xD0, 0x16)}, 26, 1},
        {"acknowledge with bad check bytes", {Spoiled(ack)}, 16, 5},
        {"service information", {Frame(0xD0, 0x17)}, 28, 5},
        {"foreign answer", {Frame(0x00, 0x00)}, 14, 5},
        {"foreign answers, then taken",
         {Frame(0x12, 0x34), Frame(0x12, 0x34), Frame(0x12, 0x34), Frame(0x12, 0x34), ack},
         0,
         5},
        {"two bytes", {ack.substr(0, 2)}, 5, 1},
        {"nothing", {""}, 4, 1},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        file->AddRow(-1, "1|Maso|");
        ScriptedLink link;
        size_t rowSends = 0;
        // A request is told from a row by size: a 5-byte write is the request and is accepted, the
        // end frame gets no reply, and any other write is a try of the row.
        link.Respond = [&](const std::string &written) -> Replies {
            if (written.size() == 5)
                return {{Frame(0xD0, 0x20)}};
            if (written == EofFrame())
                return {};
            // min keeps reusing the last answer once the list runs out, so a one-entry list
            // answers every try alike.
            const std::string &answer = c.Answers[std::min(rowSends, c.Answers.size() - 1)];
            ++rowSends;
            return {{answer}};
        };
        TransferJob job = OwnJob(true);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(rowSends, c.RowSends);
        if (c.Error == 0) {
            EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
            EXPECT_TRUE(file->Row(0).Sent);
            // On success the file ends with the end frame; on failure none is sent.
            EXPECT_EQ(link.Writes.back(), EofFrame());
        } else {
            EXPECT_EQ(r.ErrorText, "Skupiny: " + ErrorMessage(c.Error, GetParam()) + "\r");
            EXPECT_FALSE(file->Row(0).Sent);
            EXPECT_NE(link.Writes.back(), EofFrame());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RowAnswers, ::testing::Values(kCzech, kEnglish),
                         [](const auto &info) { return info.param == kCzech ? "Czech" : "English"; });

// ---- enquiry -------------------------------------------------------------------------------

struct EnquiryCase {
    const char *Name;
    const char *Model;
    bool Meridan;
    int Irc;
    std::string Answer;
    int Error;
    // After the text of a failed model check: the two models.
    const char *Models = "";
};

TEST(Enquiry, AnswerIsCheckedAgainstTheModel)
{
    LanguageScope language(kCzech);
    // A listed model accepts only its own codes, e.g. 11 or the fiscal 12 for the first one, and a
    // failed check adds both model names to the text. An unlisted model takes any code. Code 0 or
    // a code above 23, or above 8 in the c.Meridan cases, is error 11. The enquiry byte with
    // status 0Bh is error 17 when an IRC number is set and 11 when it is not.
    const std::vector<EnquiryCase> cases = {
        {"512T answers 11", "ECR 512T/512TF", false, 0, Frame(11, 20), 0},
        {"512T answers its fiscal 12", "ECR 512T/512TF", false, 0, Frame(12, 60), 0},
        {"21T answers 11", "ECR 21T", false, 0, Frame(11, 20), 21,
         " (model dat v programu: ECR 21T, model pokladny: ECR 512T)"},
        {"unlisted model takes any code", "ECR 999", false, 0, Frame(5, 20), 0},
        {"code 0", "ECR 512T/512TF", false, 3, Frame(0, 0), 11},
        {"code above 23", "ECR 512T/512TF", false, 3, Frame(24, 0), 11},
        {"busy in the IRC net", "ECR 512T/512TF", false, 3, Frame(0xE9, 0x0B), 17},
        {"busy answer without an IRC number", "ECR 512T/512TF", false, 0, Frame(0xE9, 0x0B), 11},
        {"other status of the enquiry byte", "ECR 512T/512TF", false, 3, Frame(0xE9, 0x0C), 11},
        {"bad check bytes", "ECR 512T/512TF", false, 0, Spoiled(Frame(11, 20)), 16},
        {"short", "ECR 512T/512TF", false, 0, Frame(11, 20).substr(0, 3), 5},
        {"MERIDAN model code", "KX-2748F", true, 0, Frame(1, 10), 0},
        {"MERIDAN code of another model", "KX-2748F", true, 0, Frame(2, 10), 21,
         " (model dat v programu: KX-2748F, model pokladny: KX-2736F)"},
        {"MERIDAN code above 8", "KX-2748F", true, 3, Frame(9, 10), 11},
        {"MERIDAN busy in the IRC net", "KX-2748F", true, 3, Frame(0xE8, 0x0B), 17},
    };
    for (const EnquiryCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(24, "I2 T40", "Zpravy");
        // EnquiryFirst makes the transfer send the enquiry before the file's request.
        file->EnquiryFirst = true;
        file->AddRow(-1, "1|Dobry den|");
        ScriptedLink link;
        link.Respond = [&](const std::string &written) -> Replies {
            // The first byte of a write tells the enquiry apart; every other write gets the end
            // frame.
            if (static_cast<unsigned char>(written[0]) == (c.Meridan ? 0xE8 : 0xE9))
                return {{c.Answer}};
            return {{EofFrame()}};
        };
        TransferJob job = OwnJob(false, c.Model);
        // The c.Meridan cases swap in their own enquiry, request and data codes.
        if (c.Meridan) {
            job.MeridanMode = true;
            job.EnqCode = 0xE8;
            job.DrqCode = 0xD8;
            job.DtxCode = 0xD2;
        }
        job.Irc = c.Irc;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        const int enquiryByte = c.Meridan ? 0xE8 : 0xE9;
        // Whatever the answer, the first write must be the enquiry frame built from the enquiry
        // byte, the case's IRC number and 0x24.
        EXPECT_EQ(ToHex(link.Writes.at(0)),
                  ToHex(RequestFrame(static_cast<uint8_t>(enquiryByte), c.Irc, 0x24)));
        if (c.Error == 0) {
            EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
            // An accepted code is kept as the run's model code.
            EXPECT_EQ(r.ModelCode, static_cast<unsigned char>(c.Answer[0]));
            EXPECT_EQ(link.Writes.size(), 2u); // the read request followed
        } else {
            EXPECT_EQ(r.ErrorText, "Zpravy: " + ErrorMessage(c.Error, kCzech) + Cp(c.Models) + "\r");
            // A failed enquiry stops the file before its request, and the row stays.
            EXPECT_EQ(link.Writes.size(), 1u);
            EXPECT_EQ(file->RowCount(), 1);
        }
    }
}

TEST(Enquiry, KeyboardIsSentOnlyToARegisterOfItsModelCode)
{
    LanguageScope language(kCzech);
    struct Case {
        const char *Model;
        int Preset;
        int Answered;
        bool Sent;
    };
    // A preset the rule lists must match the answered code: preset 18 accepts 22 but not 19, 23
    // accepts 19, and 11 refuses 12 while 12 accepts it.
    const Case cases[] = {
        {"ECR 707T/707TF", 18, 22, true},
        {"ECR 707T/707TF", 18, 19, false},
        {"ECR 707T/707TF", 23, 19, true},
        {"ECR 512T/512TF", 11, 12, false},
        {"ECR 512T/512TF", 12, 12, true},
        // A preset the rule does not list passes: the model check has accepted the register.
        {"ECR 707T/707TF", 0, 19, true},
        {"ECR 707T/707TF", 7, 19, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Preset) + " / " + std::to_string(c.Answered));
        auto file = MakeFile(15, "I2 H4", "Klavesnice");
        file->EnquiryFirst = true;
        file->AddRow(-1, "1|01020304|");
        ScriptedLink link;
        // The enquiry gets the case's code, the 5-byte request an accepting answer and each row an
        // acknowledge.
        link.Respond = [&](const std::string &written) -> Replies {
            if (static_cast<unsigned char>(written[0]) == 0xE9)
                return {{Frame(c.Answered, 20)}};
            if (written.size() == 5)
                return {{Frame(0xD0, 0x20)}};
            return {{Frame(0xD0, 0x06)}};
        };
        TransferJob job = OwnJob(true, c.Model);
        job.ModelCode = c.Preset;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(file->Row(0).Sent, c.Sent);
        EXPECT_EQ(r.ErrorCount, c.Sent ? 0 : 1);
        if (!c.Sent) { // the keyboard's model and the register's
            // Both model names are derived from their codes by ModelNameByType.
            EXPECT_EQ(r.ErrorText, "Klavesnice: " + ErrorMessage(21, kCzech) + " (model dat v programu: ECR" +
                                       ModelNameByType(c.Preset) + ", model pokladny: ECR" +
                                       ModelNameByType(c.Answered) + ")\r");
        }
        EXPECT_EQ(r.ModelCode, c.Preset); // a send does not take the answered code
    }
}

TEST(Enquiry, MessagesIIAreLeftOutOnThe702)
{
    for (bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        auto file = MakeFile(28, "I2 T40", "Zpravy II");
        file->EnquiryFirst = true;
        file->AddRow(-1, "1|Nazdar|");
        ScriptedLink link;
        link.Respond = [](const std::string &written) -> Replies {
            if (static_cast<unsigned char>(written[0]) == 0xE9)
                return {{Frame(22, 20)}};
            return {};
        };
        TransferJob job = OwnJob(send, "ECR 702T/702TF");
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0);
        // Only the enquiry appears among the requests, so neither a read nor a send request went
        // out for the file.
        EXPECT_EQ(link.Requests(), (std::vector<std::string>{"E9 03 28 C2 EC"}));
        // A send still ends the file with the end frame; a receive leaves the rows.
        EXPECT_EQ(link.Writes.size(), send ? 2u : 1u);
        EXPECT_EQ(file->RowCount(), 1);
        EXPECT_FALSE(file->Row(0).Sent);
    }
}

// ---- resets --------------------------------------------------------------------------------

TEST(Resets, GrandTotalsOfAFiscalRegisterAreNotReset)
{
    struct Case {
        const char *Name;
        int Dtx;
        bool Fiscal;
        int Reset;
        bool Allow17;
        bool Refused;
    };
    // On a fiscal register resets 1, 3 and 17 are refused with either data code, and AllowReset17
    // lets only 17 through; reset 2, and any reset on a non-fiscal register, go ahead.
    const Case cases[] = {
        {"fiscal own brand, reset 1", 0xD3, true, 1, false, true},
        {"fiscal own brand, reset 3", 0xD3, true, 3, false, true},
        {"fiscal own brand, reset 17", 0xD3, true, 17, false, true},
        {"fiscal own brand, reset 17 allowed", 0xD3, true, 17, true, false},
        {"fiscal own brand, reset 2", 0xD3, true, 2, false, false},
        {"non-fiscal, reset 1", 0xD0, false, 1, false, false},
        {"fiscal MERIDAN, reset 1", 0xD2, true, 1, false, true},
        {"fiscal MERIDAN, reset 17", 0xD2, true, 17, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto reset = MakeFile(c.Reset, "I2", "Reset");
        reset->ResetFlag = true;
        ScriptedLink link;
        // Every write is answered by the end frame.
        link.Respond = [](const std::string &) -> Replies { return {{EofFrame()}}; };
        TransferJob job = OwnJob(true);
        job.DtxCode = static_cast<uint8_t>(c.Dtx);
        job.Fiscal = c.Fiscal;
        job.AllowReset17 = c.Allow17;
        job.Files = {reset.get()};
        const TransferResults r = RunTransfer(link, job);
        if (c.Refused) {
            // A refused reset writes nothing at all and gives error 49's text.
            EXPECT_TRUE(link.Writes.empty());
            EXPECT_EQ(r.ErrorText, "Reset: #49:Nepovolen\xFD reset\r");
        } else {
            EXPECT_EQ(r.ErrorCount, 0);
            // The request carries 45h + k, and nothing follows the register's end frame.
            EXPECT_EQ(link.Requests(),
                      (std::vector<std::string>{ToHex(RequestFrame(static_cast<uint8_t>(c.Dtx), 3,
                                                                   static_cast<uint8_t>(0x45 + c.Reset)))}));
            EXPECT_EQ(link.Writes.size(), 1u);
        }
    }
}

TEST(Resets, ResetAnsweredOtherwiseThanByTheEndFrameIsNotDone)
{
    LanguageScope language(kEnglish);
    auto reset = MakeFile(5, "I2", "Reset");
    reset->ResetFlag = true;
    ScriptedLink link;
    // The reset request gets an accepting frame instead of the end frame, so the reset counts as
    // not done, error 27.
    link.Respond = [](const std::string &) -> Replies { return {{Frame(0xD0, 0x20)}}; };
    TransferJob job = OwnJob(true);
    job.Files = {reset.get()};
    const TransferResults r = RunTransfer(link, job);
    EXPECT_EQ(r.ErrorText, "Reset: " + ErrorMessage(27, kEnglish) + "\r");
}

} // namespace
