#include "link/MemoryDump.h"

#include "link/TPort.h"
#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"
#include "platform/AtomicFile.h"

#include <algorithm>

MemoryDump::MemoryDump(TPort &port, std::function<void(int)> progress)
    : m_port(port), m_progress(std::move(progress))
{}

std::string MemoryDump::RequestFrame()
{
    return WithChecksums(std::string("\xD9\x00\x59", 3));
}

std::vector<std::string> MemoryDump::Read()
{
    std::string answer = RequestFrame();
    const int result = m_port.WriteRead(answer, 4);
    if (result == 1)
        throw EKomError(5);
    if (result == 2)
        throw EKomError(4);

    std::vector<std::string> blocks(1);
    for (;;) {
        std::string chunk;
        const int read = m_port.Read(chunk, kBlockSize, kSilenceMs);
        size_t at = 0;
        while (at < chunk.size()) {
            if (blocks.back().size() == kBlockSize) {
                blocks.emplace_back();
                if (m_progress)
                    m_progress(static_cast<int>(blocks.size()) - 1);
            }
            const size_t take = std::min(chunk.size() - at, kBlockSize - blocks.back().size());
            blocks.back().append(chunk, at, take);
            at += take;
        }
        // Serial: an empty read is the silence. TCP: a short read already waited the silence.
        if (chunk.empty() || (m_port.IsTcp() && read != 0))
            break;
    }
    return blocks;
}

bool MemoryDump::WriteFile(const std::string &path, const std::vector<std::string> &blocks,
                           std::string &error)
{
    std::string bytes;
    for (const std::string &block : blocks)
        bytes += block;
    return platform::AtomicFile::Write(path, bytes, &error);
}
