#include "model/formats/ZefaDataFile.h"

#include "model/formats/DataFileReader.h"
#include "model/formats/DataFileWriter.h"
#include "model/formats/EDataFileError.h"
#include "platform/CodePage.h"

#include <QFile>

std::string ZefaDataFile::ReadWholeFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EDataFileError::Unreadable(path, platform::FromQ(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EDataFileError::Unreadable(path, platform::FromQ(file.errorString()));
    return bytes.toStdString();
}

std::unique_ptr<TSoubory> ZefaDataFile::Load(const std::string &path, int version, const LoadOptions &options)
{
    return LoadBytes(ReadWholeFile(path), path, version, options);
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
    set->CodePage = header.CodePage;
    set->Separator = header.Separator;
    if (header.NamesModel)
        set->ApplyModel();

    set->KeyDesigns = reader.ReadKeyDesigns();
    for (auto &card : reader.ReadStockCards())
        set->SkladKarty.Add(std::move(card));

    // Rows are copies of one row of defaults per file, filled from the line: the same
    // as TSoubor::AddRow, without building the defaults anew for every row.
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
            auto row = std::make_unique<TRadek>(*defaults);
            row->SetText(reader.Text(), file->Columns());
            file->Rows().push_back(std::move(row));
            break;
        }
        case DataFileReader::Item::FlashLine:
            set->FlashLines.push_back(reader.Text());
            break;
        case DataFileReader::Item::End:
            break;
        }
    }

    set->FileName = path;
    set->Modified = false;
    return set;
}

void ZefaDataFile::Save(const TSoubory &set, const std::string &path, const TProgressFn &progress)
{
    DataFileWriter writer(set, path);
    const std::vector<TSoubor *> files = set.Files();
    for (const TSoubor *file : files)
        writer.CheckFile(*file);
    writer.CheckFlashLines();
    const std::vector<std::string> stockCards = writer.StockCardLines();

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
