#pragma once

#include <functional>
#include <string>
#include <vector>

class TPort;

// The register's memory read over an open register link: the request D9 00 59, a 4-byte
// answer that is not examined, then every byte until the line stays silent for 500 ms, kept
// in blocks of 1024 bytes. Link faults raise EKomError (4, 5) or EPortError.
class MemoryDump {
public:
    static constexpr int kBlockSize = 1024;
    static constexpr int kProgressMaximum = 136;
    static constexpr int kSilenceMs = 500;

    // progress gets the number of full blocks each time a new block begins.
    MemoryDump(TPort &port, std::function<void(int)> progress = {});

    // D9 00 59 with its check bytes; always D9 and network id 0.
    static std::string RequestFrame();
    std::vector<std::string> Read();
    // The blocks written whole to path (a native path); false with the cause in error.
    static bool WriteFile(const std::string &path, const std::vector<std::string> &blocks,
                          std::string &error);

private:
    TPort &m_port;
    std::function<void(int)> m_progress;
};
