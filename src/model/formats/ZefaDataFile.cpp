#include "model/formats/ZefaDataFile.h"

#include "model/formats/DataFileReader.h"
#include "model/formats/DataFileWriter.h"
#include "model/formats/EDataFileError.h"
#include "platform/CodePage.h"

#include <QFile>

#include <algorithm>

std::string ZefaDataFile::ReadWholeFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EDataFileError::Unreadable(path, platform::FromQ(file.errorString()));
    // Checked before reading: a huge file would take several times its size in memory.
    if (file.size() > MaxFileSize)
        throw EDataFileError::Unreadable(path, DataFileString(EDataFileError::TooLargeStringId,
                                                              {std::to_string(MaxFileSize / (1024 * 1024))}));
    if (file.isSequential()) {
        const QByteArray all = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EDataFileError::Unreadable(path, platform::FromQ(file.errorString()));
        return all.toStdString();
    }
    // Read straight into the string the reader takes, not through a second copy.
    std::string bytes(static_cast<size_t>(file.size()), '\0');
    const qint64 read = file.read(bytes.data(), static_cast<qint64>(bytes.size()));
    if (read < 0 || file.error() != QFileDevice::NoError)
        throw EDataFileError::Unreadable(path, platform::FromQ(file.errorString()));
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}

std::unique_ptr<TSoubory> ZefaDataFile::Load(const std::string &path, int version, const LoadOptions &options)
{
    return LoadBytes(ReadWholeFile(path), path, version, options);
}

std::unique_ptr<TSoubory> ZefaDataFile::Open(const std::string &path, int version, const std::string &model,
                                             const LoadOptions &options)
{
    if (version == 1 && model.empty())
        throw EDataFileError(EDataFileError::Kind::Refused, path,
                             "\"" + platform::FromQ(QString::fromStdString(path)) +
                                 "\" is a version-1 data file, which names no register model");
    std::unique_ptr<TSoubory> set = Load(path, version, options);
    if (!model.empty()) {
        set->ModelName = model;
        if (version == 1)
            set->CodePage = 1250;
        const std::string warning = TSoubory::CutTextsWarning(set->ApplyModel());
        if (options.warnings && !warning.empty())
            options.warnings->push_back(warning);
    }
    set->LoadDescriptions();
    set->ApplyModelKeyFunctions();
    set->Modified = false;
    return set;
}

std::unique_ptr<TSoubory> ZefaDataFile::LoadBytes(const std::string &bytes, const std::string &path,
                                                  int version, const LoadOptions &options)
{
    DataFileReader reader(bytes, path, version);
    const DataFileReader::Header &header = reader.ReadHeader();

    auto set = std::make_unique<TSoubory>(options.mayEdit);
    set->ModelVariant = header.Variant;
    set->ModelName = header.ModelName;
    set->Fiscal = header.Fiscal;
    // Rows of a code page other than 852 were read unconverted; the number stays as read, so
    // that saving the set does not claim a conversion that never happened.
    set->CodePage = header.CodePage;
    // A NUL cut the rows; the set keeps "|", which a save writes for a set without separator.
    set->Separator = header.Separator == '\0' ? '|' : header.Separator;
    if (header.NamesModel)
        set->ApplyModel();

    set->KeyDesigns = reader.ReadKeyDesigns();
    for (auto &card : reader.ReadStockCards())
        set->SkladKarty.Add(std::move(card));

    // Rows take their cells from the line and the rest from one row of defaults per file:
    // the same as TSoubor::AddRow, without building the defaults anew for every row.
    TSoubor *file = nullptr;
    std::unique_ptr<TRadek> defaults;
    const auto hasFile = [&set](int number) { return set->GetSoubor(number) != nullptr; };
    for (;;) {
        const DataFileReader::Item item = reader.Next(hasFile);
        if (item == DataFileReader::Item::End)
            break;
        switch (item) {
        case DataFileReader::Item::Section:
            file = set->GetSoubor(reader.SectionNumber());
            defaults = file ? file->MakeRow("") : nullptr;
            if (options.progress)
                options.progress(reader.SectionNumber(), 99);
            break;
        case DataFileReader::Item::Row: {
            file->Rows().push_back(std::make_unique<TRadek>(reader.Text(), file->Columns(), *defaults));
            break;
        }
        case DataFileReader::Item::FlashLine:
            set->FlashLines.push_back(reader.Text());
            break;
        case DataFileReader::Item::End:
            break;
        }
    }

    if (options.warnings && !reader.Warnings().empty()) {
        std::string list;
        for (const std::string &warning : reader.Warnings())
            list += (list.empty() ? "" : "; ") + warning;
        options.warnings->push_back(DataFileString(EDataFileError::ReadAsFormatStringId,
                                                   {platform::FromQ(QString::fromStdString(path)), list}));
    }
    if (options.warnings && !reader.DroppedSections().empty()) {
        std::string list;
        for (const DataFileReader::DroppedSection &dropped : reader.DroppedSections()) {
            if (dropped.Rows == 0)
                continue;
            if (!list.empty())
                list += ", ";
            // "-" stands for lines before the first table.
            list += (dropped.FileNumber < 0 ? std::string("-") : std::to_string(dropped.FileNumber)) + " (" +
                    std::to_string(dropped.Line) + "): " + std::to_string(dropped.Rows);
        }
        if (!list.empty())
            options.warnings->push_back(DataFileString(
                EDataFileError::DroppedRowsStringId, {platform::FromQ(QString::fromStdString(path)), list}));
    }

    set->FileName = path;
    set->Modified = false;
    return set;
}

namespace {

void WriteSet(const TSoubory &set, DataFileWriter &writer, bool toMemory, const TProgressFn &progress)
{
    const std::vector<TSoubor *> files = set.Files();
    for (const TSoubor *file : files)
        writer.CheckFile(*file);
    writer.CheckFlashLines();
    const std::vector<std::string> stockCards = writer.StockCardLines();

    if (toMemory)
        writer.OpenMemory();
    else
        writer.Open();
    writer.WriteHeader();
    writer.WriteKeyDesigns();
    writer.WriteStockCards(stockCards);
    writer.WriteFlashLines();
    int rowsWritten = 0;
    const int total = set.TotalRecordCount();
    for (const TSoubor *file : files)
        writer.WriteFile(*file, progress, rowsWritten, total);
    writer.Commit();
}

} // namespace

void ZefaDataFile::Save(const TSoubory &set, const std::string &path, const TProgressFn &progress)
{
    DataFileWriter writer(set, path);
    WriteSet(set, writer, false, progress);
}

std::string ZefaDataFile::SaveBytes(const TSoubory &set, const std::string &path)
{
    DataFileWriter writer(set, path);
    WriteSet(set, writer, true, {});
    return writer.Bytes();
}
