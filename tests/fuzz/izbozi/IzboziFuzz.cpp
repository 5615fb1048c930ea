// The goods list the accounting package exports, IZBOZI.DBF, as any bytes: the table opens or
// is refused, never a crash or a hang, and every goods record gives a PLU row of exactly fifteen
// cells in every mode (a "|" or control character inside a cell would shift price and VAT).
#include "records/exchange/DbfTable.h"
#include "records/exchange/PluRowBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = QDir::temp().filePath(QStringLiteral("izbozi_fuzz_%1.dbf")
                                                              .arg(QCoreApplication::applicationPid()))
                                        .toStdString();
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    std::string error;
    if (auto table = DbfTable::Open(path, false, &error)) {
        for (const IzboziRecord &record : ReadIzboziRecords(*table)) {
            for (int mode = 0; mode < 3; ++mode) {
                const PluRowOptions options{mode, true, true};
                const PluRowBuild b = BuildPluRow(record, options);
                if (b.Skipped)
                    continue;
                const std::string row = b.RowText(1, options);
                if (std::count(row.begin(), row.end(), '|') != 15 || b.Name.size() > 18 || b.SecondName.size() > 18)
                    std::abort();
                if (b.Valid && (b.Code.empty() || b.Code.size() > 13))
                    std::abort();
            }
        }
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}
