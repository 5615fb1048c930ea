// CLOVER import on arbitrary bytes into a new "ECR 904F" set. It never fails and never
// reads outside the data (the replay runs under the sanitizers in fuzzing builds); every
// row comes from a whole record that lies in the data, and numbered files are numbered
// 1, 2, 3 ...
#include "model/formats/CloverImport.h"
#include "model/files/TSoubory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "clover: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TSoubory set;
    set.ModelName = "ECR 904F";
    set.Separator = ';';
    set.ApplyModel();
    CloverImport::ImportBytes(set, bytes);

    size_t recordBytes = 0;
    for (const TSoubor *file : set.Files()) {
        if (file->RowCount() > 0)
            recordBytes +=
                static_cast<size_t>(file->RowCount()) * static_cast<size_t>(CloverImport::RecordSize(*file));
        for (int r = 0; r < file->RowCount(); ++r) {
            Check(file->Row(r).CellCount() == file->ColumnCount(), "a row of another shape");
            if (file->Numbered)
                Check(file->Row(r).GetCell(0) == std::to_string(r + 1), "rows not numbered in order");
        }
    }
    Check(recordBytes <= size, "more records than the data holds");
    return 0;
}
