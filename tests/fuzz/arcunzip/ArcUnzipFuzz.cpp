// The whole ZIP reader on arbitrary bytes: the bytes are an archive file, extracted into a
// scratch folder. It must end with a count and reported errors, never crash, hang or write
// outside the folder.
#include "archive/TUnZip.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static const std::string root = QDir::tempPath().toStdString() + "/arcunzip_fuzz_" +
                                    std::to_string(QCoreApplication::applicationPid());
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root + "/out/inside", ec);
    const std::string archive = root + "/in.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    archive::TUnZip unzip;
    unzip.Passwords = {"pw"};
    // Split archives: a volume is taken when it exists (here only the archive itself does).
    unzip.OnNextVolume = [](std::string &, const std::string &, bool exists, bool &cancel) { cancel = !exists; };
    unzip.SetArchiveFile(archive);
    unzip.SetExtractDir(root + "/out/inside");
    try {
        unzip.Extract();
    } catch (const std::exception &) {
    }
    // Nothing may land beside the extraction folder.
    for (const auto &e : std::filesystem::directory_iterator(root + "/out", ec))
        if (e.path().filename() != "inside")
            std::abort();
    std::filesystem::remove_all(root, ec);
    return 0;
}
