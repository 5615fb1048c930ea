// linestream: prints the lines of a line-stream file, or writes one from text lines.
//
//   linestream decode [--mode 0|1] [--hex] FILE   one output line per stored line, UTF-8
//                                                  (--hex: the line's bytes in hex)
//   linestream encode --mode 0|1 FILE             UTF-8 lines from standard input
//
// Without --mode, decode takes mode 1 when the first line reads as an enciphered line and
// mode 0 otherwise. Lines are code page 1250 in the file. Exit status 0 on success, 1 on a
// damaged or unreadable file or bad input, 2 on a wrong command line.
#include "../common/ToolUsage.h"
#include "model/text/RegisterData.h"
#include "model/formats/TDataStream.h"
#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kUsageText[] =
    "usage: linestream decode [--mode 0|1] [--hex] FILE\n"
    "       linestream encode --mode 0|1 FILE   (lines from standard input)\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

void PrintError(const std::string &cp1250Text)
{
    std::fprintf(stderr, "linestream: %s\n", platform::ToQ(cp1250Text).toUtf8().constData());
}

// Mode 1 when the first line of the file reads back as an enciphered line.
std::uint8_t DetectMode(const std::string &path)
{
    try {
        TDataStream probe(path, 1);
        probe.OpenRead();
        if (!probe.AtEnd())
            probe.ReadLine();
        return 1;
    } catch (const EDataStreamError &) {
        return 0;
    }
}

std::string ErrorText(const EDataStreamError &e)
{
    std::string text = e.what();
    if (e.LineNumber() > 0)
        text += " (line " + std::to_string(e.LineNumber()) + ")";
    return text;
}

int Decode(const std::string &path, std::optional<std::uint8_t> mode, bool hex)
{
    const std::uint8_t used = mode ? *mode : DetectMode(path);
    try {
        TDataStream stream(path, used);
        stream.OpenRead();
        while (!stream.AtEnd()) {
            const std::string line = stream.ReadLine();
            const QByteArray text =
                hex ? QByteArray::fromStdString(BytesToHex(line)) : platform::ToQ(line).toUtf8();
            std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
            std::fputc('\n', stdout);
        }
        stream.Close();
    } catch (const EDataStreamError &e) {
        std::fflush(stdout);
        // A damaged enciphered first line looks like a masked file to the detection.
        PrintError(ErrorText(e) +
                   (mode ? std::string() : " [read as mode " + std::to_string(used) + "; see --mode]"));
        return 1;
    }
    return 0;
}

int Encode(const std::string &path, std::uint8_t mode)
{
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        const std::string cp1250 = platform::FromQ(text);
        // The file would hold '?' in place of the letter: refuse instead.
        if (text.toUtf8().toStdString() != line || platform::ToQ(cp1250) != text) {
            PrintError("line " + std::to_string(lines.size() + 1) +
                       " of the input is not UTF-8 text that code page 1250 can hold");
            return 1;
        }
        lines.push_back(cp1250);
        start = end + 1;
    }
    TDataStream stream(path, mode);
    stream.OpenWrite();
    for (const auto &line : lines)
        stream.WriteLine(line);
    stream.Close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    QCoreApplication app(argc, argv); // settings are read through Qt
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "decode" && args[0] != "encode"))
        return Usage();
    std::optional<std::uint8_t> mode;
    bool hex = false;
    std::string path;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--mode" && i + 1 < args.size() && (args[i + 1] == "0" || args[i + 1] == "1"))
            mode = static_cast<std::uint8_t>(args[++i][0] - '0');
        else if (args[i] == "--hex" && args[0] == "decode")
            hex = true;
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else
            return Usage();
    }
    if (path.empty() || (args[0] == "encode" && !mode))
        return Usage();
    try {
        return args[0] == "decode" ? Decode(path, mode, hex) : Encode(path, *mode);
    } catch (const EDataStreamError &e) {
        PrintError(ErrorText(e));
        return 1;
    }
}
