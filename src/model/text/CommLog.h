#pragma once

#include "platform/ScopedCurrent.h"

#include <string>

// The communication log of a run: the file the command line names with "/GOL=", none while the
// name is empty. The program's start owns one and makes it current while the program runs, so
// that every port and protocol of the run writes to it (WriteCommLog); a tool's main or a test
// makes its own.
class CommLog {
public:
    explicit CommLog(std::string fileName = {}) : m_fileName(std::move(fileName)) {}
    CommLog(const CommLog &) = delete;
    CommLog &operator=(const CommLog &) = delete;

    const std::string &FileName() const { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
    bool Enabled() const { return !m_fileName.empty(); }

    // The log made current last (platform::ScopedCurrent).
    static CommLog &Current() { return platform::ScopedCurrent<CommLog>::Get(); }
    using Use = platform::ScopedCurrent<CommLog>::Use;

private:
    std::string m_fileName;
};
