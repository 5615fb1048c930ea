#pragma once

#include <cstdint>
#include <functional>

namespace archive {

// Progress notification of the archive streams; the owner reads its counters itself.
using TArcProgress = std::function<void()>;

// The archive component's stream: 64-bit positions and sizes, a cancel flag that every copy
// loop tests, and a pump that lets the window breathe between chunks. Failures of the
// *Buffer operations raise EArcError. Origins: 0 from the beginning, 1 from the current
// position, 2 from the end.
class TStream32 {
public:
    TStream32() = default;
    TStream32(const TStream32 &) = delete;
    TStream32 &operator=(const TStream32 &) = delete;
    virtual ~TStream32() = default;

    virtual void SetPosition(std::int64_t pos) { Seek(pos, 0); }
    // The base refuses sizes outside the 32-bit range and otherwise does nothing.
    virtual void SetSize(std::int64_t newSize);
    // Bytes read (0 at the end or on failure; filters may return a negative code).
    virtual std::int32_t Read(void *buffer, std::int32_t count) = 0;
    virtual std::int32_t Write(const void *buffer, std::int32_t count) = 0;
    // The base checks the 32-bit range and calls Seek32.
    virtual std::int64_t Seek(std::int64_t offset, int origin);
    virtual std::int32_t Seek32(std::int32_t offset, int origin);
    // Copies count bytes of source (0 = all of source from its start) in chunks, pumping
    // and testing the cancel flag before every chunk. Returns the bytes copied.
    virtual std::int64_t CopyFrom(TStream32 &source, std::int64_t count);

    std::int64_t GetPosition() { return Seek(0, 1); }
    std::int64_t GetSize();
    // Exactly count bytes or "Stream read error".
    void ReadBuffer(void *buffer, std::int32_t count);
    // Exactly count bytes or "Disk full" (25160), "File size limit reached"
    // (25121) or "Stream write error".
    void WriteBuffer(const void *buffer, std::int32_t count);

    // Operating-system error of the last failed write (errno), 0 when none.
    virtual int LastSystemError() const { return 0; }

    bool Cancelled() const { return Cancel ? *Cancel : false; }

    TArcProgress OnProgress;
    bool *Cancel = nullptr;
    std::function<void()> Pump;

protected:
    virtual std::int32_t CopyChunkSize() const { return 0x20000; }
    void Notify()
    {
        if (OnProgress)
            OnProgress();
    }
};

} // namespace archive
