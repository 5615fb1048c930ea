// The goods list the accounting package exports, IZBOZI.DBF, as any bytes, through the read
// loop the PLU update after a closure runs: the table is read whole or refused, never a crash
// or a hang, and every goods row handed on (the ones the register would refuse are left out
// there) gives a PLU row of exactly fifteen cells in every mode, a code the register takes and
// a price and quantity the register's columns hold.
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "records/exchange/GoodsListReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = QDir::temp().filePath(QStringLiteral("izbozi_fuzz_%1.dbf")
                                                              .arg(QCoreApplication::applicationPid()))
                                        .toStdString();
    // The price and quantity cells as the register models have them: 4 BCD bytes (file 3), a
    // 4-byte decimal (file 65).
    static TSoubor columns;
    static const TSloupec &price = columns.AddColumn(TSloupec::TypeBcd, 4);
    static const TSloupec &quantity = columns.AddColumn(TSloupec::TypeDecimal, 4);
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    for (int mode = 0; mode < 3; ++mode) {
        const PluRowOptions options{mode, true, true};
        const PluRowLimits limits{&price, &quantity, true};
        GoodsListReader reader([](const std::string &, const std::string &) {},
                               [&](const IzboziRecord &, const PluRowBuild &b) {
                                   const std::string row = b.RowText(1, options);
                                   if (std::count(row.begin(), row.end(), '|') != 15 || b.Name.size() > 18 ||
                                       b.SecondName.size() > 18)
                                       std::abort();
                                   if (b.Skipped || !b.Valid || b.Code.empty() || b.Code.size() > 13 ||
                                       b.Code.find_first_not_of("0123456789") != std::string::npos)
                                       std::abort();
                                   if (!b.PriceInRange || !b.QuantityInRange || b.PriceHundredths < 0 ||
                                       b.PriceHundredths > 99999999 || b.Plu.Price != b.PriceHundredths ||
                                       b.QuantityThousandths > 9999999 || b.QuantityThousandths < -9999999)
                                       std::abort();
                               });
        std::string error;
        if (!reader.Read(path, options, limits, &error) && error.empty())
            std::abort();
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}
