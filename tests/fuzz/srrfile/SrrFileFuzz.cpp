// Card-reader files come from a memory card: whatever they hold must give the head, the header
// and the lines, or the reader's own error, never a crash, a read past the end or any other
// exception. The reshaping of every padded model must keep each line's record type in front.
#include "records/journal/SrrFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsHexPair(const std::string &line)
{
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return line.size() >= 2 && hex(line[0]) && hex(line[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    SrrFile::Contents contents;
    try {
        contents = SrrFile::Read(bytes);
    } catch (const ESrrError &) {
        return 0;
    }
    Check(size >= SrrFile::HeaderSize);
    Check(static_cast<int>(contents.Lines.size()) == contents.Info.LineCount);
    Check(contents.HeaderLines.size() == 7 || contents.HeaderLines.size() == 8);
    Check(contents.Info.Serial.size() == 8);
    Check(contents.Info.Scramble.Start != 0 && contents.Info.Scramble.Step != 0);
    for (const std::string &line : contents.Lines)
        Check(IsHexPair(line));
    for (int code : {5, 7, 9, 12, 16, contents.Info.ModelCode}) {
        std::vector<std::string> lines = contents.Lines;
        SrrFile::Reshape(lines, code);
        for (size_t i = 0; i < lines.size(); ++i)
            Check(lines[i].compare(0, 2, contents.Lines[i], 0, 2) == 0);
    }
    return 0;
}
