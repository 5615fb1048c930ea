#pragma once

#include <string>

// A stream of text lines that key designs are written to and read from. The data-file
// stream of the model provides it (directly or through LineStreamAdapter); the keyboard
// library never opens files itself. Both calls report failures by throwing, and the
// exceptions pass through unchanged.
class ILineStream {
public:
    virtual ~ILineStream() = default;
    virtual std::string ReadLine() = 0;
    virtual void WriteLine(const std::string &line) = 0;
};

// Lends any object with ReadLine() and WriteLine(line) to the key-design readers and writers:
//   LineStreamAdapter<TDataStream> lines(stream); design.SaveToStream(lines);
template <class Stream> class LineStreamAdapter : public ILineStream {
public:
    explicit LineStreamAdapter(Stream &stream) : m_stream(stream) {}
    std::string ReadLine() override { return m_stream.ReadLine(); }
    void WriteLine(const std::string &line) override { m_stream.WriteLine(line); }

private:
    Stream &m_stream;
};
