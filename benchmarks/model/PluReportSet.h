#pragma once

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <cstdio>
#include <memory>

// An "ECR 707T/707TF" set with `records` PLU in file 3 and as many lines of the PLU report
// (file 74), whose codes run in the reverse order of file 3 so that no name lookup is lucky.
inline std::unique_ptr<TSoubory> PluReportSet(int records)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 707T/707TF";
    set->ApplyModel();
    TSoubor &plu = *set->GetSoubor(3);
    TSoubor &report = *set->GetSoubor(74);
    char text[96];
    for (int i = 0; i < records; ++i) {
        std::snprintf(text, sizeof text, "%d|859%010d|ZBOZI %05d|", i + 1, i, i);
        plu.AddRow(-1, text);
        std::snprintf(text, sizeof text, "%d||%d|859%010d|%d.%03d|0|", i + 1, 100 + i * 7, records - 1 - i,
                      i % 50, i % 1000);
        report.AddRow(-1, text);
    }
    return set;
}
