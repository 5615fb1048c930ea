/*
 * Checks the register's answers to link requests and maps each fault to an EKomError number or an
 * answer kind. Callers run CheckAnswerLength first, because the other functions read bytes 0 and 1
 * directly and the answer must already hold them.
 */
#include "link/LinkAnswerRules.h"

#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"

#include <algorithm>
#include <cctype>

std::uint8_t AnswerByte(const std::string &answer, std::size_t i)
{
    return static_cast<std::uint8_t>(answer[i]);
}

int ErrorNumberOf(const std::string &message)
{
    // Example: "#07 ..." gives 7, while a message without '#' and two digits gives 10.
    if (message.size() >= 3 && message[0] == '#' && isdigit(static_cast<unsigned char>(message[1])) &&
        isdigit(static_cast<unsigned char>(message[2])))
        return (message[1] - '0') * 10 + (message[2] - '0');
    return 10;
}

void CheckAnswerLength(int result, const std::string &answer)
{
    if (result == 1)
        throw EKomError(5);
    if (result == 2)
        throw EKomError(4);
    if (answer.size() < 4)
        throw EKomError(5);
}

void CheckRequestAnswerBytes(const std::string &answer, std::uint8_t command, int wrongCommandError, int irc)
{
    const std::uint8_t b0 = AnswerByte(answer, 0);
    const std::uint8_t b1 = AnswerByte(answer, 1);
    // The order matters. A service error counts only with the right command byte, while the IRC
    // and sort statuses count with any first byte. Only after these come the wrong command, a set
    // low status bit and the checksums.
    if (b0 == command && b1 == LinkStatus::ServiceError)
        throw EKomError(28);
    if (b1 == LinkStatus::IrcBusy)
        throw EKomError(29, std::to_string(irc));
    if (b1 == LinkStatus::IrcNotStarted)
        throw EKomError(30);
    if (b1 == LinkStatus::IrcNoAnswer || b1 == LinkStatus::SortNotAllowed)
        throw EKomError(31);
    if (b0 != command)
        throw EKomError(wrongCommandError);
    if (b1 & 0x01)
        throw EKomError(17);
    if (!CheckFrameChecksums(answer))
        throw EKomError(16);
}

RowAnswerKind ClassifyRowAnswer(const std::string &answer, std::uint8_t dtxCode)
{
    if (AnswerByte(answer, 0) != dtxCode)
        return RowAnswerKind::Faulty;
    // Only an Ack has its checksums checked; the other statuses are reported as they come.
    switch (AnswerByte(answer, 1)) {
    case LinkStatus::Repeat:
        return RowAnswerKind::Repeat;
    case LinkStatus::IrcBusy:
        return RowAnswerKind::IrcBusy;
    case LinkStatus::IrcNotStarted:
        return RowAnswerKind::IrcNotStarted;
    case LinkStatus::IrcNoAnswer:
        return RowAnswerKind::IrcNoAnswer;
    case LinkStatus::SortNotAllowed:
        return RowAnswerKind::SortNotAllowed;
    case LinkStatus::MemoryFull:
        return RowAnswerKind::MemoryFull;
    case LinkStatus::Ack:
        return CheckFrameChecksums(answer) ? RowAnswerKind::Acknowledged : RowAnswerKind::Faulty;
    default:
        return RowAnswerKind::Faulty;
    }
}

int RowFailureError(const std::string &answer, std::uint8_t dtxCode)
{
    const std::uint8_t b0 = AnswerByte(answer, 0);
    const std::uint8_t b1 = AnswerByte(answer, 1);
    // A service error wins whatever the first byte is. An Ack with the right code, which
    // ClassifyRowAnswer calls Faulty only when its checksums fail, gives 16, and anything else
    // gives 14.
    if (b1 == LinkStatus::ServiceError)
        return 28;
    if (b0 == dtxCode && b1 == LinkStatus::Ack)
        return 16;
    return 14;
}

bool IsIrcEndRecord(const std::string &image)
{
    if (image.size() < 2)
        return false;
    // Every byte but the last two must be 30h, so a two-byte image has none to check and counts as
    // an end record.
    return std::all_of(image.begin(), image.end() - 2, [](char c) { return c == '\x30'; });
}
