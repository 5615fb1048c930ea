#include "model/sysflags/NetConfigCodec.h"

#include "model/files/TRadek.h"

// ui: 1058-1061
namespace {

constexpr int kNotFilled = 1058;
constexpr int kOctetTooBig = 1059;
constexpr int kReservedPort = 1060;
constexpr int kPortTooBig = 1061;

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

long long NetConfigCodec::Number(const std::string &text)
{
    const std::string digits = Trimmed(text);
    if (digits.empty())
        return -1;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        if (value < 1000000000LL)
            value = value * 10 + (c - '0');
    }
    return value;
}

std::string NetConfigCodec::OctetsText(const TRadek &record, int firstColumn)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        std::string octet = record.GetCell(firstColumn + i);
        if (octet.size() < 3)
            octet.insert(0, 3 - octet.size(), ' ');
        text += (i == 0 ? "" : ".") + octet;
    }
    return text;
}

std::string NetConfigCodec::PortText(const TRadek &record)
{
    const long long high = Number(record.GetCell(13));
    const long long low = Number(record.GetCell(14));
    return std::to_string((high < 0 ? 0 : high) * 256 + (low < 0 ? 0 : low));
}

NetConfigCodec::Octets NetConfigCodec::ReadOctets(const std::string &editText)
{
    Octets octets;
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = i * 4;
        const long long value = Number(at < editText.size() ? editText.substr(at, 3) : std::string{});
        if (value < 0)
            octets.Error = kNotFilled;
        else if (value > 255)
            octets.Error = kOctetTooBig;
        else
            octets.Cells[i] = std::to_string(value);
    }
    return octets;
}

NetConfigCodec::Port NetConfigCodec::ReadPort(const std::string &editText)
{
    Port port;
    const long long value = Number(editText);
    if (value < 0)
        port.Error = kNotFilled;
    else if (value >= 14000 && value <= 14010)
        port.Error = kReservedPort;
    else if (value > 65535)
        port.Error = kPortTooBig;
    else {
        port.High = std::to_string(value / 256);
        port.Low = std::to_string(value % 256);
    }
    return port;
}
