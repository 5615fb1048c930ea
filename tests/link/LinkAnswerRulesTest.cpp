/*
 * Pins the answer checks of LinkAnswerRules by the EKomError numbers they throw: the
 * request-answer checks and their order, the answer length against the port result, the kind of a
 * row answer with its failure number, the IRC end record, and the error number read from a message
 * text. Answers are built with Answer() from FourByteAnswer.h, and Damaged() breaks one check
 * byte, so a case can show which check runs first.
 */
#include "link/LinkAnswerRules.h"
#include "FourByteAnswer.h"
#include "model/text/EKomError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// These are the command bytes the checks expect to find echoed at the start of an answer. A case
// with any other first byte, such as 0x41, stands for an answer to another command.
constexpr int kDrq = 0x53;
constexpr int kDtx = 0x54;

// The error number a check throws; nullopt when it passes.
template <typename F> std::optional<int> ErrorOf(F &&check)
{
    // Only EKomError is caught and turned into its code. Any other exception escapes the test
    // body, and gtest reports that as a failure.
    try {
        check();
    } catch (const EKomError &e) {
        return e.Code();
    }
    return std::nullopt;
}

std::string Damaged(std::string answer)
{
    // Flips the low bit of byte 2, which is the XOR checksum. The check bytes then no longer
    // match, while b0 and b1 stay as built.
    answer[2] = static_cast<char>(answer[2] ^ 0x01);
    return answer;
}

TEST(LinkAnswerRules, RequestAnswerChecksRunInTheirOrder)
{
    struct Case {
        const char *What;
        std::string Answer;
        std::optional<int> Error;
    };
    // The error numbers fix the order of the checks. A refusal (0x11) with damaged check bytes
    // still gives 17, so the status is judged before the checksum. A service error (0x17) gives 28
    // only when the echo is this command and 13 otherwise. A busy IRC register (0x0B) gives 29
    // even for another command.
    const Case cases[] = {
        {"accepted", Answer(kDrq, 0x10), std::nullopt},
        {"service error of the command", Answer(kDrq, 0x17), 28},
        {"service error of another command is another command", Answer(0x41, 0x17), 13},
        {"busy IRC register, before the command", Answer(0x41, 0x0B), 29},
        {"IRC not started", Answer(kDrq, 0x0C), 30},
        {"IRC register not answering", Answer(kDrq, 0x0D), 31},
        {"sort not allowed", Answer(kDrq, 0x0E), 31},
        {"another command", Answer(0x41, 0x10), 13},
        {"refused: status bit 0", Answer(kDrq, 0x11), 17},
        {"refusal before the check bytes", Damaged(Answer(kDrq, 0x11)), 17},
        {"bad check bytes", Damaged(Answer(kDrq, 0x10)), 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ErrorOf([&] { CheckRequestAnswerBytes(c.Answer, kDrq, 13, 7); }), c.Error);
    }
}

TEST(LinkAnswerRules, AnswerLengthAndPortResult)
{
    // With port result 0, a complete answer passes. A nonzero port result with an answer gives 5,
    // and an empty answer gives 4. A three-byte answer gives 5 even though the port reported 0.
    EXPECT_EQ(ErrorOf([] { CheckAnswerLength(0, Answer(kDrq, 0x10)); }), std::nullopt);
    EXPECT_EQ(ErrorOf([] { CheckAnswerLength(1, Answer(kDrq, 0x10)); }), 5);
    EXPECT_EQ(ErrorOf([] { CheckAnswerLength(2, std::string()); }), 4);
    EXPECT_EQ(ErrorOf([] { CheckAnswerLength(0, std::string("\x53\x10\x43", 3)); }), 5);
}

TEST(LinkAnswerRules, RowAnswersByTheirStatus)
{
    struct Case {
        std::string Answer;
        RowAnswerKind Kind;
        int FailureError;
    };
    // A status is classified only under the kDtx echo, so 0x06 and 0x15 under kDrq are Faulty with
    // error 14. Error 0x17 gives failure error 28 under either echo. A damaged acknowledgement
    // fails with 16, the checksum error.
    const Case cases[] = {
        {Answer(kDtx, 0x06), RowAnswerKind::Acknowledged, 16},
        {Damaged(Answer(kDtx, 0x06)), RowAnswerKind::Faulty, 16},
        {Answer(kDtx, 0x15), RowAnswerKind::Repeat, 14},
        {Answer(kDtx, 0x0B), RowAnswerKind::IrcBusy, 14},
        {Answer(kDtx, 0x0C), RowAnswerKind::IrcNotStarted, 14},
        {Answer(kDtx, 0x0D), RowAnswerKind::IrcNoAnswer, 14},
        {Answer(kDtx, 0x0E), RowAnswerKind::SortNotAllowed, 14},
        {Answer(kDtx, 0x16), RowAnswerKind::MemoryFull, 14},
        {Answer(kDtx, 0x17), RowAnswerKind::Faulty, 28},
        {Answer(kDtx, 0x42), RowAnswerKind::Faulty, 14},
        {Answer(kDrq, 0x06), RowAnswerKind::Faulty, 14},
        {Answer(kDrq, 0x15), RowAnswerKind::Faulty, 14},
        {Answer(kDrq, 0x17), RowAnswerKind::Faulty, 28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << static_cast<int>(static_cast<unsigned char>(c.Answer[0])) << " "
                     << static_cast<int>(static_cast<unsigned char>(c.Answer[1])));
        EXPECT_EQ(ClassifyRowAnswer(c.Answer, kDtx), c.Kind);
        EXPECT_EQ(RowFailureError(c.Answer, kDtx), c.FailureError);
    }
}

TEST(LinkAnswerRules, IrcEndRecordAndErrorNumbers)
{
    // A record is the IRC end when every byte before the last two (the check bytes) is 0x30. A
    // 0x31 among those bytes, or a record shorter than two bytes, is not the end.
    EXPECT_TRUE(IsIrcEndRecord(std::string(10, '\x30') + "\x12\x34"));
    EXPECT_TRUE(IsIrcEndRecord("\x01\x02")); // only the check bytes
    EXPECT_FALSE(IsIrcEndRecord(std::string(5, '\x30') + "\x31" + std::string(4, '\x30') + "\x12\x34"));
    EXPECT_FALSE(IsIrcEndRecord("\x30"));

    // Only a '#' followed by two digits yields a number. Anything else, including a lone '#' or a
    // non-digit in the number, gives 10.
    EXPECT_EQ(ErrorNumberOf("#26:Memory full"), 26);
    EXPECT_EQ(ErrorNumberOf("#05:"), 5);
    EXPECT_EQ(ErrorNumberOf("#2x: no number"), 10);
    EXPECT_EQ(ErrorNumberOf("Port lost"), 10);
    EXPECT_EQ(ErrorNumberOf("#"), 10);
}

} // namespace
