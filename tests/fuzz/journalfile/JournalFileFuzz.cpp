// Journal file reader on arbitrary bytes (a masked line stream). Reading must end in the
// journal or in EJournalFileError, never a crash, a hang or another exception; a version-2
// journal that reads through is written again and must read back the same.
#include "model/formats/TDataStream.h"
#include "records/journal/EJournalFileError.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalFileWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

JournalFileContent Read(const std::string &bytes)
{
    TDataStream in("fuzz.zur", 0);
    in.OpenReadBytes(bytes);
    JournalFileReader reader(in);
    JournalFileContent content;
    content.Version = reader.ReadMagic();
    if (content.Version == 2)
        content.Header = reader.ReadHeader();
    JournalRecordBlock block;
    while (reader.ReadRecord(block))
        content.Records.push_back(block);
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string file(reinterpret_cast<const char *>(data), size);
    JournalFileContent content;
    try {
        content = Read(file);
    } catch (const EJournalFileError &) {
        return 0;
    }
    if (content.Version != 2)
        return 0;
    TDataStream out("fuzz.zur", 0);
    out.OpenWriteMemory();
    JournalFileWriter writer(out);
    writer.WriteHeader(content.Header);
    for (const JournalRecordBlock &block : content.Records)
        writer.WriteRecord(block);
    writer.WriteEnd();
    out.Close();
    JournalFileContent again;
    try {
        again = Read(out.WrittenBytes());
    } catch (const EJournalFileError &) {
        std::abort();
    }
    if (again.Header != content.Header || again.Records != content.Records)
        std::abort();
    return 0;
}
