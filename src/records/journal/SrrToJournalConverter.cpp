#include "records/journal/SrrToJournalConverter.h"

#include "model/formats/TDataStream.h"
#include "platform/CodePage.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/SrrFile.h"

#include <QDir>
#include <QString>

std::vector<std::string> SrrToJournalConverter::Convert(const std::string &sourcePath, const std::string &targetPath,
                                                        const Hooks &hooks)
{
    auto log = [&hooks](const std::string &line) {
        if (hooks.Log)
            hooks.Log(line);
    };
    auto step = [&hooks] {
        if (hooks.Step)
            hooks.Step();
    };
    log("Prevadim MMCReader soubor " + platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(sourcePath))));
    const std::string bytes = SrrFile::LoadBytes(sourcePath);
    // The whole card file is read and checked before anything is written.
    SrrFile::Contents contents = SrrFile::Read(bytes, step);
    const SrrFile::Head &head = contents.Info;
    log("pocet radku zurnalu: " + std::to_string(head.LineCount));
    log("Zahlavi znaku: " + std::to_string(contents.HeaderWidth));
    log("Zahlavi pocet: " + std::to_string(contents.HeaderLines.size()));
    if (hooks.Log) {
        for (std::size_t i = 0; i < contents.HeaderLines.size(); ++i)
            log(std::to_string(i) + ". radek zahlavi: " + contents.HeaderLines[i]);
        for (std::size_t i = 0; i < contents.Lines.size(); ++i)
            log(std::to_string(i) + ". radek zurnalu: " + contents.Lines[i]);
    }
    SrrFile::Reshape(contents.Lines, head.ModelCode);

    std::vector<std::string> viewer;
    viewer.reserve(contents.HeaderLines.size() + 1 + contents.Lines.size());
    TDataStream stream(targetPath, head.Fiscal ? 1 : 0);
    stream.OpenWrite();
    // Every line is written twice, each time its 2-byte length and its text (masked: as long as
    // the text; enciphered: pieces of ten with their lengths, under twice as long).
    std::size_t size = 64;
    for (const std::string &line : contents.HeaderLines)
        size += 2 * (2 + line.size());
    for (const std::string &line : contents.Lines)
        size += 2 * (4 + 2 + line.size());
    stream.ReserveBytes(head.Fiscal ? 2 * size : size);
    auto pair = [&stream](const std::string &line) {
        stream.WriteLine(line);
        stream.WriteLine(line);
    };
    stream.WriteLine(journal_file::MagicVersion2);
    pair(std::to_string(contents.HeaderLines.size()));
    for (const std::string &line : contents.HeaderLines) {
        viewer.push_back(line);
        pair(line);
    }
    viewer.emplace_back();
    for (std::string &line : contents.Lines) {
        pair(line.substr(0, 2));
        line.erase(0, 2);
        pair(line);
        viewer.push_back(std::move(line));
        step();
    }
    stream.WriteLine(journal_file::EndLine);
    // Nothing reaches the target before this; the stream's destructor abandons on any throw.
    stream.Close();
    return viewer;
}
