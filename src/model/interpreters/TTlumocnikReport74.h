#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// PLU report (files 74, 75, 90): the PLU number is one 16-bit value, the EAN a field of its own.
class TTlumocnikReport74 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
