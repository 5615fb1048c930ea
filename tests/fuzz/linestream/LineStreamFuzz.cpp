// Line-stream reader on arbitrary bytes. The first byte picks the mode (low bit), the rest
// is the file. Reading must end in lines or the read error, never a crash, a hang or a
// silent short line; a file that reads through to its end must come out byte for byte
// the same when its lines are written again.
#include "model/formats/TDataStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0] & 1;
    const std::string file(reinterpret_cast<const char *>(data + 1), size - 1);

    TDataStream in("fuzz.dat", mode);
    in.OpenReadBytes(file);
    std::vector<std::string> lines;
    try {
        // Every line takes at least its two length bytes, so this ends.
        while (!in.AtEnd())
            lines.push_back(in.ReadLine());
    } catch (const EDataStreamReadError &) {
        return 0;
    }
    if (in.ByteCount() != static_cast<std::int64_t>(file.size()))
        std::abort();

    // Written into memory: the bytes are those a file would get, without disk and sync.
    TDataStream out("fuzz.dat", mode);
    out.OpenWriteMemory();
    for (const auto &line : lines)
        out.WriteLine(line);
    out.Close();
    if (out.WrittenBytes() != file)
        std::abort();
    return 0;
}
