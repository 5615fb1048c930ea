#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Short financial report (file 85): one record of twelve values and no record numbers.
class TTlumocnikReport85 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
