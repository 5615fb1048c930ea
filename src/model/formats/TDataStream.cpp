#include "model/formats/TDataStream.h"

#include "model/formats/LineCipher.h"
#include "platform/AtomicFile.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CodePage.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

std::string FormatText(const char *utf8Format, const std::string &fileName, const std::string &detail)
{
    std::string text = platform::FromUtf8(utf8Format);
    const std::string name = platform::FromQ(QString::fromStdString(fileName));
    size_t at = text.find("%s");
    text.replace(at, 2, name);
    at = text.find("%s", at + name.size());
    text.replace(at, 2, detail);
    return text;
}

// Written bytes gathered before they go to the file: large enough for few system calls, small
// enough to stay in the cache and keep a large file from being held in memory whole.
constexpr size_t WriteChunk = 256 * 1024;

// The masks of 512 bytes in a row from the mask MaskStart - i * MaskStep on: the mask steps
// through all 256 values (the step is odd), so a line is masked from one stretch of this
// table, whole blocks at a time.
struct MaskTable {
    std::uint8_t masks[512];
    MaskTable()
    {
        std::uint8_t mask = TDataStream::MaskStart;
        for (std::uint8_t &m : masks) {
            m = mask;
            mask = static_cast<std::uint8_t>(mask - TDataStream::MaskStep);
        }
    }
    // The place of a mask in the table: the inverse of the step (19 * 27 = 2 * 256 + 1).
    static size_t IndexOf(std::uint8_t mask)
    {
        static_assert(TDataStream::MaskStep == 0x13);
        return static_cast<std::uint8_t>((TDataStream::MaskStart - mask) * 27);
    }
};

const MaskTable &Masks()
{
    static const MaskTable table;
    return table;
}

// Masks (or unmasks) length bytes from in to out starting with the mask given, whole blocks
// of the table at a time; returns the mask of the byte after them.
std::uint8_t MaskStreamBytes(const std::uint8_t *in, std::uint8_t *out, size_t length, std::uint8_t first)
{
    const MaskTable &table = Masks();
    size_t index = MaskTable::IndexOf(first);
    for (size_t done = 0; done < length;) {
        const size_t block = std::min<size_t>(length - done, 256);
        const std::uint8_t *mask = table.masks + index;
        for (size_t i = 0; i < block; ++i)
            out[done + i] = in[done + i] ^ mask[i];
        done += block;
        index = (index + block) & 0xFF;
    }
    return table.masks[index];
}

const char ReadText[] = "Při čtení ze souboru \"%s\" došlo k chybě: %s";
const char WriteText[] = "Při zápisu do souboru \"%s\" došlo k chybě: %s";

std::string DamagedLine(int lineNumber)
{
    return platform::FromUtf8("poškozený řádek ") + std::to_string(lineNumber);
}

} // namespace

const std::string &TDataStream::EndOfFileDetail()
{
    static const std::string text = platform::FromUtf8("soubor končí předčasně");
    return text;
}

TDataStream::TDataStream(std::string fileName, std::uint8_t mode)
    : m_fileName(std::move(fileName)), m_mode(mode)
{
    if (mode > 1)
        throw std::invalid_argument("line stream mode " + std::to_string(mode));
}

TDataStream::~TDataStream()
{
    Abandon();
}

void TDataStream::Start(State state)
{
    m_state = state;
    m_mask = MaskStart;
    m_byteCount = 0;
    m_lineNumber = 0;
    if (m_mode == 1)
        m_cipher = std::make_unique<LineCipher>(LineCipher::StreamPassphrase());
}

void TDataStream::OpenRead()
{
    Close();
    auto file = std::make_unique<QFile>(QString::fromStdString(m_fileName));
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EDataStreamReadError(FormatText(ReadText, m_fileName, platform::FromQ(file->errorString())),
                                   m_fileName, platform::FromQ(file->errorString()), 0);
    m_device = std::move(file);
    Start(State::Reading);
}

void TDataStream::OpenReadBytes(std::string bytes)
{
    Close();
    m_in = std::move(bytes);
    Start(State::Reading);
}

void TDataStream::OpenWrite()
{
    Close();
    std::string cause;
    if (!platform::AtomicFile::CheckTarget(m_fileName, &cause))
        throw EDataStreamWriteError(FormatText(WriteText, m_fileName, cause), m_fileName, cause, 0);
    m_toMemory = false;
    m_out.clear();
    Start(State::Writing);
}

void TDataStream::OpenWriteMemory()
{
    Close();
    m_toMemory = true;
    m_out.clear();
    m_written.clear();
    Start(State::Writing);
}

void TDataStream::Close()
{
    if (m_state == State::Writing) {
        std::string bytes = std::move(m_out);
        std::unique_ptr<platform::AtomicFileWriter> file = std::move(m_file);
        m_state = State::WriteFailed;
        Abandon();
        if (m_toMemory) {
            m_written = std::move(bytes);
            return;
        }
        if (file) {
            if (!file->Append(bytes.data(), bytes.size()) || !file->Commit())
                throw EDataStreamWriteError(FormatText(WriteText, m_fileName, file->Cause()), m_fileName,
                                            file->Cause(), 0);
            return;
        }
        std::string cause;
        if (!platform::AtomicFile::Write(m_fileName, bytes, nullptr, &cause))
            throw EDataStreamWriteError(FormatText(WriteText, m_fileName, cause), m_fileName, cause, 0);
        return;
    }
    Abandon();
}

void TDataStream::Abandon()
{
    m_out.clear();
    m_out.shrink_to_fit();
    m_file.reset(); // removes an unfinished temporary file
    m_device.reset();
    m_in.clear();
    m_in.shrink_to_fit();
    m_inAt = 0;
    m_cipher.reset(); // the cipher wipes its key schedule
    m_state = State::Closed;
}

bool TDataStream::AtEnd() const
{
    return m_state != State::Reading || (m_inAt == m_in.size() && (!m_device || m_device->atEnd()));
}

std::string TDataStream::DeviceError() const
{
    return platform::FromQ(m_device->errorString());
}

void TDataStream::ThrowRead(const std::string &detail) const
{
    throw EDataStreamReadError(FormatText(ReadText, m_fileName, detail), m_fileName, detail, m_lineNumber);
}

void TDataStream::ThrowWrite(const std::string &detail)
{
    m_state = State::WriteFailed;
    throw EDataStreamWriteError(FormatText(WriteText, m_fileName, detail), m_fileName, detail, m_lineNumber);
}

// Makes at least size bytes ready after m_inAt, reading the file ahead in large steps; false
// when the file ends first.
bool TDataStream::Fill(size_t size)
{
    static constexpr size_t ReadAhead = 64 * 1024;
    if (m_in.size() - m_inAt >= size)
        return true;
    if (!m_device)
        return false;
    m_in.erase(0, m_inAt);
    m_inAt = 0;
    while (m_in.size() < size) {
        const size_t have = m_in.size();
        const size_t want = std::max(ReadAhead, size - have);
        m_in.resize(have + want);
        const qint64 got = m_device->read(m_in.data() + have, static_cast<qint64>(want));
        m_in.resize(have + static_cast<size_t>(std::max<qint64>(got, 0)));
        if (got < 0)
            ThrowRead(DeviceError());
        if (got == 0)
            return false;
    }
    return true;
}

// The next size bytes, valid until the next read; the read error when the file ends first.
const char *TDataStream::Take(size_t size)
{
    if (!Fill(size)) {
        // What there was counts as read, as with a short read of the file.
        m_byteCount += static_cast<std::int64_t>(m_in.size() - m_inAt);
        m_inAt = m_in.size();
        ThrowRead(EndOfFileDetail());
    }
    const char *bytes = m_in.data() + m_inAt;
    m_inAt += size;
    m_byteCount += static_cast<std::int64_t>(size);
    return bytes;
}

void TDataStream::ReadExact(char *dest, size_t size)
{
    if (size != 0)
        std::memcpy(dest, Take(size), size);
}

std::uint16_t TDataStream::ReadLength()
{
    unsigned char bytes[2];
    ReadExact(reinterpret_cast<char *>(bytes), 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::string TDataStream::ReadLine()
{
    std::string line;
    ReadLine(line);
    return line;
}

void TDataStream::ReadLine(std::string &line)
{
    line.clear();
    if (m_state != State::Reading)
        return;
    ++m_lineNumber;
    if (m_mode == 0) {
        // Unmasked straight from the bytes read, whole blocks of the mask table at a time.
        const size_t length = ReadLength();
        if (length == 0)
            return;
        const auto *in = reinterpret_cast<const std::uint8_t *>(Take(length));
        line.resize(length);
        auto *out = reinterpret_cast<std::uint8_t *>(line.data());
        m_mask = MaskStreamBytes(in, out, length, m_mask);
        return;
    }
    // Our writer always gives at least one piece and fills every piece but the last.
    const std::uint16_t pieces = ReadLength();
    if (pieces == 0)
        ThrowRead(DamagedLine(m_lineNumber));
    for (std::uint16_t i = 0; i < pieces; ++i) {
        const std::uint16_t size = ReadLength();
        const std::string_view text(Take(size), size);
        size_t plain = 0;
        if (!m_cipher->AppendDecryptedPiece(text, line, plain))
            ThrowRead(DamagedLine(m_lineNumber));
        const bool last = i + 1 == pieces;
        if (last ? plain >= PieceLength : plain != PieceLength)
            ThrowRead(DamagedLine(m_lineNumber));
    }
}

void TDataStream::WriteBytes(const char *data, size_t size)
{
    m_out.append(data, size);
    m_byteCount += static_cast<std::int64_t>(size);
}

// Hands the gathered bytes to the temporary file once there are enough of them.
void TDataStream::PassOnWritten()
{
    if (m_toMemory || m_out.size() < WriteChunk)
        return;
    if (!m_file) {
        m_file = std::make_unique<platform::AtomicFileWriter>(m_fileName);
        if (!m_file->Open())
            ThrowWrite(m_file->Cause());
    }
    if (!m_file->Append(m_out.data(), m_out.size()))
        ThrowWrite(m_file->Cause());
    m_out.clear();
}

void TDataStream::WriteLength(size_t length)
{
    const char bytes[2] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF)};
    WriteBytes(bytes, 2);
}

void TDataStream::ReserveWrite(size_t bytes)
{
    if (m_state != State::Writing)
        return;
    // A file gets its bytes in pieces: room for one piece and the line that fills it is enough.
    if (!m_toMemory)
        bytes = std::min(bytes, WriteChunk + MaxEncipheredLine + 1);
    m_out.reserve(m_out.size() + bytes);
}

void TDataStream::WriteLine(std::string_view line)
{
    if (m_state == State::WriteFailed)
        ThrowWrite(platform::FromUtf8("předchozí zápis selhal"));
    if (m_state != State::Writing)
        return;
    ++m_lineNumber;
    // A longer line would not fit its 16-bit length and would damage every line after it.
    const size_t limit = m_mode == 0 ? MaxMaskedLine : MaxEncipheredLine;
    if (line.size() > limit)
        ThrowWrite(platform::FromUtf8("řádek ") + std::to_string(m_lineNumber) +
                   platform::FromUtf8(" je delší než ") + std::to_string(limit) +
                   platform::FromUtf8(" bajtů"));
    if (m_mode == 0) {
        WriteLength(line.size());
        const size_t at = m_out.size();
        m_out.resize(at + line.size());
        auto *out = reinterpret_cast<std::uint8_t *>(m_out.data() + at);
        const auto *in = reinterpret_cast<const std::uint8_t *>(line.data());
        m_mask = MaskStreamBytes(in, out, line.size(), m_mask);
        m_byteCount += static_cast<std::int64_t>(line.size());
        PassOnWritten();
        return;
    }
    // A text of exactly ten bytes gives a second, empty piece.
    const size_t pieces = line.size() / PieceLength + 1;
    std::string out;
    out.push_back(static_cast<char>(pieces & 0xFF));
    out.push_back(static_cast<char>((pieces >> 8) & 0xFF));
    for (size_t i = 0; i < pieces; ++i) {
        const std::string text = m_cipher->EncryptPiece(std::string(line.substr(i * PieceLength, PieceLength)));
        out.push_back(static_cast<char>(text.size() & 0xFF));
        out.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
        out += text;
    }
    WriteBytes(out.data(), out.size());
    PassOnWritten();
}
