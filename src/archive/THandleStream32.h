#pragma once

#include "archive/TStream32.h"

namespace archive {

// A stream over an operating-system file descriptor (owned: closed by the destructor when
// valid). Reads may count down a 64-bit "bytes still to read" counter and notify.
class THandleStream32 : public TStream32 {
public:
    explicit THandleStream32(int handle = -1) : handle_(handle) {}
    ~THandleStream32() override;

    int Handle() const { return handle_; }
    // Closes the descriptor; false when the system reports a failure (a write it had delayed),
    // its errno kept as LastSystemError.
    bool Close();

    std::int32_t Read(void *buffer, std::int32_t count) override;
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int32_t Seek32(std::int32_t offset, int origin) override;
    void SetSize(std::int64_t newSize) override;
    int LastSystemError() const override { return lastError_; }
    // Flushes the file to the disk; false on failure.
    bool Flush();

    std::int64_t *ReadRemaining = nullptr;
    TArcProgress OnReadProgress;

protected:
    int handle_;
    int lastError_ = 0;
};

} // namespace archive
