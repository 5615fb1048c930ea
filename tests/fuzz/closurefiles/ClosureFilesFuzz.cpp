// The readers of the closure files that come from outside: the first byte picks the reader,
// the rest is the file. A sent-PLU file (masked line stream) ends in its list or in one of its
// three errors, and a list that reads through is written again and reads back the same. A
// closure file's sections (masked line stream) end in the rows or a read error, never a crash
// or a hang, and each section adds exactly the rows it reports. The closure index gives one
// record per whole 36 bytes, each packing back to its bytes.
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/RegisterData.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/TMoneyPLUList.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

void SentPlu(const std::string &bytes)
{
    TDataStream in("P01PLU.bin", 0);
    in.OpenReadBytes(bytes);
    TMoneyPLUList list;
    try {
        list.LoadFromStream(in);
    } catch (const ESentPluFileError &) {
        if (list.Count() != 0)
            std::abort();
        return;
    } catch (const EDataStreamReadError &) {
        return;
    } catch (const EConvertError &) {
        return;
    }
    TDataStream out("P01PLU.bin", 0);
    out.OpenWriteMemory();
    list.SaveToStream(out);
    out.Close();
    TDataStream again("P01PLU.bin", 0);
    again.OpenReadBytes(out.WrittenBytes());
    TMoneyPLUList copy;
    copy.LoadFromStream(again); // must not throw: we wrote it
    if (copy.Count() != list.Count())
        std::abort();
    for (int i = 0; i < list.Count(); ++i)
        if (!(copy.Item(i) == list.Item(i)))
            std::abort();
}

void ClosureSections(const std::string &bytes)
{
    static TSoubory *set = new TSoubory; // made once: the walk only adds rows
    std::map<int, int> before;
    for (TSoubor *file : set->Files())
        before[file->Number] = file->RowCount();
    TDataStream in("P01.uzv", 0);
    in.OpenReadBytes(bytes);
    ClosureFileReader::Result result;
    try {
        in.ReadLine();
        ClosureFileReader::LoadSections(in, *set, result);
    } catch (const std::exception &) {
    }
    std::map<int, int> added;
    for (const ClosureFileReader::Section &section : result.Sections)
        added[section.FileNumber] += section.RowsAdded;
    for (TSoubor *file : set->Files()) {
        if (file->RowCount() != before[file->Number] + added[file->Number])
            std::abort();
        if (file->RowCount() > 10000)
            file->ClearRows();
    }
}

void Index(const std::string &bytes)
{
    std::vector<TMoneyUzaverka> records;
    std::string error;
    const bool ok = ClosureIndex::Parse(bytes, &records, &error);
    if (ok != (bytes.size() % ClosureIndex::RecordSize == 0) ||
        records.size() != bytes.size() / ClosureIndex::RecordSize)
        std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string packed = ClosureIndex::Pack(records[i]);
        // The padding is not kept; everything before it is.
        if (packed.compare(0, 33, bytes, i * ClosureIndex::RecordSize, 33) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string file(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        SentPlu(file);
        break;
    case 1:
        ClosureSections(file);
        break;
    default:
        Index(file);
        break;
    }
    return 0;
}
