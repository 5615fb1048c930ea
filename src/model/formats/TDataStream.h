#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class QIODevice;
class LineCipher;
namespace platform {
class AtomicFileWriter;
}

// A failure of a line stream. The message is the Czech read or write text with the file
// name and the cause, in code page 1250; the parts are kept for callers that word it
// otherwise.
class EDataStreamError : public std::runtime_error {
public:
    EDataStreamError(const std::string &message, std::string fileName, std::string detail, int lineNumber)
        : std::runtime_error(message), m_fileName(std::move(fileName)), m_detail(std::move(detail)),
          m_lineNumber(lineNumber)
    {}
    const std::string &FileName() const { return m_fileName; } // as given to the stream (UTF-8)
    const std::string &Detail() const { return m_detail; }     // the cause, code page 1250
    int LineNumber() const { return m_lineNumber; }            // 1-based; 0 when opening or closing

private:
    std::string m_fileName;
    std::string m_detail;
    int m_lineNumber;
};

// Opening, reading or a line that cannot be read: "Při čtení ze souboru "%s" došlo k chybě: %s".
class EDataStreamReadError : public EDataStreamError {
public:
    using EDataStreamError::EDataStreamError;
};

// Creating, writing or committing: "Při zápisu do souboru "%s" došlo k chybě: %s".
class EDataStreamWriteError : public EDataStreamError {
public:
    using EDataStreamError::EDataStreamError;
};

// The program's file of lines: each line a 16-bit little-endian length and its bytes, in
// mode 0 masked by a running one-byte XOR, in mode 1 cut into pieces of ten bytes that are
// enciphered one by one. Data files, users, journals, closures and exchange files are
// such streams.
//
// Reading takes the file as it is. Writing never touches the target until Close: the lines
// go, a quarter megabyte at a time, to a temporary file beside the target, which replaces
// it only when every byte was written and synced (platform::AtomicFileWriter; a target that
// is not a regular file is refused). A small file is written whole at Close. A stream that is abandoned, destroyed while open or had a failed
// write leaves the previous file as it was. There is no end-of-file test in the format:
// readers stop at their own end lines, and reading past the end raises the read error.
class TDataStream {
public:
    static constexpr std::uint8_t MaskStart = 0xA5;
    static constexpr std::uint8_t MaskStep = 0x13; // subtracted after every byte
    static constexpr size_t PieceLength = 10;      // bytes per enciphered piece
    static constexpr size_t MaxMaskedLine = 0xFFFF;
    static constexpr size_t MaxEncipheredLine = 0xFFFF * PieceLength - 1; // 65535 pieces

    // mode 0 or 1 (anything else throws std::invalid_argument); opens nothing.
    TDataStream(std::string fileName, std::uint8_t mode);
    ~TDataStream(); // an unfinished write is abandoned
    TDataStream(const TDataStream &) = delete;
    TDataStream &operator=(const TDataStream &) = delete;

    // Opens the existing file; mask and byte count start afresh. EDataStreamReadError.
    void OpenRead();
    // Reads lines from bytes held in memory instead of the file (the file name still names
    // the source in messages).
    void OpenReadBytes(std::string bytes);
    // Starts writing the file anew (the target stays until Close). EDataStreamWriteError.
    void OpenWrite();
    // Starts writing into memory only: Close keeps the bytes for WrittenBytes and touches
    // no file (the file name still names the stream in messages).
    void OpenWriteMemory();
    // Makes room for about this many bytes of an open write stream, so that a writer that knows
    // its size up front fills one buffer instead of growing it step by step.
    void ReserveBytes(size_t bytes) { ReserveWrite(bytes); }
    // The bytes of the last stream written into memory and closed.
    const std::string &WrittenBytes() const { return m_written; }
    // Ends the stream. A write stream is committed here: the target is replaced, or
    // EDataStreamWriteError is raised and the target stays. After a failed WriteLine, Close
    // only drops the unfinished file. Opening again closes first.
    void Close();
    // Ends a write stream without touching the target.
    void Abandon();

    // Next line; empty when the stream is not open for reading. EDataStreamReadError on a
    // failed, short or damaged read, also at the end of the file.
    std::string ReadLine();
    // The same into line, reusing its memory (readers of many short lines).
    void ReadLine(std::string &line);
    // Appends one line; nothing when the stream is not open for writing. EDataStreamWriteError
    // on a failed write and on a line longer than the mode can hold; the stream then stays
    // failed and will not replace the target.
    void WriteLine(std::string_view line);
    // Room for about this many more bytes in the write buffer, for writers that know the
    // size of what follows; nothing else changes.
    void ReserveWrite(size_t bytes);

    // The cause of a read error when the file ends inside a line (code page 1250).
    static const std::string &EndOfFileDetail();

    // True when a read stream has no more bytes (or no stream is open for reading).
    bool AtEnd() const;
    bool IsOpen() const { return m_state != State::Closed; }
    const std::string &FileName() const { return m_fileName; }
    std::uint8_t Mode() const { return m_mode; }
    // Bytes read or written since the stream was opened, lengths included.
    std::int64_t ByteCount() const { return m_byteCount; }

private:
    enum class State { Closed, Reading, Writing, WriteFailed };

    void Start(State state);
    void ReadExact(char *dest, size_t size);
    const char *Take(size_t size);
    bool Fill(size_t size);
    std::uint16_t ReadLength();
    void WriteBytes(const char *data, size_t size);
    void WriteLength(size_t length);
    void PassOnWritten();
    [[noreturn]] void ThrowRead(const std::string &detail) const;
    [[noreturn]] void ThrowWrite(const std::string &detail);
    std::string DeviceError() const;

    std::string m_fileName;
    std::uint8_t m_mode;
    std::uint8_t m_mask = MaskStart;
    std::unique_ptr<LineCipher> m_cipher;
    std::int64_t m_byteCount = 0;
    int m_lineNumber = 0;
    State m_state = State::Closed;
    std::unique_ptr<QIODevice> m_device; // the file when reading one; none for bytes in memory
    std::string m_in;                    // bytes read ahead; those before m_inAt are taken
    size_t m_inAt = 0;
    std::string m_out;                   // the bytes written and not yet passed to m_file
    std::unique_ptr<platform::AtomicFileWriter> m_file; // the temporary file, once the bytes outgrow m_out
    bool m_toMemory = false;
    std::string m_written; // what the last memory stream wrote
};
