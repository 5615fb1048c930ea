// Exchange-file reader on arbitrary bytes. The first byte chooses the register file (24,
// 1 or 89 of an "ECR 707T/707TF" set) and whether rows are numbered; the rest is the file.
// A file is refused with error 22 or a read error and leaves the rows as they were, or it
// gives rows that come back unchanged through export and import.
#include "model/DataFileFixture.h"
#include "model/formats/EDataFileError.h"
#include "model/formats/ZefaExportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "exportfile: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> RowTexts(const TSoubor &file)
{
    std::vector<std::string> texts;
    for (const auto &row : file.Rows())
        texts.push_back(row->GetText());
    return texts;
}

const std::string &ScratchFile()
{
    static const std::string path = QDir::tempPath().toStdString() + "/exportfile_fuzz_" +
                                    std::to_string(QCoreApplication::applicationPid()) + ".lng";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::unique_ptr<TSoubory> set = data_file_fixture::MakeSet("ECR 707T/707TF");
    const int numbers[] = {24, 1, 89};
    TSoubor &file = *set->GetSoubor(numbers[data[0] % 3]);
    const bool numberRows = (data[0] & 0x80) != 0;
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    file.ReplaceRows({});
    file.AddRow(-1, "");
    const std::vector<std::string> before = RowTexts(file);
    try {
        ZefaExportFile::ImportBytes(file, bytes, "fuzz.lng", numberRows, *set);
    } catch (const EExchangeFileError &e) {
        Check(e.Code() == 22 && e.Line() > 0, "refusal without a line");
        Check(RowTexts(file) == before, "a refused file changed the rows");
        return 0;
    } catch (const EDataFileError &e) {
        Check(e.GetKind() == EDataFileError::Kind::Damaged && e.Line() > 0, "read error without a line");
        Check(RowTexts(file) == before, "an unreadable file changed the rows");
        return 0;
    }
    if (numberRows != (file.TextStartColumn() == 1))
        return 0; // the export would leave out (or keep) a column this import did not

    const std::vector<std::string> imported = RowTexts(file);
    ZefaExportFile::Export(file, ScratchFile(), *set);
    file.ReplaceRows({});
    ZefaExportFile::Import(file, ScratchFile(), numberRows, *set);
    Check(RowTexts(file) == imported, "export and import changed the rows");
    QFile::remove(QString::fromStdString(ScratchFile()));
    return 0;
}
