#include "model/formats/DataFileType.h"

#include "model/formats/DataFileReader.h"
#include "model/formats/RecordTextFile.h"
#include "model/formats/TDataStream.h"

#include <QFile>

#include <vector>

namespace {

// The first lines of a file are all these tests need: a stream line is at most 65535
// bytes and its two length bytes.
constexpr qint64 HeadSize = 3 * (0xFFFF + 2);

std::string ReadHead(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(HeadSize).toStdString();
}

// Up to count lines of a line stream; fewer when it cannot be read further.
std::vector<std::string> StreamLines(const std::string &bytes, int count)
{
    std::vector<std::string> lines;
    TDataStream stream("", 0);
    stream.OpenReadBytes(bytes);
    try {
        while (static_cast<int>(lines.size()) < count && !stream.AtEnd())
            lines.push_back(stream.ReadLine());
    } catch (const EDataStreamReadError &) {
        // not a line stream, or a short one: the plain-text test follows
    }
    return lines;
}

std::vector<std::string> TextLines(const std::string &bytes, size_t count)
{
    std::vector<std::string> lines = RecordTextFile::SplitLines(bytes.substr(0, HeadSize));
    if (lines.size() > count)
        lines.resize(count);
    return lines;
}

} // namespace

int DetectFileTypeOfBytes(const std::string &bytes)
{
    const std::vector<std::string> stream = StreamLines(bytes, 1);
    if (!stream.empty()) {
        if (stream[0] == "ZEFA4FILE" || stream[0] == "MRD4")
            return 5;
        if (stream[0] == "ZEFA3FILE" || stream[0] == "MRD3")
            return 4;
    }
    const std::vector<std::string> text = TextLines(bytes, 1);
    if (text.empty())
        return 0;
    const std::string &magic = text[0];
    if (magic == "WZM1" || magic == "MRD1")
        return 1;
    if (magic == "WZM2" || magic == "MRD2")
        return 2;
    if (magic == "WZM3")
        return 3;
    return 0;
}

int DetectFileType(const std::string &path)
{
    return DetectFileTypeOfBytes(ReadHead(path));
}

std::string ReadFileModelNameOfBytes(const std::string &bytes)
{
    const std::vector<std::string> stream = StreamLines(bytes, 3);
    if (!stream.empty() && (stream[0] == "ZEFA3FILE" || stream[0] == "ZEFA4FILE"))
        return stream.size() == 3 ? DataFileReader::NormaliseModelName(stream[2]) : std::string();
    const std::vector<std::string> text = TextLines(bytes, 3);
    if (text.size() >= 2 && text[0] == "WZM2")
        return DataFileReader::NormaliseModelName(text[1]);
    if (text.size() >= 3 && text[0] == "WZM3")
        return DataFileReader::NormaliseModelName(text[2]);
    return {};
}

std::string ReadFileModelName(const std::string &path)
{
    return ReadFileModelNameOfBytes(ReadHead(path));
}
