/*
 * Builds the request and answer frames of the register link and relates a register's answered
 * model code to the configured model. RequestFileByte picks the byte that names a file in a
 * request. ModelCodeMatches and PresetModelCodeAgrees check the answered code, and
 * AnsweredModelName names it for messages. KeyPositionFromStatus turns a status byte into a key
 * position text. The functions share no state.
 */
#include "link/LinkProtocolRules.h"

#include "model/files/RegisterFileNo.h"
#include "model/text/RegisterData.h"
#include "model/files/ModelTypes.h"
#include "model/files/TSoubor.h"

#include <initializer_list>

namespace {

bool OneOf(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

std::string RequestFrame(std::uint8_t command, int irc, std::uint8_t fileByte)
{
    std::string frame;
    frame += static_cast<char>(command);
    // Only the low byte of the IRC goes in, so 256 is sent as 0; WithChecksums then appends the
    // check bytes.
    frame += static_cast<char>(irc & 0xFF);
    frame += static_cast<char>(fileByte);
    return WithChecksums(frame);
}

std::string AnswerFrame(std::uint8_t command, std::uint8_t status)
{
    std::string frame;
    frame += static_cast<char>(command);
    frame += static_cast<char>(status);
    return WithChecksums(frame);
}

std::uint8_t PlainFileByte(int number)
{
    return static_cast<std::uint8_t>(NibbleStrToInt(std::to_string(number)) & 0xFF);
}

std::uint8_t RequestFileByte(const TSoubor &file, bool sendMode, bool pluUpdateMode)
{
    // The reset flag takes precedence over the send mode: file 3 with the flag set gives 45h + 3 =
    // 48h.
    if (file.ResetFlag)
        return static_cast<std::uint8_t>(0x45 + file.Number);
    // Only sending the PLU file changes its byte, with pluUpdateMode choosing between the two
    // fixed values; reads use the plain byte.
    if (sendMode && file.Number == RegisterFile::Plu)
        return pluUpdateMode ? 0x03 : 0x61;
    return PlainFileByte(file.Number);
}

bool ModelCodeMatches(const std::string &modelName, bool meridanMode, int code)
{
    // In meridanMode a listed name must match its single code. In either mode, a name that is not
    // listed accepts any code.
    if (meridanMode) {
        if (modelName == "KX-620/622")
            return code == 8;
        if (modelName == "KX-2748F")
            return code == 1;
        if (modelName == "KX-2736F")
            return code == 2;
        if (modelName == "KX-2730F")
            return code == 3;
        if (modelName == "KX-2730S")
            return code == 4;
        if (modelName == "KX-2736S")
            return code == 5;
        return true;
    }
    if (modelName == "ECR 511T")
        return OneOf(code, {1, 2});
    if (modelName == "ECR 21T")
        return code == 13;
    if (modelName == "ECR 22T/24T")
        return code == 15;
    if (modelName == "ECR 512T/512TF")
        return OneOf(code, {11, 12});
    if (modelName == "ECR 514T/514TF")
        return OneOf(code, {16, 17});
    if (modelName == "ECR 707T/707TF" || modelName == "ECR 702T/702TF")
        return OneOf(code, {18, 19, 22, 23});
    if (modelName == "ECR 708T/708TF")
        return OneOf(code, {20, 21});
    if (modelName == "ECR 538F" || modelName == "ECR 903F" || modelName == "ECR 904F")
        return OneOf(code, {7, 8, 9});
    if (modelName == "ECR 815")
        return code == 3;
    if (modelName == "ECR 841/841R")
        return OneOf(code, {5, 6});
    if (modelName == "ECR 906F")
        return code == 10;
    if (modelName == "ECR 841F")
        return code == 14;
    return true;
}

const char *CoBrandModelName(int code)
{
    // Codes other than the six listed give nullptr, which DecodeProbeAnswer and AnsweredModelName
    // treat as unknown.
    switch (code) {
    case 1: return "KX-2748F";
    case 2: return "KX-2736F";
    case 3: return "KX-2730F";
    case 4: return "KX-2730S";
    case 5: return "KX-2736S";
    case 8: return "KX-620/622";
    default: return nullptr;
    }
}

std::string AnsweredModelName(bool meridanMode, int code)
{
    if (meridanMode) {
        if (const char *name = CoBrandModelName(code))
            return name;
    } else if (code >= 1 && code <= 23) {
        return "ECR" + ModelNameByType(code);
    }
    // An unknown code is shown with its number: code 40 gives "? (40)".
    return "? (" + std::to_string(code) + ")";
}

bool PresetModelCodeAgrees(int presetCode, int answeredCode)
{
    // Codes 18 and 22 accept each other, as do 19 and 23, while the other listed codes must match
    // exactly.
    switch (presetCode) {
    case 11:
    case 12:
    case 16:
    case 17:
    case 20:
    case 21:
        return answeredCode == presetCode;
    case 18:
        return OneOf(answeredCode, {18, 22});
    case 19:
        return OneOf(answeredCode, {19, 23});
    case 22:
        return OneOf(answeredCode, {22, 18});
    case 23:
        return OneOf(answeredCode, {23, 19});
    default:
        // The model check of the enquiry has already accepted the register.
        return true;
    }
}

std::string KeyPositionFromStatus(const std::string &modelName, std::uint8_t status)
{
    // One model uses its own bit table. In both tables, a status with no bit or more than one bit
    // set gives an empty text.
    if (modelName == "ECR 21T") {
        switch (status) {
        case 0x02:
            return "Z";
        case 0x04:
            return "X";
        case 0x08:
            return "REG";
        case 0x10:
            return "OFF";
        case 0x20:
            return "P";
        case 0x40:
            return "S";
        default:
            return {};
        }
    }
    switch (status) {
    case 0x80:
        return "S";
    case 0x40:
        return "P";
    case 0x20:
        return "OFF";
    case 0x10:
        return "R";
    case 0x08:
        return "XT";
    case 0x04:
        return "Z";
    default:
        return {};
    }
}

bool HasShortTimeoutTag(const std::string &tags, int number)
{
    // The number is bracketed, so looking for 6 does not find "[65]".
    return tags.find("[" + std::to_string(number) + "]") != std::string::npos;
}
