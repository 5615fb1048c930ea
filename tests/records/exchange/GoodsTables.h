#pragma once

#include "platform/CodePage.h"
#include "records/exchange/DbfTable.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace goods_test {

// One row of the accounting package's goods list.
struct Goods {
    const char *barkod;
    const char *nazev; // UTF-8
    double price;
    double jednotek;
};

// The goods list IZBOZI.DBF in folder with the given rows, and the two tables that go with it
// (IVYRCIS.DBF, ISKLADY.DBF), empty.
inline void WriteGoodsTables(const std::string &folder, const std::vector<Goods> &goods)
{
    std::string error;
    auto t = DbfTable::Create(folder + "/IZBOZI.DBF",
                              {{"BARKOD", 'C', 20, 0}, {"NAZEV", 'C', 40, 0}, {"PCS0", 'N', 12, 2},
                               {"JEDNOTEK", 'N', 12, 3}},
                              0xC8, &error);
    ASSERT_TRUE(t) << error;
    for (const Goods &g : goods) {
        const int r = t->AppendRecord(&error);
        t->SetText(r, 0, g.barkod, &error);
        t->SetText(r, 1, platform::FromQ(QString::fromUtf8(g.nazev)), &error);
        t->SetNumber(r, 2, g.price, &error);
        t->SetNumber(r, 3, g.jednotek, &error);
    }
    ASSERT_TRUE(t->Close(&error)) << error;
    for (const char *other : {"IVYRCIS.DBF", "ISKLADY.DBF"}) {
        QFile f(QString::fromStdString(folder + "/" + other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

} // namespace goods_test
