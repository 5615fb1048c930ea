#pragma once

#include <cstdint>
#include <string>

// How the register's answers are read during a transfer: the status bytes, the length and
// order checks of an answer to a request, the answer to a sent row, and the record that ends a
// file in an IRC net. Plain functions; RegisterLinkProtocol applies them. The checks that find
// a fault throw EKomError with its number.

namespace LinkStatus {
inline constexpr std::uint8_t Ack = 0x06;
inline constexpr std::uint8_t Repeat = 0x15;
inline constexpr std::uint8_t IrcBusy = 0x0B;
inline constexpr std::uint8_t IrcNotStarted = 0x0C;
inline constexpr std::uint8_t IrcNoAnswer = 0x0D;
inline constexpr std::uint8_t SortNotAllowed = 0x0E;
inline constexpr std::uint8_t MemoryFull = 0x16;
inline constexpr std::uint8_t ServiceError = 0x17;
} // namespace LinkStatus

// Tries of one record or row (the first and the repeats) before the file fails.
inline constexpr int kLinkMaxTries = 5;

// The byte at i of an answer, unsigned.
std::uint8_t AnswerByte(const std::string &answer, std::size_t i);

// "#NN:" of a protocol error; 10 for a message without a leading "#".
int ErrorNumberOf(const std::string &message);

// Result 1 of a port read is a short answer (error 5), 2 no answer (error 4); an answer of
// fewer than four bytes is short whatever the port said.
void CheckAnswerLength(int result, const std::string &answer);

// The checks of the answer to a read or send request, in this order: the service error (28),
// the IRC net's busy register (29 with the register's number), not started (30), no answer or
// sort not allowed (31), another command (wrongCommandError), a refusal (17), bad check bytes
// (16).
void CheckRequestAnswerBytes(const std::string &answer, std::uint8_t command, int wrongCommandError, int irc);

// What the register said to a sent row.
enum class RowAnswerKind {
    Acknowledged,   // taken
    Repeat,         // send it again
    IrcBusy,        // the IRC net is busy: again
    IrcNotStarted,  // the IRC net has not started: again (or wait during a PLU update)
    IrcNoAnswer,    // the IRC net's register did not answer: the same
    SortNotAllowed, // error 56
    MemoryFull,     // error 26
    Faulty          // anything else, an acknowledgement with bad check bytes too
};
RowAnswerKind ClassifyRowAnswer(const std::string &answer, std::uint8_t dtxCode);

// The error of a row whose tries are spent on faulty answers: the service error (28), a damaged
// acknowledgement (16), else no valid answer (14).
int RowFailureError(const std::string &answer, std::uint8_t dtxCode);

// The all-30h record that ends files 3, 65, 74 and 75 in an IRC net.
bool IsIrcEndRecord(const std::string &image);
