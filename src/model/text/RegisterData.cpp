#include "model/text/RegisterData.h"

#include "platform/CodePage.h"
#include "platform/HexDigits.h"

#include <limits>

namespace {

// Decimal text to a 64-bit integer the way the class library converts it: optional sign,
// at least one digit, nothing else, no overflow.
std::int64_t StrictToInt64(const std::string &text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    std::uint64_t value = 0;
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw EConvertError("'" + text + "' is not a valid integer value");
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (limit - digit) / 10)
            throw EConvertError("'" + text + "' is not a valid integer value");
        value = value * 10 + digit;
    }
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

} // namespace

std::uint8_t HexPairToByte(const std::string &pair)
{
    const int hi = pair.size() > 0 ? platform::HexDigitValue(pair[0]) : 0;
    const int lo = pair.size() > 1 ? platform::HexDigitValue(pair[1]) : 0;
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

std::string ByteToHexPair(std::uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 15]};
}

std::string BytesToHex(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes)
        out += ByteToHexPair(c);
    return out;
}

std::string HexToBytes(const std::string &hex)
{
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(HexPairToByte(hex.substr(i, 2))));
    return out;
}

std::uint8_t XorChecksum(const std::string &bytes)
{
    std::uint8_t x = 0;
    for (unsigned char c : bytes)
        x ^= c;
    return x;
}

std::uint8_t NegSumChecksum(const std::string &bytes)
{
    std::uint8_t sum = 0;
    for (unsigned char c : bytes)
        sum = static_cast<std::uint8_t>(sum + c);
    return static_cast<std::uint8_t>(0 - sum);
}

bool CheckFrameChecksums(const std::string &bytes)
{
    if (bytes.size() < 2)
        return false;
    const std::string body = bytes.substr(0, bytes.size() - 2);
    return static_cast<std::uint8_t>(bytes[bytes.size() - 1]) == NegSumChecksum(body) &&
           static_cast<std::uint8_t>(bytes[bytes.size() - 2]) == XorChecksum(body);
}

std::string WithChecksums(const std::string &bytes)
{
    std::string out = bytes;
    out.push_back(static_cast<char>(XorChecksum(bytes)));
    out.push_back(static_cast<char>(NegSumChecksum(bytes)));
    return out;
}

const std::string &EofFrame()
{
    static const std::string frame = WithChecksums(std::string("\xFF\xFF", 2));
    return frame;
}

std::int64_t NibbleStrToInt(const std::string &digits)
{
    std::int64_t v = 0;
    for (unsigned char c : digits)
        v = v * 16 + ((c - 0x30) & 0x0F);
    return v;
}

std::int64_t BcdToInt64(const std::string &bytes, bool isSigned)
{
    if (isSigned) {
        if (bytes.empty())
            throw EConvertError("empty signed BCD field");
        const bool negative = bytes[0] != 0;
        const std::int64_t v = StrictToInt64(BytesToHex(bytes.substr(1)));
        return negative ? -v : v;
    }
    return StrictToInt64(BytesToHex(bytes));
}

std::string FormatAmountText(const std::string &integerText)
{
    std::string digits = integerText;
    bool negative = false;
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 3, ".");
    return negative ? "-" + digits : digits;
}

bool IsAllZeroDigits(const std::string &text)
{
    for (char c : text)
        if (c != '0')
            return false;
    return true;
}

bool IsAllDigits(const std::string &text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string WinToRegisterText(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        c = static_cast<char>(platform::CodePage::WinToRegister(static_cast<std::uint8_t>(c)));
    return out;
}

std::string RegisterToWinText(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        c = static_cast<char>(platform::CodePage::RegisterToWin(static_cast<std::uint8_t>(c)));
    return out;
}

std::string EuroToText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) == 0x80)
            out += "EUR";
        else
            out += c;
    }
    return out;
}

std::string TextToEuro(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "EUR") == 0) {
            out += '\x80';
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}
