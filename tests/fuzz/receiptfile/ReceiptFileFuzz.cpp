// A surgery receipt file (it comes back from a backup archive as well as from the register):
// the list entry, the receipt copies of every tag and the insurers' overview over all dates
// each end in their result or their own error, never a crash, a hang or an exception. The list
// entry's period is a valid one or none. An input whose first byte is odd is the file's bytes
// as they are; otherwise the rest are its lines ("\n"-separated), enciphered into the file as
// the program writes it, so that the fuzzer reaches the readers behind the cipher.
#include "model/formats/TDataStream.h"
#include "records/surgery/InsurerList.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptCopiesBuilder.h"
#include "records/surgery/TLekarSoubor.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static const std::string path = QDir::temp().filePath(QStringLiteral("receiptfile_fuzz_%1.bin")
                                                              .arg(QCoreApplication::applicationPid()))
                                        .toStdString();
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 1) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(rest.data(), static_cast<qint64>(rest.size()));
    } else {
        try {
            TDataStream out(path, 1);
            out.OpenWrite();
            size_t start = 0;
            for (size_t end = rest.find('\n'); ; end = rest.find('\n', start)) {
                out.WriteLine(std::string_view(rest).substr(start, end == std::string::npos ? end : end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            out.Close();
        } catch (const std::exception &) {
            return 0; // a line too long for the format: no file to read
        }
    }
    try {
        const TLekarSoubor file(path);
        if (file.Key.empty() && (file.PeriodStart != 0 || file.PeriodEnd != 0))
            std::abort();
        for (int tag = 1; tag <= 6; ++tag)
            ReceiptCopiesBuilder::Build(path, tag, "VIT-Manager");
        if (!file.Key.empty()) {
            const std::vector<TLekarSoubor> files{file};
            const InsurerList insurers{{{111, "VZP"}, {211, "ZPMV"}}};
            InsurerOverviewBuilder builder(files, insurers);
            builder.Build({QDate(1900, 1, 1), QDate(9999, 12, 31), 0, 0});
            builder.Build({QDate(2008, 3, 15), QDate(2008, 3, 16), 111, 2});
        }
    } catch (...) {
        std::abort(); // each of them promises not to throw
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}
