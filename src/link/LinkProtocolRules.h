#pragma once

#include <cstdint>
#include <string>

class TSoubor;

// The fixed rules of the register link: frames, file bytes, the model check of the enquiry
// and the key position the register reports. Plain functions; the transfer and the tools
// that talk to a register share them.

// [command, IRC, file byte] followed by the two check bytes.
std::string RequestFrame(std::uint8_t command, int irc, std::uint8_t fileByte);
// [command, status] followed by the two check bytes: acknowledge (06h) and repeat (15h).
std::string AnswerFrame(std::uint8_t command, std::uint8_t status);

// The file number's decimal digits read as hex nibbles: 3 -> 03h, 17 -> 17h, 85 -> 85h.
std::uint8_t PlainFileByte(int number);
// File byte of a read or send request: a reset command k gives 45h + k; the PLU file 3 is
// sent as 61h, or 03h to update it; every other file its plain byte.
std::uint8_t RequestFileByte(const TSoubor &file, bool sendMode, bool pluUpdateMode);

// The enquiry answer's model code belongs to the model name (every code for a model the
// table does not list).
bool ModelCodeMatches(const std::string &modelName, bool meridanMode, int code);
// The register that answered an enquiry with a model code, as messages name it: "ECR 707T" for
// the own brand, the co-brand designation ("KX-2736F") for MERIDAN, the code itself for a code of
// no model.
std::string AnsweredModelName(bool meridanMode, int code);
// The MERIDAN designation of a co-brand model code (1-5, 8); nullptr for any other code.
const char *CoBrandModelName(int code);
// Sending the keyboard file: the model code the data set was made for and the code the
// register answered must name the same keyboard. Codes the rule does not list pass.
bool PresetModelCodeAgrees(int presetCode, int answeredCode);
// The key position in the status byte of an answer; empty when the byte names none.
std::string KeyPositionFromStatus(const std::string &modelName, std::uint8_t status);

// The file's number stands between "[" and "]" in the tag list.
bool HasShortTimeoutTag(const std::string &tags, int number);
