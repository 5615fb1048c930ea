// Data-file reader on arbitrary bytes, every version, the version found by the version
// test as the program finds it. A file is either refused with EDataFileError or loads into
// a set that, saved as version 5 and loaded again, is the same set. A save may refuse a
// set only for a cell or line it cannot write; it never fails otherwise. The set is written
// into memory (the writer's bytes are those of a saved file, without disk and sync).
#include "model/DataFileFixture.h"
#include "model/formats/DataFileReader.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/formats/ZefaDataFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "datafile: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const int version = DetectFileTypeOfBytes(bytes);
    if (version == 0)
        return 0;
    std::unique_ptr<TSoubory> set;
    try {
        set = ZefaDataFile::LoadBytes(bytes, "fuzz.zfd", version);
    } catch (const EDataFileError &e) {
        Check(e.GetKind() == EDataFileError::Kind::WrongFormat ||
                  e.GetKind() == EDataFileError::Kind::Damaged,
              "reading failed with a writer's error");
        Check(e.GetKind() != EDataFileError::Kind::Damaged || e.Line() > 0, "damage without a line");
        return 0;
    }
    if (version == 1) {
        // The file names no model: the user picks one.
        set->ModelName = "ECR 904F";
        set->CodePage = 1250;
        set->ApplyModel();
    }
    if (DataFileReader::NormaliseModelName(set->ModelName) != set->ModelName) {
        // An "MRD2" file keeps the old name, which a version-5 file gives as the new one.
        set->ModelName = DataFileReader::NormaliseModelName(set->ModelName);
        set->ApplyModel();
    }

    std::string saved;
    try {
        saved = ZefaDataFile::SaveBytes(*set, "fuzz.zfd");
    } catch (const EDataFileError &e) {
        Check(e.GetKind() == EDataFileError::Kind::CellText || e.GetKind() == EDataFileError::Kind::Refused ||
                  (e.GetKind() == EDataFileError::Kind::Write && e.Line() > 0),
              "save failed without a cell, line or value to blame");
        return 0;
    }
    Check(DetectFileTypeOfBytes(saved) == 5, "a saved file is no version 5");
    const std::unique_ptr<TSoubory> again = ZefaDataFile::LoadBytes(saved, "fuzz.zfd", 5);
    Check(data_file_fixture::Dump(*again) == data_file_fixture::Dump(*set),
          "save and load changed the set");
    return 0;
}
