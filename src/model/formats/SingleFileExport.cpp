#include "model/formats/SingleFileExport.h"

#include "model/formats/DataFileReader.h"
#include "model/formats/DataFileWriter.h"
#include "model/formats/EDataFileError.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"

#include <map>
#include <memory>
#include <vector>

void SingleFileExport::Export(const TSoubory &set, int fileNumber, const std::string &path,
                              const TProgressFn &progress)
{
    const TSoubor *file = set.GetSoubor(fileNumber);
    if (!file)
        throw EDataFileError::Refused(path, "~FILE" + std::to_string(fileNumber));
    DataFileWriter writer(set, path);
    writer.CheckFile(*file);
    writer.Open();
    writer.WriteHeader();
    int rowsWritten = 0;
    writer.WriteFile(*file, progress, rowsWritten, file->RowCount());
    writer.Commit();
}

void SingleFileExport::Import(TSoubory &set, int version, const std::string &path,
                              const TProgressFn &progress)
{
    ImportBytes(set, version, ZefaDataFile::ReadWholeFile(path), path, progress);
}

void SingleFileExport::ImportBytes(TSoubory &set, int version, const std::string &bytes,
                                   const std::string &path, const TProgressFn &progress)
{
    DataFileReader reader(bytes, path, version);
    reader.ReadHeader(); // checked; the file's code page and separator convert its rows
    reader.ReadKeyDesigns();
    reader.ReadStockCards();

    // The new rows of each file that has a section; a later section of the same file
    // starts it again, as it would replace the rows of the earlier one.
    std::map<int, std::vector<std::unique_ptr<TRadek>>> imported;
    std::vector<std::unique_ptr<TRadek>> *rows = nullptr;
    const TSoubor *file = nullptr;
    const auto hasFile = [&set](int number) { return set.GetSoubor(number) != nullptr; };
    for (;;) {
        const DataFileReader::Item item = reader.Next(hasFile);
        if (item == DataFileReader::Item::End)
            break;
        if (item == DataFileReader::Item::Section) {
            file = set.GetSoubor(reader.SectionNumber());
            rows = nullptr;
            if (file) {
                rows = &imported[file->Number];
                rows->clear();
            }
            if (progress)
                progress(reader.SectionNumber(), 99);
        } else if (item == DataFileReader::Item::Row) {
            // A file written with another separator may hold this set's one in a cell,
            // which the set could not save.
            auto row = file->MakeRow(reader.Text());
            for (std::string_view cell : row->Cells())
                if (const TCellTextFault fault = set.CheckCellText(cell); fault != TCellTextFault::None)
                    throw EDataFileError::Damaged(path, reader.LineNumber(),
                                                  TRadek::CellTextFaultMessage(fault, set.Separator));
            rows->push_back(std::move(row));
        }
    }

    for (auto &[number, newRows] : imported)
        set.GetSoubor(number)->ReplaceRows(std::move(newRows));
}
